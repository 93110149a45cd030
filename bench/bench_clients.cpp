/*
 * Makes a repeatable population of clients and times typing into the pick-client dialog's filter
 * over it. The names are generated in memory, then stored either row by row or, on PostgreSQL, as
 * whole arrays together with visits. client_filter_samples expects a database that is already
 * filled: it shows the dialog and hands keystroke_samples a set of callbacks that paint, check,
 * settle and count round trips. client_filter_100k_samples chains filling and measuring inside a
 * temporary directory. Steps that go wrong end in fail(), so a scenario that did not do its work
 * yields no timings.
 */
#include "bench/bench_clients.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QtTest>

#include <random>

#include "db/baza.h"
#include "screens/examination/search_client_dialog.h"

namespace orvenna::bench {

// Built on the first call and returned by reference from then on. The order matters in one place:
// the benchmarks compare the field's text after typing with the last phrase, here "a".
const QStringList& client_search_phrases()
{
    // Typed a key at a time, so every start of each is searched too: one and
    // two letters, two words in either order, names late in the order by
    // name, non-ASCII letters, phrases that match nothing (early and late in
    // the alphabet), and "a", which matches the most clients.
    static const QStringList phrases{QStringLiteral("Nowak Anna"),      QStringLiteral("anna nowak"),
                                     QStringLiteral("kowalska"),        QStringLiteral("piotr wiśniewski"),
                                     QStringLiteral("Łucja Król"),      QStringLiteral("król łucja"),
                                     QStringLiteral("xqzwv"),           QStringLiteral("zzy"),
                                     QStringLiteral("an ski"),          QStringLiteral("żó"),
                                     QStringLiteral("Wójcik"),          QStringLiteral("szymańska"),
                                     QStringLiteral("Zuzanna"),         QStringLiteral("ewa"),
                                     QStringLiteral("tomasz pietrzak"), QStringLiteral("a")};
    return phrases;
}

// Names as a register of real clients has them: common first names, and last
// names from common stems and endings, many of them shared.
QList<GeneratedClient> generated_clients()
{
    const QStringList women{"Anna",   "Maria",    "Katarzyna", "Małgorzata", "Agnieszka", "Barbara",
                            "Ewa",    "Krystyna", "Elżbieta",  "Magdalena",  "Joanna",    "Zofia",
                            "Monika", "Teresa",   "Danuta",    "Natalia",    "Karolina",  "Marta",
                            "Beata",  "Dorota",   "Alicja",    "Łucja",      "Julia",     "Zuzanna"};
    const QStringList men{"Piotr",     "Krzysztof", "Andrzej",  "Tomasz", "Paweł",  "Jan",      "Michał",  "Marcin",
                          "Stanisław", "Jakub",     "Adam",     "Marek",  "Łukasz", "Grzegorz", "Mateusz", "Wojciech",
                          "Mariusz",   "Dariusz",   "Zbigniew", "Jerzy",  "Maciej", "Rafał",    "Robert",  "Kamil"};
    // Stems and endings are joined without regard to grammar or to the client's sex, so "Kowal" +
    // "ska" can belong to a man. 40 stems and 10 endings give at most 400 last names, some of them
    // equal ("Nowak" + "owski" and "Nowakow" + "ski"), so 100,000 clients average at least 250 to
    // a name.
    const QStringList stems{"Nowak",   "Kowal",   "Wiśniew", "Wójc",     "Kamiń",   "Lewandow", "Zieliń",   "Szymań",
                            "Woźni",   "Dąbrow",  "Kozłow",  "Jankow",   "Mazur",   "Krawcz",   "Piotrow",  "Grabow",
                            "Pawłow",  "Michal",  "Król",    "Wieczor",  "Jabłoń",  "Wróbl",    "Nowic",    "Majew",
                            "Olszew",  "Stępień", "Malinow", "Jaworsk",  "Adamczy", "Dudek",    "Nowakow",  "Sikor",
                            "Walczak", "Baran",   "Rutkow",  "Michalak", "Szewczy", "Ostrow",   "Tomaszew", "Pietrzak"};
    // The empty ending leaves the bare stem, which is how plain "Nowak" comes about.
    const QStringList endings{"ski", "ska", "ak", "czyk", "ewicz", "ik", "", "owski", "owska", "iec"};

    // The generator is local and starts from a fixed seed, so every call draws the same sequence
    // and timings of different runs are taken over the same names.
    std::mt19937 random(20240601);
    QList<GeneratedClient> clients;
    clients.reserve(CLIENTS);
    for (int i = 0; i < CLIENTS; ++i) {
        // An odd draw makes a woman, an even one a man. Each client takes four draws, so adding or
        // removing one changes all the clients after it.
        const bool woman = random() % 2;
        const QStringList& first = woman ? women : men;
        GeneratedClient client;
        client.imie = first.at(int(random() % first.size()));
        client.nazwisko = stems.at(int(random() % stems.size())) + endings.at(int(random() % endings.size()));
        client.plec = woman ? 2 : 1;
        clients.append(client);
    }
    return clients;
}

// Visits are left alone. In a new database the ids follow the generated order from 1 to CLIENTS,
// which callers use when they attach visits to clients by id.
void fill_clients(baza& db)
{
    db.query(QStringLiteral("DELETE FROM klienci"));
    for (const GeneratedClient& c : generated_clients())
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES (?, ?, '0000-00-00', '', '', '', ?)"),
                 {c.imie, c.nazwisko, c.plec});
    if (!db.conn.commit())
        fail("the clients could not be stored");
}

namespace {

// A PostgreSQL array literal of the texts, each quoted.
QString text_array(const QStringList& texts)
{
    QStringList quoted;
    quoted.reserve(texts.size());
    for (QString t : texts) {
        // Backslashes are doubled before quotes are escaped. In the other order the backslash put
        // before a quote would itself be doubled: a"b would become a\\"b, and the quote would end
        // the element early.
        t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        t.replace(QLatin1Char('"'), QLatin1String("\\\""));
        // Inside quotes, commas, braces and the word NULL are plain text to the server, and an
        // empty string stays an element.
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace

// Visits are deleted before the clients they point to. setseed comes before the visits' insert, so
// random() repeats its sequence there. Each visit takes an id between the lowest and the highest
// client, which relies on the single insert numbering the clients without gaps. With ids 1 to
// 100000, a draw of 0.5 gives 1 + 50000 = 50001, and since random() stays below 1 the id never
// passes the highest.
void fill_clients_on_server(baza& db, int visits)
{
    // A store with a file handle is a local file, and unnest, generate_series and setseed below
    // need PostgreSQL.
    if (db.file_handle())
        fail("the server fill needs a PostgreSQL store");
    // Entry i of the three lists describes one client; unnest pairs them by position, so they must
    // stay equally long.
    QStringList imiona;
    QStringList nazwiska;
    QStringList plcie;
    for (const GeneratedClient& c : generated_clients()) {
        imiona << c.imie;
        nazwiska << c.nazwisko;
        plcie << QString::number(c.plec);
    }
    // The names go over as three arrays and are unpacked by the server, in
    // their order; the visits are made by the server itself. The search
    // fold's trigger folds each client's names as it is stored.
    const bool stored = db.query(QStringLiteral("DELETE FROM wizyty")).ok
        && db.query(QStringLiteral("DELETE FROM klienci")).ok
        && db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                   "SELECT u.imie, u.nazwisko, '0000-00-00', '', '', '', u.plec "
                                   "FROM unnest(CAST(? AS text[]), CAST(? AS text[]), CAST(? AS integer[])) "
                                   "WITH ORDINALITY AS u(imie, nazwisko, plec, n) ORDER BY u.n"),
                    {text_array(imiona), text_array(nazwiska),
                     QLatin1Char('{') + plcie.join(QLatin1Char(',')) + QLatin1Char('}')})
               .ok
        && db.query(QStringLiteral("SELECT setseed(0.2024)")).ok
        // A visit a day or so apart over ten years, to clients drawn at random.
        && db.query(
                 QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) "
                                "SELECT k.lo + CAST(floor(random() * (k.hi - k.lo + 1)) AS bigint), "
                                "to_char(DATE '2024-12-31' - CAST(floor(random() * 3650) AS integer), 'YYYY-MM-DD'), "
                                "?, ? FROM (SELECT min(id) AS lo, max(id) AS hi FROM klienci) k, "
                                "generate_series(1, ?)"),
                 {QStringLiteral("Serce\n---ORVENNA_RESULT---\nNerki"), QStringLiteral("Dużo wody"), visits})
               .ok;
    // The chain stops at the first statement that fails, and then the commit is skipped as well.
    if (!stored || !db.conn.commit())
        fail("the clients and visits could not be stored on the server");
}

PhraseSamples client_filter_samples(baza& db)
{
    // Declared outside the inner block, so the dialog is destroyed before the samples are
    // returned.
    PhraseSamples samples;
    {
        SearchClientDialog dialog(Translations{}, db);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            fail("the pick-client dialog was not shown");
        auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("search_input"));
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("clients_list"));
        if (!filter || !list)
            fail("the pick-client dialog has no filter or list");
        filter->setFocus();

        const QStringList& phrases = client_search_phrases();
        TypingSteps steps;
        // repaint() draws before it returns, so the painting falls inside the step; update() would
        // only queue it.
        steps.paint = [list] { list->viewport()->repaint(); };
        // A refilled list holds at most MAX_ROWS rows and has no current one, however many clients
        // match.
        steps.check = [list] {
            if (list->count() > SearchClientDialog::MAX_ROWS || list->currentItem())
                fail("the pick-client list was not refilled as it should be");
        };
        steps.settle = [] { QCoreApplication::processEvents(); };
        steps.round_trips = [&db] { return db.round_trips(); };
        samples.ms = keystroke_samples(filter, phrases, 1 + PHRASE_RUNS, steps, &samples.phrases, &samples.trips);
        // Catches keys that went elsewhere, for example after a loss of focus.
        if (filter->text() != phrases.last())
            fail("the filter did not take the keystrokes");
    }
    return samples;
}

PhraseSamples client_filter_100k_samples()
{
    PhraseSamples samples;
    // The callback returns only the times; the phrases and trips reach the caller through the
    // captured samples. The database is local to the callback, so it is closed before the
    // callback's caller resumes.
    in_temporary_directory([&samples] {
        baza db(ProgressCallback{}, empty_catalogue());
        fill_clients(db);
        samples = client_filter_samples(db);
        return samples.ms;
    });
    return samples;
}

}  // namespace orvenna::bench
