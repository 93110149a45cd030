/*
 * Times the clients screen at work: searching, showing a client's visit cards, opening the course
 * of visits and erasing a client. Apart from clients_search_samples, which measures a database it
 * is given, the scenarios build a new one in a temporary directory and commit its rows before the
 * view is created. The view is then shown at a fixed size and must be exposed before the clock is
 * used. A timed step sends the input and then delivers by hand the events it posted, so that the
 * work they carry is counted too. The first run or pass warms up and is dropped.
 */
#include "bench/bench_clients_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include "bench/bench_clients.h"
#include "db/baza.h"
#include "db/visit_record.h"
#include "screens/clients/clients_view.h"
#include "screens/clients/course_dialog.h"
#include "screens/clients/course_model.h"
#include "screens/clients/visit_cards.h"

namespace orvenna::bench {

namespace {

// Visits of one client, one a day backwards from 2024-12-31.
void add_visits(baza& db, qint64 client, int count)
{
    // The date goes back a day per visit: i = 0 is 2024-12-31 and i = 3 is 2024-12-28, so no two
    // visits of a call share a date.
    const QDate last(2024, 12, 31);
    for (int i = 0; i < count; ++i)
        db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
                 {client, last.addDays(-i).toString(Qt::ISODate), QStringLiteral("Serce\n---ORVENNA_RESULT---\nNerki"),
                  QStringLiteral("Dużo wody")});
    // Each call commits, so a loop over clients makes one transaction per client.
    if (!db.conn.commit())
        fail("the visits could not be stored");
}

// The visits the clients screen lists as cards; they are built as the list
// scrolls, so fewer may exist as widgets.
int card_count(const ClientsView& view)
{
    return view.findChild<VisitCards*>(QStringLiteral("visits_widget"))->visit_count();
}

// True when the cards built as widgets fill the list's visible part (or are
// all there are).
bool cards_fill_view(const ClientsView& view)
{
    // Only direct children are taken, so a frame nested inside a card cannot be counted as a card.
    const QList<QFrame*> built = view.findChild<QWidget*>(QStringLiteral("visits_widget"))
                                     ->findChildren<QFrame*>(QStringLiteral("visit_card"), Qt::FindDirectChildrenOnly);
    // This also answers true for a client without visits, where both numbers are 0.
    if (built.size() == card_count(view))
        return true;
    // Visits are listed but none is built. Returning here also keeps max_element off an empty
    // list, whose end must not be dereferenced.
    if (built.isEmpty())
        return false;
    // The lowest edge is searched for, because the order of child widgets need not be their order
    // on screen.
    const int bottom = std::max_element(built.cbegin(), built.cend(),
                                        [](const QFrame* a, const QFrame* b) {
                                            return a->geometry().bottom() < b->geometry().bottom();
                                        })[0]
                           ->geometry()
                           .bottom();
    // Card positions are relative to the widget inside the scroll area, so the comparison fits a
    // list scrolled to its top. QRect's bottom is top + height - 1: in a viewport 600 high, cards
    // 150 high without gaps end at 149, 299, 449 and 599, and 599 is not enough, so a fifth is
    // needed.
    return bottom >= view.findChild<QScrollArea*>(QStringLiteral("visits_scroll"))->viewport()->height();
}

// Deferred deletions are sent explicitly because processEvents() alone does not carry them out
// here. Called between measurements, this keeps leftovers of one step out of the next one's time.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

int shown_visits(const ClientsView& view)
{
    return card_count(view);
}

PhraseSamples clients_search_samples(baza& db)
{
    PhraseSamples samples;
    {
        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        // A fixed size keeps the number of rows and cards to draw the same from run to run.
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* search = view.findChild<QLineEdit*>(QStringLiteral("search_input"));
        search->setFocus();

        const QStringList& phrases = client_search_phrases();
        TypingSteps steps;
        // The order matters: replaced widgets go first, then the layouts place what remains, then
        // everything is drawn at once. Painting before the layout requests would draw new widgets
        // where they do not yet belong.
        steps.paint = [&view] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            view.repaint();
        };
        steps.settle = settle;
        // Passed as a function so that the counter can be read around each keystroke instead of
        // once.
        steps.round_trips = [&db] { return db.round_trips(); };
        samples.ms = keystroke_samples(search, phrases, 1 + PHRASE_RUNS, steps, &samples.phrases, &samples.trips);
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
        // In the new database the ids run from 1 to CLIENTS, so the loop below meets existing
        // clients: 1, 21, 41 and so on to 99981, which makes 5,000 clients and 20,000 visits.
        fill_clients(db);
        // Every 20th client has a few visits, so most first rows draw cards.
        for (qint64 id = 1; id <= CLIENTS; id += 20)
            add_visits(db, id, 4);
        samples = clients_search_samples(db);
        return samples.ms;
    });
    return samples;
}

// The other program's insert and commit come before the clock starts, so a sample holds only what
// the keystroke costs the screen, including its catching up with the changed file.
QList<double> clients_search_after_other_write_100k_samples(int runs)
{
    return in_temporary_directory([runs] {
        QList<double> samples;
        baza db(ProgressCallback{}, empty_catalogue());
        fill_clients(db);
        for (qint64 id = 1; id <= CLIENTS; id += 20)
            add_visits(db, id, 4);
        // Opened in the same directory, so it works on the same file through a connection of its
        // own.
        baza other(ProgressCallback{}, empty_catalogue());

        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* search = view.findChild<QLineEdit*>(QStringLiteral("search_input"));
        auto* list = view.findChild<QListWidget*>(QStringLiteral("clients_list"));
        search->setFocus();
        // The text the runs start from. After this it alternates between "kowalska" and "kowalsk",
        // and the added Ewa Kowalska matches both.
        QTest::keyClicks(search, QStringLiteral("kowalsk"));
        settle();
        for (int run = 0; run < 1 + runs; ++run) {
            // One client, who matches the phrase, added by the other program.
            other.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                       "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                        {QStringLiteral("Ewa"), QStringLiteral("Kowalska")});
            // Without the commit the first connection would not see the new client, and the search
            // would have nothing to catch up with.
            if (!other.conn.commit())
                fail("the other program could not add its client");
            settle();
            // Alternately the last letter typed and taken back.
            const bool typing = run % 2 == 0;
            // Run 0 types the letter and is not counted; run 1 takes it back and is the first
            // sample.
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
            // Checked after the time is taken, so the check adds nothing to it.
            if (list->count() == 0)
                fail("the search after the other program's client found nothing");
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

QList<double> visit_cards_samples(int visits, int runs)
{
    return in_temporary_directory([visits, runs] {
        QList<double> samples;
        baza db(ProgressCallback{}, empty_catalogue());
        // The names set the order of the list: Abacka is row 0 and gets the visits as client 1,
        // Babacki is row 1 and has none. The clicks below rely on these positions.
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES ('Anna', 'Abacka', '0000-00-00', '', '', '', 2), "
                                "('Jan', 'Babacki', '0000-00-00', '', '', '', 1)"));
        db.conn.commit();
        add_visits(db, 1, visits);

        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* list = view.findChild<QListWidget*>(QStringLiteral("clients_list"));
        for (int run = 0; run < 1 + runs; ++run) {
            // Away to the client without visits, then back to the one with many.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            // The cards of the client just left are destroyed here, before the clock starts.
            settle();
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            view.repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            // Counts the visits listed, built or not; the next check looks at the widgets
            // themselves.
            if (card_count(view) != visits)
                fail("the client's visits were not listed");
            if (!cards_fill_view(view))
                fail("the cards in view were not built");
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

QList<double> course_1000_visits_samples(int runs)
{
    return in_temporary_directory([runs] {
        QList<double> samples;
        baza db(ProgressCallback{}, empty_catalogue());
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES ('Anna', 'Abacka', '0000-00-00', '', '', '', 2)"));
        // 30 findings a visit out of 60, shifting by one a visit: findings come
        // and go from visit to visit, as they do.
        QStringList pool;
        // A single arg() fills both places with the number padded to two digits, as in "Wynik 07 •
        // Cor 07", so the 60 findings are all different.
        for (int i = 0; i < 60; ++i)
            pool << QStringLiteral("Wynik %1 \u2022 Cor %1").arg(i, 2, 10, QLatin1Char('0'));
        const QDate last(2024, 12, 31);
        // Visits go in from oldest to newest: v = 0 falls on 2022-04-07 and v = 999 on 2024-12-31.
        // Visit 0 has findings 0 to 29, visit 1 has 1 to 30, and visit 40 wraps round to 40 to 59
        // and 0 to 9.
        for (int v = 0; v < 1000; ++v) {
            QStringList findings;
            for (int j = 0; j < 30; ++j)
                findings << pool[(v + j) % pool.size()];
            db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (1, ?, ?, '')"),
                     {last.addDays(v - 999).toString(Qt::ISODate), join_visit_results(findings)});
        }
        if (!db.conn.commit())
            fail("the visits could not be stored");

        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* button = view.findChild<QPushButton*>(QStringLiteral("clients_course_button"));
        for (int run = 0; run < 1 + runs; ++run) {
            settle();
            // These values mean that no dialog was seen; they are set afresh in each run, so an
            // earlier success cannot hide a failure.
            double ms = -1;
            int columns = 0;
            QElapsedTimer timer;
            // Set up before the click because the click does not return while the modal dialog is
            // open; the callback runs from the dialog's own event loop. It captures the clock by
            // reference, so the clock may be started after this.
            QTimer::singleShot(0, &view, [&] {
                auto* dialog = qobject_cast<CourseDialog*>(QApplication::activeModalWidget());
                // Leaves ms at -1, which the check after the click turns into a failure.
                if (!dialog)
                    return;
                dialog->repaint();
                ms = timer.nsecsElapsed() / 1e6;
                columns = dialog->model().columnCount();
                // Closes the dialog and so lets the click return. The time and the column count
                // are taken first, while the dialog is still open.
                dialog->accept();
            });
            timer.start();
            QTest::mouseClick(button, Qt::LeftButton);
            // 12 visits and one further column make 13.
            if (ms < 0 || columns != 13)
                fail("the course of 1,000 visits was not shown on its newest 12");
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

QList<double> client_erase_1000_visits_samples(int runs)
{
    return in_temporary_directory([runs] {
        QList<double> samples;
        baza db(ProgressCallback{}, empty_catalogue());
        // Numbers padded to four digits make the order by name the order of insertion, from "Nowak
        // 0000" to "Nowak 1999". The ids 1 to 2000 are used for the visits below.
        for (int i = 0; i < 2000; ++i)
            db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                    "VALUES (?, ?, '0000-00-00', 'ul. Długa 1', '600 000 000', 'a@b.pl', 1)"),
                     {QStringLiteral("Jan"), QStringLiteral("Nowak %1").arg(i, 4, 10, QLatin1Char('0'))});
        if (!db.conn.commit())
            fail("the clients could not be stored");
        for (qint64 id = 1; id <= 2000; ++id)
            add_visits(db, id, 4);

        ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
        // Answers the question at once without opening a dialog, which would otherwise block the
        // click and add waiting to the time.
        view.set_run_dialog([](QDialog&) { return int(QDialog::Accepted); });
        view.resize(1100, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the clients screen was not shown");
        auto* erase = view.findChild<QPushButton*>(QStringLiteral("clients_erase_button"));
        // Each run stores a client of its own, since the erasing removes it, and the 2,000 others
        // stay as they were.
        for (int run = 0; run < 1 + runs; ++run) {
            // The client to erase sorts first, so the screen shows it.
            const qint64 id =
                db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                        "plec) VALUES ('Anna', 'Abacka', '1980-01-01', 'ul. Krótka 2', "
                                        "'700 000 000', 'anna@abacka.pl', 2)"))
                    .lastrowid;
            db.conn.commit();
            add_visits(db, id, 1000);
            // The rows were written past the view, so it has to read the list again before it can
            // show the new client.
            view.refresh();
            // The button erases the client on screen. If another one were shown, the run would
            // delete the wrong rows and time a much smaller job.
            if (view.current_client_id() != id)
                fail("the client to erase is not shown");
            settle();
            QElapsedTimer timer;
            timer.start();
            erase->click();
            // Widgets the erasing discarded are destroyed within the time; layout and painting are
            // left out of this measurement.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const double ms = timer.nsecsElapsed() / 1e6;
            // Asked by the id kept from the insert, after the clock has been read.
            if (db.query(QStringLiteral("SELECT COUNT(*) FROM wizyty WHERE klient = ?"), {id})
                    .fetchone()
                    .value_or(Row())[0]
                    .toInt()
                != 0)
                fail("the client's visits were not erased");
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

}  // namespace orvenna::bench
