#include "bench/bench_clients.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "db/baza.h"
#include "screens/examination/search_client_dialog.h"

namespace orvenna::bench {

void fail(const char* what)
{
    std::fprintf(stderr, "orvenna_bench: %s\n", what);
    std::exit(1);
}

const QStringList& client_search_phrases()
{
    // Two words in either order, one word, non-ASCII letters, no match.
    static const QStringList phrases{
        QStringLiteral("Nowak Anna"), QStringLiteral("kowalska"), QStringLiteral("piotr wiśniewski"),
        QStringLiteral("Łucja Król"), QStringLiteral("xqzwv"),    QStringLiteral("an ski")};
    return phrases;
}

// A database of its own: an empty catalogue and the clients.
baza::Options clients_only()
{
    baza::Options options;
    options.seed_loader = [] {
        return SeedDocument::parse("{\"lista_badan_polski\": [{\"file_name\": \"pl.json\", \"tree\": []}],"
                                   " \"lista_badan_english\": [{\"file_name\": \"en.json\", \"tree\": []}]}");
    };
    options.preparaty = QStringList{};
    return options;
}

// Names as a register of real clients has them: common first names, and last
// names from common stems and endings, many of them shared.
void fill_clients(baza& db)
{
    const QStringList women{"Anna",   "Maria",    "Katarzyna", "Małgorzata", "Agnieszka", "Barbara",
                            "Ewa",    "Krystyna", "Elżbieta",  "Magdalena",  "Joanna",    "Zofia",
                            "Monika", "Teresa",   "Danuta",    "Natalia",    "Karolina",  "Marta",
                            "Beata",  "Dorota",   "Alicja",    "Łucja",      "Julia",     "Zuzanna"};
    const QStringList men{"Piotr",     "Krzysztof", "Andrzej",  "Tomasz", "Paweł",  "Jan",      "Michał",  "Marcin",
                          "Stanisław", "Jakub",     "Adam",     "Marek",  "Łukasz", "Grzegorz", "Mateusz", "Wojciech",
                          "Mariusz",   "Dariusz",   "Zbigniew", "Jerzy",  "Maciej", "Rafał",    "Robert",  "Kamil"};
    const QStringList stems{"Nowak",   "Kowal",   "Wiśniew", "Wójc",     "Kamiń",   "Lewandow", "Zieliń",   "Szymań",
                            "Woźni",   "Dąbrow",  "Kozłow",  "Jankow",   "Mazur",   "Krawcz",   "Piotrow",  "Grabow",
                            "Pawłow",  "Michal",  "Król",    "Wieczor",  "Jabłoń",  "Wróbl",    "Nowic",    "Majew",
                            "Olszew",  "Stępień", "Malinow", "Jaworsk",  "Adamczy", "Dudek",    "Nowakow",  "Sikor",
                            "Walczak", "Baran",   "Rutkow",  "Michalak", "Szewczy", "Ostrow",   "Tomaszew", "Pietrzak"};
    const QStringList endings{"ski", "ska", "ak", "czyk", "ewicz", "ik", "", "owski", "owska", "iec"};

    std::mt19937 random(20240601);
    db.query(QStringLiteral("DELETE FROM klienci"));
    for (int i = 0; i < CLIENTS; ++i) {
        const bool woman = random() % 2;
        const QStringList& first = woman ? women : men;
        const QString imie = first.at(int(random() % first.size()));
        const QString nazwisko = stems.at(int(random() % stems.size())) + endings.at(int(random() % endings.size()));
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES (?, ?, '0000-00-00', '', '', '', ?)"),
                 {imie, nazwisko, woman ? 2 : 1});
    }
    if (!db.conn.commit())
        fail("the clients could not be stored");
}

QList<double> client_filter_100k_samples(int passes)
{
    const QString previous = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QList<double> samples;
    {
        baza db(ProgressCallback{}, clients_only());
        fill_clients(db);

        SearchClientDialog dialog(Translations{}, db);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            fail("the pick-client dialog was not shown");
        QLineEdit* filter = dialog.search_input;
        QListWidget* list = dialog.clients_list;
        filter->setFocus();

        const QStringList& phrases = client_search_phrases();
        for (int pass = 0; pass < passes; ++pass) {
            for (const QString& phrase : phrases) {
                filter->clear();
                QCoreApplication::processEvents();
                for (const QChar c : phrase) {
                    QElapsedTimer timer;
                    timer.start();
                    QTest::sendKeyEvent(QTest::Click, filter, Qt::Key_unknown, c, Qt::NoModifier);
                    list->viewport()->repaint();
                    const double ms = timer.nsecsElapsed() / 1e6;
                    if (list->count() > SearchClientDialog::MAX_ROWS || list->currentItem())
                        fail("the pick-client list was not refilled as it should be");
                    if (pass > 0)
                        samples << ms;
                    QCoreApplication::processEvents();
                }
            }
        }
        if (filter->text() != phrases.last())
            fail("the filter did not take the keystrokes");
    }
    QDir::setCurrent(previous);
    return samples;
}

}  // namespace orvenna::bench
