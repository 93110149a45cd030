// A client with a long list of visits on the clients screen: the cards are
// built for what the list shows and a screen ahead, the others as the list
// scrolls, and the keyboard still reaches every card, each a real card with
// its three buttons once built, newest first.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include "common/screen_fixture.h"
#include "db/baza.h"
#include "screens/clients/clients_view.h"

using namespace orvenna;

namespace {

// One visit a day, going back from NEWEST: i = 0 is 2024-12-31 and i = 299 is 2024-03-07. The
// tests turn a card's place in the list back into its date the same way.
constexpr int VISITS = 300;
const QDate NEWEST(2024, 12, 31);

}  // namespace

// Each test gets a fresh view from init(): cards once built stay built, so the counts of one test
// would spoil those of the next.
class TestLongVisitList : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scrollingBuildsTheCards();
    void keyboardReachesTheLastCard_data();
    void keyboardReachesTheLastCard();

private:
    std::unique_ptr<ClientsView> view;

    QList<QFrame*> built_cards() const;
    QScrollArea* scroll() const { return view->findChild<QScrollArea*>(QStringLiteral("visits_scroll")); }
    static QList<QPushButton*> buttons_of(const QWidget* card);
    static QString date_of(const QWidget* card);
};

void TestLongVisitList::init()
{
    open_database();
    const qint64 client = test::insert_client(*db, QStringLiteral("Anna"), QStringLiteral("Długa"));
    for (int i = 0; i < VISITS; ++i)
        test::insert_visit(*db, client, NEWEST.addDays(-i).toString(Qt::ISODate), QStringLiteral("Serce"), QString());
    view = std::make_unique<ClientsView>(Translations{}, test::polish_primary_config(), *db, [](qint64) {});
    view->resize(1100, 700);
    view->show();
    view->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the keyboard test would
    // have nothing to send its keys to.
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    QCoreApplication::processEvents();
}

void TestLongVisitList::cleanup()
{
    // The view was built on *db, so it goes before the database is closed.
    view.reset();
    close_database();
}

// The cards come in the order they were added to the widget, so the tests read index i as the i-th
// newest visit.
QList<QFrame*> TestLongVisitList::built_cards() const
{
    // Cards handed to deleteLater() stay children until this event is delivered, and would still
    // be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view->findChild<QWidget*>(QStringLiteral("visits_widget"))
        ->findChildren<QFrame*>(QStringLiteral("visit_card"), Qt::FindDirectChildrenOnly);
}

QList<QPushButton*> TestLongVisitList::buttons_of(const QWidget* card)
{
    return card->findChildren<QPushButton*>(QStringLiteral("visit_icon_button"));
}

QString TestLongVisitList::date_of(const QWidget* card)
{
    // The date is the last word of the label: "Data badania 2024-12-31" gives "2024-12-31".
    return card->findChild<QLabel*>(QStringLiteral("visit_card_date"))->text().section(QLatin1Char(' '), -1);
}

void TestLongVisitList::scrollingBuildsTheCards()
{
    const int shown = scroll()->viewport()->height();
    const QList<QFrame*> first = built_cards();
    QVERIFY(!first.isEmpty());
    // The view and a screen below it, not the whole list.
    QVERIFY2(first.size() < VISITS / 2, qPrintable(QString::number(first.size())));
    // Measured from top to top, so it takes in the gap between two cards as well. It needs at
    // least two built cards.
    const int pitch = first.at(1)->geometry().top() - first.at(0)->geometry().top();
    QVERIFY(pitch > 0);
    // The cards must fill two viewport heights, less one card of slack: with 600 shown and a pitch
    // of 80 the last one ends at 1120 or lower.
    QVERIFY(first.last()->geometry().bottom() >= 2 * shown - pitch);
    QCOMPARE(date_of(first.first()), NEWEST.toString(Qt::ISODate));
    // The scroll bar tells the whole list: the cards not built hold their place.
    QScrollBar* bar = scroll()->verticalScrollBar();
    // The bar's maximum plus the viewport height is the height of the whole content. With a pitch
    // of 80 that must lie less than 160 away from 24000, though few of the cards exist yet.
    QVERIFY2(qAbs(bar->maximum() + shown - VISITS * pitch) < 2 * pitch,
             qPrintable(QStringLiteral("%1 of %2").arg(bar->maximum() + shown).arg(VISITS * pitch)));

    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const QList<QFrame*> half = built_cards();
    // A jump to the middle adds cards but must not build the whole list.
    QVERIFY(half.size() > first.size());
    QVERIFY(half.size() < VISITS);
    QVERIFY(half.last()->geometry().bottom() >= bar->value() + 2 * shown - pitch);

    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QList<QFrame*> all = built_cards();
    QCOMPARE(all.size(), VISITS);
    for (int i = 0; i < all.size(); ++i) {
        // A card left out, doubled or out of place shifts the dates from there on and fails here.
        QCOMPARE(date_of(all.at(i)), NEWEST.addDays(-i).toString(Qt::ISODate));
        QCOMPARE(buttons_of(all.at(i)).size(), 3);
    }
    // The last card is where the list ends, in view at the bottom.
    const QRect last = all.last()->geometry();
    // The two checks together put the card's lower edge inside the view and at most two pitches
    // above its end, so no space held for unbuilt cards is left below it.
    QVERIFY(last.bottom() <= bar->value() + shown);
    QVERIFY(last.bottom() >= bar->value() + shown - 2 * pitch);
}

void TestLongVisitList::keyboardReachesTheLastCard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("arrow down") << int(Qt::Key_Down);
    QTest::newRow("arrow right") << int(Qt::Key_Right);
}

void TestLongVisitList::keyboardReachesTheLastCard()
{
    QFETCH(int, key);
    QPushButton* first = buttons_of(built_cards().first()).first();
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), first);
    QSet<QWidget*> cards_met;
    QStringList dates;
    // Every button of every card in turn: three a card.
    for (int step = 1; step < 3 * VISITS; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY2(
            button && button->objectName() == QLatin1String("visit_icon_button"),
            qPrintable(QStringLiteral("step %1: %2")
                           .arg(step)
                           .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
        QWidget* card = button->parentWidget();
        // Counting from 0, step 4 is button 1 of card 1 and step 899 is button 2 of card 299. A
        // key that skips a button or stays where it is fails at that step.
        QCOMPARE(buttons_of(card).indexOf(button), step % 3);
        // A card's date is noted when its first button is met, so the list keeps the order in
        // which the keyboard reached the cards.
        if (!cards_met.contains(card)) {
            cards_met.insert(card);
            dates << date_of(card);
        }
        // The focused card is in view.
        const QRect on_screen(card->mapTo(scroll()->viewport(), QPoint(0, 0)), card->size());
        // An overlap is enough: the card may be cut off at the edge of the view.
        QVERIFY(scroll()->viewport()->rect().intersects(on_screen));
    }
    QCOMPARE(cards_met.size(), VISITS);
    // The test never moves the scroll bar itself, so the cards beyond the first ones were built
    // because the focus moved on.
    QCOMPARE(built_cards().size(), VISITS);
    QCOMPARE(QApplication::focusWidget(), buttons_of(built_cards().last()).last());
    QCOMPARE(dates.last(), NEWEST.addDays(-(VISITS - 1)).toString(Qt::ISODate));
    for (int i = 0; i < dates.size(); ++i)
        QCOMPARE(dates.at(i), NEWEST.addDays(-i).toString(Qt::ISODate));
}

QTEST_MAIN(TestLongVisitList)
#include "tst_long_visit_list.moc"
