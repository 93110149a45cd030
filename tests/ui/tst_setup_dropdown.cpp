// The themed dropdown button and its popup list.

#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/setup_dropdown.h"

using namespace orvenna;

namespace {

// A shown window holding one dropdown, away from the screen's corner.
struct Host {
    // Must stay declared before the dropdown: members are built in declaration order, and the
    // dropdown takes this window as its parent.
    QWidget window;
    // Owned by the window through Qt's parent link and destroyed with it, so nothing here deletes
    // it.
    SetupDropdown* dropdown;

    Host() : dropdown(new SetupDropdown(&window))
    {
        auto* layout = new QVBoxLayout(&window);
        // The side margins of 30 fix the dropdown's width at the window's width less 60, which
        // popupGeometryFollowsTheButton relies on.
        layout->setContentsMargins(30, 40, 30, 40);
        layout->addWidget(dropdown);
        window.resize(320, 140);
        window.move(100, 80);
        window.show();
    }
};

// Repeats the popup's height rule independently of preferred_height(): the rows, the card's frame
// at top and bottom, the list's own vertical margins and 8 more pixels. With a frame of 1 and no
// margins, three rows of 28 would give 84 + 2 + 8 = 94.
int expected_height(const DropdownPopup& popup, int rows, int row)
{
    const QMargins m = popup.list_widget()->contentsMargins();
    return rows * row + popup.card()->frameWidth() * 2 + m.top() + m.bottom() + 8;
}

}  // namespace

// A closed popup is destroyed, at times only once the event loop has run. Tests that watch one
// close therefore hold it in a QPointer, which turns null by itself, and wait with QTRY_VERIFY.
class TestSetupDropdown : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void setItems_data();
    void setItems();
    void setCurrentValueOutsideTheItems();
    void setCurrentValueWithoutSignal();
    void popupListsValuesAndSelectsTheLastMatch();
    void popupWithoutPaletteUsesTheDefault();
    void popupHeightWithoutItems();
    void popupHeightCountsEveryRow();
    void popupGeometryFollowsTheButton();
    void popupUsesTheTheme();
    void togglingWhileOpenClosesWithoutChange();
    void mouseClickOnTheButtonWhileOpenShutsThePopup();
    void clickOnARowPicksIt();
    void keyboardOpensWalksAndPicks_data();
    void keyboardOpensWalksAndPicks();
    void readAsAComboBox_data();
    void readAsAComboBox();
    void screenReaderReadsEveryChange();
};

// A new dropdown has no popup object until it is first opened, and its theme is the palette of an
// empty configuration, so it can be used before set_theme() is called.
void TestSetupDropdown::startsEmpty()
{
    const SetupDropdown dropdown;
    QCOMPARE(dropdown.objectName(), QStringLiteral("setup_dropdown"));
    QCOMPARE(dropdown.current_value(), QString());
    QCOMPARE(dropdown.text(), QString());
    QVERIFY(dropdown.items().isEmpty());
    QVERIFY(dropdown.popup().isNull());
    QCOMPARE(dropdown.theme(), theme_colors(ConfigMap::object()));
}

// The current value survives if the new list holds it or if the list is empty. Otherwise the first
// item takes its place, as when "Inna" gives way to "Kobieta".
void TestSetupDropdown::setItems_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");

    QTest::newRow("contains the current value") << "Mężczyzna" << QStringList{"Kobieta", "Mężczyzna"} << "Mężczyzna";
    QTest::newRow("lacks the current value") << "Inna" << QStringList{"Kobieta", "Mężczyzna"} << "Kobieta";
    QTest::newRow("nothing chosen yet") << "" << QStringList{"polski", "english"} << "polski";
    QTest::newRow("empty list keeps the value") << "Inna" << QStringList{} << "Inna";
}

void TestSetupDropdown::setItems()
{
    QFETCH(QString, current);
    QFETCH(QStringList, items);
    QFETCH(QString, expected);

    SetupDropdown dropdown;
    // Set without a signal and before the spy exists, so the count below covers set_items() alone.
    // It must stay 0 even in the rows where the value changes.
    dropdown.set_current_value(current, false);
    QSignalSpy changed(&dropdown, &SetupDropdown::value_changed);
    dropdown.set_items(items);
    QCOMPARE(dropdown.items(), items);
    QCOMPARE(dropdown.current_value(), expected);
    QCOMPARE(dropdown.text(), expected);
    QCOMPARE(changed.count(), 0);
}

// Unlike set_items(), setting a value does not hold it to the list: "zzz" is taken, shown and
// signalled, and the items stay as they were.
void TestSetupDropdown::setCurrentValueOutsideTheItems()
{
    SetupDropdown dropdown;
    dropdown.set_items({"a", "b"});
    QSignalSpy changed(&dropdown, &SetupDropdown::value_changed);
    dropdown.set_current_value("zzz");
    QCOMPARE(dropdown.current_value(), QStringLiteral("zzz"));
    QCOMPARE(dropdown.text(), QStringLiteral("zzz"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("zzz"));
    QCOMPARE(dropdown.items(), QStringList({"a", "b"}));
}

// Passing false silences value_changed, but the button's text must still follow the value.
void TestSetupDropdown::setCurrentValueWithoutSignal()
{
    SetupDropdown dropdown;
    QSignalSpy changed(&dropdown, &SetupDropdown::value_changed);
    dropdown.set_current_value("b", false);
    QCOMPARE(dropdown.text(), QStringLiteral("b"));
    QCOMPARE(changed.count(), 0);
}

void TestSetupDropdown::popupListsValuesAndSelectsTheLastMatch()
{
    const DropdownPopup popup({"a", "b", "a", "c"}, "a");
    const QListWidget* list = popup.list_widget();
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(3)->text(), QStringLiteral("c"));
    // Rows 0 and 2 both hold "a", and the later one wins.
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(popup.card()->objectName(), QStringLiteral("dropdown_popup"));
    QCOMPARE(popup.card()->parentWidget(), &popup);
    // testFlags() asks for all the given flags at once. Qt::Popup is what makes the window close
    // on a press outside it, which the mouse test below depends on.
    QVERIFY(popup.windowFlags().testFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint));
    QVERIFY(popup.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With no scroll bar to reach hidden rows, the popup's height has to fit the whole list.
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->spacing(), 0);
}

// Leaves out the palette argument. The colours must then equal the default theme and also reach
// the card's style sheet: #ffedfd is soft and #ffbff8 is border.
void TestSetupDropdown::popupWithoutPaletteUsesTheDefault()
{
    const DropdownPopup popup({}, QString());
    QCOMPARE(popup.colors(), theme_colors(ConfigMap::object()));
    QVERIFY(popup.card()->styleSheet().contains("background: #ffedfd"));
    QVERIFY(popup.card()->styleSheet().contains("1px solid #ffbff8"));
    // Without items there is no row to select, which Qt reports as -1.
    QCOMPARE(popup.list_widget()->currentRow(), -1);
}

void TestSetupDropdown::popupHeightWithoutItems()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.dropdown->click();
    const QPointer<DropdownPopup> popup = host.dropdown->popup();
    QVERIFY(popup);
    // Qt gives -1 as the height of a row that does not exist. Used in the height sum it would
    // shrink the popup, so an empty list counts as one row of 28 pixels instead.
    QCOMPARE(popup->list_widget()->sizeHintForRow(0), -1);
    QCOMPARE(popup->height(), expected_height(*popup, 1, 28));
    QCOMPARE(popup->preferred_height(), popup->height());
}

// Thirty rows are far more than a short list needs, so a cap on the number of visible rows would
// show up here as a smaller height.
void TestSetupDropdown::popupHeightCountsEveryRow()
{
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("item %1").arg(i);
    // Built directly and not shown, so preferred_height() has to work before the popup is on the
    // screen.
    DropdownPopup popup(many, "item 3");
    const int row = popup.list_widget()->sizeHintForRow(0);
    // The row height comes from the list itself and depends on the font, so only a lower bound of
    // 24 pixels is fixed.
    QVERIFY(row >= 24);
    QCOMPARE(popup.preferred_height(), expected_height(popup, 30, row));
}

void TestSetupDropdown::popupGeometryFollowsTheButton()
{
    Host host;
    host.dropdown->set_items({"polski", "english"});
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.dropdown->click();
    const QPointer<DropdownPopup> popup = host.dropdown->popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->parentWidget(), &host.window);
    QCOMPARE(popup->width(), host.dropdown->width());
    QCOMPARE(popup->height(), popup->preferred_height());
    // A y equal to the button's height is the first line below it. Global coordinates are needed
    // because the popup is a window of its own. The list is expected 6 pixels further down, at the
    // same left edge.
    const QPoint buttonBottomLeft = host.dropdown->mapToGlobal(QPoint(0, host.dropdown->height()));
    QCOMPARE(popup->mapToGlobal(QPoint(0, 0)), buttonBottomLeft + QPoint(0, 6));
    QCOMPARE(popup->list_widget()->currentItem()->text(), QStringLiteral("polski"));

    // A later opening takes the button's width at that moment.
    host.dropdown->click();
    // The old popup must be gone before the window is resized, so that the width read below
    // belongs to a new one.
    QTRY_VERIFY(popup.isNull());
    host.window.resize(500, 140);
    // The layout passes on the new size through events, hence the wait. 500 less two margins of 30
    // leaves 440.
    QTRY_COMPARE(host.dropdown->width(), 440);
    host.dropdown->click();
    QVERIFY(host.dropdown->popup());
    QCOMPARE(host.dropdown->popup()->width(), 440);
}

void TestSetupDropdown::popupUsesTheTheme()
{
    Host host;
    const Palette green = theme_colors(ConfigMap::parse(R"({"primary": {"first": "#2e7d6b", "second": "#7fb8a4"}})"));
    const QString buttonSheet = host.dropdown->styleSheet();
    host.dropdown->set_theme(green);
    // The theme reaches the popup only. The button's own style sheet must be the same string
    // before and after.
    QCOMPARE(host.dropdown->styleSheet(), buttonSheet);
    host.dropdown->set_items({"a"});
    host.dropdown->click();
    QVERIFY(host.dropdown->popup());
    QCOMPARE(host.dropdown->popup()->colors(), green);
    QVERIFY(host.dropdown->popup()->card()->styleSheet().contains(green.value("soft_hover")));
}

void TestSetupDropdown::togglingWhileOpenClosesWithoutChange()
{
    Host host;
    host.dropdown->set_items({"a", "b"});
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QSignalSpy changed(host.dropdown, &SetupDropdown::value_changed);

    // click() triggers the button directly without any mouse event, so this test covers the toggle
    // itself and not the closing by a press outside the popup.
    host.dropdown->click();
    const QPointer<DropdownPopup> first = host.dropdown->popup();
    QVERIFY(first && first->isVisible());
    host.dropdown->click();
    // The dropdown lets go of its popup at once, while the object may live a little longer. The
    // next check therefore accepts a popup that is either destroyed or hidden.
    QVERIFY(host.dropdown->popup().isNull());
    QVERIFY(!first || !first->isVisible());
    QTRY_VERIFY(first.isNull());  // a closed popup is destroyed
    QCOMPARE(host.dropdown->current_value(), QStringLiteral("a"));
    QCOMPARE(changed.count(), 0);

    // The next click opens a fresh popup.
    host.dropdown->click();
    QVERIFY(host.dropdown->popup());
    QVERIFY(host.dropdown->popup()->isVisible());
}

void TestSetupDropdown::mouseClickOnTheButtonWhileOpenShutsThePopup()
{
    Host host;
    host.dropdown->set_items({"a", "b"});
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QTest::mouseClick(host.dropdown, Qt::LeftButton);
    const QPointer<DropdownPopup> popup = host.dropdown->popup();
    QVERIFY(popup && popup->isVisible());
    // Waits until the popup is really on the screen, otherwise the second click could come before
    // it is ready to react to a press outside.
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // The press lands outside the popup, which closes; nothing is picked.
    QTest::mouseClick(host.dropdown, Qt::LeftButton);
    QTRY_VERIFY(popup.isNull());
    // Guards against a click that closes the popup with its press and opens a new one with its
    // release. The old pointer would be null in that case too, so the dropdown is asked as well.
    QVERIFY(host.dropdown->popup().isNull());
    QCOMPARE(host.dropdown->current_value(), QStringLiteral("a"));
}

// Follows a pick along its whole path: the list's row, the popup's value_picked, then the
// dropdown's value, text and value_changed, and finally the popup's end.
void TestSetupDropdown::clickOnARowPicksIt()
{
    Host host;
    host.dropdown->set_items({"polski", "english", "deutsch"});
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QSignalSpy changed(host.dropdown, &SetupDropdown::value_changed);

    host.dropdown->click();
    const QPointer<DropdownPopup> popup = host.dropdown->popup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Must be connected before the click, since the pick also closes the popup and leads to its
    // destruction.
    QSignalSpy picked(popup.data(), &DropdownPopup::value_picked);
    QListWidget* list = popup->list_widget();
    const QRect row = list->visualItemRect(list->item(1));
    QVERIFY(row.isValid());
    // The click goes to the viewport because an item view takes its mouse events there, and
    // visualItemRect() gives the row in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());

    QCOMPARE(picked.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("english"));
    QCOMPARE(host.dropdown->current_value(), QStringLiteral("english"));
    QCOMPARE(host.dropdown->text(), QStringLiteral("english"));
    QVERIFY(host.dropdown->popup().isNull());
    QTRY_VERIFY(popup.isNull());
    // Counted again after the popup is destroyed, so that its closing is shown to add no second
    // signal.
    QCOMPARE(changed.count(), 1);
}

// Each row gives the key that opens the list, its modifiers, the number of steps down, the key
// that ends it, and the value and signal count expected. The walk starts at row 0, so two steps
// reach "deutsch".
void TestSetupDropdown::keyboardOpensWalksAndPicks_data()
{
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("openModifiers");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("closeKey");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("emitted");

    QTest::newRow("space, down, enter") << int(Qt::Key_Space) << 0 << 1 << int(Qt::Key_Return) << "english" << 1;
    QTest::newRow("F4, two downs, space") << int(Qt::Key_F4) << 0 << 2 << int(Qt::Key_Space) << "deutsch" << 1;
    QTest::newRow("alt+down, keypad enter")
        << int(Qt::Key_Down) << int(Qt::AltModifier) << 1 << int(Qt::Key_Enter) << "english" << 1;
    // The selection has moved to "deutsch" by then, yet Escape leaves "polski" and emits nothing:
    // walking alone does not change the value.
    QTest::newRow("escape keeps the value") << int(Qt::Key_Space) << 0 << 2 << int(Qt::Key_Escape) << "polski" << 0;
}

// Drives the dropdown by keys from opening to closing. The popup is a separate window, so the host
// window's own focus widget should stay the button throughout, and that is compared at the end.
void TestSetupDropdown::keyboardOpensWalksAndPicks()
{
    QFETCH(int, openKey);
    QFETCH(int, openModifiers);
    QFETCH(int, downs);
    QFETCH(int, closeKey);
    QFETCH(QString, expected);
    QFETCH(int, emitted);

    Host host;
    host.dropdown->set_items({"polski", "english", "deutsch"});
    // Only a widget in the active window can hold the application's focus, so the activation has
    // to be waited for before setFocus() is checked.
    host.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    host.dropdown->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(host.dropdown));
    QSignalSpy changed(host.dropdown, &SetupDropdown::value_changed);

    QTest::keyClick(host.dropdown, Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
    const QPointer<DropdownPopup> popup = host.dropdown->popup();
    QVERIFY(popup && popup->isVisible());
    // The list has the keys: it starts on the current value.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup->list_widget()));
    QCOMPARE(popup->list_widget()->currentItem()->text(), QStringLiteral("polski"));
    // Sends the keys to whichever widget has the focus, as a real keyboard would, rather than to
    // the list by name.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey));

    QTRY_VERIFY(popup.isNull());
    QVERIFY(host.dropdown->popup().isNull());
    QCOMPARE(host.dropdown->current_value(), expected);
    QCOMPARE(changed.count(), emitted);
    // The window's focus is still on the button, ready for the next field.
    QCOMPARE(host.window.focusWidget(), static_cast<QWidget*>(host.dropdown));
}

// With neither an accessible name nor a label, the name falls back to the shown value, so the
// control is not announced without a name.
void TestSetupDropdown::readAsAComboBox_data()
{
    QTest::addColumn<QString>("caption");  // how the host names it: "name:<text>", "label:<text>" or nothing
    QTest::addColumn<QString>("name");
    QTest::newRow("accessible name") << "name:aktualny język"
                                     << "aktualny język";
    QTest::newRow("a label whose buddy it is") << "label:Płeć"
                                               << "Płeć";
    QTest::newRow("no caption: the value") << ""
                                           << "english";
}

void TestSetupDropdown::readAsAComboBox()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    Host host;
    // 5 is the length of "name:", and 6 in the next branch is that of "label:". An empty caption
    // takes neither branch.
    if (caption.startsWith("name:"))
        host.dropdown->setAccessibleName(caption.mid(5));
    if (caption.startsWith("label:")) {
        auto* label = new QLabel(caption.mid(6), &host.window);
        // The buddy link is what ties the label to the dropdown. Without it the label would be
        // just a neighbour in the window.
        label->setBuddy(host.dropdown);
    }
    host.dropdown->set_items({"polski", "english"});
    host.dropdown->set_current_value("english", false);
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));

    // The interface belongs to Qt's accessibility cache and goes away with its widget, so it must
    // not be deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(host.dropdown);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Value), QString("english"));
    // The description repeats the value, so a reader that announces only name and description
    // still says what is chosen.
    QCOMPARE(iface->text(QAccessible::Description), QString("english"));
    QVERIFY(iface->state().hasPopup);
    QVERIFY(iface->state().collapsed);

    // Its action opens the list, which a screen reader then finds expanded
    // and named by the same caption.
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QVERIFY(host.dropdown->popup() && host.dropdown->popup()->isVisible());
    // state() returns a snapshot, so it is asked for again after the opening and once more after
    // the closing.
    QVERIFY(iface->state().expanded);
    QCOMPARE(QAccessible::queryAccessibleInterface(host.dropdown->popup()->list_widget())->text(QAccessible::Name),
             name);
    host.dropdown->toggle_popup();
    QVERIFY(iface->state().collapsed);
}

// Fetches the interface once and asks it after each change, so the answers must come from the
// dropdown's present value and not from what it held at the start.
void TestSetupDropdown::screenReaderReadsEveryChange()
{
    Host host;
    host.dropdown->setAccessibleName("aktualna kolorystyka");
    host.dropdown->set_items({"primary", "orvenna"});
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(host.dropdown);
    QCOMPARE(iface->text(QAccessible::Value), QString("primary"));

    // A pick by the mouse...
    host.dropdown->click();
    // A plain pointer is enough here because it is last used for the click, which ends the popup.
    QListWidget* list = host.dropdown->popup()->list_widget();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(iface->text(QAccessible::Value), QString("orvenna"));
    QCOMPARE(iface->text(QAccessible::Description), QString("orvenna"));
    // ...a value the host shows, and new items that drop the current value.
    host.dropdown->set_current_value("primary", false);
    QCOMPARE(iface->text(QAccessible::Value), QString("primary"));
    // "primary" is not among the new items, so the value moves to the first one, "polski". No
    // signal is sent for that, yet a screen reader must still find the new text.
    host.dropdown->set_items({"polski", "english"});
    QCOMPARE(iface->text(QAccessible::Value), QString("polski"));
    QCOMPARE(iface->text(QAccessible::Description), QString("polski"));
    // The caption stays the name throughout.
    QCOMPARE(iface->text(QAccessible::Name), QString("aktualna kolorystyka"));
}

// Widgets need a QApplication, which this macro creates before the first test.
QTEST_MAIN(TestSetupDropdown)
#include "tst_setup_dropdown.moc"
