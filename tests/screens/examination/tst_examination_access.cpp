// The examination screen as a screen reader and a keyboard user meet it:
// what its rows and fields are called, where Tab goes, the add-client dialog
// done by keys alone, findings removed by keys alone, the left column at the
// window's minimum size, and the buttons' texts in every language file.

#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

#include "app/index.h"
#include "common/examination_parts.h"
#include "common/testutil.h"
#include "db/visit_record.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"
#include "screens/examination/trash_icon_label.h"
#include "core/palette.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;
using MainWindow = orvenna::index;

namespace {

// Alergeny > Pyłki, Roztocza; Zioła (leaf)
const QByteArray CATALOGUE =
    QByteArrayLiteral(R"([{"label": "Alergeny", "children": ["Pyłki", "Roztocza"]}, "Zioła"])");

// The interface belongs to Qt's accessibility cache, so callers must not delete it. An object with
// no interface stops the run here in a debug build, before a test reads from it.
QAccessibleInterface* access(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(iface);
    return iface;
}

// The row interfaces of an item view, in row order.
QList<QAccessibleInterface*> rows_of(QAbstractItemView* view)
{
    QList<QAccessibleInterface*> rows;
    QCoreApplication::processEvents();  // the view lays its rows out first
    QAccessibleInterface* iface = access(view);
    // Children with other roles, a header cell for instance, are passed over, so the size of the
    // result can be compared with a number of rows.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child
            && (child->role() == QAccessible::ListItem || child->role() == QAccessible::TreeItem
                || child->role() == QAccessible::Cell))
            rows << child;
    }
    return rows;
}

// Looks through the whole subtree of root for a widget with that object name that is also a T. The
// name goes into the assertion's message, so a renamed widget is easy to spot.
template <typename T> T* child(QWidget* root, const char* name)
{
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT_X(w, "child", name);
    return w;
}

// Fills the add-client form from the keyboard, or cancels it with Escape.
void drive(AddClientDialog& dialog, bool cancel)
{
    // Both helpers ask for the focus widget again at each call, so a key goes wherever the
    // previous one left the focus. A wrong Tab order therefore types into the wrong field.
    const auto keys = [&dialog](const QString& text) { QTest::keyClicks(dialog.focusWidget(), text); };
    const auto key = [&dialog](Qt::Key k) { QTest::keyClick(dialog.focusWidget(), k); };
    // A failed QCOMPARE or QVERIFY returns from drive() alone, not from the test that called it.
    // The caller has to look at QTest::currentTestFailed() itself.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(exam::first_name(dialog)));
    keys(QStringLiteral("Ala"));
    if (cancel) {
        key(Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        return;
    }
    // From here the fields are known by their position alone: surname, e-mail, phone. The calling
    // test reads them back from the database by column, so two swapped fields show up there.
    key(Qt::Key_Tab);
    keys(QStringLiteral("Kot"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("ala@example.pl"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("600100200"));
    key(Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(exam::gender(dialog)));
    key(Qt::Key_Space);  // opens the list
    // The popup is deleted once a value is chosen. The QPointer turns null at that moment, which
    // is how the wait below learns that it has gone; a plain pointer would dangle.
    const QPointer<DropdownPopup> popup = exam::gender(dialog)->popup();
    QVERIFY(popup && popup->isVisible());
    // These keys are sent straight to the popup's list, not to the dialog's focus widget. One Down
    // followed by Return settles on "kobieta".
    QTest::keyClick(popup->list_widget(), Qt::Key_Down);
    QTest::keyClick(popup->list_widget(), Qt::Key_Return);
    QTRY_VERIFY(popup.isNull());
    QCOMPARE(exam::gender(dialog)->current_value(), QStringLiteral("kobieta"));
    // Closing the popup has to leave the focus on the gender field, or the next Tab would start
    // from somewhere else and miss the address.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(exam::gender(dialog)));
    key(Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(exam::address(dialog)));
    keys(QStringLiteral("Polna 1"));
    key(Qt::Key_Tab);  // leaves the address without typing a tab
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(exam::ok_button(dialog)));
    key(Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

}  // namespace

// QtTest calls init() before and cleanup() after each test function, and again for each row of its
// data table, so no test sees findings, clients or focus left by another. The slots ending in
// _data fill the table for the slot of the same name, which reads its row with QFETCH. Most tests
// work on screen_ alone; the two about layout drop it through cleanup() and open the whole main
// window.
class TestExaminationAccess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void catalogueRowsReportTheirLabels();
    void infoRowIsAnnouncedAndNotSelectable();
    void findingsRowsReportTheirFindings();
    void fieldsAreNamed();
    void switchReportsCaptionAndState();
    void tabLeavesTheTextFields_data();
    void tabLeavesTheTextFields();
    void tabWalksTheScreenInOrder();
    void addClientByKeysAlone_data();
    void addClientByKeysAlone();
    void pickClientByKeysAlone_data();
    void pickClientByKeysAlone();
    void leftColumnDoesNotOverlap_data();
    void leftColumnDoesNotOverlap();
    void wasteBinsAreKeyboardButtons();
    void removeFindingByKeys_data();
    void removeFindingByKeys();
    void wasteBinLeavesTheScreenKeys();
    void wasteBinClickKeepsTheFocus();
    void actionButtonsShowTheirTexts_data();
    void actionButtonsShowTheirTexts();

private:
    // Reads screen_, as findings() and bin() do, so none of the three can be used after cleanup()
    // has run.
    QTreeWidget* tree() const { return child<QTreeWidget>(screen_.get(), "badania_tree"); }
    // Found by type, not by object name: it relies on the findings list being the QListWidget that
    // findChild meets first under the screen.
    QListWidget* findings() const { return screen_->findChild<QListWidget*>(); }
    // The waste bin of a findings row.
    TrashIconLabel* bin(int row) const
    {
        // The bin is looked up afresh at each call. After a removal the same row number therefore
        // gives the bin of the finding that moved up, and a pointer kept from before must not be
        // used.
        QWidget* row_widget = findings()->itemWidget(findings()->item(row));
        return row_widget ? row_widget->findChild<TrashIconLabel*>() : nullptr;
    }

    // Declared in the order init() fills them. Members are destroyed in reverse, so the screen
    // would go before the database it was given even without cleanup().
    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<baza> db_;
    ConfigMap setup_;
    std::unique_ptr<ekran_glowny> screen_;
};

void TestExaminationAccess::init()
{
    dir_ = std::make_unique<test::WorkDir>();
    // The small catalogue gives the tree two top rows, one of them a group with two children. The
    // row counts and labels in the tests below depend on it.
    db_ = std::make_unique<baza>(ProgressCallback{}, test::small_catalogue(CATALOGUE));
    FileError error;
    QVERIFY(read_config(SETUP_PATH, setup_, &error));
    screen_ = std::make_unique<ekran_glowny>(Translations{}, *db_, setup_);
    screen_->resize(1100, 760);
    screen_->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // tests can't start before this.
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
}

// Takes things down in the reverse of init()'s order, the screen before its database. A test may
// call it early: QtTest still calls it at the end, and resetting an empty pointer does nothing.
void TestExaminationAccess::cleanup()
{
    screen_.reset();
    db_.reset();
    dir_.reset();
}

void TestExaminationAccess::catalogueRowsReportTheirLabels()
{
    const QList<QAccessibleInterface*> rows = rows_of(tree());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->text(QAccessible::Name), QStringLiteral("Alergeny"));
    QCOMPARE(rows.at(1)->text(QAccessible::Name), QStringLiteral("Zioła"));
    // A group row says that it opens a level; a leaf row does not.
    QVERIFY(!rows.at(0)->text(QAccessible::Description).isEmpty());
    QVERIFY(rows.at(1)->text(QAccessible::Description).isEmpty());
    // The counterpart of the info row, which must report itself as not selectable.
    QVERIFY(rows.at(0)->state().selectable);

    // The level opened from the group reads its own labels.
    QTest::keyClick(tree(), Qt::Key_Right);
    // The rows are fetched again because the tree shows one level at a time: the two children have
    // taken the place of the two top rows, so the count is 2 and not 4.
    const QList<QAccessibleInterface*> level = rows_of(tree());
    QCOMPARE(level.size(), 2);
    QCOMPARE(level.at(0)->text(QAccessible::Name), QStringLiteral("Pyłki"));
    QCOMPARE(level.at(1)->text(QAccessible::Name), QStringLiteral("Roztocza"));
}

void TestExaminationAccess::infoRowIsAnnouncedAndNotSelectable()
{
    // Two characters: too short to search, so the list shows its info row.
    QLineEdit* search = child<QLineEdit>(screen_.get(), "left_search_input");
    search->setText(QStringLiteral("Al"));
    const QList<QAccessibleInterface*> rows = rows_of(tree());
    QCOMPARE(rows.size(), 1);
    const QString name = rows.at(0)->text(QAccessible::Name);
    QVERIFY(!name.isEmpty());
    // Compared with the item's own text, not with a fixed sentence, so the wording of the message
    // can change without breaking the test.
    QCOMPARE(name, tree()->topLevelItem(0)->text(0));
    QVERIFY(!rows.at(0)->text(QAccessible::Description).isEmpty());
    // Checked on both sides: the state given to the screen reader, and the item flag that decides
    // whether the view lets the row be selected.
    QVERIFY(!rows.at(0)->state().selectable);
    QVERIFY(!(tree()->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
}

void TestExaminationAccess::findingsRowsReportTheirFindings()
{
    screen_->add_result_entry(QStringLiteral("Alergeny • Pyłki"));
    screen_->add_result_entry(QStringLiteral("Zioła"));
    QListWidget* findings = screen_->findChild<QListWidget*>();
    QVERIFY(findings);
    // The list needs a name of its own besides those of its rows; which name is left open.
    QVERIFY(!access(findings)->text(QAccessible::Name).isEmpty());
    const QList<QAccessibleInterface*> rows = rows_of(findings);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->text(QAccessible::Name), QStringLiteral("Alergeny • Pyłki"));
    QCOMPARE(rows.at(1)->text(QAccessible::Name), QStringLiteral("Zioła"));
}

void TestExaminationAccess::fieldsAreNamed()
{
    // The screen was built with an empty Translations, so these are its built-in texts.
    QCOMPARE(access(child<QLineEdit>(screen_.get(), "left_search_input"))->text(QAccessible::Name),
             QStringLiteral("szukaj"));
    QCOMPARE(access(child<QTextEdit>(screen_.get(), "left_manual_input"))->text(QAccessible::Name),
             QStringLiteral("pole aktywne"));
    QCOMPARE(access(child<QTextEdit>(screen_.get(), "recommendations_box"))->text(QAccessible::Name),
             QStringLiteral("zalecenia"));
    QVERIFY(!access(tree())->text(QAccessible::Name).isEmpty());
}

void TestExaminationAccess::switchReportsCaptionAndState()
{
    QPushButton* toggle = child<QPushButton>(screen_.get(), "active_field_switch");
    QAccessibleInterface* iface = access(toggle);
    // The name must stay the caption in both positions. The state is told by the checked flag and
    // by the description, ON or OFF, so a reader hears which switch it is and how it stands.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("pole aktywne"));
    QVERIFY(iface->state().checkable);
    QVERIFY(iface->state().checked);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("ON"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The same interface is asked again after the click: it reads the live button, not a copy of
    // its state.
    QVERIFY(!iface->state().checked);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("pole aktywne"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("OFF"));
}

void TestExaminationAccess::tabLeavesTheTextFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("after");  // object name, or text of a button
    QTest::addColumn<QString>("before");  // the same for Shift+Tab
    // Row layout: the field, the stop after it, the stop before it. With this data Shift+Tab from
    // the manual input must reach the switch, and Tab must reach the save button.
    QTest::newRow("manual input") << "left_manual_input"
                                  << "Zapisz wynik"
                                  << "active_field_switch";
    QTest::newRow("recommendations") << "recommendations_box"
                                     << "szukaj klienta"
                                     << "findings";
}

void TestExaminationAccess::tabLeavesTheTextFields()
{
    QFETCH(QString, field);
    QFETCH(QString, after);
    QFETCH(QString, before);

    // Turns a focus widget into the words used in the data table. A null widget gets a text too,
    // so a lost focus shows up as a readable mismatch and not as a crash.
    const auto describe = [](QWidget* w) -> QString {
        if (!w)
            return QStringLiteral("[none]");
        // The switch is a QPushButton as well, but the table lists it by object name, so it is
        // left out here and falls through to the last return.
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->objectName() != QLatin1String("active_field_switch"))
            return b->text();
        if (qobject_cast<QListWidget*>(w))
            return QStringLiteral("findings");
        return w->objectName();
    };
    auto* edit = screen_->findChild<QTextEdit*>(field);
    QVERIFY(edit);
    edit->setFocus();
    // Typing first proves that the field takes keys, so Tab leaving it means something. The same
    // text is compared at the end.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(describe(QApplication::focusWidget()), after);
    // The Tab above moved the focus away, so the way back has to start from the field again.
    edit->setFocus();
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(describe(QApplication::focusWidget()), before);
    QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));  // no tab character typed
}

void TestExaminationAccess::tabWalksTheScreenInOrder()
{
    tree()->setFocus();
    QStringList walked;
    // Twelve stops make one full round. The names of the tree and of the findings list are taken
    // from the walk itself, at places 0 and 6, so those two fit by definition; the other ten are
    // fixed. The switch and the manual input share one name, hence "pole aktywne" twice. No
    // findings are shown, so no waste bins come between place 6 and the recommendations.
    for (int i = 0; i < 12; ++i) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        const QString name = access(w)->text(QAccessible::Name);
        walked << name;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // Down the left column, then the centre, then the right.
    const QStringList expected{walked.first(),   "szukaj",       "pole aktywne",  "pole aktywne",
                               "Zapisz wynik",   "Wyczyść pole", walked.at(6),    "zalecenia",
                               "szukaj klienta", "Save",         "Dodaj klienta", "Clear"};
    QCOMPARE(walked, expected);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));  // and round again
}

void TestExaminationAccess::addClientByKeysAlone_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("completed") << false;
    QTest::newRow("cancelled with Escape") << true;
}

void TestExaminationAccess::addClientByKeysAlone()
{
    QFETCH(bool, cancel);
    test::BoxAnswers boxes;
    // Set inside the callback, so the test fails if the button never opens a dialog, instead of
    // passing on an untouched database.
    bool driven = false;
    // The dialog is shown as exec would show it, and answered by keys alone.
    screen_->set_run_dialog([&](QDialog& d) {
        // The screen hands its dialogs to this callback; one of another type is answered as
        // rejected, so it can't block the run.
        auto* dialog = qobject_cast<AddClientDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->show();
        if (QTest::qWaitForWindowActive(dialog))
            drive(*dialog, cancel);
        driven = true;
        if (dialog->isVisible())  // a failed step leaves it open
            dialog->reject();
        return dialog->result();
    });
    QPushButton* add = exam::add_client_button(*screen_);
    add->setFocus();
    // Space presses the button, and the callback runs inside this call. By the time it returns the
    // dialog is closed and its result has been handled.
    QTest::keyClick(add, Qt::Key_Space);
    QVERIFY(driven);
    // Picks up a failure inside drive(), which ended that function but not this one. Going on
    // would add misleading database errors to the first cause.
    if (QTest::currentTestFailed())
        return;

    // The database is new for each data row, so the first row found is the client just added, and
    // after Escape there must be none.
    const std::optional<Row> row =
        db_->query(QStringLiteral("SELECT imie, nazwisko, email, telefon, plec, adres FROM klienci")).fetchone();
    // Neither a completed nor a cancelled form may raise a message box.
    QCOMPARE(boxes.count(), 0);
    if (cancel) {
        QVERIFY(!row);
        return;
    }
    QVERIFY(row);
    QCOMPARE((*row)["imie"].toString(), QStringLiteral("Ala"));
    QCOMPARE((*row)["nazwisko"].toString(), QStringLiteral("Kot"));
    QCOMPARE((*row)["email"].toString(), QStringLiteral("ala@example.pl"));
    QCOMPARE((*row)["telefon"].toString(), QStringLiteral("600100200"));
    // The gender is stored as a number: "kobieta", picked from the list above, comes back as 2.
    QCOMPARE((*row)["plec"].toInt(), 2);
    QCOMPARE((*row)["adres"].toString(), QStringLiteral("Polna 1"));
}

void TestExaminationAccess::pickClientByKeysAlone_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("label");
    // The label is the text of the client box afterwards. A cancelled search leaves the caption
    // with no name behind it.
    QTest::newRow("picked with Enter") << false << "klient: Ewa Nowak";
    QTest::newRow("cancelled with Escape") << true << "klient:";
}

void TestExaminationAccess::pickClientByKeysAlone()
{
    QFETCH(bool, cancel);
    QFETCH(QString, label);
    // Two clients make the search matter: "Now" fits Nowak but not Kowal, so the first Down after
    // it has to land on Ewa.
    test::insert_client(*db_, QStringLiteral("Adam"), QStringLiteral("Kowal"));
    test::insert_client(*db_, QStringLiteral("Ewa"), QStringLiteral("Nowak"));
    bool driven = false;
    screen_->set_run_dialog([&](QDialog& d) {
        auto* dialog = qobject_cast<SearchClientDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->show();
        if (QTest::qWaitForWindowActive(dialog)) {
            // The steps sit in a lambda called on the spot, because a failed QCOMPARE returns from
            // the function around it. That way the lines below still run and close the dialog, and
            // the outer callback still returns a result.
            [&] {
                QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(exam::search_input(*dialog)));
                QTest::keyClicks(dialog->focusWidget(), QStringLiteral("Now"));
                if (cancel) {
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
                    return;
                }
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(exam::clients_list(*dialog)));
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Down);
                // Moving down to a row must be enough to enable the accept button; Return in the
                // list then takes that client.
                QVERIFY(exam::accept_button(*dialog)->isEnabled());
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            }();
        }
        driven = true;
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    });
    exam::search_client_button(*screen_)->setFocus();
    QTest::keyClick(exam::search_client_button(*screen_), Qt::Key_Space);
    QVERIFY(driven);
    QCOMPARE(child<QLabel>(screen_.get(), "client_info_box")->text(), label);
}

void TestExaminationAccess::leftColumnDoesNotOverlap_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lines");  // in the manual input
    QTest::addColumn<bool>("path");  // a two-line path under the list
    QTest::addColumn<bool>("fullList");  // the list keeps its full 320 px

    // Twenty lines are enough to bring the input to its full height, and zero leaves it at its
    // smallest. The same full input is tried with and without the path, since both take height
    // from the list.
    QTest::newRow("1080x720, full input and path") << QSize(1080, 720) << 20 << true << false;
    QTest::newRow("1080x720, full input") << QSize(1080, 720) << 20 << false << false;
    QTest::newRow("1080x720, empty input") << QSize(1080, 720) << 0 << false << true;
    QTest::newRow("1100x800, full input and path") << QSize(1100, 800) << 20 << true << false;
    QTest::newRow("1280x900, full input and path") << QSize(1280, 900) << 20 << true << true;
}

void TestExaminationAccess::leftColumnDoesNotOverlap()
{
    QFETCH(QSize, size);
    QFETCH(int, lines);
    QFETCH(bool, path);
    QFETCH(bool, fullList);

    // The screen inside the real main window, the whole left column in use.
    cleanup();
    // The fixture is gone by now and the main window starts in a fresh directory of its own.
    // screen_ is null from here on, so lookups go through the local screen pointer.
    test::WorkDir dir;
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    w.resize(size);
    QWidget* screen = w.examination_view();
    // The window system may apply a new size later, so the test waits for it; measuring earlier
    // would check the old layout.
    QTRY_COMPARE(w.size(), size);
    auto* input = child<QTextEdit>(screen, "left_manual_input");
    for (int i = 0; i < lines; ++i)
        input->append(QStringLiteral("Linia %1 z etykietą pozycji katalogu").arg(i));
    if (path)
        child<QLabel>(screen, "label_info")
            ->setText(QStringLiteral("ALERGENY › PYŁKI › DRZEWA › BRZOZA BRODAWKOWATA › PYŁEK WIOSENNY › ODMIANA"));
    // The input grows with its text, from 44 px when empty to 180 px with the twenty lines. The
    // list's height depends on this, so it has to settle before anything is measured.
    QTRY_COMPARE(input->height(), lines ? 180 : 44);
    QApplication::processEvents();

    QWidget* column = child<QWidget>(screen, "left_panel_box");
    QList<QWidget*> parts;
    // Direct children alone, because nested widgets rightly lie over their parents. Hidden ones
    // take no room, and a child that is a window of its own is not placed in the column.
    for (QWidget* part : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible() && !part->isWindow())
            parts << part;
    // Without a lower bound, a column with few or no visible parts would pass the loops below with
    // nothing compared.
    QVERIFY(parts.size() >= 8);
    for (int i = 0; i < parts.size(); ++i) {
        // Geometry is given in the parent's coordinates, so it can be held against the column's
        // own rect and against the other parts without mapping.
        const QRect a = parts.at(i)->geometry();
        QVERIFY2(column->rect().contains(a), qPrintable(parts.at(i)->objectName()));
        // Starting at i + 1 compares each pair once and no part with itself. Parts that merely
        // touch don't intersect: with a height of 10, one at y 0 covers 0 to 9 and the next at y
        // 10 covers 10 to 19.
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!a.intersects(parts.at(j)->geometry()),
                     qPrintable(parts.at(i)->objectName() + QStringLiteral(" over ") + parts.at(j)->objectName()));
    }
    // The list gives up height first, but keeps about five rows.
    QTreeWidget* list = child<QTreeWidget>(screen, "badania_tree");
    const int row = list->sizeHintForRow(0);
    // sizeHintForRow gives -1 when there is no such row, and five times that would let any height
    // pass the next check.
    QVERIFY(row > 0);
    // The viewport is measured, not the list, because the frame shows no rows. With rows of 24 px
    // it would have to be at least 120 px high.
    QVERIFY2(list->viewport()->height() >= 5 * row, qPrintable(QString::number(list->height())));
    QVERIFY(list->height() <= 320);
    // A false in the table doesn't demand a shorter list; it leaves the exact height open between
    // the two limits above.
    if (fullList)
        QCOMPARE(list->height(), 320);
}

void TestExaminationAccess::wasteBinsAreKeyboardButtons()
{
    // The last two findings are twins, so a bin has to act for its row and not for its text.
    // fromUtf8 is needed because the texts hold characters outside ASCII.
    for (const char* text : {"Alergeny • Pyłki", "Zioła", "Zioła"})
        screen_->add_result_entry(QString::fromUtf8(text));
    QCoreApplication::processEvents();
    QAccessibleInterface* iface = access(bin(0));
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Usuń: Alergeny • Pyłki"));
    QCOMPARE(access(bin(2))->text(QAccessible::Name), QStringLiteral("Usuń: Zioła"));
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->actionInterface());
    // Assistive programs work a control through its actions, so the role of a button is of use to
    // them only if press is among them.
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Tab: from the list through the bins in row order, then on to the
    // recommendations; Shift+Tab back the same way.
    QListWidget* list = findings();
    list->setFocus();
    // Taken while the list holds the focus, as the picture to compare with once the bin has it.
    const QImage unfocused = bin(0)->grab().toImage();
    const QList<QWidget*> forward{bin(0), bin(1), bin(2), child<QTextEdit>(screen_.get(), "recommendations_box")};
    for (int i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), forward.at(i));
        if (i < 3) {  // the row of the focused bin is marked
            // Focus on a bin must move the list's current row along with it, so the eye and the
            // screen reader agree on which finding is meant.
            QCOMPARE(list->currentRow(), i);
            QVERIFY(bin(i)->hasFocus());
        }
        if (i == 0) {  // and the bin shows the focus: filled in its colour
            const QImage focused = bin(0)->grab().toImage();
            QVERIFY(focused != unfocused);
            QCOMPARE(focused.pixelColor(0, 8), QColor(theme_colors(setup_).value(QStringLiteral("second"))));
        }
    }
    const QList<QWidget*> back{bin(2), bin(1), bin(0), list};
    for (QWidget* expected : back) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // The press action of a screen reader asks as a click does.
    test::BoxAnswers boxes;
    // The answer has to be queued before the action, because the question is asked and answered
    // while doAction runs.
    boxes.push(QMessageBox::Yes);
    iface = access(bin(1));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(boxes.count(), 1);
    // Of three findings the pressed row alone goes: its twin stays, which leaves one "Zioła".
    QCOMPARE(screen_->selected_entries(), (QStringList{QStringLiteral("Alergeny • Pyłki"), QStringLiteral("Zioła")}));
}

void TestExaminationAccess::removeFindingByKeys_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");  // of the bin pressed
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("focusRow");  // the bin holding the focus after; -1: the list

    // The focus stays on the same row number, or drops to the new last row if that one is gone.
    // Removing row 1 of A, B, B leaves A, B with the focus on row 1; removing row 2 leaves no row
    // 2, so it goes to row 1. With nothing left, the list itself takes it.
    const QStringList abb{"A", "B", "B"};
    QTest::newRow("Space on the first") << abb << int(Qt::Key_Space) << 0 << true << QStringList{"B", "B"} << 0;
    QTest::newRow("Return on a twin") << abb << int(Qt::Key_Return) << 1 << true << QStringList{"A", "B"} << 1;
    QTest::newRow("Enter on the last") << abb << int(Qt::Key_Enter) << 2 << true << QStringList{"A", "B"} << 1;
    QTest::newRow("the only one") << QStringList{"A"} << int(Qt::Key_Space) << 0 << true << QStringList{} << -1;
    QTest::newRow("answered No") << abb << int(Qt::Key_Space) << 1 << false << abb << 1;
}

void TestExaminationAccess::removeFindingByKeys()
{
    QFETCH(QStringList, shown);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QFETCH(int, focusRow);

    const qint64 client = test::insert_client(*db_, QStringLiteral("Ewa"), QStringLiteral("Nowak"));
    // A client is chosen first because the test ends by saving a visit and reading it back.
    screen_->set_current_client(client, QStringLiteral("Ewa"), QStringLiteral("Nowak"));
    for (const QString& text : shown)
        screen_->add_result_entry(text);
    QCoreApplication::processEvents();

    test::BoxAnswers boxes;
    boxes.push(yes ? QMessageBox::Yes : QMessageBox::No);
    findings()->setFocus();
    // The first Tab goes from the list to bin 0, so bin n takes n + 1 presses: three for row 2.
    for (int i = 0; i <= row; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bin(row)));
    QTest::keyClick(bin(row), Qt::Key(key));

    // One key press must ask exactly once, whichever of Space, Return and Enter it was.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Usunąć wynik?"));
    QCOMPARE(screen_->selected_entries(), left);
    QCOMPARE(findings()->count(), left.size());
    // bin() is called after the removal, so it gives the bin now standing in that row. The cast
    // gives both branches of the conditional the same type.
    QWidget* expected = focusRow < 0 ? static_cast<QWidget*>(findings()) : bin(focusRow);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    // Return and Enter are also the screen's keys for taking a catalogue label. The catalogue must
    // still have rows, or the empty input checked next would prove nothing.
    QVERIFY(tree()->topLevelItemCount() > 0);
    QVERIFY(exam::manual_input(*screen_)->toPlainText().isEmpty());  // Enter took no catalogue label

    // What is saved is what the list shows.
    if (left.isEmpty())
        return;
    screen_->save_visit();
    // The database is new for each data row, so this is the one visit just saved.
    const std::optional<Row> saved = db_->query(QStringLiteral("SELECT id FROM wizyty")).fetchone();
    QVERIFY(saved);
    const ReadResult<StoredVisit> visit = read_visit(*db_, (*saved)["id"].toLongLong());
    QVERIFY(visit);
    // Read back from the database, so both the texts and their order must have survived the
    // saving.
    QCOMPARE(visit->findings, left);
}

void TestExaminationAccess::wasteBinLeavesTheScreenKeys()
{
    // On a bin the screen's keys act as everywhere else on the screen: Delete
    // takes the last manual line back, the arrows walk the catalogue, and
    // the focus returns to the catalogue list; the finding stays.
    test::BoxAnswers boxes;
    screen_->add_result_entry(QStringLiteral("A"));
    screen_->add_result_entry(QStringLiteral("B"));
    exam::manual_input(*screen_)->setPlainText(QStringLiteral("X\nY"));
    QCoreApplication::processEvents();
    // The focus is set with the Tab reason, as if the user had arrived at the bin by keyboard.
    bin(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bin(1), Qt::Key_Delete);
    // Of the two lines X and Y, Delete takes Y and leaves the findings as they were.
    QCOMPARE(exam::manual_input(*screen_)->toPlainText(), QStringLiteral("X"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
    // Delete has sent the focus to the catalogue, so the bin needs it again before the arrow key
    // is tried.
    bin(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bin(1), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
    // One Down moves from the first top row to the second, so the key has worked in the catalogue
    // and not in the findings list.
    QCOMPARE(tree()->currentItem(), tree()->topLevelItem(1));
    // No question was asked by either key, which shows that neither was taken for a request to
    // remove the finding.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(screen_->selected_entries(), (QStringList{"A", "B"}));
}

void TestExaminationAccess::wasteBinClickKeepsTheFocus()
{
    // The mouse path as before: a left press asks, Yes removes that row, and
    // the press focuses the list as any press inside it does, never a bin.
    screen_->add_result_entry(QStringLiteral("A"));
    screen_->add_result_entry(QStringLiteral("B"));
    QCoreApplication::processEvents();
    // The focus starts in the catalogue, so its move to the findings list can be put down to the
    // click.
    tree()->setFocus();
    test::BoxAnswers boxes;
    boxes.push(QMessageBox::Yes);
    QTest::mouseClick(bin(0), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(screen_->selected_entries(), QStringList{"B"});
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(findings()));
    tree()->setFocus();
    // Row 0 is now B. A right press on its bin must ask nothing, so the count of boxes stays at 1
    // and B remains.
    QTest::mouseClick(bin(0), Qt::RightButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(screen_->selected_entries(), QStringList{"B"});
    QVERIFY(!bin(0)->hasFocus());
}

void TestExaminationAccess::actionButtonsShowTheirTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QSize>("size");

    // Every language file the program ships or the site offers.
    const QString source = QStringLiteral(ORVENNA_SOURCE_DIR);
    // Counts files, not rows: each file gives two rows, one for each window size.
    int files = 0;
    for (const QString& folder : {QStringLiteral("/data/language"), QStringLiteral("/site/data/language")}) {
        const QDir dir(source + folder);
        for (const QString& code : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // A folder without a language.json is skipped, so a stray directory doesn't become a
            // failing row.
            const QString file = dir.filePath(code + QStringLiteral("/language.json"));
            if (!QFileInfo::exists(file))
                continue;
            ++files;
            for (const QSize size : {QSize(1080, 720), QSize(1100, 800)}) {
                // mid(1) drops the leading slash, which gives row names such as
                // "data/language/polski 1080x720".
                const QString name =
                    QStringLiteral("%1/%2 %3x%4").arg(folder.mid(1), code).arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable(name)) << file << code << size;
            }
        }
    }
    // A missing folder yields an empty listing and no error, so without this check the test could
    // run on few or no languages and still pass.
    QVERIFY(files >= 3);
}

void TestExaminationAccess::actionButtonsShowTheirTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QSize, size);

    cleanup();
    test::WorkDir dir;
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The language file is copied into the fresh working directory under its own code, so those
    // under the site folder can be tried in the program as well.
    dir.write(QStringLiteral("data/language/%1/language.json").arg(code), source.readAll());
    ConfigMap setup;
    QVERIFY(read_config(SETUP_PATH, setup, nullptr));
    // The language is written to the configuration before the main window is built, because the
    // window's texts are read from its buttons right after it starts.
    QVERIFY(rewrite_config(setup, code, QString()) != RewriteResult::Failed);

    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    w.resize(size);
    QTRY_COMPARE(w.size(), size);
    QApplication::processEvents();
    ekran_glowny* screen = w.examination_view();
    QVERIFY(screen);
    QPushButton* save = exam::save_result_button(*screen);
    QPushButton* clear = exam::clear_field_button(*screen);
    // Makes sure the language has really loaded. Had the program kept its Polish texts, the widths
    // below would be measured on the wrong words; only "polski" itself may show this one.
    QVERIFY(save->text() != QStringLiteral("Zapisz wynik") || code == QStringLiteral("polski"));

    // 12 px padding and a 1 px border each side.
    for (QPushButton* button : {save, clear}) {
        // A text 90 px wide needs 90 + 24 + 2 = 116 px. The button's own font metrics are used, so
        // the result follows the font it is drawn with.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 2 * 12 + 2 * 1;
        QVERIFY2(needed <= button->width(),
                 qPrintable(QStringLiteral("%1: %2 px for %3 px of text and padding")
                                .arg(button->text())
                                .arg(button->width())
                                .arg(needed)));
        // right() is the last column inside the rectangle, x + width - 1, so it must stay below
        // the parent's width for the button to end inside it.
        QVERIFY(button->geometry().right() < button->parentWidget()->width());
    }
    // The buttons may share the row unevenly when a text is long, but never overlap. The check
    // after this one allows 1 px between the halves, since an odd width can't be split evenly: 301
    // gives 150 and 151.
    QVERIFY(!save->geometry().intersects(clear->geometry()));
    // Where the texts fit the two halves, the buttons keep their equal halves.
    if (code == QStringLiteral("polski") || code == QStringLiteral("english"))
        QVERIFY2(qAbs(save->width() - clear->width()) <= 1,
                 qPrintable(QStringLiteral("%1 and %2").arg(save->width()).arg(clear->width())));
}

// QTEST_MAIN supplies main() with an application object, which the widgets need. The .moc include
// below is required because a class with Q_OBJECT is defined in a .cpp file and not in a header.
QTEST_MAIN(TestExaminationAccess)
#include "tst_examination_access.moc"
