// Bringing records in: the program's own export read into an empty store and
// exported again gives the same files apart from ids; a spreadsheet's clients
// come in as mapped; clients that look known are found; every bad file is
// refused with its reason; and an import is written whole or not at all.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtTest>

#include "common/db_fixtures.h"
#include "core/config.h"
#include "db/baza.h"
#include "db/client_record.h"
#include "db/table_stream.h"
#include "db/visit_record.h"
#include "documents/export_all.h"
#include "documents/import_all.h"
#include "documents/import_likeness.h"
#include "documents/import_read.h"

using namespace orvenna;

// QFETCH and addColumn carry values as QVariant, which needs these enums known as metatypes. The
// macro has to stand outside any namespace, with the qualified names.
Q_DECLARE_METATYPE(orvenna::FileProblem)
Q_DECLARE_METATYPE(orvenna::RowProblem)
Q_DECLARE_METATYPE(orvenna::TextEncoding)

namespace {

// The names looked up in both export folders when two exports are compared byte for byte.
const QStringList EXPORT_FILES = {QStringLiteral("klienci.csv"), QStringLiteral("wizyty.csv"),
                                  QStringLiteral("preparaty.csv"), QStringLiteral("orvenna-export.json")};

// Texts a register holds that a CSV or a spreadsheet could take for
// something else. None holds CR LF before a digit, so a record's start in a
// CSV file is where its id stands.
const QStringList AWKWARD = {QStringLiteral("=SUM(A1:A9)"),
                             QStringLiteral("+48 600 100 200"),
                             QStringLiteral("-2+3"),
                             QStringLiteral("@cmd"),
                             QStringLiteral("'already"),
                             QStringLiteral("'=quoted"),
                             QStringLiteral("''+twice"),
                             QStringLiteral("Jan \"Kowal\", \"\""),
                             QStringLiteral("ul. Długa 1\r\n00-001 Łódź"),
                             QStringLiteral("a\nb\n\nc"),
                             QStringLiteral("\ttab\t"),
                             QString::fromUcs4(U"Zażółć \U0001F600")};

// Goes through write_client(), the program's own way of storing a client, and not through plain
// SQL. The outcome is not checked here, just the id is passed on.
qint64 add_client(baza& db, const Client& c)
{
    const ClientWriteResult written = write_client(db, c);
    return written.client_id;
}

// Builds a client without storing it. The defaults give a record without birth date, phone, e-mail
// or address, so a test names just the fields it is about.
Client client(const QString& imie, const QString& nazwisko, const QString& birth = NO_BIRTH_DATE, int plec = WOMAN,
              const QString& telefon = QString(), const QString& email = QString(), const QString& adres = QString())
{
    Client c;
    c.imie = imie;
    c.nazwisko = nazwisko;
    c.data_urodzenia = birth;
    c.plec = plec;
    c.telefon = telefon;
    c.email = email;
    c.adres = adres;
    return c;
}

// A register with every awkward text somewhere; with `gaps` some clients
// and visits are deleted, so the ids it exports are not 1, 2, 3, ...
void fill_register(baza& db, bool gaps)
{
    // Remembers the first client's id for the deletions at the end.
    qint64 first = 0;
    for (int i = 0; i < AWKWARD.size(); ++i) {
        const QString& text = AWKWARD.at(i);
        // The number in the names keeps the clients apart, so that none looks like another on
        // import. Behind "Imię 0 " the awkward text is not at the start; address, phone and e-mail
        // hold it bare, where its first character matters. Every third client has no birth date; i
        // = 1 gives 1980-01-02.
        const qint64 id =
            add_client(db,
                       client(QStringLiteral("Imię %1 ").arg(i) + text, QStringLiteral("Nazwisko ") + text,
                              i % 3 ? QStringLiteral("1980-01-%1").arg(i + 1, 2, 10, QLatin1Char('0')) : NO_BIRTH_DATE,
                              i % 2 ? MAN : WOMAN, text, text, text));
        if (i == 0)
            first = id;
        // A finding is one line, as the examination screen stores it.
        QString finding = text;
        // CR and LF are each replaced by one space, so the CR LF of the address text becomes two
        // spaces and the finding stays on one line.
        finding.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        test::insert_visit(db, id, QStringLiteral("2024-05-06"),
                           join_visit_results({finding, QStringLiteral("Serce • Nerki")}), text);
        // Clients 0, 4 and 8 get a second visit without result or recommendations, which makes 15
        // visits for the 12 texts.
        if (i % 4 == 0)
            test::insert_visit(db, id, QStringLiteral("2024-06-07"), QString(), QString());
        // Even rows store a null description and odd ones a text, so the round trip has to keep
        // null as null in the JSON.
        db.query(QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES (?, ?)"),
                 {QStringLiteral("Preparat ") + text, i % 2 ? QVariant(text) : QVariant()});
        db.conn.commit();
    }
    // A client without any visit must survive the round trip too.
    add_client(db, client(QStringLiteral("Bez"), QStringLiteral("Wizyt")));
    if (gaps) {
        // The visits go before the client they refer to. After that the three lowest visit ids are
        // deleted. Of 13 clients and 15 visits, 12 and 10 are left, and neither table's ids start
        // at 1.
        db.query(QStringLiteral("DELETE FROM wizyty WHERE klient = ?"), {first});
        db.query(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {first});
        db.query(QStringLiteral("DELETE FROM wizyty WHERE id IN (SELECT id FROM wizyty ORDER BY id LIMIT 3)"));
        db.conn.commit();
    }
}

void export_into(baza& db, const QString& folder)
{
    // QVERIFY and QCOMPARE return from the function they stand in, so they need a void function. A
    // failure here marks the test as failed, but the caller still runs on.
    QVERIFY(QDir().mkpath(folder));
    FileError error;
    QCOMPARE(export_all(db, folder, {}, &error), ExportOutcome::Written);
}

// Each id replaced by its rank in its table (in the order the export wrote
// them), the visits' client ids by their client's rank: two exports of the
// same records whose ids differ read the same.
QHash<QString, QString> without_ids(const QString& folder)
{
    QHash<QString, QString> out;
    // The ranks are shared by the CSV files and the JSON document, so one id gets the same "#n"
    // wherever it appears.
    QHash<QString, QHash<QString, int>> rank;  // table -> id -> rank
    const auto rank_of = [&rank](const QString& table, const QString& id) {
        QHash<QString, int>& ids = rank[table];
        // An id gets the next number when it is first seen: 2, 3 and 5 become #1, #2 and #3, and a
        // second look at 3 gives #2 again.
        if (!ids.contains(id))
            ids.insert(id, int(ids.size()) + 1);
        return QStringLiteral("#%1").arg(ids.value(id));
    };
    // klienci has to come first. It gives the clients their ranks in file order; if wizyty were
    // read before it, the ranks would follow the order of the visits.
    for (const QString& table : {QStringLiteral("klienci"), QStringLiteral("wizyty"), QStringLiteral("preparaty")}) {
        QFile file(QDir(folder).filePath(table + QStringLiteral(".csv")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        // A record starts with digits and a comma, at the start of the text or after CR LF. The
        // header starts with a word and does not match. Neither does the break inside "ul. Długa
        // 1\r\n00-001 Łódź", because a hyphen follows the digits there. The third group catches
        // the client id of a visit.
        static const QRegularExpression record_start(QStringLiteral("(^|\\r\\n)(\\d+),(\\d+,)?"));
        QString rewritten;
        qsizetype at = 0;
        for (QRegularExpressionMatchIterator it = record_start.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Copies the text between the last match and this one, then the line break, then the
            // rank in place of the id.
            rewritten +=
                text.mid(at, m.capturedStart() - at) + m.captured(1) + rank_of(table, m.captured(2)) + QLatin1Char(',');
            if (table == QLatin1String("wizyty")) {
                // The captured client id includes its comma: "7," is chopped to "7" before the
                // lookup, and the comma is written again.
                rewritten += rank_of(QStringLiteral("klienci"), m.captured(3).chopped(1)) + QLatin1Char(',');
            } else {
                // In the other two tables a second number would be ordinary data, so it is copied
                // as it is.
                rewritten += m.captured(3);
            }
            at = m.capturedEnd();
        }
        // The rest of the last record follows no further match and is added here.
        out.insert(table, rewritten + text.mid(at));
    }
    QFile json(QDir(folder).filePath(QStringLiteral("orvenna-export.json")));
    if (!json.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(json.readAll());
    // The places where the tables begin tell which table an "id" belongs to. The search relies on
    // the exporter's order and on its single space after the colon. A text value cannot be
    // mistaken for such a heading, because quotes inside JSON strings are escaped.
    const qsizetype visits_at = text.indexOf(QStringLiteral("\"wizyty\": ["));
    const qsizetype preparations_at = text.indexOf(QStringLiteral("\"preparaty\": ["));
    static const QRegularExpression id(QStringLiteral("\"(id|klient)\": (\\d+)"));
    QString rewritten;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = id.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A "klient" key names a client wherever it stands. An "id" belongs to the table whose
        // heading came last before it: clients up to "wizyty", visits up to "preparaty",
        // preparations after that.
        const QString table = m.captured(1) == QLatin1String("klient") || m.capturedStart() < visits_at
            ? QStringLiteral("klienci")
            : m.capturedStart() < preparations_at ? QStringLiteral("wizyty")
                                                  : QStringLiteral("preparaty");
        rewritten += text.mid(at, m.capturedStart() - at) + QStringLiteral("\"%1\": ").arg(m.captured(1))
            + rank_of(table, m.captured(2));
        at = m.capturedEnd();
    }
    out.insert(QStringLiteral("json"), rewritten + text.mid(at));
    return out;
}

// The register's likeness keys and preparations, and the plan of `path`.
bool plan_export(baza& db, const QString& path, ImportPlan& plan, FileFault& fault)
{
    // Reading a plan writes nothing to the store, but it needs the clients and preparations
    // already there to recognise known ones. When the store cannot be read the result is false and
    // the fault stays untouched.
    ClientLikeness likeness;
    QList<QVariantList> preparations;
    if (!likeness.read_register(db) || !read_present_preparations(db, preparations))
        return false;
    QString folder;
    // What is not the JSON document is read as an export folder, so a caller that may hold a
    // spreadsheet has to sort it out first, as badFiles() does. The path may be the folder or a
    // file in it; the folder is filled in either way.
    if (kind_of_import(path, &folder) == ImportKind::ExportJson)
        return read_export_json(path, likeness, preparations, plan, fault);
    return read_export_folder(folder, likeness, preparations, plan, fault);
}

qint64 rows_in(baza& db, RecordTable table)
{
    // A count that failed becomes -1, which no expected number of rows equals.
    return count_record_rows(db, table).value_or(-1);
}

// Every row of the three tables, in id order, as text: what a store holds.
QStringList store_rows(baza& db)
{
    QStringList out;
    for (const RecordTable table : {RecordTable::Klienci, RecordTable::Wizyty, RecordTable::Preparaty}) {
        // Reads through the same TableStream for the three tables, so two snapshots list their
        // rows in the same order and can be compared as lists.
        TableStream stream(db, table);
        while (const std::optional<Row> row = stream.next()) {
            QStringList values;
            for (const QString& column : record_table_columns(table))
                values << (*row)[column].toString();
            // The unit separator between the columns keeps a text from seeming to move into its
            // neighbour: "ab" + "c" and "a" + "bc" give different lines. The table name in front
            // does the same for rows of different tables.
            out << record_table_name(table) + QLatin1Char(':') + values.join(QChar(0x1F));
        }
    }
    return out;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    // Truncate replaces what an earlier call left under the same name. Comparing the written
    // length catches a short write.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Empty when the two are equal; otherwise the bytes around the first
// difference, both of them, for the failure message.
QByteArray where_they_part(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return {};
    // Walks to the first byte that differs. If one text is the beginning of the other, it stops at
    // the shorter one's end.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    // Shows up to 100 bytes of each side, beginning 40 before the difference but not before the
    // start: a difference at 500 shows the bytes from 460.
    const qsizetype from = qMax<qsizetype>(0, at - 40);
    return "at " + QByteArray::number(at) + ": " + actual.mid(from, 100) + " <> " + expected.mid(from, 100);
}

// Accepts what the program proposed for the file, like a user who changes nothing. Tests that want
// another choice alter the result afterwards.
SpreadsheetChoice choice_of(const SpreadsheetLook& look)
{
    SpreadsheetChoice choice;
    choice.encoding = look.encoding;
    choice.separator = look.separator;
    choice.header = look.header;
    choice.fields = look.fields;
    return choice;
}

}  // namespace

// An import has two steps: the file is read into an ImportPlan, which leaves the store as it is,
// and import_plan() then writes that plan. Most tests check the plan first and the stored rows
// second. A spreadsheet has one step more: look_at_spreadsheet() proposes encoding, separator and
// columns, and read_spreadsheet() reads with the choice made from them.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    // The four combinations of where the records are read from and whether the exported ids have
    // gaps.
    void exportComesBackAsItWas_data()
    {
        QTest::addColumn<bool>("gaps");
        QTest::addColumn<bool>("from_json");
        QTest::newRow("CSV folder") << false << false;
        QTest::newRow("CSV folder, ids with gaps") << true << false;
        QTest::newRow("JSON document") << false << true;
        QTest::newRow("JSON document, ids with gaps") << true << true;
    }
    void exportComesBackAsItWas()
    {
        QFETCH(bool, gaps);
        QFETCH(bool, from_json);
        // Holds both exports outside the two WorkDirs, so the first one is still there when the
        // second store is open.
        QTemporaryDir files;
        const QString first = files.filePath(QStringLiteral("first"));
        const QString second = files.filePath(QStringLiteral("second"));
        {
            // The block ends the first store and its WorkDir before the next ones are made, since
            // relative paths depend on which WorkDir is in use.
            test::WorkDir dir;
            baza db({}, test::small_catalogue());
            fill_register(db, gaps);
            export_into(db, first);
        }
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        ImportPlan plan;
        FileFault fault;
        // For the CSV files one file of the folder is named and not the folder itself; the clients
        // and preparations beside it have to be found from it.
        const QString source = from_json ? QDir(first).filePath(QStringLiteral("orvenna-export.json"))
                                         : QDir(first).filePath(QStringLiteral("wizyty.csv"));
        QVERIFY(plan_export(db, source, plan, fault));
        QCOMPARE(fault.problem, FileProblem::None);
        QCOMPARE(plan.refused_count, 0);
        QCOMPARE(plan.likely_known(), 0);
        // fill_register() adds the 12 awkward clients and "Bez Wizyt". With gaps the first one is
        // deleted again, which leaves 12; without gaps there are 13.
        QCOMPARE(plan.clients.size(), AWKWARD.size() + (gaps ? 0 : 1));
        QCOMPARE(plan.preparations_present, 1);  // the seeded one
        ImportCounts counts;
        // The false means that clients who look known are skipped. The plan has none here, so the
        // counts must equal what the empty store now holds.
        QCOMPARE(import_plan(db, plan, false, {}, nullptr, &counts), ImportOutcome::Written);
        QCOMPARE(counts.clients, rows_in(db, RecordTable::Klienci));
        QCOMPARE(counts.visits, rows_in(db, RecordTable::Wizyty));
        // The seeded preparation is in both stores. It is recognised and not written again, so the
        // table holds one row more than the import wrote.
        QCOMPARE(counts.preparations + 1, rows_in(db, RecordTable::Preparaty));
        export_into(db, second);

        // An empty store gives out 1, 2, 3 again in the order of the file. With gaps the exported
        // ids start higher, so the new ones differ and just the comparison by rank can hold.
        if (!gaps) {
            // The same ids as well: the files are the same byte for byte.
            for (const QString& name : EXPORT_FILES) {
                QFile a(QDir(first).filePath(name));
                QFile b(QDir(second).filePath(name));
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                QCOMPARE(where_they_part(b.readAll(), a.readAll()), QByteArray());
            }
        }
        // Compared by rank in both cases: the records, their order, and which client each visit
        // belongs to must agree although the ids may not.
        const QHash<QString, QString> before = without_ids(first);
        const QHash<QString, QString> after = without_ids(second);
        // Three tables and the JSON document. A file that could not be opened would give an empty
        // hash, and comparing nothing would pass without this check.
        QCOMPARE(before.size(), 4);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(where_they_part(after.value(it.key()).toUtf8(), it.value().toUtf8()), QByteArray());
    }

    void exportIdsCollideWithExistingRows()
    {
        // Anna is the first client of one store and Ewa of the other, so both have the same id,
        // and so have their visits.
        QTemporaryDir files;
        const QString out = files.filePath(QStringLiteral("out"));
        {
            test::WorkDir dir;
            baza db({}, test::small_catalogue());
            const qint64 a = add_client(db, client(QStringLiteral("Anna"), QStringLiteral("Nowak")));
            test::insert_visit(db, a, QStringLiteral("2024-01-02"), QStringLiteral("Serce"), QStringLiteral("x"));
            export_into(db, out);
        }
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        const qint64 here = add_client(db, client(QStringLiteral("Ewa"), QStringLiteral("Zięba")));
        test::insert_visit(db, here, QStringLiteral("2023-01-01"), QStringLiteral("Nerki"), QString());
        ImportPlan plan;
        FileFault fault;
        QVERIFY(plan_export(db, out, plan, fault));
        QCOMPARE(import_plan(db, plan, false, {}, nullptr, nullptr), ImportOutcome::Written);
        // The client here keeps its id and visit; the one brought in gets a new id and its own visit.
        const QList<Row> rows = db.query(QStringLiteral("SELECT k.imie, w.wynik FROM klienci k JOIN wizyty w ON "
                                                        "w.klient = k.id ORDER BY k.id"))
                                    .fetchall();
        // The join pairs each visit with the client it refers to. Had Anna's visit kept the client
        // id from the file, it would show up as Ewa's.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)[0].toString(), QStringLiteral("Ewa"));
        QCOMPARE(rows.at(0)[1].toString(), QStringLiteral("Nerki"));
        QCOMPARE(rows.at(1)[0].toString(), QStringLiteral("Anna"));
        QCOMPARE(rows.at(1)[1].toString(), QStringLiteral("Serce"));
        // And a client added afterwards gets an id no imported row has.
        const qint64 later = add_client(db, client(QStringLiteral("Olga"), QStringLiteral("Lis")));
        QCOMPARE((*db.query(QStringLiteral("SELECT count(*) FROM klienci WHERE id = ?"), {later}).fetchone())[0]
                     .toLongLong(),
                 1);
        QCOMPARE(rows_in(db, RecordTable::Klienci), 3);
    }

    // The same sheet in several encodings and with several separators. The expected guess stands
    // beside the bytes, and the client data must come out the same from each.
    void spreadsheetEncodingsAndSeparators_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("header");
        const QString with_header = QStringLiteral("Nazwisko;Imię;Data urodzenia;Płeć;Telefon;E-mail;Uwagi\r\n"
                                                   "Łęcka;Zofia;05.04.1990;K;600 100 200;zofia@example.org;x\r\n"
                                                   "Żmuda-Ślązak;Jerzy;;M;;;\r\n");
        // Qt's Encoding enum does not list these two, so they are requested by name. Both
        // encodings give Ł, ę and Ż the same bytes; Ś and ą differ (8C and B9 in Windows-1250, A6
        // and B1 in ISO-8859-2), so "Żmuda-Ślązak" is what tells them apart.
        QStringEncoder windows("windows-1250");
        QStringEncoder iso("ISO-8859-2");
        QTest::newRow("UTF-8 with BOM, semicolons")
            << QByteArray("\xEF\xBB\xBF") + with_header.toUtf8() << TextEncoding::Utf8 << QChar(u';') << true;
        QTest::newRow("Windows-1250, semicolons")
            << QByteArray(windows.encode(with_header)) << TextEncoding::Windows1250 << QChar(u';') << true;
        QTest::newRow("ISO-8859-2, semicolons")
            << QByteArray(iso.encode(with_header)) << TextEncoding::Iso8859_2 << QChar(u';') << true;
        // The sheet holds no comma or tab of its own, so the separator can be exchanged without
        // quoting a field. These two rows also lack the byte order mark.
        QString commas = with_header;
        commas.replace(QLatin1Char(';'), QLatin1Char(','));
        QTest::newRow("UTF-8, commas") << commas.toUtf8() << TextEncoding::Utf8 << QChar(u',') << true;
        QString tabs = with_header;
        tabs.replace(QLatin1Char(';'), QLatin1Char('\t'));
        QTest::newRow("UTF-8, tabs") << tabs.toUtf8() << TextEncoding::Utf8 << QChar(u'\t') << true;
    }
    void spreadsheetEncodingsAndSeparators()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QChar, separator);
        QFETCH(bool, header);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // A sheet saved under the export's own file name is still a sheet.
        write_file(QStringLiteral("klienci.csv"), bytes);
        // The folder argument may be null when just the kind is wanted.
        QCOMPARE(kind_of_import(QStringLiteral("klienci.csv"), nullptr), ImportKind::Spreadsheet);
        write_file(QStringLiteral("klienci z arkusza.csv"), bytes);
        QCOMPARE(kind_of_import(QStringLiteral("klienci z arkusza.csv"), nullptr), ImportKind::Spreadsheet);
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(QStringLiteral("klienci z arkusza.csv"), look, fault));
        QCOMPARE(look.encoding, encoding);
        QCOMPARE(look.separator, separator);
        QCOMPARE(look.header, header);
        // The proposal follows the header names. "Uwagi" matches no client field, so its column is
        // skipped.
        QCOMPARE(look.fields,
                 (QList<ClientField>{ClientField::LastName, ClientField::FirstName, ClientField::BirthDate,
                                     ClientField::Gender, ClientField::Phone, ClientField::Email, ClientField::Skip}));
        // The header counts among the rows shown, so the first client is row 1.
        QCOMPARE(look.rows.size(), 3);
        // The separator could be right with a wrongly decoded text; this checks the letters.
        QCOMPARE(look.rows.at(1).at(0), QStringLiteral("Łęcka"));

        ClientLikeness likeness;
        QVERIFY(likeness.read_register(db));
        ImportPlan plan;
        QVERIFY(read_spreadsheet(QStringLiteral("klienci z arkusza.csv"), choice_of(look), likeness, plan, fault));
        QCOMPARE(plan.clients.size(), 2);
        QCOMPARE(plan.refused_count, 0);
        QCOMPARE(import_plan(db, plan, false, {}, nullptr, nullptr), ImportOutcome::Written);
        const QList<Row> rows = db.query(QStringLiteral("SELECT imie, nazwisko, data_urodzenia, plec, telefon, email "
                                                        "FROM klienci ORDER BY id"))
                                    .fetchall();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)[0].toString(), QStringLiteral("Zofia"));
        QCOMPARE(rows.at(0)[1].toString(), QStringLiteral("Łęcka"));
        // Day.month.year is read as such: 05.04.1990 is the fifth of April and is stored as
        // 1990-04-05.
        QCOMPARE(rows.at(0)[2].toString(), QStringLiteral("1990-04-05"));
        // "K" in the sheet is a woman and "M" a man.
        QCOMPARE(rows.at(0)[3].toInt(), int(WOMAN));
        QCOMPARE(rows.at(0)[4].toString(), QStringLiteral("600 100 200"));
        QCOMPARE(rows.at(0)[5].toString(), QStringLiteral("zofia@example.org"));
        QCOMPARE(rows.at(1)[1].toString(), QStringLiteral("Żmuda-Ślązak"));
        // An empty date is no error: the client is stored with the value for an unknown birth
        // date.
        QCOMPARE(rows.at(1)[2].toString(), NO_BIRTH_DATE);
        QCOMPARE(rows.at(1)[3].toInt(), int(MAN));
    }

    void spreadsheetWithoutHeader()
    {
        test::WorkDir dir;
        // No line with column names, and dates in two forms, so the first line has to be kept as a
        // client.
        write_file(QStringLiteral("lista.csv"),
                   QByteArray("Nowak,Jan,12.03.1980,jan@example.org\r\nKowalska,Anna,1975-01-02,anna@example.org\r\n"));
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(QStringLiteral("lista.csv"), look, fault));
        QVERIFY(!look.header);
        // Columns guessed from what they hold: dates and e-mails; names are the user's to choose.
        QCOMPARE(
            look.fields,
            (QList<ClientField>{ClientField::Skip, ClientField::Skip, ClientField::BirthDate, ClientField::Email}));
        SpreadsheetChoice choice = choice_of(look);
        // Without a header the names stay unassigned, so the test picks them as a user would.
        // Column 0 is the last name and column 1 the first.
        choice.fields[0] = ClientField::LastName;
        choice.fields[1] = ClientField::FirstName;
        // This test opens no store. A ClientLikeness that has read no register simply knows no
        // clients yet.
        ClientLikeness likeness;
        ImportPlan plan;
        QVERIFY(read_spreadsheet(QStringLiteral("lista.csv"), choice, likeness, plan, fault));
        QCOMPARE(plan.clients.size(), 2);
        QCOMPARE(plan.clients.at(0).line, 1);
        QCOMPARE(plan.clients.at(1).client.nazwisko, QStringLiteral("Kowalska"));
        QCOMPARE(plan.clients.at(1).client.data_urodzenia, QStringLiteral("1975-01-02"));
        // The sheet has no column for the gender, so both clients get the default and are counted,
        // which lets the user be told.
        QCOMPARE(plan.defaulted_genders, 2);
    }

    void refusedRowsSayLineAndReason()
    {
        test::WorkDir dir;
        write_file(QStringLiteral("lista.csv"),
                   QByteArray("Imię;Nazwisko;Data urodzenia\r\n"
                              "Jan;Nowak;01.02.1980\r\n"
                              "J;Nowak;\r\n"
                              "\r\n"
                              "Anna;\"Kowal\r\nska\";31.02.1990\r\n"
                              "Ewa;N;\r\n"));
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(QStringLiteral("lista.csv"), look, fault));
        ClientLikeness likeness;
        ImportPlan plan;
        QVERIFY(read_spreadsheet(QStringLiteral("lista.csv"), choice_of(look), likeness, plan, fault));
        QCOMPARE(plan.clients.size(), 1);
        // The blank line is passed over and not counted as refused.
        QCOMPARE(plan.refused_count, 3);
        QCOMPARE(plan.refused.at(0).line, 3);
        QCOMPARE(plan.refused.at(0).problem, RowProblem::ShortFirstName);
        QCOMPARE(plan.refused.at(1).line, 5);
        // The date has the right form but the day does not exist. The refusal carries the text as
        // it stood in the file.
        QCOMPARE(plan.refused.at(1).problem, RowProblem::BadBirthDate);
        QCOMPARE(plan.refused.at(1).detail, QStringLiteral("31.02.1990"));
        QCOMPARE(plan.refused.at(2).line, 7);
        QCOMPARE(plan.refused.at(2).problem, RowProblem::ShortLastName);
    }

    // Each row is one client of a sheet, compared with Zofia Łęcka, who is already stored. The
    // columns are last name, first name, birth date, e-mail and phone.
    void likelyKnownClients_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("known");
        // Capitals are folded and the date is brought to one form before comparing, so 05.04.1990
        // equals the stored 1990-04-05.
        QTest::newRow("same folded names and birth date") << "ŁĘCKA;zofia;05.04.1990;;" << true;
        QTest::newRow("names without diacritics") << "Lecka;Zofia;1990-04-05;;" << true;
        // The same names with a birth date one day off are not enough.
        QTest::newRow("same names, other birth date") << "Łęcka;Zofia;06.04.1990;;" << false;
        // The e-mail alone makes a client known, although the names differ and there is no birth
        // date.
        QTest::newRow("same e-mail, any case") << "Inna;Osoba;;ZOFIA@Example.org;" << true;
        // The country code is not dropped: 48600100200 is not 600100200. In the next row just the
        // punctuation differs, and the digits are equal.
        QTest::newRow("same phone digits") << "Inna;Osoba;;;+48 (600) 100-200" << false;
        QTest::newRow("same phone digits, same form") << "Inna;Osoba;;;600-100-200" << true;
        QTest::newRow("nothing alike") << "Inna;Osoba;01.01.2001;inna@example.org;700 800 900" << false;
    }
    void likelyKnownClients()
    {
        QFETCH(QString, row);
        QFETCH(bool, known);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        add_client(db,
                   client(QStringLiteral("Zofia"), QStringLiteral("Łęcka"), QStringLiteral("1990-04-05"), WOMAN,
                          QStringLiteral("600 100 200"), QStringLiteral("zofia@example.org")));
        write_file(QStringLiteral("lista.csv"),
                   (QStringLiteral("Nazwisko;Imię;Data urodzenia;E-mail;Telefon\r\n") + row + QStringLiteral("\r\n"))
                       .toUtf8());
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(QStringLiteral("lista.csv"), look, fault));
        ClientLikeness likeness;
        QVERIFY(likeness.read_register(db));
        ImportPlan plan;
        // Likeness is settled while the plan is read, against the register as it was loaded just
        // before.
        QVERIFY(read_spreadsheet(QStringLiteral("lista.csv"), choice_of(look), likeness, plan, fault));
        QCOMPARE(plan.clients.size(), 1);
        QCOMPARE(plan.likely_known(), known ? 1 : 0);
        if (known)
            QCOMPARE(plan.clients.at(0).like_whom, QStringLiteral("Łęcka Zofia"));
        // Skipped by default, written when asked for.
        QCOMPARE(import_plan(db, plan, false, {}, nullptr, nullptr), ImportOutcome::Written);
        // Zofia alone when the row was recognised, Zofia and the new client otherwise.
        QCOMPARE(rows_in(db, RecordTable::Klienci), known ? 1 : 2);
        QCOMPARE(import_plan(db, plan, true, {}, nullptr, nullptr), ImportOutcome::Written);
        // The same plan is written a second time, now with the clients who look known. Likeness is
        // not worked out again, so the unlike client is stored twice: 1 + 1 + 1 = 3, against 1 + 0
        // + 1 = 2 for a known one.
        QCOMPARE(rows_in(db, RecordTable::Klienci), known ? 2 : 3);
    }

    void sameClientTwiceInTheFile()
    {
        test::WorkDir dir;
        // The two rows write one birth date in two forms, 01.02.1980 and 1980-02-01, so they match
        // once both are brought to the stored form.
        write_file(QStringLiteral("lista.csv"),
                   QByteArray("Imię;Nazwisko;Data urodzenia\r\n"
                              "Jan;Nowak;01.02.1980\r\n"
                              "Jan;Nowak;1980-02-01\r\n"));
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(QStringLiteral("lista.csv"), look, fault));
        ClientLikeness likeness;
        ImportPlan plan;
        QVERIFY(read_spreadsheet(QStringLiteral("lista.csv"), choice_of(look), likeness, plan, fault));
        QCOMPARE(plan.clients.size(), 2);
        // Just the later row is marked; the first one has nothing before it to be compared with.
        QVERIFY(!plan.clients.at(0).likeness);
        QCOMPARE(plan.clients.at(1).likeness, std::optional<Likeness>(Likeness::EarlierInFile));
        // For a match inside the file this field holds the line of the earlier row, 2 because of
        // the header, and not a name.
        QCOMPARE(plan.clients.at(1).like_whom, QStringLiteral("2"));
    }

    // Each row is a file that must be refused as a whole, with the reason expected. The file name
    // matters as well, since it helps decide how the file is read.
    void badFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FileProblem>("problem");
        QTest::newRow("0 bytes") << "a.csv" << QByteArray() << FileProblem::Empty;
        // The length is given because the data holds zero bytes; built from the literal alone, the
        // QByteArray would end at the first of them.
        QTest::newRow("a picture") << "a.csv" << QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR", 16)
                                   << FileProblem::Binary;
        QTest::newRow("xlsx not converted")
            << "a.xlsx" << QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10) << FileProblem::Workbook;
        QTest::newRow("NUL byte") << "a.csv" << QByteArray("Imię;Nazwisko\r\nJan;No\x00wak\r\n", 26)
                                  << FileProblem::Nul;
        // The quote opened before Jan is never closed, so the field would run to the end of the
        // file.
        QTest::newRow("unbalanced quote")
            << "a.csv" << QByteArray("Imię;Nazwisko\r\n\"Jan;Nowak\r\n") << FileProblem::UnbalancedQuote;
        QTest::newRow("100,000 fields") << "a.csv" << QByteArray("Imię;Nazwisko\r\n") + QByteArray(100000, ';')
                                        << FileProblem::TooManyFields;
        QTest::newRow("blank lines only") << "a.csv" << QByteArray("\r\n\r\n\n") << FileProblem::NoRows;
        // Ends in the middle of a string, as a copy that was broken off would.
        QTest::newRow("JSON cut short") << "orvenna-export.json"
                                        << QByteArray("{\"klienci\": [{\"id\": 1, \"imie\": \"Ja")
                                        << FileProblem::NotJson;
        // Complete and well formed except for one column the program does not know. The file is
        // refused, so that the column's data is not dropped silently.
        QTest::newRow("JSON of a newer version")
            << "orvenna-export.json"
            << QByteArray("{\"klienci\": [{\"id\": 1, \"imie\": \"Jan\", \"nazwisko\": \"Nowak\", \"data_urodzenia\": "
                          "\"0000-00-00\", \"adres\": \"\", \"telefon\": \"\", \"email\": \"\", \"plec\": 1, "
                          "\"pesel\": \"1\"}], \"wizyty\": [], \"preparaty\": []}")
            << FileProblem::UnknownColumn;
        // Valid JSON, so this is told apart from a broken file: the reason is NotExport and not
        // NotJson.
        QTest::newRow("JSON of another program")
            << "orvenna-export.json" << QByteArray("[1, 2, 3]") << FileProblem::NotExport;
        QTest::newRow("klienci.csv of a newer version")
            << "klienci.csv"
            << QByteArray("\xEF\xBB\xBFid,imie,nazwisko,data_urodzenia,adres,telefon,email,plec,pesel\r\n")
            << FileProblem::UnknownColumn;
        QTest::newRow("header only") << "a.csv" << QByteArray("Imię;Nazwisko\r\n") << FileProblem::NoRows;
    }
    void badFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(FileProblem, problem);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        QVERIFY(QDir().mkpath(QStringLiteral("in")));
        const QString path = QStringLiteral("in/") + name;
        write_file(path, bytes);
        // Taken before anything is read, to show at the end that the refusal left the store as it
        // was.
        const QStringList before = store_rows(db);
        FileFault fault;
        ImportPlan plan;
        QString folder;
        bool read = false;
        // The test takes the same way as the program: the kind decides which reader gets the file.
        switch (kind_of_import(path, &folder)) {
        case ImportKind::Spreadsheet: {
            SpreadsheetLook look;
            read = look_at_spreadsheet(path, look, fault);
            // Some files are refused at the first look and others may be refused only when read
            // with the proposed choice. Whichever step fails, the reason ends up in the same
            // fault.
            if (read) {
                ClientLikeness likeness;
                read = read_spreadsheet(path, choice_of(look), likeness, plan, fault);
            }
            break;
        }
        case ImportKind::ExportJson:
        case ImportKind::ExportFolder:
            read = plan_export(db, path, plan, fault);
            break;
        }
        QVERIFY(!read);
        QCOMPARE(fault.problem, problem);
        QCOMPARE(store_rows(db), before);
        // The file is only read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // A file above the limit is refused by its size, before a byte is read
    // (a sparse file: its size costs no disk).
    void tooLargeIsRefusedUnread_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::newRow("spreadsheet") << "duzy.csv" << MAX_CLIENT_FILE_BYTES + 1;
        QTest::newRow("JSON document") << "orvenna-export.json" << MAX_JSON_IMPORT_BYTES + 1;
        QTest::newRow("1 GB") << "gigabajt.csv" << qint64(1024) * 1024 * 1024;
    }
    void tooLargeIsRefusedUnread()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() extends the file without writing its content. It is closed before the reader
        // opens it by name.
        QVERIFY(file.resize(size));
        file.close();
        FileFault fault;
        ImportPlan plan;
        // The spreadsheet and the JSON document have limits of their own, so each is read by the
        // function that applies its limit.
        if (kind_of_import(name, nullptr) == ImportKind::Spreadsheet) {
            SpreadsheetLook look;
            QVERIFY(!look_at_spreadsheet(name, look, fault));
        } else {
            QVERIFY(!plan_export(db, name, plan, fault));
        }
        QCOMPARE(fault.problem, FileProblem::TooLarge);
    }

    void invalidTextWhereUtf8WasChosen()
    {
        test::WorkDir dir;
        QStringEncoder windows("windows-1250");
        write_file(QStringLiteral("a.csv"), windows.encode(QStringLiteral("Imię;Nazwisko\r\nŁucja;Żak\r\n")));
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(QStringLiteral("a.csv"), look, fault));
        QCOMPARE(look.encoding, TextEncoding::Windows1250);
        SpreadsheetChoice choice = choice_of(look);
        // The proposal was right; the test overrides it with UTF-8, as a user could. Reading must
        // then stop with a reason and not put replacement characters into the names.
        choice.encoding = TextEncoding::Utf8;
        ClientLikeness likeness;
        ImportPlan plan;
        QVERIFY(!read_spreadsheet(QStringLiteral("a.csv"), choice, likeness, plan, fault));
        QCOMPARE(fault.problem, FileProblem::InvalidText);
        QCOMPARE(fault.line, 1);
    }

    void visitOfAClientMissingFromTheFile()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        QVERIFY(QDir().mkpath(QStringLiteral("in")));
        // Client 8 has a first name of one letter and is refused, so a visit can refer to a client
        // who is in the file but will not be imported.
        write_file(QStringLiteral("in/klienci.csv"),
                   QByteArray("\xEF\xBB\xBFid,imie,nazwisko,data_urodzenia,adres,telefon,email,plec\r\n"
                              "7,Anna,Nowak,1980-01-02,,,,2\r\n"
                              "8,A,Kowal,0000-00-00,,,,1\r\n"));
        write_file(QStringLiteral("in/wizyty.csv"),
                   QByteArray("\xEF\xBB\xBFid,klient,data,wynik,zalecenia\r\n"
                              "1,7,2024-01-02,\"Serce\nNerki\",x\r\n"
                              "2,9,2024-01-03,Serce,\r\n"
                              "3,8,2024-01-04,Serce,\r\n"
                              "4,7,2024-13-01,Serce,\r\n"));
        ImportPlan plan;
        FileFault fault;
        // The folder has no preparaty.csv, and the plan is still read.
        QVERIFY(plan_export(db, QStringLiteral("in/klienci.csv"), plan, fault));
        QCOMPARE(plan.clients.size(), 1);
        QCOMPARE(plan.visits_written(false), 1);
        // One client and three visits. The refusals are listed in the order of reading, clients
        // before visits.
        QCOMPARE(plan.refused_count, 4);
        QCOMPARE(plan.refused.at(0).file, QStringLiteral("klienci.csv"));
        QCOMPARE(plan.refused.at(0).line, 3);
        QCOMPARE(plan.refused.at(0).problem, RowProblem::ShortFirstName);
        QCOMPARE(plan.refused.at(1).file, QStringLiteral("wizyty.csv"));
        QCOMPARE(plan.refused.at(1).line, 4);
        QCOMPARE(plan.refused.at(1).problem, RowProblem::NoSuchClient);
        QCOMPARE(plan.refused.at(1).detail, QStringLiteral("9"));
        QCOMPARE(plan.refused.at(2).line, 5);
        QCOMPARE(plan.refused.at(2).problem, RowProblem::ClientNotImported);
        QCOMPARE(plan.refused.at(3).line, 6);
        QCOMPARE(plan.refused.at(3).problem, RowProblem::BadVisitDate);
        QCOMPARE(import_plan(db, plan, false, {}, nullptr, nullptr), ImportOutcome::Written);
        QCOMPARE(rows_in(db, RecordTable::Wizyty), 1);
    }

    void allOrNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the store refuses a visit") << "refuse";
        QTest::newRow("cancelled among the visits") << "cancel visits";
        QTest::newRow("cancelled before the first row") << "cancel at once";
    }
    void allOrNothing()
    {
        QFETCH(QString, how);
        QTemporaryDir files;
        // The export lies outside the WorkDirs, so it outlives the store it was made from.
        const QString out = files.filePath(QStringLiteral("out"));
        {
            test::WorkDir dir;
            baza db({}, test::small_catalogue());
            // 30 clients with 400 visits each make 12,000 visits, enough to stop the import well
            // after it has begun. The clients differ in their first names, so none is taken for
            // another.
            for (int i = 0; i < 30; ++i) {
                const qint64 id = add_client(db, client(QStringLiteral("Anna%1").arg(i), QStringLiteral("Nowak")));
                for (int v = 0; v < 400; ++v)
                    db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
                             {id, QStringLiteral("2024-01-02"), QStringLiteral("Serce"), QString()});
                db.conn.commit();
            }
            export_into(db, out);
        }
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // A client who was there before has to be left alone when the import is undone.
        add_client(db, client(QStringLiteral("Ewa"), QStringLiteral("Zięba")));
        ImportPlan plan;
        FileFault fault;
        QVERIFY(plan_export(db, out, plan, fault));
        QCOMPARE(plan.visits_written(false), 12000);
        // Taken after the plan is read and just before the import, so the comparison covers what
        // the import did.
        const QStringList before = store_rows(db);
        ImportOutcome outcome = ImportOutcome::Written;
        if (how == QLatin1String("refuse")) {
            // A visit written after the clients and the first batches of visits fails.
            QVERIFY(test::refuse_statements(db, QStringLiteral("BEFORE INSERT"), QStringLiteral("wizyty"),
                                            QStringLiteral("refused")));
            // Committed by itself, so that the refusal is in force before the import starts and is
            // not part of what the import undoes.
            db.conn.commit();
            outcome = import_plan(db, plan, false, {}, nullptr, nullptr);
            QCOMPARE(outcome, ImportOutcome::DatabaseFailed);
        } else {
            // Two moments for the cancel: the first report, or the report that reaches 6000, which
            // is past the 30 clients and about half-way through the visits.
            const bool at_once = how == QLatin1String("cancel at once");
            qint64 seen = 0;
            outcome = import_plan(
                db, plan, false,
                [&](qint64 done, qint64) {
                    // Keeps the last count reported, to show below when the import stopped.
                    seen = done;
                    return !at_once && done < 6000;
                },
                nullptr, nullptr);
            QCOMPARE(outcome, ImportOutcome::Cancelled);
            // Cancelled at once, the question came before any row was counted; otherwise at least
            // 6000 rows had been reported and still have to disappear.
            QVERIFY(at_once ? seen == 0 : seen >= 6000);
        }
        // The same check for the refusal and for both cancels: the three tables hold the rows they
        // held before.
        QCOMPARE(store_rows(db), before);
        // Ids given meanwhile are not given again, and the store takes new rows as before.
        const qint64 next = add_client(db, client(QStringLiteral("Olga"), QStringLiteral("Lis")));
        QVERIFY(next > 1);
        // Ewa and Olga, and none of the 30 clients from the file.
        QCOMPARE(rows_in(db, RecordTable::Klienci), 2);
    }

    // A sheet that LibreOffice Calc saved as CSV the way it does by default in
    // Polish (Windows-1250, semicolons, every text quoted, LF) reads with the
    // same values as the sheet was made from.
    void calcSavedCsvReadsTheSameValues()
    {
        // Calc's reading of a file is the same whichever store the suite runs
        // on: it is checked once, in the run on SQLite.
        if (test::suite_store() == QLatin1String("postgres"))
            QSKIP("a file read by LibreOffice: checked in the run on SQLite");
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // An optional program: its absence skips the test and does not fail it.
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        test::WorkDir dir;
        // The address holds a comma and is therefore quoted, and the second client has letters
        // whose bytes differ between Windows-1250 and ISO-8859-2.
        const QString sheet = QStringLiteral("Nazwisko,Imię,Data urodzenia,Płeć,Telefon,Adres\r\n"
                                             "Łęcka,Zofia,05.04.1990,K,+48 600 100 200,\"ul. Długa 1, Łódź\"\r\n"
                                             "Ślązak-Źdźbło,Jerzy,,M,,\r\n");
        write_file(dir.file(QStringLiteral("arkusz.csv")), sheet.toUtf8());
        const auto office = [&](const QStringList& arguments) {
            QProcess process;
            // Each call starts LibreOffice anew, but with one profile inside the WorkDir, apart
            // from the user's own.
            process.setWorkingDirectory(dir.path());
            process.start(
                soffice,
                QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
                            QStringLiteral("--headless")}
                    + arguments);
            // False also when the program does not start or takes longer than 180 seconds.
            return process.waitForFinished(180000) && process.exitCode() == 0;
        };
        // The sheet made from a CSV, then saved by Calc as a Polish user's CSV.
        QVERIFY(office({QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1"),
                        QStringLiteral("--convert-to"), QStringLiteral("ods"), QStringLiteral("--outdir"),
                        dir.file(QStringLiteral("ods")), dir.file(QStringLiteral("arkusz.csv"))}));
        // LibreOffice can end with exit code 0 without having written a file, so the sheet itself
        // is looked for before going on.
        if (!QFileInfo::exists(dir.file(QStringLiteral("ods/arkusz.ods"))))
            QSKIP("LibreOffice Calc cannot open a CSV file here (not installed)");
        // Here the separator is 59, the semicolon, and the quote is 34 as before; 33 stands for
        // the Windows-1250 encoding that is checked below.
        QVERIFY(office({QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,33,1"),
                        QStringLiteral("--outdir"), dir.file(QStringLiteral("calc")),
                        dir.file(QStringLiteral("ods/arkusz.ods"))}));
        const QString saved = dir.file(QStringLiteral("calc/arkusz.csv"));
        SpreadsheetLook look;
        FileFault fault;
        QVERIFY(look_at_spreadsheet(saved, look, fault));
        // The guess has to be right without help, as the choice made from it is used unchanged.
        QCOMPARE(look.encoding, TextEncoding::Windows1250);
        QCOMPARE(look.separator, QChar(u';'));
        QVERIFY(look.header);
        ClientLikeness likeness;
        ImportPlan plan;
        QVERIFY(read_spreadsheet(saved, choice_of(look), likeness, plan, fault));
        QCOMPARE(plan.refused_count, 0);
        QCOMPARE(plan.clients.size(), 2);
        // A reference into the plan, which must stay unchanged while it is used.
        const Client& zofia = plan.clients.at(0).client;
        QCOMPARE(zofia.nazwisko, QStringLiteral("Łęcka"));
        QCOMPARE(zofia.imie, QStringLiteral("Zofia"));
        // Whether Calc kept the date as text or wrote it in its own form, the import must bring it
        // to year-month-day.
        QCOMPARE(zofia.data_urodzenia, QStringLiteral("1990-04-05"));
        QCOMPARE(zofia.plec, int(WOMAN));
        // The plus sign and the spaces must survive both conversions; a phone taken for a number
        // would lose them.
        QCOMPARE(zofia.telefon, QStringLiteral("+48 600 100 200"));
        QCOMPARE(zofia.adres, QStringLiteral("ul. Długa 1, Łódź"));
        QCOMPARE(plan.clients.at(1).client.nazwisko, QStringLiteral("Ślązak-Źdźbło"));
        // Empty cells stay empty on the way through Calc and give a client without a birth date.
        QCOMPARE(plan.clients.at(1).client.data_urodzenia, NO_BIRTH_DATE);
        QCOMPARE(plan.clients.at(1).client.plec, int(MAN));
    }
};

// As for the export tests, a QCoreApplication is enough; the .moc include must follow the class.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
