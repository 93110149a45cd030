// The examination screen driven as a user drives it: clicks and double clicks
// on the catalogue rows, typing, and the keys taken by the screen.

#include <QtTest>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

#include "common/other_connection.h"
#include "common/examination_parts.h"
#include "common/testutil.h"
#include "screens/examination/catalogue_row.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/trash_icon_label.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;

// Drives one examination screen at a time with synthetic clicks and key presses and checks what
// its catalogue rows, path label, manual input, findings list and client label then show. init()
// builds a work directory, a database seeded with a small known catalogue, the settings, the
// translations and finally the screen; cleanup() takes them down again. Tests reach child widgets
// through the helpers in exam and read rows through row_labels() and current_label(), which look
// at the label role and not at item text. Since the fixture is rebuilt for each test and each data
// row, no test may count on what another one left behind.
class TestEkranGlowny : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each row of a data-driven
    // one. If a QVERIFY in it fails, the test body is not run.
    void init();
    void cleanup();

    void freshScreen();
    void columnsStayEqualThirds();
    // A slot whose name ends in _data is not run as a test. Qt Test calls it to fill the table for
    // the slot of the same name without the suffix, so the two names must change together.
    void catalogueTableFollowsLanguage_data();
    void catalogueTableFollowsLanguage();
    void threeLevelsDownAndBack();
    void rightButtonGoesBack();
    void singleClickOnGroupRowTakesLabel();
    void doubleClickOnGroupRow();
    void doubleClickOnLeafRowAddsOnce();
    void doubleClickWithSwitchOffOpensOnly();
    void labelsShownAsStoredAndEnteredTrimmed();
    void rowsInByteOrder();
    void catalogueRowsLookLikeRowWidgets();
    void emptyLevelShowsInfoRow();
    void shortSearchShowsClickRow_data();
    void shortSearchShowsClickRow();
    void searchWithoutHits();
    void searchWithOneHitShowsPath();
    void searchShowsAtMostTenHits();
    void searchIgnoresCaseAndMarks_data();
    void searchIgnoresCaseAndMarks();
    void emptyingSearchReloadsLevel();
    void searchSeesOtherConnectionsRows_data();
    void searchSeesOtherConnectionsRows();
    void openingGroupHitThenBack();
    void manualLinesNeverRepeatTheLast();
    void saveResultTwice();
    void longFindingWrapsInItsRow();
    void nothingToSaveFromBlankLines();
    void deleteDropsTrailingBlankLinesAndOneLine();
    void manualInputGrowsUpToItsLimit();
    void switchOffLocksAllButClearField();
    void trashQuestionNoAndYesOnDuplicates();
    void copyingFindingBackSkipsRepeatedLine();
    void clearAllKeepsCatalogueState();
    void setCurrentClientLabel();
    void keysInSearchField();
    void keysInManualInput();
    void keysInRecommendations();
    void enterAndRightOnGroupAndLeaf();
    void upDownStopAtEnds();
    void keysOnInfoRowChangeNothing();
    void leftAndRightButtonAtTopAndDuringSearch_data();
    void leftAndRightButtonAtTopAndDuringSearch();
    void messageBoxesLook();

private:
    ekran_glowny& screen() { return *screen_; }
    // Gives the first top-level row whose stored label equals the text exactly, blanks included,
    // or null. Callers hand the result to click_row() or double_click_row(), which check for null.
    QTreeWidgetItem* row_labelled(const QString& label) const;
    QStringList row_labels() const;
    QString current_label() const;
    void click_row(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton);
    void double_click_row(QTreeWidgetItem* item);
    void open(const QString& label);
    void press(Qt::Key key);
    void type_search(const QString& text);

    // Members are destroyed in reverse order of declaration, so the screen would go before the
    // database and the database before the directory even without cleanup(). Keep this order when
    // adding a member that another one depends on.
    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<baza> db_;
    ConfigMap setup_;
    Translations jl_;
    std::unique_ptr<ekran_glowny> screen_;
};

namespace {

// Builds a seed node with children. A plain string in the tree is a leaf, so a group differs from
// it by being an object with a label and a children array.
SeedDocument group(const std::string& label, SeedDocument children)
{
    SeedDocument g = SeedDocument::object();
    g["label"] = label;
    g["children"] = std::move(children);
    return g;
}

// A small catalogue whose shape the tests know:
//   Alergeny > Pyłki > Drzewa > Brzoza, Olcha; Pyłki > Trawy; Alergeny > Roztocza
//   Anatomia > "  Wątroba  ", Kość 01..12, Serce, Układy > Krążenie, Nerwowy > Mózg, Nerwy
//   Zapachy, Zioła, apteka, Źródła (leaves)
SeedDocument test_catalogue()
{
    // The seed is out of order on purpose: Serce comes before Wątroba and the numbered entries run
    // from 12 down to 01. Tests that expect sorted rows would otherwise pass on insertion order
    // alone.
    SeedDocument anatomy = SeedDocument::array();
    anatomy.push_back("Serce");
    anatomy.push_back("  Wątroba  ");
    // The leading zero makes text order agree with number order. Without it "Kość 10" would sort
    // before "Kość 2", and the expected lists for the first ten hits would be different. Twelve
    // entries are needed so that a search can go past its limit of ten.
    for (int i = 12; i >= 1; --i)
        anatomy.push_back(std::string("Kość ") + (i < 10 ? "0" : "") + std::to_string(i));
    anatomy.push_back(group("Układy", {"Krążenie", group("Nerwowy", {"Nerwy", "Mózg"})}));

    SeedDocument top = SeedDocument::array();
    top.push_back("Źródła");
    top.push_back("apteka");
    top.push_back(group("Alergeny", {group("Pyłki", {group("Drzewa", {"Olcha", "Brzoza"}), "Trawy"}), "Roztocza"}));
    top.push_back("Zioła");
    top.push_back(group("Anatomia", anatomy));
    top.push_back("Zapachy");

    // The English table shares no label with the Polish one, so the first row alone tells which
    // table was read. Sorted, Allergens comes before Heart although it is seeded second.
    SeedDocument english = SeedDocument::array();
    english.push_back("Heart");
    english.push_back("Allergens");

    SeedDocument doc = SeedDocument::object();
    // Each table name maps to an array of named trees. Both tables are seeded, because a screen
    // may read either one depending on the language code.
    doc["lista_badan_polski"] = SeedDocument::array({SeedDocument{{"file_name", "test"}, {"tree", top}}});
    doc["lista_badan_english"] = SeedDocument::array({SeedDocument{{"file_name", "test"}, {"tree", english}}});
    return doc;
}

const QString CLICK_ROW = QStringLiteral("kliknij by załadować główną listę");
const QString NO_HITS = QStringLiteral("brak wyników - kliknij by załadować główną listę");
const QString INFO_LINE = QStringLiteral("Pozycja zostanie dodana do aktualnie wybranej grupy");

// Types text key by key; characters outside ASCII arrive as key text alone.
void type_into(QWidget* widget, const QString& text)
{
    // Each character is a key event of its own, so a field that reacts to changes passes through
    // each prefix of the text, as it would with a real user. Typing "Brzoz" shows the results for
    // "B", "Br" and so on before the last one.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString manual_text(const ekran_glowny& s)
{
    return exam::manual_input(s)->toPlainText();
}

}  // namespace

void TestEkranGlowny::init()
{
    // The work directory comes first and the screen last, since each later step uses what the
    // earlier ones prepared. The database gets the test catalogue through its seed loader instead
    // of the real one.
    dir_ = std::make_unique<test::WorkDir>();
    baza::Options options;
    options.seed_loader = [] { return test_catalogue(); };
    db_ = std::make_unique<baza>(ProgressCallback{}, options);
    FileError error;
    QVERIFY(read_config(SETUP_PATH, setup_, &error));
    ConfigMap language;
    QVERIFY(read_json_file(language_file_path(language_code(setup_)), language, &error));
    jl_ = Translations::from_json(language);
    screen_ = std::make_unique<ekran_glowny>(jl_, *db_, setup_);
    screen_->resize(1100, 760);
    screen_->show();
    // Key presses go to the widget that has the focus, and there is none to rely on until the
    // window is active. Without this wait press() could find no focus widget.
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
}

void TestEkranGlowny::cleanup()
{
    // The screen was built on the database, so it is released first; the database goes next,
    // before the directory it was created in.
    screen_.reset();
    db_.reset();
    dir_.reset();
}

QTreeWidgetItem* TestEkranGlowny::row_labelled(const QString& label) const
{
    QTreeWidget* tree = exam::tree(*screen_);
    // Looking at top-level items is enough, because the tree shows one catalogue level at a time
    // as a flat list and children are not nested under their row.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, ekran_glowny::TREE_LABEL_ROLE).toString() == label)
            return tree->topLevelItem(i);
    return nullptr;
}

QStringList TestEkranGlowny::row_labels() const
{
    QStringList out;
    QTreeWidget* tree = exam::tree(*screen_);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        // An information row has no label in this role, so its visible text is returned with the
        // prefix "[info] ". The prefix keeps a message from being mistaken for a catalogue entry
        // that happens to have the same wording.
        const QVariant label = item->data(0, ekran_glowny::TREE_LABEL_ROLE);
        out << (label.isValid() ? label.toString() : QStringLiteral("[info] ") + item->text(0));
    }
    return out;
}

QString TestEkranGlowny::current_label() const
{
    QTreeWidgetItem* item = exam::tree(*screen_)->currentItem();
    // Current and selected are separate states in Qt. A row that is current but not selected gives
    // its own marker, so a comparison with a label also proves that the row is highlighted. An
    // information row that is both would give an empty string.
    if (!item)
        return QStringLiteral("[none]");
    if (!item->isSelected())
        return QStringLiteral("[not selected]");
    return item->data(0, ekran_glowny::TREE_LABEL_ROLE).toString();
}

void TestEkranGlowny::click_row(QTreeWidgetItem* item, Qt::MouseButton button)
{
    // A failed QVERIFY records the failure and leaves this helper, while the calling test goes on.
    // The helper therefore stops here before it touches a null item.
    QVERIFY(item);
    QTreeWidget* tree = exam::tree(*screen_);
    // Scrolling must come before the rectangle is read, since visualItemRect() gives viewport
    // coordinates and a row outside the view would put the click outside the widget.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(item).center());
}

// A user's double click: press, release, then the double-click press and its release.
void TestEkranGlowny::double_click_row(QTreeWidgetItem* item)
{
    QVERIFY(item);
    QTreeWidget* tree = exam::tree(*screen_);
    tree->scrollToItem(item);
    // The point is worked out once, before the first click. Opening a group replaces the rows, so
    // the item must not be used after that, and the later events go to the same spot whatever row
    // is there by then.
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

void TestEkranGlowny::open(const QString& label)
{
    double_click_row(row_labelled(label));
}

void TestEkranGlowny::press(Qt::Key key)
{
    // Keys go to the widget with the focus and not to a fixed target. Many keys taken by the
    // screen move the focus to the catalogue, so a test that presses a key in a field twice must
    // set the focus again in between.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, key);
}

void TestEkranGlowny::type_search(const QString& text)
{
    exam::search_input(screen())->setFocus();
    // Clearing makes the screen reload the current level before the first character arrives, so
    // each search starts from an empty field and not from what the last one left. The focus stays
    // in the field afterwards.
    exam::search_input(screen())->clear();
    type_into(exam::search_input(screen()), text);
}

// ---------------------------------------------------------------------------

void TestEkranGlowny::freshScreen()
{
    ekran_glowny& s = screen();
    // Byte order puts capitals before small letters, so apteka follows Zioła, and Źródła comes
    // last because its first letter is encoded with bytes above the ASCII range.
    QCOMPARE(row_labels(), QStringList({"Alergeny", "Anatomia", "Zapachy", "Zioła", "apteka", "Źródła"}));
    QCOMPARE(current_label(), QString("Alergeny"));
    // Parent 0 stands for the top level. Real rows have ids above zero, as checked below, so the
    // two cannot be confused.
    QCOMPARE(s.current_parent_id(), qint64(0));
    QVERIFY(s.tree_return_stack().isEmpty());
    QCOMPARE(exam::path_label(s)->text(), QString());
    QCOMPARE(exam::active_label(s)->text(), INFO_LINE);
    QCOMPARE(exam::active_field_switch(s)->text(), QString("ON"));
    QVERIFY(exam::active_field_switch(s)->isChecked());
    QVERIFY(s.manual_field_active());
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(exam::manual_input(s)->height(), 44);
    QCOMPARE(exam::selected_list(s)->count(), 0);
    QVERIFY(s.selected_entries().isEmpty());
    QCOMPARE(exam::recommendations(s)->toPlainText(), QString());
    QCOMPARE(exam::client_info_label(s)->text(), QString("klient:"));
    QVERIFY(!s.current_client_id());
    QVERIFY(!s.current_visit_id());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));
    QCOMPARE(s.table_name(), QString("lista_badan_polski"));

    // Catalogue rows carry their data; the label is not item text.
    QTreeWidgetItem* group_row = row_labelled("Alergeny");
    const QVariantMap data = group_row->data(0, Qt::UserRole).toMap();
    QVERIFY(catalogue_row::has_children(data));
    QVERIFY(catalogue_row::id(data) > 0);
    QCOMPARE(group_row->text(0), QString());
    QVERIFY(!catalogue_row::has_children(row_labelled("Zapachy")->data(0, Qt::UserRole)));
}

void TestEkranGlowny::columnsStayEqualThirds()
{
    ekran_glowny& s = screen();
    // One word of 400 letters offers no blank to wrap at, so it is the content most likely to push
    // its column wider than the other two.
    s.add_result_entry(QString(400, QLatin1Char('W')));
    for (int width : {1100, 1400, 1080}) {
        s.resize(width, 760);
        // The new size reaches the panels through layout events, so these have to be handled
        // before the widths are read.
        QCoreApplication::processEvents();
        const int l = exam::left_panel(s)->width(), c = exam::center_panel(s)->width(),
                  r = exam::right_panel(s)->width();
        // A width that does not divide by three leaves one or two pixels over, so neighbouring
        // columns may differ by one.
        QVERIFY2(qAbs(l - c) <= 1 && qAbs(c - r) <= 1, qPrintable(QString("%1 %2 %3").arg(l).arg(c).arg(r)));
    }
}

void TestEkranGlowny::catalogueTableFollowsLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first_row");
    QTest::newRow("polski") << "polski"
                            << "lista_badan_polski"
                            << "Alergeny";
    QTest::newRow("english") << "english"
                             << "lista_badan_english"
                             << "Allergens";
    // Codes other than polski fall to the English table. The last row checks that the text of the
    // code never becomes part of the table name, which matters because SQL cannot bind a table
    // name as a parameter.
    QTest::newRow("other code") << "deutsch"
                                << "lista_badan_english"
                                << "Allergens";
    QTest::newRow("code like a statement") << "polski; DROP TABLE klienci"
                                           << "lista_badan_english"
                                           << "Allergens";
}

void TestEkranGlowny::catalogueTableFollowsLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, table);
    QFETCH(QString, first_row);
    // The code is changed in a copy, so the screen made by init() keeps its settings. The second
    // screen works on the same database and differs only in the language code.
    ConfigMap setup = setup_;
    setup["jezyk"]["value"] = code.toStdString();
    ekran_glowny other(jl_, *db_, setup);
    QCOMPARE(other.table_name(), table);
    QCOMPARE(exam::tree(other)->topLevelItem(0)->data(0, ekran_glowny::TREE_LABEL_ROLE).toString(), first_row);
}

void TestEkranGlowny::threeLevelsDownAndBack()
{
    ekran_glowny& s = screen();
    open("Anatomia");
    QCOMPARE(current_label(), QString("  Wątroba  "));
    open("Układy");
    QCOMPARE(row_labels(), QStringList({"Krążenie", "Nerwowy"}));
    open("Nerwowy");
    QCOMPARE(row_labels(), QStringList({"Mózg", "Nerwy"}));
    QCOMPARE(current_label(), QString("Mózg"));
    // Each opened level adds one entry, so three opens from the top give three.
    QCOMPARE(s.tree_return_stack().size(), 3);

    // Going back makes the row that had been opened current again, not the first row of the level.
    // The labels are therefore the opened ones in reverse order, and each must also be scrolled
    // into view.
    const QStringList back_to = {"Nerwowy", "Układy", "Anatomia"};
    for (const QString& expected : back_to) {
        press(Qt::Key_Left);
        QCOMPARE(current_label(), expected);
        QVERIFY(
            exam::tree(s)->visualItemRect(exam::tree(s)->currentItem()).intersects(exam::tree(s)->viewport()->rect()));
    }
    QCOMPARE(s.current_parent_id(), qint64(0));
    QVERIFY(s.tree_return_stack().isEmpty());
    press(Qt::Key_Left);  // the top level has no back
    QCOMPARE(current_label(), QString("Anatomia"));
    QCOMPARE(s.current_parent_id(), qint64(0));
}

void TestEkranGlowny::rightButtonGoesBack()
{
    ekran_glowny& s = screen();
    open("Alergeny");
    // Opening the group by double click has already put its label into the manual input, so the
    // text is compared with this copy and not with an empty string.
    const QString manual_before = manual_text(s);
    QTreeWidgetItem* under_pointer = row_labelled("Roztocza");
    // The row pointer is not used after this click, because going back replaces the rows of the
    // level it belongs to.
    click_row(under_pointer, Qt::RightButton);
    QCOMPARE(s.current_parent_id(), qint64(0));
    QCOMPARE(current_label(), QString("Alergeny"));
    QCOMPARE(manual_text(s), manual_before);  // the row under the pointer was not clicked
}

void TestEkranGlowny::singleClickOnGroupRowTakesLabel()
{
    ekran_glowny& s = screen();
    click_row(row_labelled("Anatomia"));
    QCOMPARE(manual_text(s), QString("Anatomia"));
    QCOMPARE(s.current_parent_id(), qint64(0));
    QCOMPARE(row_labels().size(), 6);
    QCOMPARE(current_label(), QString("Anatomia"));
}

void TestEkranGlowny::doubleClickOnGroupRow()
{
    ekran_glowny& s = screen();
    open("Alergeny");
    // Several mouse events reach the screen, yet the label must be there once. The last release
    // falls on the same spot, where Pyłki may by then have replaced Alergeny as the first row, and
    // it must not add that label.
    QCOMPARE(manual_text(s), QString("Alergeny"));
    QCOMPARE(row_labels(), QStringList({"Pyłki", "Roztocza"}));
    QCOMPARE(current_label(), QString("Pyłki"));
}

void TestEkranGlowny::doubleClickOnLeafRowAddsOnce()
{
    ekran_glowny& s = screen();
    double_click_row(row_labelled("Zioła"));
    QCOMPARE(manual_text(s), QString("Zioła"));
    QCOMPARE(s.current_parent_id(), qint64(0));
}

void TestEkranGlowny::doubleClickWithSwitchOffOpensOnly()
{
    ekran_glowny& s = screen();
    // The switch starts ON, so one click turns it OFF. Opening a level still works in that state;
    // only the label is kept out of the manual input.
    QTest::mouseClick(exam::active_field_switch(s), Qt::LeftButton);
    open("Alergeny");
    QCOMPARE(row_labels(), QStringList({"Pyłki", "Roztocza"}));
    QCOMPARE(manual_text(s), QString());
}

void TestEkranGlowny::labelsShownAsStoredAndEnteredTrimmed()
{
    ekran_glowny& s = screen();
    open("Anatomia");
    // Opening Anatomia by double click has left its label in the manual input. It is cleared so
    // that the comparisons below see only the labels clicked from here on.
    QTest::mouseClick(exam::clear_field_button(s), Qt::LeftButton);
    QTreeWidgetItem* liver = row_labelled("  Wątroba  ");
    QVERIFY(liver);
    click_row(liver);
    QCOMPARE(manual_text(s), QString("Wątroba"));
    click_row(row_labelled("Serce"));
    click_row(liver);
    // A label is skipped only when it equals the last line. Wątroba comes back after Serce, so it
    // is added a second time, and the outer blanks stored in the catalogue are gone both times.
    QCOMPARE(s._manual_lines(), QStringList({"Wątroba", "Serce", "Wątroba"}));
}

void TestEkranGlowny::rowsInByteOrder()
{
    // Capitals before small letters, a leading blank before any letter,
    // letters with diacritics after every unaccented letter.
    ekran_glowny& s = screen();
    db_->query("INSERT INTO lista_badan_polski (nazwa, nadrzedny) VALUES (?, ?)", {"zioła", 0});
    db_->query("INSERT INTO lista_badan_polski (nazwa, nadrzedny) VALUES (?, ?)", {" Zioła", 0});
    db_->query("INSERT INTO lista_badan_polski (nazwa, nadrzedny) VALUES (?, ?)", {"ZIOŁA", 0});
    db_->conn.commit();
    // The three rows were written straight to the table, so the level is loaded again to read
    // them.
    s.load_tree_level(0);
    // The first differing byte decides: blank is 0x20, A is 0x41, Z is 0x5A, a is 0x61 and z is
    // 0x7A. ZIOŁA comes before Zapachy because I (0x49) is below a (0x61), and Zapachy before
    // Zioła because a is below i (0x69).
    QCOMPARE(row_labels(),
             QStringList({" Zioła", "Alergeny", "Anatomia", "ZIOŁA", "Zapachy", "Zioła", "apteka", "zioła", "Źródła"}));
    // The order is the database's, so the level inside is ordered the same way.
    open("Anatomia");
    QCOMPARE(row_labels().mid(0, 3), QStringList({"  Wątroba  ", "Kość 01", "Kość 02"}));
    // The level has 15 rows: Wątroba at index 0, the numbered entries at 1 to 12, then Serce and
    // Układy. Index 12 is thus Kość 12, and the last three rows follow from there.
    QCOMPARE(row_labels().mid(12), QStringList({"Kość 12", "Serce", "Układy"}));
}

// A catalogue row is painted exactly as a row widget set in it would look:
// label and round arrow, each in its place, over the row's frame.
void TestEkranGlowny::catalogueRowsLookLikeRowWidgets()
{
    ekran_glowny& s = screen();
    QTreeWidget* tree = exam::tree(s);
    QTest::mouseMove(exam::search_input(s));  // no row under the mouse
    // The style sheet is set before the first images are taken, so that both sets are drawn under
    // the same sheet. Its object names belong to the row widgets built further down.
    tree->setStyleSheet(QString("QWidget#tree_item_content { background: transparent; }"
                                "QLabel#tree_item_label { color: #333333; font-size: 10pt; background: transparent; }"
                                "QLabel#tree_item_arrow { min-width: 18px; max-width: 18px; min-height: 18px;"
                                " max-height: 18px; border-radius: 9px; background: %1; color: %2; font-size: 10pt;"
                                " font-weight: 700; padding: 0px; }")
                            .arg(s.colors()["second"], s.colors()["button_text"]));
    QCoreApplication::processEvents();
    // Takes the picture from the viewport and not from a widget, so it shows whatever is drawn in
    // the row's rectangle, by a delegate or by a child widget.
    auto row_image = [tree](int row) {
        return tree->viewport()->grab(tree->visualItemRect(tree->topLevelItem(row))).toImage();
    };
    // Row 0 is current; rows 1 and 2 are group rows, 3 to 5 leaf rows.
    QList<QImage> painted;
    // Row 0 is left out because it is current and would be drawn highlighted. Of the rows
    // compared, only Anatomia in row 1 has children and so an arrow.
    for (int row = 1; row <= 5; ++row)
        painted << row_image(row);

    // The plain delegate draws just the row's frame, since the item text is empty. If the
    // catalogue's own delegate stayed, label and arrow would be drawn twice, once under the
    // widget. The tree is the parent, so it deletes the new delegate.
    tree->setItemDelegate(new QStyledItemDelegate(tree));
    for (int row = 1; row <= 5; ++row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        auto* content = new QWidget();
        content->setObjectName("tree_item_content");
        // The ignored horizontal policy lets the content take the width of the row instead of
        // asking for the width of its text.
        content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(6, 0, 6, 0);
        layout->setSpacing(6);
        auto* label = new QLabel(item->data(0, ekran_glowny::TREE_LABEL_ROLE).toString(), content);
        label->setObjectName("tree_item_label");
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(label, 1);
        if (catalogue_row::has_children(item->data(0, Qt::UserRole))) {
            auto* arrow = new QLabel(QString::fromUtf8("\u203A"), content);
            arrow->setObjectName("tree_item_arrow");
            arrow->setAlignment(Qt::AlignCenter);
            layout->addWidget(arrow, 0, Qt::AlignRight);
        }
        // The tree takes ownership of the widget, so nothing here deletes it.
        tree->setItemWidget(item, 0, content);
    }
    QCoreApplication::processEvents();
    for (int row = 1; row <= 5; ++row)
        QVERIFY2(row_image(row) == painted.at(row - 1), qPrintable(QString("row %1").arg(row)));
}

void TestEkranGlowny::emptyLevelShowsInfoRow()
{
    ekran_glowny& s = screen();
    // No catalogue row has this id as its parent, so the level is empty. The screen still records
    // it as the current parent, which the last check relies on.
    s.load_tree_level(987654);
    QCOMPARE(row_labels(), QStringList({"[info] brak wyników"}));
    QTreeWidgetItem* info = exam::tree(s)->topLevelItem(0);
    // The row is disabled and carries no catalogue data, so neither a single nor a double click on
    // it may add text or open anything.
    QVERIFY(!(info->flags() & Qt::ItemIsEnabled));
    QVERIFY(!info->data(0, Qt::UserRole).isValid());
    click_row(info);
    double_click_row(info);
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(s.current_parent_id(), qint64(987654));
}

void TestEkranGlowny::shortSearchShowsClickRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("one character") << "Z";
    QTest::newRow("two characters") << "Zi";
    // Blanks around the phrase do not count: six characters are typed here, but two are left after
    // trimming, which is below the minimum of three.
    QTest::newRow("two characters among blanks") << "  Zi  ";
    // Characters are counted, not bytes. In UTF-8 this text takes three bytes, so a byte count
    // would already start the search.
    QTest::newRow("two letters, one with a diacritic") << "Źr";
}

void TestEkranGlowny::shortSearchShowsClickRow()
{
    QFETCH(QString, typed);
    ekran_glowny& s = screen();
    type_search(typed);
    QCOMPARE(row_labels(), QStringList({"[info] " + CLICK_ROW}));
    QVERIFY(!(exam::tree(s)->topLevelItem(0)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(exam::path_label(s)->text(), QString());
    click_row(exam::tree(s)->topLevelItem(0));
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(s.current_parent_id(), qint64(0));
}

void TestEkranGlowny::searchWithoutHits()
{
    ekran_glowny& s = screen();
    // A phrase with one hit comes first so that the path label holds text. Only then does the
    // empty label after the second phrase show that the path was cleared.
    type_search("Brzoz");
    QCOMPARE(exam::path_label(s)->text(), QString("Alergeny / Pyłki / Drzewa / Brzoza"));
    type_search("xyzq");
    QCOMPARE(row_labels(), QStringList({"[info] " + NO_HITS}));
    QCOMPARE(exam::path_label(s)->text(), QString());
}

void TestEkranGlowny::searchWithOneHitShowsPath()
{
    ekran_glowny& s = screen();
    type_search("Mó");
    QCOMPARE(exam::path_label(s)->text(), QString());
    // The key arrives as a small z and completes the third character, the first point at which
    // hits and a path are shown.
    QTest::keyClick(exam::search_input(s), Qt::Key_Z);
    QCOMPARE(row_labels(), QStringList({"Mózg"}));
    QCOMPARE(current_label(), QString("Mózg"));
    QCOMPARE(exam::path_label(s)->text(), QString("Anatomia / Układy / Nerwowy / Mózg"));
    // A blank after the phrase does not count; two hits leave the path empty.
    QTest::keyClick(exam::search_input(s), Qt::Key_Space);
    QCOMPARE(exam::path_label(s)->text(), QString("Anatomia / Układy / Nerwowy / Mózg"));
    type_search("Nerw");
    QCOMPARE(row_labels(), QStringList({"Nerwowy", "Nerwy"}));
    QCOMPARE(exam::path_label(s)->text(), QString());
    // Going back to a single hit and then to a short text clears the path.
    type_search("Brzoza");
    QVERIFY(!exam::path_label(s)->text().isEmpty());
    // Four of the six letters are removed, so the field goes from a single hit down to two
    // characters, where no path may be left over.
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    QCOMPARE(exam::search_input(s)->text(), QString("Br"));
    QCOMPARE(exam::path_label(s)->text(), QString());
    // A hit clicked gives its label to the manual input.
    type_search("apte");
    click_row(row_labelled("apteka"));
    QCOMPARE(manual_text(s), QString("apteka"));
}

void TestEkranGlowny::searchShowsAtMostTenHits()
{
    type_search("Kość");
    // Twelve entries match. The limit applies after sorting, so 11 and 12 are the ones left out,
    // although they were seeded before 01.
    QCOMPARE(row_labels(),
             QStringList({"Kość 01", "Kość 02", "Kość 03", "Kość 04", "Kość 05", "Kość 06", "Kość 07", "Kość 08",
                          "Kość 09", "Kość 10"}));
    QCOMPARE(current_label(), QString("Kość 01"));
    QCOMPARE(exam::path_label(screen())->text(), QString());
}

void TestEkranGlowny::searchIgnoresCaseAndMarks_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("hits");
    QTest::newRow("capitals find small letters") << "APTEK" << QStringList({"apteka"});
    QTest::newRow("small letters find capitals") << "alerg" << QStringList({"Alergeny"});
    QTest::newRow("same case with diacritic") << "Źró" << QStringList({"Źródła"});
    QTest::newRow("small ź finds Ź") << "źró" << QStringList({"Źródła"});
    QTest::newRow("capital Ł finds ł") << "PYŁK" << QStringList({"Pyłki"});
    // Removing combining marks is not enough for this row: ź splits into z and an accent in
    // Unicode, but ł has no such decomposition and has to be matched with l separately.
    QTest::newRow("letters without their marks") << "zrodl" << QStringList({"Źródła"});
    QTest::newRow("no match") << "zrodlo" << QStringList({"[info] " + NO_HITS});
    // The underscore stands for exactly one character, as in SQL LIKE. The phrase then asks for a
    // 1 right after the blank, which 10, 11 and 12 have, while 01 has a 0 there.
    QTest::newRow("underscore is a wildcard") << "K_ść 1" << QStringList({"Kość 10", "Kość 11", "Kość 12"});
}

void TestEkranGlowny::searchIgnoresCaseAndMarks()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, hits);
    type_search(phrase);
    QCOMPARE(row_labels(), hits);
}

void TestEkranGlowny::searchSeesOtherConnectionsRows_data()
{
    test::add_writer_rows();
}

// Catalogue rows that another connection adds, renames or deletes are
// found, or no longer found, at the next keystroke of the search.
void TestEkranGlowny::searchSeesOtherConnectionsRows()
{
    ORVENNA_FETCH_WRITER(writer);
    // The search is run before the other connection writes, so a result kept from this moment
    // would show up as a missing hit after the next key.
    type_search(QStringLiteral("ziel"));
    QCOMPARE(row_labels(), QStringList{"[info] " + NO_HITS});

    baza::Options options;
    options.seed_loader = [] { return test_catalogue(); };
    test::OtherConnection other(test::OtherConnection::kind_of(writer), options);
    QVERIFY(other.write(QStringLiteral("INSERT INTO lista_badan_polski (nazwa, nadrzedny) VALUES (?, 0)"),
                        {QStringLiteral("Ziele lecznicze")}));
    // One more letter makes the phrase "ziele". The screen is not told about the new row; the
    // keystroke alone must lead it to the current data.
    type_into(exam::search_input(screen()), QStringLiteral("e"));
    QCOMPARE(row_labels(), QStringList{"Ziele lecznicze"});

    QVERIFY(other.write(QStringLiteral("UPDATE lista_badan_polski SET nazwa = ? WHERE nazwa = ?"),
                        {QString::fromUtf8("Mięta"), QStringLiteral("Ziele lecznicze")}));
    // The phrase is back to "ziel", which matched this row before it was renamed, so finding
    // nothing proves that the old name is gone.
    QTest::keyClick(exam::search_input(screen()), Qt::Key_Backspace);
    QCOMPARE(row_labels(), QStringList{"[info] " + NO_HITS});
    type_search(QStringLiteral("miet"));
    QCOMPARE(row_labels(), QStringList{QString::fromUtf8("Mięta")});

    QVERIFY(
        other.write(QStringLiteral("DELETE FROM lista_badan_polski WHERE nazwa = ?"), {QString::fromUtf8("Mięta")}));
    // The phrase becomes "mieta", which would still match Mięta. The empty result therefore comes
    // from the deletion and not from the longer phrase.
    type_into(exam::search_input(screen()), QStringLiteral("a"));
    QCOMPARE(row_labels(), QStringList{"[info] " + NO_HITS});
}

void TestEkranGlowny::emptyingSearchReloadsLevel()
{
    ekran_glowny& s = screen();
    open("Anatomia");
    // Two steps down move the current row away from the first one. When the first row is current
    // again after the search, that shows the level was really reloaded.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    type_search("Brzoza");
    // Searching lists rows from the whole catalogue but does not change the level. The second
    // value of the last stack entry is the id of the level now open.
    QCOMPARE(s.current_parent_id(), s.tree_return_stack().last().second);
    // Selecting the whole text lets one Backspace empty the field, so the short-search message
    // does not appear on the way.
    exam::search_input(s)->selectAll();
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    QCOMPARE(row_labels().size(), 15);
    QCOMPARE(current_label(), QString("  Wątroba  "));
    QCOMPARE(exam::path_label(s)->text(), QString());
    QCOMPARE(s.tree_return_stack().size(), 1);
    // Blanks alone count as empty.
    type_into(exam::search_input(s), "   ");
    // Three blanks reach the minimum length as typed, but they are trimmed first, so the level
    // stays and no search is run.
    QCOMPARE(row_labels().size(), 15);
}

void TestEkranGlowny::openingGroupHitThenBack()
{
    ekran_glowny& s = screen();
    open("Alergeny");
    type_search("Układ");
    QCOMPARE(exam::path_label(s)->text(), QString("Anatomia / Układy"));
    press(Qt::Key_Right);
    QCOMPARE(row_labels(), QStringList({"Krążenie", "Nerwowy"}));
    QCOMPARE(exam::path_label(s)->text(), QString());
    QCOMPARE(exam::search_input(s)->text(), QString("Układ"));
    // One entry comes from opening Alergeny and one from opening the hit. The second leads back to
    // the level shown before the search, not to Anatomia, where the hit is stored.
    QCOMPARE(s.tree_return_stack().size(), 2);
    press(Qt::Key_Left);  // no back while the field holds text
    QCOMPARE(row_labels(), QStringList({"Krążenie", "Nerwowy"}));

    // Emptying the field reloads the level that is open now, which is the inside of the hit, and
    // makes going back possible again.
    exam::search_input(s)->clear();
    QCOMPARE(row_labels(), QStringList({"Krążenie", "Nerwowy"}));
    press(Qt::Key_Left);  // back to the level shown before the search, first row current
    QCOMPARE(row_labels(), QStringList({"Pyłki", "Roztocza"}));
    // Układy is not a row of this level, so there is no opened row to return to and the first one
    // becomes current.
    QCOMPARE(current_label(), QString("Pyłki"));
}

void TestEkranGlowny::manualLinesNeverRepeatTheLast()
{
    ekran_glowny& s = screen();
    for (const char* label : {"Zioła", "Zioła", "apteka", "Zioła"})
        click_row(row_labelled(label));
    // The second click on Zioła repeats the last line and is dropped. The fourth click adds it
    // again, because apteka is the last line by then.
    QCOMPARE(manual_text(s), QString("Zioła\napteka\nZioła"));
    QCOMPARE(exam::manual_input(s)->textCursor().position(), manual_text(s).size());
}

void TestEkranGlowny::saveResultTwice()
{
    ekran_glowny& s = screen();
    for (const char* label : {"Zioła", "apteka", "Zapachy"})
        click_row(row_labelled(label));
    QTest::mouseClick(exam::save_result_button(s), Qt::LeftButton);
    QTest::mouseClick(exam::save_result_button(s), Qt::LeftButton);
    const QString finding = QString::fromUtf8("Zioła • apteka • Zapachy");
    // Saving joins the lines with a bullet and leaves the manual input as it was, so a second
    // click stores the same finding again. Equal findings are kept as separate entries.
    QCOMPARE(s.selected_entries(), QStringList({finding, finding}));
    QCOMPARE(exam::selected_list(s)->count(), 2);
    QCOMPARE(exam::selected_list(s)->item(0)->text(), QString());
    auto* label = exam::selected_list(s)->itemWidget(exam::selected_list(s)->item(1))->findChild<QLabel*>();
    // The trash icon is a QLabel too, so findChild could return it first. This check makes sure
    // that the label found is the one with the finding's text.
    QVERIFY(label && !qobject_cast<TrashIconLabel*>(label));
    QCOMPARE(label->text(), finding);
    QCOMPARE(manual_text(s), QString("Zioła\napteka\nZapachy"));
}

void TestEkranGlowny::longFindingWrapsInItsRow()
{
    ekran_glowny& s = screen();
    s.add_result_entry("short");
    s.add_result_entry(QString("very long finding ").repeated(20).trimmed());
    // The width is read after both findings are in the list, since a scroll bar that appears would
    // narrow the viewport.
    const int viewport_width = exam::selected_list(s)->viewport()->width();
    for (int row = 0; row < 2; ++row) {
        QListWidgetItem* item = exam::selected_list(s)->item(row);
        QWidget* content = exam::selected_list(s)->itemWidget(item);
        auto* label = content->findChild<QLabel*>();
        // The label gets the viewport width less 24, but at least 120, and then less 36. A
        // viewport of 300 gives 276 and a label of 240; one of 130 gives the minimum 120 and a
        // label of 84.
        QCOMPARE(label->width(), qMax(viewport_width - 24, 120) - 36);
        // The row height follows from the wrapped text at the label's actual width: at least 16,
        // plus 13 around it. A text 16 high gives a row of 29.
        QCOMPARE(item->sizeHint(), QSize(viewport_width - 2, qMax(label->heightForWidth(label->width()), 16) + 13));
        QCOMPARE(content->size(), item->sizeHint());
    }
    QVERIFY(exam::selected_list(s)->item(1)->sizeHint().height()
            > 3 * exam::selected_list(s)->item(0)->sizeHint().height());
}

void TestEkranGlowny::nothingToSaveFromBlankLines()
{
    ekran_glowny& s = screen();
    QTest::mouseClick(exam::save_result_button(s), Qt::LeftButton);
    exam::manual_input(s)->setPlainText("  \n\n \t");
    QTest::mouseClick(exam::save_result_button(s), Qt::LeftButton);
    // The Insert key saves in the same way as the button, so it must refuse blank text as well.
    press(Qt::Key_Insert);
    QCOMPARE(exam::selected_list(s)->count(), 0);
    // A row clicked into blank-only content replaces it.
    click_row(row_labelled("Zioła"));
    QCOMPARE(manual_text(s), QString("Zioła"));
}

void TestEkranGlowny::deleteDropsTrailingBlankLinesAndOneLine()
{
    ekran_glowny& s = screen();
    // The lines are "A", "  B  x", an empty one, "C", three blanks and an empty one. The first
    // Delete drops the two blank lines at the end and then C. The second drops the empty line and
    // then "  B  x", leaving A. Blanks inside a kept line are not touched.
    exam::manual_input(s)->setPlainText("A\n  B  x\n\nC\n   \n");
    exam::manual_input(s)->setFocus();
    press(Qt::Key_Delete);
    QCOMPARE(manual_text(s), QString("A\n  B  x\n"));
    press(Qt::Key_Delete);
    QCOMPARE(manual_text(s), QString("A"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));
    press(Qt::Key_Delete);
    // This press meets an empty input and must leave it empty.
    press(Qt::Key_Delete);
    QCOMPARE(manual_text(s), QString());
}

void TestEkranGlowny::manualInputGrowsUpToItsLimit()
{
    ekran_glowny& s = screen();
    QCOMPARE(exam::manual_input(s)->height(), 44);
    QStringList labels;
    int previous = 44;
    for (int i = 0; i < 14; ++i) {
        // The text is set before the next label is added, so the first round shows an empty field
        // and the last one shows 13 lines.
        exam::manual_input(s)->setPlainText(labels.join('\n'));
        labels << QString("line %1").arg(i);
        QVERIFY(exam::manual_input(s)->height() >= previous);
        previous = exam::manual_input(s)->height();
    }
    QVERIFY(previous > 44);
    // The height stops at 180, and from there more lines no longer change it. The check inside the
    // loop makes sure that it never shrinks as lines are added.
    QCOMPARE(previous, 180);
}

void TestEkranGlowny::switchOffLocksAllButClearField()
{
    ekran_glowny& s = screen();
    click_row(row_labelled("Zioła"));
    s.add_result_entry(QString::fromUtf8("X • Y"));
    QTest::mouseClick(exam::active_field_switch(s), Qt::LeftButton);
    QCOMPARE(exam::active_field_switch(s)->text(), QString("OFF"));
    QVERIFY(!s.manual_field_active());
    QVERIFY(exam::manual_input(s)->isReadOnly());
    QVERIFY(!exam::manual_input(s)->isEnabled());
    QVERIFY(exam::manual_input(s)->styleSheet().contains("#f8d7da"));
    QVERIFY(exam::manual_input(s)->styleSheet().contains("#842029"));
    QVERIFY(exam::manual_input(s)->styleSheet().contains("1px solid #dc3545"));

    // From here each way of changing the manual input or the findings is tried in turn: a row
    // click, three keys, the save button and a double click on a finding. The text and the single
    // entry must survive them all.
    click_row(row_labelled("apteka"));
    press(Qt::Key_Return);
    press(Qt::Key_Insert);
    press(Qt::Key_Delete);
    QTest::mouseClick(exam::save_result_button(s), Qt::LeftButton);
    QListWidgetItem* finding = exam::selected_list(s)->item(0);
    const QPoint at = exam::selected_list(s)->visualItemRect(finding).center();
    QTest::mouseClick(exam::selected_list(s)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(exam::selected_list(s)->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(manual_text(s), QString("Zioła"));
    QCOMPARE(s.selected_entries().size(), 1);
    press(Qt::Key_Down);  // the arrows still walk the catalogue
    // The locked click still made apteka the current row, so one step down reaches Źródła, the row
    // after it.
    QCOMPARE(current_label(), QString("Źródła"));

    QTest::mouseClick(exam::active_field_switch(s), Qt::LeftButton);
    QCOMPARE(exam::active_field_switch(s)->text(), QString("ON"));
    QVERIFY(exam::manual_input(s)->isEnabled() && !exam::manual_input(s)->isReadOnly());
    QCOMPARE(exam::manual_input(s)->styleSheet(), QString());
    QCOMPARE(manual_text(s), QString("Zioła"));

    QTest::mouseClick(exam::active_field_switch(s), Qt::LeftButton);
    // The label is changed by hand so that the check below proves the button writes the standard
    // line again and does not just leave it alone.
    exam::active_label(s)->setText("something else");
    QTest::mouseClick(exam::clear_field_button(s), Qt::LeftButton);
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(exam::active_label(s)->text(), INFO_LINE);
}

void TestEkranGlowny::trashQuestionNoAndYesOnDuplicates()
{
    ekran_glowny& s = screen();
    for (const char* text : {"A", "A", "B"})
        s.add_result_entry(text);
    QListWidgetItem* first = exam::selected_list(s)->item(0);
    QListWidgetItem* last = exam::selected_list(s)->item(2);
    // The icon is looked up by row number at each use, because removing a finding deletes its row
    // widget and moves the later rows up.
    auto trash_of = [&](int row) {
        return exam::selected_list(s)->itemWidget(exam::selected_list(s)->item(row))->findChild<TrashIconLabel*>();
    };
    test::BoxAnswers boxes;
    // The answer is queued before the click, as the question is asked while the click is being
    // handled.
    boxes.push(QMessageBox::No);
    QTest::mouseClick(trash_of(1), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Usuń"));
    QCOMPARE(boxes.last().text, QString("Usunąć wynik?"));
    QCOMPARE(boxes.last().icon, QMessageBox::Question);
    QCOMPARE(boxes.last().buttons, QList<QMessageBox::StandardButton>({QMessageBox::Yes, QMessageBox::No}));
    QCOMPARE(boxes.last().default_button, QMessageBox::No);
    QCOMPARE(boxes.last().parent, static_cast<QWidget*>(&s));
    QCOMPARE(s.selected_entries(), QStringList({"A", "A", "B"}));

    boxes.push(QMessageBox::Yes);
    QTest::mouseClick(trash_of(1), Qt::LeftButton);
    QCOMPARE(s.selected_entries(), QStringList({"A", "B"}));
    QCOMPARE(exam::selected_list(s)->count(), 2);
    // The item pointers tell the two equal findings apart. Removing the first match by text would
    // delete row 0 instead of row 1, and the strings alone would look the same.
    QCOMPARE(exam::selected_list(s)->item(0), first);
    QCOMPARE(exam::selected_list(s)->item(1), last);

    // An item no longer in the list asks nothing.
    s.confirm_remove_selected_entry(nullptr);
    QCOMPARE(boxes.count(), 2);
}

void TestEkranGlowny::copyingFindingBackSkipsRepeatedLine()
{
    ekran_glowny& s = screen();
    s.add_result_entry(QString::fromUtf8("A •  B  • "));
    exam::manual_input(s)->setPlainText("X\nA");
    QListWidgetItem* finding = exam::selected_list(s)->item(0);
    const QPoint at = exam::selected_list(s)->visualItemRect(finding).center();
    QTest::mouseClick(exam::selected_list(s)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(exam::selected_list(s)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(exam::selected_list(s)->viewport(), Qt::LeftButton, {}, at);
    // The finding splits at the bullets into A, B and an empty part. A equals the last line and is
    // skipped, B is added without its blanks, and the empty part is dropped. The finding itself
    // stays in the list.
    QCOMPARE(manual_text(s), QString("X\nA\nB"));
    QCOMPARE(s.selected_entries().size(), 1);
}

void TestEkranGlowny::clearAllKeepsCatalogueState()
{
    ekran_glowny& s = screen();
    open("Alergeny");
    type_search("Tra");
    s.set_current_client(7, "Anna", "Nowak", 3);
    s.add_result_entry("A");
    exam::recommendations(s)->setPlainText("rest");
    // The text is set while the switch is still ON. It is then turned OFF, so the test also shows
    // that clearing works in that state and does not turn it ON again.
    exam::manual_input(s)->setPlainText("line");
    QTest::mouseClick(exam::active_field_switch(s), Qt::LeftButton);
    QTest::mouseClick(exam::clear_button(s), Qt::LeftButton);
    QVERIFY(!s.current_client_id());
    QVERIFY(!s.current_visit_id());
    QCOMPARE(exam::client_info_label(s)->text(), QString("klient:"));
    QVERIFY(s.selected_entries().isEmpty());
    QCOMPARE(exam::selected_list(s)->count(), 0);
    QCOMPARE(exam::recommendations(s)->toPlainText(), QString());
    QCOMPARE(manual_text(s), QString());
    // Clearing concerns the client and the examination. Search text, open level, listed hits and
    // the switch belong to browsing and stay as they were.
    QCOMPARE(exam::search_input(s)->text(), QString("Tra"));
    QCOMPARE(s.tree_return_stack().size(), 1);
    QCOMPARE(row_labels(), QStringList({"Trawy"}));
    QVERIFY(!exam::active_field_switch(s)->isChecked());
}

void TestEkranGlowny::setCurrentClientLabel()
{
    ekran_glowny& s = screen();
    s.set_current_client(5, "Jan", "Kowalski", 9);
    QCOMPARE(exam::client_info_label(s)->text(), QString("klient: Jan Kowalski"));
    QCOMPARE(*s.current_visit_id(), qint64(9));
    s.set_current_client(6, "Ewa", "Lis");
    QCOMPARE(*s.current_client_id(), qint64(6));
    // Leaving out the visit id clears the one from the previous call, so visit 9 cannot be carried
    // over to the next client.
    QVERIFY(!s.current_visit_id());
}

void TestEkranGlowny::keysInSearchField()
{
    ekran_glowny& s = screen();
    exam::manual_input(s)->setPlainText("A\nB");
    type_search("Aler");
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    type_into(exam::search_input(s), "r1");
    // Letters, digits and Backspace still edit the field: "Aler" loses its r and then gets "r1".
    QCOMPARE(exam::search_input(s)->text(), QString("Aler1"));
    QTest::keyClick(exam::search_input(s), Qt::Key_Backspace);
    QCOMPARE(current_label(), QString("Alergeny"));

    // The cursor is put in the middle, where Left, Right and Delete would each have a visible
    // effect if the field handled them itself.
    exam::search_input(s)->setCursorPosition(2);
    QTest::keyClick(exam::search_input(s), Qt::Key_Left);
    QCOMPARE(exam::search_input(s)->cursorPosition(), 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));

    exam::search_input(s)->setFocus();
    press(Qt::Key_Delete);
    QCOMPARE(exam::search_input(s)->text(), QString("Aler"));
    // Delete takes the last line off the manual input even when it is pressed in the search field,
    // whose own text stays complete.
    QCOMPARE(manual_text(s), QString("A"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));

    exam::search_input(s)->setFocus();
    press(Qt::Key_Right);  // opens the current hit
    QCOMPARE(exam::search_input(s)->cursorPosition(), 2);
    QCOMPARE(row_labels(), QStringList({"Pyłki", "Roztocza"}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));
}

void TestEkranGlowny::keysInManualInput()
{
    ekran_glowny& s = screen();
    exam::manual_input(s)->setFocus();
    type_into(exam::manual_input(s), "typed text");
    QCOMPARE(manual_text(s), QString("typed text"));
    press(Qt::Key_Return);  // takes the current row's label instead of a new line
    QCOMPARE(manual_text(s), QString("typed text\nAlergeny"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));
    // The previous key moved the focus to the catalogue, so it is set back to reach the manual
    // input again.
    exam::manual_input(s)->setFocus();
    press(Qt::Key_Enter);  // keypad Enter: the same, and the same label is not repeated
    QCOMPARE(manual_text(s), QString("typed text\nAlergeny"));
    exam::manual_input(s)->setFocus();
    press(Qt::Key_Insert);
    QCOMPARE(s.selected_entries(), QStringList({QString::fromUtf8("typed text • Alergeny")}));
    exam::manual_input(s)->setFocus();
    press(Qt::Key_Delete);
    QCOMPARE(manual_text(s), QString("typed text"));
}

void TestEkranGlowny::keysInRecommendations()
{
    ekran_glowny& s = screen();
    exam::recommendations(s)->setFocus();
    type_into(exam::recommendations(s), "one");
    press(Qt::Key_Return);
    // The focus is still in the recommendations, as Return is an ordinary new line there and is
    // not taken by the screen.
    type_into(exam::recommendations(s), "two");
    QCOMPARE(exam::recommendations(s)->toPlainText(), QString("one\ntwo"));
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::recommendations(s)));

    press(Qt::Key_Down);
    QCOMPARE(current_label(), QString("Anatomia"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(exam::tree(s)));
    press(Qt::Key_Return);  // the list has the focus now
    exam::recommendations(s)->setFocus();
    press(Qt::Key_Insert);
    QCOMPARE(s.selected_entries(), QStringList({"Anatomia"}));
    exam::recommendations(s)->setFocus();
    // Delete acts on the manual input here as well: the line Anatomia goes, and both lines of the
    // recommendations stay.
    press(Qt::Key_Delete);
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(exam::recommendations(s)->toPlainText(), QString("one\ntwo"));
}

void TestEkranGlowny::enterAndRightOnGroupAndLeaf()
{
    ekran_glowny& s = screen();
    press(Qt::Key_Return);  // group row: label taken, not opened
    QCOMPARE(manual_text(s), QString("Alergeny"));
    QCOMPARE(s.current_parent_id(), qint64(0));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(current_label(), QString("Zapachy"));
    press(Qt::Key_Right);  // leaf row: nothing
    QCOMPARE(s.current_parent_id(), qint64(0));
    QCOMPARE(manual_text(s), QString("Alergeny"));
    // One step up from Zapachy is Anatomia, a group, so the same key that did nothing on the leaf
    // now opens a level.
    press(Qt::Key_Up);
    press(Qt::Key_Right);
    QCOMPARE(row_labels().first(), QString("  Wątroba  "));
    QCOMPARE(s.tree_return_stack().size(), 1);
}

void TestEkranGlowny::upDownStopAtEnds()
{
    ekran_glowny& s = screen();
    press(Qt::Key_Up);
    QCOMPARE(current_label(), QString("Alergeny"));
    // Five steps reach the last of the six rows. The other five must neither wrap round to the
    // first row nor lose the selection.
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Down);
    QCOMPARE(current_label(), QString("Źródła"));
    QCOMPARE(exam::tree(s)->selectedItems().size(), 1);

    // In a level taller than the list, the current row stays in view.
    open("Anatomia");
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_Down);
    QCOMPARE(current_label(), QString("Układy"));
    // The whole rectangle of the row must lie inside the viewport; a row cut off at the edge would
    // fail.
    QVERIFY(exam::tree(s)->viewport()->rect().contains(exam::tree(s)->visualItemRect(exam::tree(s)->currentItem())));
}

void TestEkranGlowny::keysOnInfoRowChangeNothing()
{
    ekran_glowny& s = screen();
    type_search("xyzq");
    const QStringList before = row_labels();
    // The first key goes to the search field, but later ones may reach the catalogue if the focus
    // moves, so both ways to an information row are tried.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Right, Qt::Key_Left}) {
        press(key);
        QCOMPARE(row_labels(), before);
    }
    type_search("x");
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter, Qt::Key_Right})
        press(key);
    QCOMPARE(row_labels(), QStringList({"[info] " + CLICK_ROW}));
    QCOMPARE(manual_text(s), QString());
    QCOMPARE(s.current_parent_id(), qint64(0));
}

void TestEkranGlowny::leftAndRightButtonAtTopAndDuringSearch_data()
{
    QTest::addColumn<bool>("open_level_first");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("right_button");
    QTest::newRow("Left at the top level") << false << "" << false;
    QTest::newRow("right button at the top level") << false << "" << true;
    // A level is open in these rows, so there is somewhere to go back to. Nothing may happen all
    // the same, since text in the search field blocks going back by key and by button.
    QTest::newRow("Left during a search") << true << "Roztocza" << false;
    QTest::newRow("right button during a search") << true << "Roztocza" << true;
    QTest::newRow("Left with a short search") << true << "Ro" << false;
}

void TestEkranGlowny::leftAndRightButtonAtTopAndDuringSearch()
{
    QFETCH(bool, open_level_first);
    QFETCH(QString, search);
    QFETCH(bool, right_button);
    ekran_glowny& s = screen();
    if (open_level_first)
        open("Alergeny");
    if (!search.isEmpty())
        type_search(search);
    // The state is recorded after the preparation, because opening the level has already changed
    // the rows, the parent, the stack and the manual input.
    const QStringList rows = row_labels();
    const qint64 parent = s.current_parent_id();
    const int stack = s.tree_return_stack().size();
    const QString manual = manual_text(s);
    if (right_button)
        click_row(exam::tree(s)->topLevelItem(0), Qt::RightButton);
    else
        press(Qt::Key_Left);
    QCOMPARE(row_labels(), rows);
    QCOMPARE(s.current_parent_id(), parent);
    QCOMPARE(s.tree_return_stack().size(), stack);
    QCOMPARE(manual_text(s), manual);
}

void TestEkranGlowny::messageBoxesLook()
{
    ekran_glowny& s = screen();
    test::BoxAnswers boxes;
    s._show_info_message("T", "text", QMessageBox::Warning);
    QCOMPARE(boxes.last().buttons, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    const QString style = boxes.last().style_sheet;
    QVERIFY(style.contains("#d3d3d3"));
    QVERIFY(style.contains("min-width: 72px"));
    // A dollar sign left in the sheet would mean that some part of it was not filled in.
    QVERIFY(!style.contains('$'));
    boxes.push(QMessageBox::Yes);
    QCOMPARE(s._show_confirm_message("T", "q", QMessageBox::Question), QMessageBox::Yes);
    boxes.push(QMessageBox::NoButton);  // closed without an answer
    // Closing the box without an answer counts as No, so a caller that tests for Yes does not go
    // ahead.
    QCOMPARE(s._show_confirm_message("T", "q", QMessageBox::Question), QMessageBox::No);
}

// Supplies main() with an application object and runs the private slots of the class. The class
// with Q_OBJECT is defined in this source file and not in a header, so the generated .moc file has
// to be included after it.
QTEST_MAIN(TestEkranGlowny)
#include "tst_ekran_glowny.moc"
