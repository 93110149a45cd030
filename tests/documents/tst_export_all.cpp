// Everything written into a folder: the CSV files read back by Python's csv
// module (and LibreOffice when it is installed), the JSON parsed back, and a
// cancelled or failed export that leaves nothing behind.

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "common/file_size_limit.h"
#include "common/db_fixtures.h"
#include "core/config.h"
#include "db/baza.h"
#include "db/visit_record.h"
#include "documents/export_all.h"

using namespace orvenna;

namespace {

// Takes the values by position: first name, last name, birth date, address, phone, e-mail.
// QStringList::value() gives an empty string past the end, so a shorter list leaves the last
// columns empty. The gender is fixed at 2, which is why the tests below expect "2" in the plec
// column.
qint64 add_client(baza& db, const QStringList& v)
{
    Cursor& c = db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                        "plec) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5), 2});
    // The id is taken from the cursor that ran the INSERT, before the commit or another statement
    // runs on the connection.
    const qint64 id = c.lastrowid;
    db.conn.commit();
    return id;
}

// What a spreadsheet is given for a text: formulas' first characters get an apostrophe.
QString in_csv(const QString& text)
{
    static const QString formula_start = QStringLiteral("=+-@");
    // Only the first character decides: "-2+3" becomes "'-2+3", while "a=b", "\ta" and "'already"
    // stay as they are. The emptiness test has to come first, because at(0) on an empty string is
    // out of range.
    return !text.isEmpty() && formula_start.contains(text.at(0)) ? QLatin1Char('\'') + text : text;
}

// The rows of each CSV file as Python's csv module reads them.
QJsonObject read_with_python(const QString& folder)
{
    // Opening with newline="" hands CR and LF inside fields to the parser untouched, and utf-8-sig
    // drops the byte order mark, which would otherwise stick to the first header name. strict=True
    // turns malformed CSV into an exception. json.dumps escapes non-ASCII characters, so the
    // output does not depend on the encoding of Python's stdout.
    const QString script = QStringLiteral(R"(
import csv, json, sys
out = {}
for name in ("klienci.csv", "wizyty.csv", "preparaty.csv"):
    with open(sys.argv[1] + "/" + name, newline="", encoding="utf-8-sig") as f:
        out[name] = list(csv.reader(f, strict=True))
sys.stdout.write(json.dumps(out))
)");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, folder});
    // A python3 that does not start, runs past 30 seconds or ends with an exception lands here.
    // The callers then get an empty object, and their checks of the row count fail.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The csv module returns each cell as a string, so toString() loses nothing here; numbers such as
// ids are compared as text.
QStringList row_of(const QJsonValue& row)
{
    QStringList out;
    for (const QJsonValue& v : row.toArray())
        out << v.toString();
    return out;
}

QStringList folder_entries(const QString& folder)
{
    // Hidden files are listed too, so a temporary file with a leading dot would show up as a
    // leftover. Sorting by name keeps the comparison independent of the order on disk.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray file_hash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // A digest stands for the file's bytes, so the database before and after an export can be
    // compared without keeping its content.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// Each test makes its own WorkDir and then a baza inside it. Relative paths such as "out" and
// "data/orvenna.db" resolve in that WorkDir, so it has to be declared before the baza; in reverse
// order of declaration the baza is then destroyed first.
class TestExportAll : public QObject {
    Q_OBJECT
private slots:
    // QTest runs csvRoundTrip() once for each row added here. The texts are chosen for what CSV
    // has to quote (quotes, commas, line breaks), for first characters a spreadsheet takes for a
    // formula, and for characters outside ASCII.
    void csvRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << QStringLiteral("Jan \"Kowal\" \"\"");
        QTest::newRow("commas") << QStringLiteral("a, b,,c,");
        QTest::newRow("cr") << QStringLiteral("a\rb\r");
        QTest::newRow("lf") << QStringLiteral("a\nb\n\nc");
        QTest::newRow("cr lf") << QStringLiteral("ul. Długa 1\r\n00-001 Łódź");
        QTest::newRow("tabs") << QStringLiteral("\ta\tb\t");
        QTest::newRow("polish") << QStringLiteral("Zażółć gęślą jaźń ŻÓŁĆ");
        QTest::newRow("replacement char") << QString(QChar(0xFFFD)) + QStringLiteral("x");
        // The emoji lies outside the 16-bit range and becomes a surrogate pair in the QString, so
        // both halves have to reach UTF-8 as one character.
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600 uśmiech");
        QTest::newRow("equals") << QStringLiteral("=SUM(A1:A9)");
        QTest::newRow("plus") << QStringLiteral("+48 600 100 200");
        QTest::newRow("minus") << QStringLiteral("-2+3");
        QTest::newRow("at") << QStringLiteral("@cmd");
        QTest::newRow("apostrophe") << QStringLiteral("'already");
        QTest::newRow("path parts") << QStringLiteral("../../etc/passwd/..\\x");
        // One field that needs the apostrophe, doubled quotes and surrounding quotes together: it
        // starts with "=" and holds quotes, a comma, a CR LF, a tab and an emoji.
        QTest::newRow("everything") << QStringLiteral("=\"a\",\r\n\tŁ\U0001F600\"");
    }
    void csvRoundTrip()
    {
        QFETCH(QString, value);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // The tested value goes into the first name, address and phone; the other columns hold
        // plain text, so a shifted column would be noticed.
        const qint64 id = add_client(
            db, {value, QStringLiteral("Nowak"), QStringLiteral("1980-01-02"), value, value, QStringLiteral("a@b.pl")});
        const QStringList findings = {value, QStringLiteral("Serce • Nerki")};
        test::insert_visit(db, id, QStringLiteral("2024-05-06"), join_visit_results(findings), value);
        db.query(QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES (?, ?)"), {value, value});
        db.conn.commit();

        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        FileError error;
        QCOMPARE(export_all(db, QStringLiteral("out"), {}, &error), ExportOutcome::Written);

        const QJsonObject read = read_with_python(QDir(QStringLiteral("out")).absolutePath());
        const QJsonArray klienci = read.value(QStringLiteral("klienci.csv")).toArray();
        // The header and one client. With a value such as "a\nb\n\nc" this also shows that a line
        // break inside a quoted field does not start a new record.
        QCOMPARE(klienci.size(), 2);
        QCOMPARE(row_of(klienci.at(0)),
                 (QStringList{"id", "imie", "nazwisko", "data_urodzenia", "adres", "telefon", "email", "plec"}));
        QCOMPARE(row_of(klienci.at(1)),
                 (QStringList{QString::number(id), in_csv(value), "Nowak", "1980-01-02", in_csv(value), in_csv(value),
                              "a@b.pl", "2"}));
        const QJsonArray wizyty = read.value(QStringLiteral("wizyty.csv")).toArray();
        QCOMPARE(wizyty.size(), 2);
        QCOMPARE(row_of(wizyty.at(0)), (QStringList{"id", "klient", "data", "wynik", "zalecenia"}));
        const QStringList visit = row_of(wizyty.at(1));
        QCOMPARE(visit.value(1), QString::number(id));
        // One finding a line inside the one field (the findings as the visit
        // record reads them: a finding never holds a line break).
        const QStringList read_findings = _parse_visit_results(join_visit_results(findings));
        // The apostrophe belongs to the field and not to each finding: for "=SUM(A1:A9)" the
        // expected text is "'=SUM(A1:A9)", a line feed, then "Serce • Nerki".
        QCOMPARE(visit.value(3), in_csv(read_findings.join(QLatin1Char('\n'))));
        QCOMPARE(visit.value(4), in_csv(value));
        const QJsonArray preparaty = read.value(QStringLiteral("preparaty.csv")).toArray();
        // The catalogue has already put a preparation in the table, so the one added here is the
        // last row; mid(1) drops its id.
        QCOMPARE(row_of(preparaty.last()).mid(1), (QStringList{in_csv(value), in_csv(value)}));

        // The JSON keeps the texts as they are, without the apostrophe.
        QFile json(QStringLiteral("out/orvenna-export.json"));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QJsonParseError parse;
        const QJsonObject doc = QJsonDocument::fromJson(json.readAll(), &parse).object();
        QCOMPARE(parse.error, QJsonParseError::NoError);
        const QJsonObject client = doc.value(QStringLiteral("klienci")).toArray().at(0).toObject();
        QCOMPARE(client.value(QStringLiteral("imie")).toString(), value);
        QCOMPARE(client.value(QStringLiteral("adres")).toString(), value);
        const QJsonObject stored = doc.value(QStringLiteral("wizyty")).toArray().at(0).toObject();
        // toVariant() turns the JSON array into a list of variants, which toStringList() converts,
        // so the findings are compared one by one and not as joined text.
        QCOMPARE(stored.value(QStringLiteral("wynik")).toVariant().toStringList(), read_findings);
        QCOMPARE(stored.value(QStringLiteral("zalecenia")).toString(), value);
        QCOMPARE(doc.value(QStringLiteral("preparaty")).toArray().last().toObject().value("opis").toString(), value);
    }

    // The bytes a spreadsheet program gets, and the JSON of the same rows.
    void bytesOfBothFiles()
    {
        test::WorkDir dir;
        // The catalogue's one preparation, "Ziele", becomes row 1 of preparaty. It has no
        // description, which the last checks rely on.
        baza db({}, test::small_catalogue("[\"A\"]", {QStringLiteral("Ziele")}));
        const qint64 a =
            add_client(db,
                       {QStringLiteral("Anna"), QStringLiteral("Ćma"), QStringLiteral("1990-03-04"),
                        QStringLiteral("Polna 1,\nKraków"), QStringLiteral("+48 1"), QStringLiteral("a@x.pl")});
        test::insert_visit(db, a, QStringLiteral("2024-01-02"), join_visit_results({"Serce", "Nerki \"L\""}),
                           QStringLiteral("Woda"));
        // A visit with neither result nor recommendations: two empty fields in the CSV and an
        // empty list of findings in the JSON.
        test::insert_visit(db, a, QStringLiteral("2024-02-03"), QString(), QString());
        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        FileError error;
        QCOMPARE(export_all(db, QStringLiteral("out"), {}, &error), ExportOutcome::Written);

        // Records end in CR LF while the line feed inside the address stays a lone LF. Just the
        // field with a comma and a break is quoted; "'+48 1" gets its apostrophe without quotes. A
        // hex escape in a C++ literal runs on over hex digits, so "\xBFid" works because "i" is
        // not one; a header starting with a to f would need a split literal.
        QCOMPARE(dir.read(QStringLiteral("out/klienci.csv")),
                 QByteArray("\xEF\xBB\xBFid,imie,nazwisko,data_urodzenia,adres,telefon,email,plec\r\n"
                            "1,Anna,\xC4\x86ma,1990-03-04,\"Polna 1,\nKrak\xC3\xB3w\",'+48 1,a@x.pl,2\r\n"));
        // The quotes in "Nerki "L"" are doubled and the whole field is quoted, which gives three
        // quotes in a row at its end.
        QCOMPARE(dir.read(QStringLiteral("out/wizyty.csv")),
                 QByteArray("\xEF\xBB\xBFid,klient,data,wynik,zalecenia\r\n"
                            "1,1,2024-01-02,\"Serce\nNerki \"\"L\"\"\",Woda\r\n"
                            "2,1,2024-02-03,,\r\n"));
        QCOMPARE(dir.read(QStringLiteral("out/preparaty.csv")),
                 QByteArray("\xEF\xBB\xBFid,nazwa,opis\r\n1,Ziele,\r\n"));

        const QJsonObject doc = QJsonDocument::fromJson(dir.read(QStringLiteral("out/orvenna-export.json"))).object();
        // QJsonObject::keys() returns the names sorted, so this shows which tables are there and
        // not the order they have in the file.
        QCOMPARE(doc.keys(), (QStringList{"klienci", "preparaty", "wizyty"}));
        const QJsonObject client = doc.value("klienci").toArray().at(0).toObject();
        // Ids and gender have to be JSON numbers: a QJsonValue holding the string "1" does not
        // equal QJsonValue(1).
        QCOMPARE(client.value("id"), QJsonValue(1));
        QCOMPARE(client.value("plec"), QJsonValue(2));
        QCOMPARE(client.value("telefon"), QJsonValue("+48 1"));
        const QJsonArray visits = doc.value("wizyty").toArray();
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits.at(0).toObject().value("wynik").toArray(), (QJsonArray{"Serce", "Nerki \"L\""}));
        QCOMPARE(visits.at(1).toObject().value("wynik").toArray(), QJsonArray());
        QCOMPARE(visits.at(1).toObject().value("klient"), QJsonValue(1));
        // A description never given is null, as in the table.
        QCOMPARE(doc.value("preparaty").toArray().at(0).toObject().value("opis"), QJsonValue(QJsonValue::Null));

        // The mask covers the owner, user, group and other bits. Qt reports the file's owner and
        // the current user separately, hence both appear; group and others must have no access.
        for (const QString& name : export_file_names())
            QCOMPARE(QFile::permissions(QStringLiteral("out/") + name) & 0x7777,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // More rows than one statement reads: every row once, in id order, and
    // the progress reaches the total.
    void streamsEveryRowInBatches()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // The first client of a new store gets id 1, which the statement below writes as a literal
        // into each visit.
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES ('a', 'b', '0000-00-00', '', '', '', 1)"));
        db.conn.commit();
        // The recursive query counts from 0 to 4499, which makes 4500 visits in one statement.
        // Each stores its own number as its result, so the order can be checked afterwards.
        QVERIFY(db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) WITH RECURSIVE n(i) AS "
                                        "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4499) "
                                        "SELECT 1, '2024-01-01', CAST(i AS TEXT), '' FROM n"))
                    .ok);
        QVERIFY(db.conn.commit());
        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        // Starting at -1 lets a first report of 0 rows pass the comparison in the callback.
        qint64 last_done = -1;
        qint64 seen_total = 0;
        FileError error;
        QCOMPARE(export_all(
                     db, QStringLiteral("out"),
                     [&](qint64 done, qint64 total) {
                         // Returning false cancels the export, so a count that goes backwards
                         // shows up as an outcome other than Written.
                         if (done < last_done)
                             return false;
                         last_done = done;
                         seen_total = total;
                         return true;
                     },
                     &error),
                 ExportOutcome::Written);
        // One client, 4500 visits and the one preparation of the catalogue.
        QCOMPARE(seen_total, qint64(1 + 4500 + 1));
        QCOMPARE(last_done, seen_total);
        const QJsonArray visits = QJsonDocument::fromJson(dir.read(QStringLiteral("out/orvenna-export.json")))
                                      .object()
                                      .value("wizyty")
                                      .toArray();
        QCOMPARE(visits.size(), 4500);
        // Position i holding result i means that no visit is missing, repeated or out of order.
        for (int i = 0; i < visits.size(); ++i)
            QCOMPARE(visits.at(i).toObject().value("wynik").toArray(), QJsonArray{QString::number(i)});
        // One line end for the header and one for each of the 4500 visits; no field here holds a
        // CR LF of its own.
        QCOMPARE(dir.read(QStringLiteral("out/wizyty.csv")).count("\r\n"), 4501);
    }

    // Cancelled, a folder that takes no files, a disk that fills half-way:
    // no file of the export stays, an earlier export's files stay as they
    // were, and the database is only read.
    void cancelOrFailureLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled at once") << "cancel-first";
        QTest::newRow("cancelled half-way") << "cancel-later";
        QTest::newRow("folder is a file") << "not-a-folder";
        QTest::newRow("disk fills half-way") << "full";
    }
    void cancelOrFailureLeavesNothing()
    {
        QFETCH(QString, how);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // 3000 clients with an address of 300 characters each. That is at least 900,000 bytes of
        // addresses, so a limit of 204,800 bytes is passed within the first 683 rows, and a cancel
        // at 2000 rows also falls among the clients.
        QVERIFY(db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                        "plec) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                                        "i < 2999) SELECT 'Jan ' || CAST(i AS TEXT), 'Nowak', '0000-00-00', ?, '', '', "
                                        "1 FROM n"),
                         {QString(300, QLatin1Char('x'))})
                    .ok);
        QVERIFY(db.conn.commit());
        const qint64 clients =
            db.query(QStringLiteral("SELECT count(*) FROM klienci")).fetchone()->operator[](0).toLongLong();
        // On a server there is no database file to hash. The hash is taken after the last commit,
        // so a later difference could come only from what follows.
        const QByteArray db_before = test::on_server(db) ? QByteArray() : file_hash(QStringLiteral("data/orvenna.db"));

        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        // Just one of the export's files exists beforehand. Its content must survive, and the
        // others must not appear beside it.
        dir.write(QStringLiteral("out/klienci.csv"), "an earlier export");
        QString folder = QStringLiteral("out");
        if (how == QLatin1String("not-a-folder")) {
            dir.write(QStringLiteral("plain"), "x");
            folder = QStringLiteral("plain");
        }
        int calls = 0;
        // Returning false asks for the cancel: on the first call, or once 2000 rows are done. In
        // the two failure cases it returns true each time, so the failure has to come from the
        // files.
        const ExportProgress progress = [&](qint64 done, qint64) {
            ++calls;
            if (how == QLatin1String("cancel-first"))
                return false;
            return !(how == QLatin1String("cancel-later") && done >= 2000);
        };
        FileError error;
        ExportOutcome outcome;
        if (how == QLatin1String("full")) {
            // The limit is set up in a block of its own, around the export alone; the database and
            // the earlier file have been written before it.
            test::FileSizeLimit limit(200 * 1024);
            QVERIFY(limit.ok());
            outcome = export_all(db, folder, progress, &error);
        } else {
            outcome = export_all(db, folder, progress, &error);
        }

        if (how.startsWith(QLatin1String("cancel"))) {
            QCOMPARE(outcome, ExportOutcome::Cancelled);
            QVERIFY(calls >= 1);
        } else {
            QCOMPARE(outcome, ExportOutcome::FileFailed);
            QVERIFY2(!error.reason.isEmpty(), qPrintable(error.file));
            // The error names the file with the folder that was passed in, so "plain/" is expected
            // when the target is a plain file.
            QVERIFY(error.file.startsWith(folder + QLatin1Char('/')));
        }
        QCOMPARE(folder_entries(QStringLiteral("out")), QStringList{"klienci.csv"});
        QCOMPARE(dir.read(QStringLiteral("out/klienci.csv")), QByteArray("an earlier export"));
        // "plain" is created in one case only; in the others reading the missing file gives empty
        // bytes.
        QCOMPARE(dir.read(QStringLiteral("plain")),
                 how == QLatin1String("not-a-folder") ? QByteArray("x") : QByteArray());
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM klienci")).fetchone()->operator[](0).toLongLong(),
                 clients);
        if (!test::on_server(db))
            QCOMPARE(file_hash(QStringLiteral("data/orvenna.db")), db_before);
    }

    // LibreOffice opens the CSV with the same texts (skipped without it).
    void libreOfficeReadsTheCsv()
    {
        // Calc's reading of a file is the same whichever store the suite runs
        // on: it is checked once, in the run on SQLite.
        if (test::suite_store() == QLatin1String("postgres"))
            QSKIP("a file read by LibreOffice: checked in the run on SQLite");
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // The five values fill the columns from imie to telefon, and the e-mail stays empty. The
        // INSERT takes "=1+1" as a birth date because add_client() writes plain SQL without
        // checking it.
        const QStringList values = {QStringLiteral("Zażółć \"gęślą\", jaźń"), QStringLiteral("a\nb"),
                                    QStringLiteral("=1+1"), QString::fromUcs4(U"\U0001F600\uFFFD\tx"),
                                    QStringLiteral("@x")};
        add_client(db, values);
        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        FileError error;
        QCOMPARE(export_all(db, QStringLiteral("out"), {}, &error), ExportOutcome::Written);
        // CSV to CSV through Calc: comma, double quote, UTF-8, first line 1.
        const auto convert = [&](const QString& file) {
            QProcess office;
            office.setWorkingDirectory(dir.path());
            // A profile inside the WorkDir keeps this run apart from the user's own settings and
            // from a LibreOffice that is already open.
            office.start(soffice,
                         {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
                          QStringLiteral("--headless"),
                          QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1"),
                          QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                          QStringLiteral("--outdir"), dir.file(QStringLiteral("office")), dir.file(file)});
            // The wait is long because the first start also has to create the new profile.
            return office.waitForFinished(180000) && office.exitCode() == 0;
        };
        // Without Calc (only the word processor installed) no CSV opens at all.
        dir.write(QStringLiteral("probe.csv"), "a,b\r\n");
        // The exit code alone does not tell whether a file was written, so the probe's output is
        // looked for as well.
        if (!convert(QStringLiteral("probe.csv")) || !QFileInfo::exists(dir.file(QStringLiteral("office/probe.csv"))))
            QSKIP("LibreOffice Calc cannot open a CSV file here (not installed)");
        QVERIFY(convert(QStringLiteral("out/klienci.csv")));
        // The Python script opens three fixed names in one folder and fails if one is missing, so
        // the two files that did not go through Calc are copied beside the converted one.
        for (const QString& name : {QStringLiteral("wizyty.csv"), QStringLiteral("preparaty.csv")})
            QFile::copy(dir.file(QStringLiteral("out/") + name), dir.file(QStringLiteral("office/") + name));
        const QJsonArray rows = read_with_python(dir.file(QStringLiteral("office"))).value("klienci.csv").toArray();
        QCOMPARE(rows.size(), 2);
        const QStringList row = row_of(rows.at(1));
        // Column 0 is the id, so value i stands in column i + 1. The apostrophe is expected to
        // come back from Calc as part of the text, which shows that "=1+1" was not calculated.
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(row.value(i + 1), in_csv(values.at(i)));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExportAll)
#include "tst_export_all.moc"
