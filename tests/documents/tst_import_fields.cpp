// A spreadsheet's columns as client fields: headers in Polish, English and
// German, the ways people write a date of birth and a gender, and one row
// made a client with the add form's checks.

#include <QtTest>

#include "documents/client_fields.h"

using namespace orvenna;

// Checks the spreadsheet import helpers with Qt Test's data-driven slots: each _data slot fills a
// table of inputs and expected results, and Qt Test runs the slot of the same name once per table
// row. The tables go from single cells (a header, a date, a gender) to a header row and then a
// whole row turned into a client, so a failing cell table often explains a failing row table. The
// cases share no state. The last slot stands apart and compares the exact bytes of the blank
// template.
Q_DECLARE_METATYPE(orvenna::ClientField)
Q_DECLARE_METATYPE(orvenna::RowProblem)

class TestImportFields : public QObject {
    Q_OBJECT
private slots:
    void headers_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<ClientField>("field");
        // The header doubles as the name of the table row, so a failure report shows the text that
        // was misread.
        const auto row = [](const char* header, ClientField field) {
            QTest::newRow(header) << QString::fromUtf8(header) << field;
        };
        for (const char* h : {"Imię", "Imie", "IMIĘ", " imię ", "First name", "first_name", "Vorname"})
            row(h, ClientField::FirstName);
        for (const char* h : {"Nazwisko", "Surname", "Last name", "LastName", "Nachname"})
            row(h, ClientField::LastName);
        for (const char* h : {"Tel.", "Telefon", "Phone", "tel"})
            row(h, ClientField::Phone);
        for (const char* h : {"E-mail", "Email", "e mail", "Mail"})
            row(h, ClientField::Email);
        for (const char* h : {"Data urodzenia", "Urodzony", "Date of birth", "DOB", "Geburtsdatum"})
            row(h, ClientField::BirthDate);
        for (const char* h : {"Płeć", "Plec", "K/M", "Gender", "Geschlecht"})
            row(h, ClientField::Gender);
        for (const char* h : {"Adres", "Address", "Adresse"})
            row(h, ClientField::Address);
        // Skip is also the answer for a blank header and for a column holding both names, which
        // must not be taken for either name alone.
        for (const char* h : {"Uwagi", "", "Nr", "Imię i nazwisko"})
            row(h, ClientField::Skip);
    }
    void headers()
    {
        QFETCH(QString, header);
        QFETCH(ClientField, field);
        QCOMPARE(guess_client_field(header), field);
    }

    // One unknown column such as "Uwagi" does not stop a row from being a header, but a date cell
    // does, even beside a real field name: "Nazwisko", "1980-03-12" is data for a person.
    void headerRow_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("header");
        QTest::newRow("names fields") << QStringList{"Imię", "Nazwisko", "Uwagi"} << true;
        QTest::newRow("data") << QStringList{"Jan", "Nowak", "12.03.1980"} << false;
        QTest::newRow("a field name beside a date") << QStringList{"Nazwisko", "1980-03-12"} << false;
        QTest::newRow("nothing known") << QStringList{"a", "b"} << false;
    }
    void headerRow()
    {
        QFETCH(QStringList, row);
        QFETCH(bool, header);
        QCOMPARE(looks_like_header(row), header);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        // A refused text is not the same as a missing date: blank cells are accepted and stored as
        // "0000-00-00".
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("dd.mm.yyyy") << "05.04.1990"
                                    << "1990-04-05";
        QTest::newRow("d.m.yyyy") << "5.4.1990"
                                  << "1990-04-05";
        QTest::newRow("yyyy-mm-dd") << "1990-04-05"
                                    << "1990-04-05";
        // With slashes the day still comes first, so 05/04/1990 is 5 April and not 4 May.
        QTest::newRow("dd/mm/yyyy") << "05/04/1990"
                                    << "1990-04-05";
        QTest::newRow("dd-mm-yyyy") << "05-04-1990"
                                    << "1990-04-05";
        QTest::newRow("blanks around") << "  31.12.2000 "
                                       << "2000-12-31";
        QTest::newRow("leap day") << "29.02.2024"
                                  << "2024-02-29";
        QTest::newRow("empty") << ""
                               << "0000-00-00";
        QTest::newRow("blank") << "   "
                               << "0000-00-00";
        QTest::newRow("stored none") << "0000-00-00"
                                     << "0000-00-00";
        QTest::newRow("no such day") << "31.02.1990"
                                     << "";
        QTest::newRow("not a leap year") << "29.02.2023"
                                         << "";
        QTest::newRow("month 13") << "01.13.1990"
                                  << "";
        // Dots and slashes each work alone, but one date must keep to one separator.
        QTest::newRow("mixed separators") << "05.04/1990"
                                          << "";
        QTest::newRow("two-digit year") << "05.04.90"
                                        << "";
        QTest::newRow("words") << "piąty kwietnia"
                               << "";
        // Well formed and on the calendar, yet refused, so a valid shape is not enough for a year
        // this early.
        QTest::newRow("year 0099") << "0099-01-01"
                                   << "";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const std::optional<QString> parsed = parse_birth_date(text);
        // Comparing has_value first makes a wrong refusal fail here, and the parsed text is read
        // only when there is one.
        QCOMPARE(parsed.has_value(), !stored.isEmpty());
        if (parsed)
            QCOMPARE(*parsed, stored);
    }

    void genders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gender");  // 0: not told
        for (const char* w : {"K", "k", "kobieta", "Kobieta", "F", "female", "Female", "2"})
            QTest::newRow(w) << QString::fromUtf8(w) << int(WOMAN);
        for (const char* m : {"M", "m", "mężczyzna", "Mężczyzna", "mezczyzna", "male", "MALE", "1", " M "})
            QTest::newRow(m) << QString::fromUtf8(m) << int(MAN);
        // The prefix keeps the row name from being empty for the "" case. These words must yield
        // no gender at all, including "0" and "mk", which begins with a known letter.
        for (const char* o : {"", "x", "3", "0", "mk", "?"})
            QTest::newRow(QByteArray("other: ").append(o).constData()) << QString::fromUtf8(o) << 0;
    }
    void genders()
    {
        QFETCH(QString, text);
        QFETCH(int, gender);
        // An empty result becomes 0, which lets one int column hold both the known genders and
        // "not told".
        QCOMPARE(parse_gender(text).value_or(0), gender);
    }

    void rows_data()
    {
        // Fields match cells by position. Last name comes before first name here, so code that
        // assumed a fixed column order would swap them.
        const QList<ClientField> fields = {ClientField::LastName, ClientField::FirstName, ClientField::BirthDate,
                                           ClientField::Gender,   ClientField::Skip,      ClientField::Phone};
        QTest::addColumn<QList<ClientField>>("fields");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<RowProblem>("problem");
        QTest::addColumn<bool>("defaulted");
        // Accepted rows carry ShortFirstName only to fill the column; rows() does not compare the
        // problem for them.
        QTest::newRow("whole") << fields << QStringList{" Nowak ", "Jan", "1.2.1980", "M", "x", "600 100 200"} << true
                               << RowProblem::ShortFirstName << false;
        QTest::newRow("gender not told") << fields << QStringList{"Nowak", "Jan", "", "", "", ""} << true
                                         << RowProblem::ShortFirstName << true;
        // Cells missing from the end count as empty: no date, no phone, and the default gender.
        QTest::newRow("short row") << fields << QStringList{"Nowak", "Jan"} << true << RowProblem::ShortFirstName
                                   << true;
        // " J " is three characters long but one after trimming, so the length check must come
        // after the trim.
        QTest::newRow("first name short")
            << fields << QStringList{"Nowak", " J ", "", "K"} << false << RowProblem::ShortFirstName << false;
        QTest::newRow("last name short") << fields << QStringList{"N", "Jan", "", "K"} << false
                                         << RowProblem::ShortLastName << false;
        QTest::newRow("bad date") << fields << QStringList{"Nowak", "Jan", "1980-02-30", "K"} << false
                                  << RowProblem::BadBirthDate << false;
    }
    void rows()
    {
        QFETCH(QList<ClientField>, fields);
        QFETCH(QStringList, row);
        QFETCH(bool, accepted);
        QFETCH(RowProblem, problem);
        QFETCH(bool, defaulted);
        // WOMAN is the fallback gender, while the accepted row that states one says "M". A result
        // of MAN therefore proves that the cell wins over the fallback.
        const ClientRow out = client_from_row(row, fields, WOMAN);
        QCOMPARE(out.client.has_value(), accepted);
        // A refused row has no client, so returning here keeps the checks below from dereferencing
        // an empty optional.
        if (!accepted) {
            QCOMPARE(out.problem, problem);
            return;
        }
        QCOMPARE(out.gender_defaulted, defaulted);
        QCOMPARE(out.client->nazwisko, QStringLiteral("Nowak"));
        QCOMPARE(out.client->imie, QStringLiteral("Jan"));
        QCOMPARE(out.client->plec, defaulted ? int(WOMAN) : int(MAN));
        // QStringList::value gives an empty string past the end, so the two-cell row expects
        // NO_BIRTH_DATE without an index error. The filled cell "1.2.1980" reads day first and
        // becomes 1980-02-01.
        QCOMPARE(out.client->data_urodzenia, row.value(2).isEmpty() ? NO_BIRTH_DATE : QStringLiteral("1980-02-01"));
        QCOMPARE(out.client->telefon, row.value(5));
    }

    void templateFile()
    {
        const QByteArray bytes = client_template({QStringLiteral("Imię"), QStringLiteral("Nazwisko")});
        // The bytes are a UTF-8 byte order mark, the headers joined by a semicolon, and a CRLF
        // ending; C4 99 is the letter ę. A hex escape runs on through any hex digits after it, so
        // changing the text right behind one can alter the byte.
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBFImi\xC4\x99;Nazwisko\r\n"));
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImportFields)
#include "tst_import_fields.moc"
