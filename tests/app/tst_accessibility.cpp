// The program as a screen reader sees it: every screen of the real main window
// and every dialog walked through Qt's accessibility interface.

#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>

#include <memory>

#include "app/ekran_ladowania.h"
#include "app/index.h"
#include "common/dropdown_pick.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "db/visit_record.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"
#include "screens/preparations/zavrin_suplements_view.h"
#include "screens/settings/setup_view.h"
#include "ui/setup_dropdown.h"
#include "ui/setup_header.h"

using namespace orvenna;
namespace win = orvenna::test::win;
using MainWindow = orvenna::index;

namespace {

// Widgets the user operates: buttons, fields, lists, and anything else that
// takes the focus from the Tab key. Scroll bars belong to their view.
bool is_interactive(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    // The editor inside a spin box or date field is read as part of that field.
    if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<const QComboBox*>(w->parentWidget()))
        return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w))
        return true;
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

QString accessible_text(QObject* object, QAccessible::Text which = QAccessible::Name)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which).trimmed() : QString();
}

QString describe(const QWidget* w)
{
    return QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// The widgets of root (root included) that are shown and interactive, and
// have no name; item views also report their rows without a name.
QStringList nameless(QWidget* root)
{
    QStringList missing;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if ((w != root && !w->isVisibleTo(root)) || !is_interactive(w))
            continue;
        if (accessible_text(w).isEmpty())
            missing << describe(w);
        if (qobject_cast<QAbstractItemView*>(w)) {
            // A fresh interface, as a screen reader starting now gets: without
            // an active platform accessibility, cached row interfaces do not
            // follow a list that was filled anew.
            if (QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(w))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(w);
            for (int i = 0; view && i < view->childCount(); ++i) {
                QAccessibleInterface* row = view->child(i);
                const QAccessible::Role role = row ? row->role() : QAccessible::NoRole;
                if (role != QAccessible::ListItem && role != QAccessible::TreeItem && role != QAccessible::Cell)
                    continue;
                if (row->text(QAccessible::Name).trimmed().isEmpty())
                    missing << QStringLiteral("%1 row %2").arg(describe(w)).arg(i);
            }
        }
    }
    return missing;
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyScreenIsCovered();
    void everyInteractiveWidgetHasAName_data();
    void everyInteractiveWidgetHasAName();
    void headerBandsAreNamedByTheirTitle();
    void everyDropdownReadsItsValue_data();
    void everyDropdownReadsItsValue();

private:
    QWidget* screen(const QString& name) const;

    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<test::BoxAnswers> boxes_;
    std::unique_ptr<MainWindow> window_;
};

void TestAccessibility::initTestCase()
{
    dir_ = std::make_unique<test::WorkDir>();
    boxes_ = std::make_unique<test::BoxAnswers>();
    window_ = std::make_unique<MainWindow>();
    QCOMPARE(window_->startup_exit_code(), 0);
    const qint64 client = test::insert_client(*window_->database(), QStringLiteral("Anna"), QStringLiteral("Nowak"));
    QCOMPARE(write_visit(*window_->database(), client, {QStringLiteral("Alergeny • Pyłki")}, QStringLiteral("Spacer"),
                         std::nullopt, QDate(2026, 12, 1))
                 .outcome,
             VisitWrite::Inserted);
}

void TestAccessibility::cleanupTestCase()
{
    window_.reset();
    boxes_.reset();
    dir_.reset();
}

// A screen made current from the menu, as the user gets to it.
QWidget* TestAccessibility::screen(const QString& name) const
{
    MainWindow& w = *window_;
    if (name == QLatin1String("examination")) {
        win::main_page_action(w)->trigger();
        return w.examination_view();
    }
    if (name == QLatin1String("clients")) {
        win::clients_action(w)->trigger();
        return w.clients_view();
    }
    if (name == QLatin1String("preparations")) {
        win::zavrin_suplements_action(w)->trigger();
        return w.preparations_view();
    }
    if (name == QLatin1String("settings")) {
        win::settings_action(w)->trigger();
        return w.setup_view();
    }
    return nullptr;
}

void TestAccessibility::everyScreenIsCovered()
{
    // Every working screen of the stack is one row of the table below.
    QSet<QWidget*> walked;
    for (const char* name : {"examination", "clients", "preparations", "settings"})
        walked << screen(QString::fromLatin1(name));
    QSet<QWidget*> stacked;
    for (int i = 0; i < win::stack(*window_)->count(); ++i)
        if (win::stack(*window_)->widget(i) != static_cast<QWidget*>(win::loading_screen(*window_)))
            stacked << win::stack(*window_)->widget(i);
    QCOMPARE(walked, stacked);
}

void TestAccessibility::everyInteractiveWidgetHasAName_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("examination screen") << "examination";
    QTest::newRow("clients screen") << "clients";
    QTest::newRow("clients screen with a client's visits") << "client's visits";
    QTest::newRow("preparations screen") << "preparations";
    QTest::newRow("settings screen") << "settings";
    QTest::newRow("pick-client dialog") << "pick-client dialog";
    QTest::newRow("add-client dialog") << "add-client dialog";
}

void TestAccessibility::everyInteractiveWidgetHasAName()
{
    QFETCH(QString, target);
    MainWindow& w = *window_;
    QWidget* root = screen(target == QLatin1String("client's visits") ? QStringLiteral("clients") : target);
    if (target == QLatin1String("client's visits")) {
        // The client's details and visit cards, as a click on the client shows them.
        auto* list = root->findChild<QListWidget*>(QStringLiteral("clients_list"));
        QVERIFY(list && list->count() == 1);
        const qsizetype buttons = root->findChildren<QPushButton*>().size();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTRY_VERIFY(root->findChildren<QPushButton*>().size() > buttons);  // the visit card's actions
    }
    std::unique_ptr<QDialog> dialog;
    if (!root) {
        if (target == QLatin1String("pick-client dialog"))
            dialog = std::make_unique<SearchClientDialog>(w.translations(), *w.database(), w.configuration(),
                                                          w.examination_view());
        else if (target == QLatin1String("add-client dialog"))
            dialog = std::make_unique<AddClientDialog>(w.translations(), w.configuration(), w.examination_view());
        QVERIFY2(dialog, qPrintable(target));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        root = dialog.get();
    }
    QVERIFY(root);
    QVERIFY(root->isVisible());
    if (root == w.examination_view())  // findings rows are walked too
        w.examination_view()->add_result_entry(QStringLiteral("Alergeny • Pyłki"));
    QCoreApplication::processEvents();  // views lay their rows out
    const QStringList missing = nameless(root);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestAccessibility::headerBandsAreNamedByTheirTitle()
{
    int bands = 0;
    for (const char* name : {"examination", "clients", "preparations", "settings"}) {
        for (SetupHeader* band : screen(QString::fromLatin1(name))->findChildren<SetupHeader*>()) {
            ++bands;
            QVERIFY(!band->title_label()->text().isEmpty());
            QCOMPARE(accessible_text(band), band->title_label()->text());
        }
    }
    QVERIFY(bands >= 1);
    // A title re-texted by its host (a count appended) is read as it now is.
    SetupHeader band(QStringLiteral("Preparaty"), QStringLiteral("#df00ff63"), QStringLiteral("#ff66ef"));
    QCOMPARE(accessible_text(&band), QStringLiteral("Preparaty"));
    band.title_label()->setText(QStringLiteral("Preparaty (12)"));
    QCOMPARE(accessible_text(&band), QStringLiteral("Preparaty (12)"));
}

void TestAccessibility::everyDropdownReadsItsValue_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("dropdowns");
    QTest::newRow("settings screen: language and colours") << "settings" << 2;
    QTest::newRow("clients screen: gender") << "clients" << 1;
    QTest::newRow("add-client dialog: gender") << "add-client dialog" << 1;
}

void TestAccessibility::everyDropdownReadsItsValue()
{
    QFETCH(QString, target);
    QFETCH(int, dropdowns);
    MainWindow& w = *window_;
    std::unique_ptr<QDialog> dialog;
    QWidget* root = screen(target);
    if (!root) {
        dialog = std::make_unique<AddClientDialog>(w.translations(), w.configuration(), w.examination_view());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        root = dialog.get();
    }
    QVERIFY(root && root->isVisible());
    const QList<SetupDropdown*> found = root->findChildren<SetupDropdown*>();
    QCOMPARE(found.size(), dropdowns);
    for (SetupDropdown* dropdown : found) {
        const QString before = dropdown->current_value();
        QVERIFY(!before.isEmpty());
        // Read as a combo box: its caption, and the value as it stands.
        const QString caption = accessible_text(dropdown);
        QVERIFY2(!caption.isEmpty() && caption != before, qPrintable(caption));
        QCOMPARE(QAccessible::queryAccessibleInterface(dropdown)->role(), QAccessible::ComboBox);
        QCOMPARE(accessible_text(dropdown, QAccessible::Value), before);
        QCOMPARE(accessible_text(dropdown, QAccessible::Description), before);

        // A pick is read at once, without the list being opened again.
        QString other;
        for (const QString& item : dropdown->items())
            if (item != before)
                other = item;
        QVERIFY2(!other.isEmpty(), qPrintable(dropdown->items().join(", ")));
        test::pick(dropdown, other);
        QCOMPARE(accessible_text(dropdown, QAccessible::Value), other);
        QCOMPARE(accessible_text(dropdown, QAccessible::Description), other);
        QCOMPARE(accessible_text(dropdown), caption);
        test::pick(dropdown, before);  // as it was, for the next rows
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
