#include "bench/bench_clients_screen.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "bench/bench_clients.h"
#include "db/baza.h"
#include "screens/clients/clients_view.h"

namespace orvenna::bench {

namespace {

// Visits of one client, one a day backwards from 2024-12-31.
void add_visits(baza& db, qint64 client, int count)
{
    const QDate last(2024, 12, 31);
    for (int i = 0; i < count; ++i)
        db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
                 {client, last.addDays(-i).toString(Qt::ISODate), QStringLiteral("Serce\n---ORVENNA_RESULT---\nNerki"),
                  QStringLiteral("Dużo wody")});
    if (!db.conn.commit())
        fail("the visits could not be stored");
}

int card_count(const ClientsView& view)
{
    return view.findChild<QWidget*>(QStringLiteral("visits_widget"))
        ->findChildren<QFrame*>(QStringLiteral("visit_card"), Qt::FindDirectChildrenOnly)
        .size();
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

PhraseSamples clients_search_samples(baza& db)
{
    PhraseSamples samples;
    {
        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* search = view.findChild<QLineEdit*>(QStringLiteral("search_input"));
        search->setFocus();

        const QStringList& phrases = client_search_phrases();
        TypingSteps steps;
        steps.paint = [&view] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            view.repaint();
        };
        steps.settle = settle;
        samples.ms = keystroke_samples(search, phrases, 1 + PHRASE_RUNS, steps, &samples.phrases);
        if (search->text() != phrases.last())
            fail("the search field did not take the keystrokes");
    }
    return samples;
}

PhraseSamples clients_search_100k_samples()
{
    PhraseSamples samples;
    in_temporary_directory([&samples] {
        baza db(ProgressCallback{}, empty_catalogue());
        fill_clients(db);
        // Every 20th client has a few visits, so most first rows draw cards.
        for (qint64 id = 1; id <= CLIENTS; id += 20)
            add_visits(db, id, 4);
        samples = clients_search_samples(db);
        return samples.ms;
    });
    return samples;
}

QList<double> clients_search_after_other_write_100k_samples(int runs)
{
    return in_temporary_directory([runs] {
        QList<double> samples;
        baza db(ProgressCallback{}, empty_catalogue());
        fill_clients(db);
        for (qint64 id = 1; id <= CLIENTS; id += 20)
            add_visits(db, id, 4);
        baza other(ProgressCallback{}, empty_catalogue());

        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* search = view.findChild<QLineEdit*>(QStringLiteral("search_input"));
        auto* list = view.findChild<QListWidget*>(QStringLiteral("clients_list"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("kowalsk"));
        settle();
        for (int run = 0; run < 1 + runs; ++run) {
            // One client, who matches the phrase, added by the other program.
            other.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                       "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                        {QStringLiteral("Ewa"), QStringLiteral("Kowalska")});
            if (!other.conn.commit())
                fail("the other program could not add its client");
            settle();
            // Alternately the last letter typed and taken back.
            const bool typing = run % 2 == 0;
            QElapsedTimer timer;
            timer.start();
            if (typing)
                QTest::keyClick(search, Qt::Key_A);
            else
                QTest::keyClick(search, Qt::Key_Backspace);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            view.repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (list->count() == 0)
                fail("the search after the other program's client found nothing");
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

QList<double> visit_cards_1000_samples(int runs)
{
    return in_temporary_directory([runs] {
        QList<double> samples;
        baza db(ProgressCallback{}, empty_catalogue());
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES ('Anna', 'Abacka', '0000-00-00', '', '', '', 2), "
                                "('Jan', 'Babacki', '0000-00-00', '', '', '', 1)"));
        db.conn.commit();
        add_visits(db, 1, 1000);

        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* list = view.findChild<QListWidget*>(QStringLiteral("clients_list"));
        for (int run = 0; run < 1 + runs; ++run) {
            // Away to the client without visits, then back to the one with 1,000.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            settle();
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            view.repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (card_count(view) != 1000)
                fail("the client's 1,000 cards were not drawn");
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

}  // namespace orvenna::bench
