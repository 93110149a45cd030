// A whole day's work in the real main window, started on a new working
// directory: a client is added, the catalogue is walked and searched, a visit
// is saved, the preparations list is changed, and the exit question is
// answered No. Each step checks what the practitioner sees on the screen.

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/index.h"
#include "common/testutil.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/preparations/zavrin_suplements_view.h"

using namespace orvenna;
using MainWindow = orvenna::index;

namespace {

// Key by key, letters outside ASCII too, as a keyboard sends them.
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
}

void click(QWidget* w)
{
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
}

template <typename T> T* child(QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// What the catalogue shows: the label of each row, trimmed as read on screen.
QStringList tree_labels(const ekran_glowny& s)
{
    QStringList out;
    for (int i = 0; i < s.tree->topLevelItemCount(); ++i)
        out << s.tree->topLevelItem(i)->data(0, ekran_glowny::TREE_LABEL_ROLE).toString().trimmed();
    return out;
}

QTreeWidgetItem* tree_row(const ekran_glowny& s, const QString& label)
{
    const int row = tree_labels(s).indexOf(label);
    return row < 0 ? nullptr : s.tree->topLevelItem(row);
}

void click_row(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void double_click_row(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

void click_list_row(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QStringList list_texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace

class TestWholeDay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wholeDay();

private:
    // The steps of the day, in order; each checks what the screen shows.
    void firstStart();
    void addClient();
    void browseAndSearch();
    void saveVisit();
    void preparations();
    void exitAnsweredNo();

    int rows(const QString& table);

    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<test::BoxAnswers> boxes_;
    std::unique_ptr<MainWindow> w_;
};

void TestWholeDay::init()
{
    dir_ = std::make_unique<test::WorkDir>();
    boxes_ = std::make_unique<test::BoxAnswers>();
}

void TestWholeDay::cleanup()
{
    w_.reset();
    boxes_.reset();
    dir_.reset();
}

int TestWholeDay::rows(const QString& table)
{
    return w_->db->query(QStringLiteral("SELECT COUNT(*) FROM ") + table).fetchone().value_or(Row())[0].toInt();
}

void TestWholeDay::wholeDay()
{
    using Step = void (TestWholeDay::*)();
    for (Step step : {&TestWholeDay::firstStart, &TestWholeDay::addClient, &TestWholeDay::browseAndSearch,
                      &TestWholeDay::saveVisit, &TestWholeDay::preparations, &TestWholeDay::exitAnsweredNo}) {
        (this->*step)();
        if (QTest::currentTestFailed())
            return;
    }
}

void TestWholeDay::firstStart()
{
    QVERIFY(!QFile::exists(QStringLiteral("data/orvenna.db")));
    w_ = std::make_unique<MainWindow>();
    QCOMPARE(w_->startup_exit_code(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    QCOMPARE(boxes_->count(), 0);
    QVERIFY(QFile::exists(QStringLiteral("data/orvenna.db")));

    // The examination screen, in Polish, with the catalogue's top level.
    QCOMPARE(w_->windowTitle(), QString::fromUtf8("Okno główne"));
    QCOMPARE(w_->stack->currentWidget(), static_cast<QWidget*>(w_->widok_main));
    ekran_glowny& s = *w_->widok_main;
    QCOMPARE(tree_labels(s),
             (QStringList{"ALERGENY", "ANATOMIA LATIN", "ANATOMIA PL", "EMOCJE", QString::fromUtf8("OGNISKA ZAKAŹNE"),
                          "OGOLNE", "PREPARATY", "STRUKTURY KOMORKOWE", "SUBSTANCJE BIOCHEMICZNE", "SZCZEPIONKI",
                          "TOKSYNY"}));
    QCOMPARE(s.client_info_label->text(), QStringLiteral("klient:"));
    QCOMPARE(s.selected_list->count(), 0);
    QCOMPARE(s.save_button->text(), QStringLiteral("Zapisz"));
    QCOMPARE(rows(QStringLiteral("klienci")), 0);
    QCOMPARE(rows(QStringLiteral("preparaty")), 66);
}

void TestWholeDay::addClient()
{
    ekran_glowny& s = *w_->widok_main;
    QString dialog_title;
    // The practitioner fills the form by keyboard and presses OK.
    s.run_dialog = [&dialog_title](QDialog& d) {
        auto& form = static_cast<AddClientDialog&>(d);
        d.show();
        dialog_title = d.windowTitle();
        type(form.first_name, QStringLiteral("Anna"));
        type(form.last_name, QString::fromUtf8("Wiśniewska"));
        type(form.phone, QStringLiteral("600 100 200"));
        type(form.email, QStringLiteral("anna@example.com"));
        QTest::mouseClick(form.ok_button, Qt::LeftButton);
        return d.result();
    };
    click(s.add_client_button);
    QCOMPARE(dialog_title, QStringLiteral("Dodaj klienta"));
    QCOMPARE(boxes_->count(), 0);
    QCOMPARE(s.client_info_label->text(), QString::fromUtf8("klient: Anna Wiśniewska"));
    QCOMPARE(rows(QStringLiteral("klienci")), 1);
}

void TestWholeDay::browseAndSearch()
{
    ekran_glowny& s = *w_->widok_main;

    // Into a group by double click; a click on a row puts its label into the
    // manual input.
    double_click_row(s.tree, tree_row(s, QStringLiteral("EMOCJE")));
    QCOMPARE(tree_labels(s), (QStringList{"Gniew", QString::fromUtf8("Radość"), "Smutek", "Strach", "Troska"}));
    // The double click's first click took the group's label too; the
    // practitioner clears the field.
    QCOMPARE(s.manual_input->toPlainText().trimmed(), QStringLiteral("EMOCJE"));
    click(s.clear_field_button);
    QCOMPARE(s.manual_input->toPlainText(), QString());
    click_row(s.tree, tree_row(s, QStringLiteral("Strach")));
    QCOMPARE(s.manual_input->toPlainText().trimmed(), QStringLiteral("Strach"));

    // Back to the top level with the Left key, the group row current again.
    s.tree->setFocus();
    QTest::keyClick(s.tree, Qt::Key_Left);
    QCOMPARE(tree_labels(s).size(), 11);
    QVERIFY(s.tree->currentItem());
    QCOMPARE(s.tree->currentItem()->data(0, ekran_glowny::TREE_LABEL_ROLE).toString().trimmed(),
             QStringLiteral("EMOCJE"));

    // Search from three characters on; a found row is clicked like any other.
    click(s.search_input);
    type(s.search_input, QString::fromUtf8("Płat prawy wą"));
    QCOMPARE(tree_labels(s), QStringList{QString::fromUtf8("Płat prawy wątroby")});
    click_row(s.tree, s.tree->topLevelItem(0));
    QCOMPARE(s.manual_input->toPlainText().trimmed(), QString::fromUtf8("Strach\nPłat prawy wątroby"));

    // The gathered labels become one finding.
    click(s.save_result_button);
    QCOMPARE(s.selected_entries, QStringList{QString::fromUtf8("Strach • Płat prawy wątroby")});
    QCOMPARE(s.manual_input->toPlainText().trimmed(), QString::fromUtf8("Strach\nPłat prawy wątroby"));
    click(s.clear_field_button);
    QCOMPARE(s.manual_input->toPlainText(), QString());

    // Typed text becomes a finding of its own.
    click(s.manual_input);
    type(s.manual_input, QString::fromUtf8("zmęczenie po południu"));
    click(s.save_result_button);
    QCOMPARE(
        s.selected_entries,
        (QStringList{QString::fromUtf8("Strach • Płat prawy wątroby"), QString::fromUtf8("zmęczenie po południu")}));
    QCOMPARE(list_texts(s.selected_list).size(), 2);
}

void TestWholeDay::saveVisit()
{
    ekran_glowny& s = *w_->widok_main;
    click(s.recommendations);
    type(s.recommendations, QStringLiteral("Magnez wieczorem"));
    click(s.save_button);
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().text, QStringLiteral("Wyniki badania zapisano."));
    QCOMPARE(boxes_->last().icon, QMessageBox::Information);

    // The screen is ready for the next visit; the visit is one stored row.
    QCOMPARE(s.client_info_label->text(), QStringLiteral("klient:"));
    QCOMPARE(s.selected_list->count(), 0);
    QCOMPARE(s.recommendations->toPlainText(), QString());
    QCOMPARE(rows(QStringLiteral("wizyty")), 1);
    const Row visit = w_->db->query(QStringLiteral("SELECT data, zalecenia FROM wizyty")).fetchone().value_or(Row());
    QCOMPARE(visit[0].toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(visit[1].toString(), QStringLiteral("Magnez wieczorem"));
}

void TestWholeDay::preparations()
{
    w_->zavrin_suplements_action->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Preparaty"));
    QWidget* v = w_->widok_zavrin_suplements;
    QCOMPARE(w_->stack->currentWidget(), v);
    auto* list = child<QListWidget>(v, "preparaty_list");
    auto* search = child<QLineEdit>(v, "search_input");
    auto* name = child<QLineEdit>(v, "name_input");
    auto* description = child<QPlainTextEdit>(v, "description_input");
    auto* save = child<QPushButton>(v, "save_button");
    auto* remove = child<QPushButton>(v, "delete_button");
    auto* ok_note = child<QLabel>(v, "zavrin_status_ok");
    QVERIFY(list->count() > 0);
    QCOMPARE(list->item(0)->text().left(6), QStringLiteral("Zavrin"));

    // Add one.
    const QString added = QStringLiteral("Zavrin Aronia Krople");
    click(name);
    type(name, added);
    click(description);
    type(description, QStringLiteral("10 kropli rano"));
    click(save);
    QVERIFY(ok_note->isVisible());
    QCOMPARE(ok_note->text(), QStringLiteral("Zapisano"));
    QCOMPARE(rows(QStringLiteral("preparaty")), 67);

    // Find it, take it into the form, delete it after the question.
    click(search);
    type(search, QStringLiteral("aronia"));
    QCOMPARE(list_texts(list), QStringList{added});
    click_list_row(list, 0);
    QCOMPARE(name->text(), added);
    QCOMPARE(description->toPlainText(), QStringLiteral("10 kropli rano"));
    QVERIFY(remove->isEnabled());
    boxes_->clear();
    boxes_->push(QMessageBox::Yes);
    click(remove);
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().text, QString::fromUtf8("Czy na pewno chcesz usunąć preparat?"));
    QCOMPARE(boxes_->last().defaultButton, QMessageBox::No);
    QCOMPARE(list->count(), 0);
    QCOMPARE(name->text(), QString());
    QVERIFY(!remove->isEnabled());
    QCOMPARE(rows(QStringLiteral("preparaty")), 66);
}

void TestWholeDay::exitAnsweredNo()
{
    QWidget* before = w_->stack->currentWidget();
    const QString title = w_->windowTitle();
    boxes_->clear();
    w_->exit_action->trigger();
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().title, QString::fromUtf8("Zakończ"));
    QCOMPARE(boxes_->last().text, QString::fromUtf8("Czy na pewno chcesz zamknąć program?"));
    QCOMPARE(boxes_->last().defaultButton, QMessageBox::No);
    QVERIFY(w_->isVisible());
    QCOMPARE(w_->stack->currentWidget(), before);
    QCOMPARE(w_->windowTitle(), title);
}

QTEST_MAIN(TestWholeDay)
#include "tst_whole_day.moc"
