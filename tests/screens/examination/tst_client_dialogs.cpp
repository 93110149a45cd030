// The pick-client and add-client dialogs of the examination screen.

#include <QtTest>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "common/other_connection.h"
#include "common/examination_parts.h"
#include "common/fold_cases.h"
#include "common/testutil.h"
#include "core/style.h"
#include "db/baza.h"
#include "db/client_record.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/search_client_dialog.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;

// Drives the pick-client and add-client dialogs through their real widgets, which the exam helpers
// reach, and compares what is shown or returned with exact values. QtTest runs init and cleanup
// around each test and each data row, so every case starts with its own work directory and
// database. The pick tests insert clients first, build the dialog, which fills its list on
// construction, then change the filter text and read the rows back. One of them builds its
// expected rows with a second, plainly written SQL query. The add tests fill in the form and
// inspect the payload map, without storing a client.
class TestClientDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pickBuildsItsWindow();
    void listsAllOrderedBySurnameThenName();
    void listsAtMostFifty();
    void blanksOnlyListsAll();
    // QtTest pairs a slot named with the _data suffix with the test of the same name and runs that
    // test once per row, so renaming one means renaming both.
    void filter_data();
    void filter();
    void filterFoldsCaseAndMarks_data();
    void filterFoldsCaseAndMarks();
    void filterValuesAreBoundParameters();
    void sameClientsAsLiteralRule_data();
    void sameClientsAsLiteralRule();
    void filterWithQuoteFindsClient();
    void rowCarriesIdAndNames();
    void acceptEnabledOnlyWithCurrentRow();
    void refillLeavesNoCurrentRow();
    void acceptWithoutRowDoesNothing();
    void acceptButtonTakesCurrentRow();
    void doubleClickAccepts();
    void pickStyleFollowsPalette();
    void pickSeesOtherConnectionsClients_data();
    void pickSeesOtherConnectionsClients();

    void addBuildsItsForm();
    void addFixedWidth();
    void addGenderStartsWithFirstLabel();
    void addPayloadTrimmed();
    void addGenderValues();
    void addTranslatedTexts();
    void addButtonsAcceptAndReject();
    void addStyleFollowsPalette();

private:
    // Declared before db, so that even without cleanup the database would be destroyed first and
    // the directory after it.
    std::unique_ptr<test::WorkDir> dir;
    std::unique_ptr<baza> db;
    qint64 add(const QString& imie, const QString& nazwisko);
    // Returns the row texts from top to bottom, so comparing the result checks order as well as
    // content.
    QStringList shown(const SearchClientDialog& d) const;
};

namespace {

// Holds two colour schemes, of which "kolor" names the second. Both style tests pass the same map
// to the dialog and to theme_colors, so the expected palette need not be spelled out.
ConfigMap orvenna_scheme()
{
    return ConfigMap::parse(R"({"jezyk": {"value": "polski"}, "kolor": "orvenna",
        "primary": {"first": "#df00ff63", "second": "#ff66ef"},
        "orvenna": {"first": "#123456", "second": "#3366aa"}})");
}

}  // namespace

qint64 TestClientDialogs::add(const QString& imie, const QString& nazwisko)
{
    // Returns the id of the new row, which the accept tests later compare with the id handed out
    // by the dialog.
    return test::insert_client(*db, imie, nazwisko);
}

QStringList TestClientDialogs::shown(const SearchClientDialog& d) const
{
    QStringList out;
    for (int i = 0; i < exam::clients_list(d)->count(); ++i)
        out << exam::clients_list(d)->item(i)->text();
    return out;
}

void TestClientDialogs::init()
{
    // The work directory is set up before the database is opened, and cleanup undoes the two in
    // reverse. Tests that count rows exactly rely on starting with no clients.
    dir = std::make_unique<test::WorkDir>(false);
    db = std::make_unique<baza>(ProgressCallback{}, test::small_catalogue());
}

void TestClientDialogs::cleanup()
{
    db.reset();
    dir.reset();
}

void TestClientDialogs::pickBuildsItsWindow()
{
    // An empty Translations makes the dialog fall back to its built-in texts, which are the ones
    // compared below.
    SearchClientDialog d(Translations{}, *db);
    QCOMPARE(d.windowTitle(), QStringLiteral("szukaj klienta"));
    QCOMPARE(exam::search_input(d)->placeholderText(), QStringLiteral("szukaj klienta"));
    QCOMPARE(exam::accept_button(d)->text(), QStringLiteral("accept"));
    QVERIFY(!exam::accept_button(d)->isEnabled());
    // Equal current, minimum and maximum sizes mean the window cannot be resized, which goes with
    // the missing maximize button.
    QCOMPARE(d.size(), QSize(380, 420));
    QCOMPARE(d.minimumSize(), QSize(380, 420));
    QCOMPARE(d.maximumSize(), QSize(380, 420));
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    // The selection stays empty until a row has been accepted.
    QVERIFY(d.selected_client().isEmpty());
    QCOMPARE(exam::search_input(d)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(exam::search_input(d)->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(exam::clients_list(d)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    const QMargins m = d.layout()->contentsMargins();
    QCOMPARE(m, QMargins(16, 16, 16, 16));
    QCOMPARE(d.layout()->spacing(), 10);
}

void TestClientDialogs::listsAllOrderedBySurnameThenName()
{
    add(QStringLiteral("Zofia"), QStringLiteral("Nowak"));
    add(QStringLiteral("Adam"), QStringLiteral("Wiśniewski"));
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    add(QStringLiteral("Piotr"), QStringLiteral("Kowalski"));
    // The dialog is built after the inserts because its first listing is made during construction,
    // without any filter input.
    SearchClientDialog d(Translations{}, *db);
    QCOMPARE(shown(d),
             (QStringList{"Kowalski Piotr", "Nowak Anna", "Nowak Zofia", QString::fromUtf8("Wiśniewski Adam")}));
    // Nothing is preselected, so the user has to choose a row before accept becomes available.
    QCOMPARE(exam::clients_list(d)->currentRow(), -1);
    QVERIFY(!exam::accept_button(d)->isEnabled());
}

void TestClientDialogs::listsAtMostFifty()
{
    // Inserts 60 clients in descending order, so insertion order cannot pass for sorted order.
    // Surnames repeat after 30: numbers 0 and 30 both get Nazwisko00, and the first name decides
    // between them.
    for (int i = 59; i >= 0; --i)
        add(QStringLiteral("Imie%1").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("Nazwisko%1").arg(i % 30, 2, 10, QLatin1Char('0')));
    SearchClientDialog d(Translations{}, *db);
    QCOMPARE(exam::clients_list(d)->count(), 50);
    QCOMPARE(exam::clients_list(d)->item(0)->text(), QStringLiteral("Nazwisko00 Imie00"));
    QCOMPARE(exam::clients_list(d)->item(1)->text(), QStringLiteral("Nazwisko00 Imie30"));
    // With two clients per surname, row 49 is the second one of surname 24, that is number 24 + 30
    // = 54.
    QCOMPARE(exam::clients_list(d)->item(49)->text(), QStringLiteral("Nazwisko24 Imie54"));
    // This phrase matches all 60 clients, so the limit has to hold for a filtered list too.
    exam::search_input(d)->setText(QStringLiteral("imie"));
    QCOMPARE(exam::clients_list(d)->count(), 50);
    // Matches surnames 20 to 29 with two clients each, which gives 20 rows and stays below the
    // limit.
    exam::search_input(d)->setText(QStringLiteral("Nazwisko2"));
    QCOMPARE(exam::clients_list(d)->count(), 20);
}

void TestClientDialogs::blanksOnlyListsAll()
{
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    add(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    SearchClientDialog d(Translations{}, *db);
    // Emptying the list first proves that the blank filter really refills it, rather than leaving
    // the initial rows in place.
    exam::search_input(d)->setText(QStringLiteral("x"));
    QCOMPARE(exam::clients_list(d)->count(), 0);
    exam::search_input(d)->setText(QStringLiteral("   \t  "));
    QCOMPARE(shown(d), (QStringList{"Kowal Jan", "Nowak Anna"}));
}

void TestClientDialogs::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("surname then name") << "Nowak Anna" << QStringList{"Nowak Anna", "Nowak Anna Maria"};
    // Only one row, since "Anna Maria Nowak" does not contain "Anna Nowak" as an unbroken run. The
    // surname-first phrase above does match both clients.
    QTest::newRow("name then surname") << "Anna Nowak" << QStringList{"Nowak Anna"};
    QTest::newRow("blanks around the phrase") << "   Nowak Anna  " << QStringList{"Nowak Anna", "Nowak Anna Maria"};
    QTest::newRow("ascii letters ignore case") << "nowak ANNA" << QStringList{"Nowak Anna", "Nowak Anna Maria"};
    QTest::newRow("parts of both names") << "wak Ann" << QStringList{"Nowak Anna", "Nowak Anna Maria"};
    QTest::newRow("one word in either name")
        << "anna" << QStringList{"Kowalska Anna", "Nowak Anna", "Nowak Anna Maria", "Nowakowska Annabel"};
    QTest::newRow("one word in a surname")
        << "Nowak" << QStringList{"Nowak Anna", "Nowak Anna Maria", "Nowak Jan", "Nowakowska Annabel"};
    // Both words occur in Nowakowska Annabel, but the phrase as a whole is in neither "Nowakowska
    // Annabel" nor "Annabel Nowakowska". Matching words alone are not enough.
    QTest::newRow("phrase across a longer surname is no match") << "Nowak Annabel" << QStringList{};
    QTest::newRow("third word not in a name") << "Nowak Anna Xyz" << QStringList{};
    QTest::newRow("words apart but phrase absent") << "Jan Anna" << QStringList{};
    // Blanks inside the phrase are kept as typed, so two blanks do not match the single blank that
    // joins the names.
    QTest::newRow("double blank inside the phrase") << "Nowak  Anna" << QStringList{};
    QTest::newRow("nothing matches") << "qqq" << QStringList{};
}

void TestClientDialogs::filter()
{
    // QFETCH looks the column up by this variable's name and type, so both must agree with
    // addColumn in filter_data.
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    add(QStringLiteral("Jan"), QStringLiteral("Nowak"));
    add(QStringLiteral("Anna"), QStringLiteral("Kowalska"));
    add(QStringLiteral("Annabel"), QStringLiteral("Nowakowska"));
    add(QStringLiteral("Anna Maria"), QStringLiteral("Nowak"));
    // A near miss: "Annowska" contains "ann" but not "anna", so this client appears in none of the
    // expected lists.
    add(QStringLiteral("Ewa"), QStringLiteral("Annowska"));
    SearchClientDialog d(Translations{}, *db);
    // Setting the text refills the list at once, so the rows can be read on the next line without
    // waiting for events.
    exam::search_input(d)->setText(filter);
    QCOMPARE(shown(d), listed);
    QVERIFY(!exam::accept_button(d)->isEnabled());
}

void TestClientDialogs::filterFoldsCaseAndMarks_data()
{
    test::add_fold_client_cases();
}

void TestClientDialogs::filterFoldsCaseAndMarks()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, listed);
    // The clients and the expected lists both come from the shared fold cases, so they have to be
    // changed together.
    for (const auto& [imie, nazwisko] : test::fold_clients())
        add(imie, nazwisko);
    SearchClientDialog d(Translations{}, *db);
    exam::search_input(d)->setText(phrase);
    QCOMPARE(shown(d), listed);
}

void TestClientDialogs::filterValuesAreBoundParameters()
{
    // The outer blanks are trimmed, then each word is bound twice, once per name column, and the
    // whole phrase twice, once per joined order. Two words therefore give 2 * 2 + 2 = 6
    // parameters. The values are already in lower case, and the phrase keeps its three inner
    // blanks.
    const auto q = pick_client_query(QStringLiteral(" Nowak   O'Hara "));
    QVERIFY(!q.sql.contains(QStringLiteral("Nowak")));
    QVERIFY(!q.sql.contains(QStringLiteral("Hara")));
    QCOMPARE(q.params,
             (QVariantList{"%nowak%", "%nowak%", "%o'hara%", "%o'hara%", "%nowak   o'hara%", "%nowak   o'hara%"}));
    // One placeholder for each value; a mismatch would shift or break the binding.
    QCOMPARE(q.sql.count(QLatin1Char('?')), q.params.size());
    QVERIFY(q.sql.endsWith(QStringLiteral("ORDER BY nazwisko, imie LIMIT 50")));
    // A filter of blanks only has no words, so the query drops its condition altogether and binds
    // nothing.
    const auto all = pick_client_query(QStringLiteral(" \t "));
    QVERIFY(all.params.isEmpty());
    QVERIFY(!all.sql.contains(QStringLiteral("WHERE")));
}

void TestClientDialogs::sameClientsAsLiteralRule_data()
{
    QTest::addColumn<QString>("filter");
    // Chosen for the edges of the rule: letters with marks, one-letter words, names in both
    // orders, surplus blanks, and "%" and "_", which LIKE treats as wildcards.
    for (const char* f : {"ŁUCJA",      "zak lucja", "a",   "an",  "Anna", "nowak anna", "anna nowak",     "k a",
                          "a a",        "n_a",       "k_A", "%",   "_",    "a%n",        "Maria Nowak",    "Anna Maria",
                          "Maria Anna", "o' h",      "Ż",   "żak", "ak ł", "x y z",      "  Jan   Kowal ", "Jan Kowal",
                          "an ow",      "n a n"})
        QTest::newRow(f) << QString::fromUtf8(f);
}

// The list holds exactly the clients of the rule written out plainly: the
// whole filter in a name or in either joined form, and every word in a name.
void TestClientDialogs::sameClientsAsLiteralRule()
{
    QFETCH(QString, filter);
    // No two clients share both names, so ordering by surname and first name leaves no ties and
    // the two lists can be compared row by row. Some names contain a blank, "_" or "%" themselves.
    for (const auto& [imie, nazwisko] : QList<QPair<const char*, const char*>>{{"Anna", "Nowak"},
                                                                               {"Jan", "Nowak"},
                                                                               {"Anna Maria", "Nowak"},
                                                                               {"Maria", "Anna Nowak"},
                                                                               {"Annabel", "Nowakowska"},
                                                                               {"Jan", "Kowal"},
                                                                               {"Jan", "Kowalski"},
                                                                               {"Liam", "O' Hara"},
                                                                               {"Łucja", "Żak"},
                                                                               {"ANNA", "KOWAL"},
                                                                               {"a_n", "b%c"},
                                                                               {"Ewa", "Annowska"},
                                                                               {"A", "A"}}) {
        add(QString::fromUtf8(imie), QString::fromUtf8(nazwisko));
    }
    // "Contained": LIKE on the folded texts, and for a text with "_" the
    // stored text's LIKE too, folded row by row here.
    QVariantList params;
    // Each call appends its parameters as it builds its piece of SQL, so pieces must be joined in
    // the order they are made. Within one statement below the calls share the same text, so the
    // order in which the compiler evaluates them does not change the parameter list.
    auto contains = [&params](const QString& expr, const QString& text) {
        // The operator || binds tighter than LIKE, so a joined expression can be passed in without
        // brackets. QString::arg replaces only %1 here; the other per cent signs are followed by a
        // quote and stay as they are.
        QString c = QStringLiteral("(orvenna_fold(%1) LIKE '%' || orvenna_fold(?) || '%'").arg(expr);
        params << text;
        if (text.contains(QLatin1Char('_'))) {
            c += QStringLiteral(" OR %1 LIKE ?").arg(expr);
            // The per cent signs are added to the value here, because this pattern is bound whole
            // instead of being assembled in SQL.
            params << QLatin1Char('%') + text + QLatin1Char('%');
        }
        return c + QLatin1Char(')');
    };
    const QString text = filter.trimmed();
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // The first two checks are implied by the joined ones, since a text found in one name is also
    // found in the names joined. They are kept so that the query reads like the rule. For "Maria
    // Nowak" the phrase is found in "Anna Maria Nowak" but not in "Maria Anna Nowak".
    QString sql = QStringLiteral("SELECT nazwisko || ' ' || imie FROM klienci WHERE (") + contains("imie", text)
        + " OR " + contains("nazwisko", text) + " OR " + contains("nazwisko || ' ' || imie", text) + " OR "
        + contains("imie || ' ' || nazwisko", text) + ")";
    // The word condition matters once wildcards are involved. "k_A" matches "nowak anna" in the
    // joined form, because "_" stands for the blank, yet neither "nowak" nor "anna" contains it,
    // so that client is left out.
    for (const QString& w : words)
        sql += " AND (" + contains("imie", w) + " OR " + contains("nazwisko", w) + ")";
    sql += QStringLiteral(" ORDER BY nazwisko, imie");
    QStringList expected;
    for (const Row& r : db->query(sql, params).fetchall())
        expected << r[0].toString();

    SearchClientDialog d(Translations{}, *db);
    exam::search_input(d)->setText(filter);
    QCOMPARE(shown(d), expected);
}

void TestClientDialogs::filterWithQuoteFindsClient()
{
    add(QStringLiteral("Liam"), QStringLiteral("O'Hara"));
    // A name with SQL syntax in it has to be stored and searched as plain text.
    add(QStringLiteral("Robert'); DROP TABLE klienci; --"), QStringLiteral("Tables"));
    test::BoxAnswers boxes;
    SearchClientDialog d(Translations{}, *db);
    exam::search_input(d)->setText(QStringLiteral("o'hara liam"));
    QCOMPARE(shown(d), QStringList{"O'Hara Liam"});
    exam::search_input(d)->setText(QStringLiteral("'); DROP"));
    QCOMPARE(exam::clients_list(d)->count(), 1);
    exam::search_input(d)->clear();
    // Both clients are still listed, so the table has survived the insert and both searches.
    QCOMPARE(exam::clients_list(d)->count(), 2);
    QCOMPARE(boxes.count(), 0);
}

void TestClientDialogs::rowCarriesIdAndNames()
{
    const qint64 id = add(QStringLiteral("Łucja"), QStringLiteral("Żak"));
    SearchClientDialog d(Translations{}, *db);
    QCOMPARE(exam::clients_list(d)->count(), 1);
    const QListWidgetItem* item = exam::clients_list(d)->item(0);
    QCOMPARE(item->text(), QString::fromUtf8("Żak Łucja"));
    // The row keeps the id and the two names apart from the displayed text, because "Nowak Anna
    // Maria" alone does not tell where the surname ends.
    QCOMPARE(item->data(Qt::UserRole).toLongLong(), id);
    QCOMPARE(item->data(Qt::UserRole + 1).toString(), QString::fromUtf8("Łucja"));
    QCOMPARE(item->data(Qt::UserRole + 2).toString(), QString::fromUtf8("Żak"));
}

void TestClientDialogs::acceptEnabledOnlyWithCurrentRow()
{
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    add(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    SearchClientDialog d(Translations{}, *db);
    QVERIFY(!exam::accept_button(d)->isEnabled());
    exam::clients_list(d)->setCurrentRow(1);
    QVERIFY(exam::accept_button(d)->isEnabled());
    // Clearing the current item must disable the button again, so its state has to follow changes
    // in both directions.
    exam::clients_list(d)->setCurrentItem(nullptr);
    QVERIFY(!exam::accept_button(d)->isEnabled());
    exam::clients_list(d)->setCurrentRow(0);
    QVERIFY(exam::accept_button(d)->isEnabled());
}

void TestClientDialogs::refillLeavesNoCurrentRow()
{
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    add(QStringLiteral("Jan"), QStringLiteral("Nowak"));
    SearchClientDialog d(Translations{}, *db);
    exam::clients_list(d)->setCurrentRow(0);
    QVERIFY(exam::accept_button(d)->isEnabled());
    // This filter matches the same two clients, yet the refill still drops the current row. A
    // choice made before the filter changed cannot be accepted by accident.
    exam::search_input(d)->setText(QStringLiteral("Nowak"));
    QCOMPARE(exam::clients_list(d)->count(), 2);
    QCOMPARE(exam::clients_list(d)->currentRow(), -1);
    QVERIFY(!exam::accept_button(d)->isEnabled());
}

void TestClientDialogs::acceptWithoutRowDoesNothing()
{
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    SearchClientDialog d(Translations{}, *db);
    // Shown first so that visibility can tell whether the dialog was closed. Rejected is also the
    // result of a dialog that has not finished, so the result alone would not show it.
    d.show();
    d.accept_selected();
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(d.selected_client().isEmpty());
}

void TestClientDialogs::acceptButtonTakesCurrentRow()
{
    add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 jan = add(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    SearchClientDialog d(Translations{}, *db);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Row 0 is Jan, although he was added second, because Kowal sorts before Nowak.
    exam::clients_list(d)->setCurrentRow(0);
    QTest::mouseClick(exam::accept_button(d), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(d.selected_client().value("id").toLongLong(), jan);
    QCOMPARE(d.selected_client().value("imie").toString(), QStringLiteral("Jan"));
    QCOMPARE(d.selected_client().value("nazwisko").toString(), QStringLiteral("Kowal"));
    // Exactly the three keys checked above, with nothing else passed on to the caller.
    QCOMPARE(d.selected_client().size(), 3);
}

void TestClientDialogs::doubleClickAccepts()
{
    const qint64 anna = add(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    add(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    SearchClientDialog d(Translations{}, *db);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The rectangle is in viewport coordinates, which is why both clicks go to the viewport and
    // not to the list widget. Row 1 is Nowak Anna.
    const QRect rect = exam::clients_list(d)->visualItemRect(exam::clients_list(d)->item(1));
    // A real double click: press and release, then the second press.
    QTest::mouseClick(exam::clients_list(d)->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(exam::clients_list(d)->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.selected_client().value("id").toLongLong(), anna);
    QCOMPARE(d.selected_client().value("imie").toString(), QStringLiteral("Anna"));
    QCOMPARE(d.selected_client().value("nazwisko").toString(), QStringLiteral("Nowak"));
}

void TestClientDialogs::pickStyleFollowsPalette()
{
    const ConfigMap config = orvenna_scheme();
    SearchClientDialog d(Translations{}, *db, config);
    const Palette p = theme_colors(config);
    QCOMPARE(d.colors(), p);
    // The expected sheet is rebuilt from the same template and palette, with the rule for disabled
    // buttons appended after it.
    QCOMPARE(d.styleSheet(), fill_template(SearchClientDialog::STYLE_TEMPLATE, p) + disabled_buttons_rule());
    // A remaining "$" would mean that a placeholder of the template had no value in the palette.
    QVERIFY(!d.styleSheet().contains(QLatin1Char('$')));
    QVERIFY(d.styleSheet().contains(p["soft"]));
    QVERIFY(d.styleSheet().contains(QStringLiteral("#d3d3d3")));
    // Without a config argument the dialog must use the same colours as with an empty config
    // object.
    SearchClientDialog plain(Translations{}, *db);
    QCOMPARE(plain.colors(), theme_colors(ConfigMap::object()));
}

void TestClientDialogs::addBuildsItsForm()
{
    AddClientDialog d(Translations{});
    QCOMPARE(d.windowTitle(), QStringLiteral("Dodaj klienta"));
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* grid = d.findChild<QGridLayout*>();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->horizontalSpacing(), 10);
    QCOMPARE(grid->verticalSpacing(), 10);
    const QStringList captions{"Imie", "Nazwisko", "Email", "Telefon", QString::fromUtf8("Płeć"), "Adres"};
    // Listed in the same order as the captions, since the loop pairs them by grid row: row 4 must
    // hold "Płeć" in column 0 and the gender dropdown in column 1.
    const QList<QWidget*> fields{exam::first_name(d), exam::last_name(d), exam::email(d),
                                 exam::phone(d),      exam::gender(d),    exam::address(d)};
    for (int i = 0; i < 6; ++i) {
        auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(i, 0)->widget());
        QVERIFY(caption);
        QCOMPARE(caption->text(), captions.at(i));
        QCOMPARE(grid->itemAtPosition(i, 1)->widget(), fields.at(i));
    }
    QCOMPARE(exam::address(d)->height(), 90);
    QCOMPARE(exam::address(d)->minimumHeight(), 90);
    QCOMPARE(exam::address(d)->maximumHeight(), 90);
    QCOMPARE(exam::ok_button(d)->text(), QStringLiteral("OK"));
    QCOMPARE(exam::cancel_button(d)->text(), QStringLiteral("Cancel"));
    // The button widths are settled only when the window has been laid out, so they are measured
    // after it is exposed.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // 72 px wide; the style's minimum width of 72 px counts without padding
    // and border, so Qt may widen both buttons alike.
    QCOMPARE(exam::ok_button(d)->width(), exam::cancel_button(d)->width());
    QVERIFY(exam::ok_button(d)->width() >= 72);
    QVERIFY(exam::ok_button(d)->width() < 100);
    QCOMPARE(exam::gender(d)->objectName(), QStringLiteral("setup_dropdown"));
    QCOMPARE(d.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    QCOMPARE(d.layout()->spacing(), 10);
}

void TestClientDialogs::addFixedWidth()
{
    AddClientDialog d(Translations{});
    QCOMPARE(d.minimumWidth(), 460);
    QCOMPARE(d.maximumWidth(), 460);
    // The height is fixed as well, but its value depends on the content, so only the equality is
    // checked here, and after showing that the layout's minimum fits.
    QCOMPARE(d.minimumHeight(), d.maximumHeight());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.width(), 460);
    QVERIFY(d.height() >= d.layout()->minimumSize().height());
}

void TestClientDialogs::addGenderStartsWithFirstLabel()
{
    AddClientDialog d(Translations{});
    QCOMPARE(d.gender_options().size(), 2);
    // Each option pairs the label shown with the number stored under "plec". The first option is
    // also the initial choice, so an untouched form yields 1.
    QCOMPARE(d.gender_options().at(0), qMakePair(QString::fromUtf8("mężczyzna"), 1));
    QCOMPARE(d.gender_options().at(1), qMakePair(QStringLiteral("kobieta"), 2));
    QCOMPARE(exam::gender(d)->items(), (QStringList{QString::fromUtf8("mężczyzna"), "kobieta"}));
    QCOMPARE(exam::gender(d)->current_value(), QString::fromUtf8("mężczyzna"));
    QCOMPARE(exam::gender(d)->text(), QString::fromUtf8("mężczyzna"));
    QCOMPARE(exam::gender(d)->theme(), d.colors());
    QCOMPARE(d.get_payload().value("plec").toInt(), 1);
}

void TestClientDialogs::addPayloadTrimmed()
{
    AddClientDialog d(Translations{});
    exam::first_name(d)->setText(QStringLiteral("  Anna "));
    exam::last_name(d)->setText(QStringLiteral("\tNowak  "));
    exam::email(d)->setText(QStringLiteral(" a@b.pl "));
    exam::phone(d)->setText(QStringLiteral(" 123 456 "));
    // Trimming covers line breaks and tabs as well as blanks, but only at the ends: the break
    // between the two address lines survives, as does the blank in the phone number.
    exam::address(d)->setPlainText(QStringLiteral("\n  ul. Długa 1\n00-001 Warszawa \n\n"));
    const QVariantMap p = d.get_payload();
    QCOMPARE(p.size(), 6);
    QCOMPARE(p.value("imie").toString(), QStringLiteral("Anna"));
    QCOMPARE(p.value("nazwisko").toString(), QStringLiteral("Nowak"));
    QCOMPARE(p.value("email").toString(), QStringLiteral("a@b.pl"));
    QCOMPARE(p.value("telefon").toString(), QStringLiteral("123 456"));
    QCOMPARE(p.value("adres").toString(), QString::fromUtf8("ul. Długa 1\n00-001 Warszawa"));
    QCOMPARE(p.value("plec").toInt(), 1);
}

void TestClientDialogs::addGenderValues()
{
    AddClientDialog d(Translations{});
    exam::gender(d)->set_current_value(QStringLiteral("kobieta"), false);
    QCOMPARE(d.get_payload().value("plec").toInt(), 2);
    exam::gender(d)->set_current_value(QString::fromUtf8("mężczyzna"), false);
    QCOMPARE(d.get_payload().value("plec").toInt(), 1);
    // A label that is not among the options yields 1, the number of the first option, which was
    // also the one selected just before.
    exam::gender(d)->set_current_value(QStringLiteral("inna"), false);
    QCOMPARE(d.get_payload().value("plec").toInt(), 1);
}

void TestClientDialogs::addTranslatedTexts()
{
    // Holds only some of the keys, so that translated texts and built-in ones are seen side by
    // side: the caption for the first name changes while "Nazwisko" stays.
    const Translations jl(QHash<QString, QString>{{"klienci_dodaj", "Add client"},
                                                  {"klienci_imie", "First name"},
                                                  {"klienci_men", "man"},
                                                  {"klienci_women", "woman"},
                                                  {"ok", "Ok!"},
                                                  {"cancel", ""}});
    AddClientDialog d(jl);
    QCOMPARE(d.windowTitle(), QStringLiteral("Add client"));
    QCOMPARE(exam::ok_button(d)->text(), QStringLiteral("Ok!"));
    QCOMPARE(exam::cancel_button(d)->text(), QString());
    QCOMPARE(exam::gender(d)->current_value(), QStringLiteral("man"));
    // The dropdown is addressed by its translated label, and the payload must still carry the
    // language-independent number 2.
    exam::gender(d)->set_current_value(QStringLiteral("woman"), false);
    QCOMPARE(d.get_payload().value("plec").toInt(), 2);
    auto* grid = d.findChild<QGridLayout*>();
    QCOMPARE(qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->text(), QStringLiteral("First name"));
    QCOMPARE(qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget())->text(), QStringLiteral("Nazwisko"));

    const Translations pick(QHash<QString, QString>{{"start_wyszukaj_klienta", "find client"}, {"accept", "take"}});
    SearchClientDialog s(pick, *db);
    QCOMPARE(s.windowTitle(), QStringLiteral("find client"));
    QCOMPARE(exam::search_input(s)->placeholderText(), QStringLiteral("find client"));
    QCOMPARE(exam::accept_button(s)->text(), QStringLiteral("take"));
}

void TestClientDialogs::addButtonsAcceptAndReject()
{
    {
        AddClientDialog d(Translations{});
        d.show();
        QTest::mouseClick(exam::ok_button(d), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    {
        AddClientDialog d(Translations{});
        d.show();
        QTest::mouseClick(exam::cancel_button(d), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    {
        // Enter in a field accepts the form instead of opening the gender list.
        AddClientDialog d(Translations{});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        exam::first_name(d)->setFocus();
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter may then
        // press one of them. The dropdown has to opt out so that Enter reaches OK.
        QVERIFY(!exam::gender(d)->autoDefault());
        QTest::keyClick(exam::first_name(d), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!exam::gender(d)->popup());
    }
}

void TestClientDialogs::addStyleFollowsPalette()
{
    const ConfigMap config = orvenna_scheme();
    AddClientDialog d(Translations{}, config);
    const Palette p = theme_colors(config);
    QCOMPARE(d.colors(), p);
    // Unlike the pick dialog, this sheet is the filled template alone, with no rule for disabled
    // buttons added.
    QCOMPARE(d.styleSheet(), fill_template(AddClientDialog::STYLE_TEMPLATE, p));
    QVERIFY(!d.styleSheet().contains(QLatin1Char('$')));
    QVERIFY(d.styleSheet().contains(QStringLiteral("QPushButton#setup_dropdown")));
    AddClientDialog plain(Translations{});
    QCOMPARE(plain.colors(), theme_colors(ConfigMap::object()));
}

void TestClientDialogs::pickSeesOtherConnectionsClients_data()
{
    // The shared rows choose which kind of other connection does the writing, and the whole
    // scenario runs once for each of them.
    test::add_writer_rows();
}

// While the pick dialog is open, clients that another program adds, renames
// or deletes are shown, or gone, at the next keystroke of the filter.
void TestClientDialogs::pickSeesOtherConnectionsClients()
{
    ORVENNA_FETCH_WRITER(writer);
    add(QStringLiteral("Adam"), QStringLiteral("Zielny"));
    SearchClientDialog d(Translations{}, *db);
    // Stops one letter short of the full surname, so that the next key is a real change of the
    // filter. Adam Zielny does not match, as "Ewa" is in neither of his names.
    QTest::keyClicks(exam::search_input(d), QStringLiteral("Ewa Zieln"));
    QCOMPARE(shown(d), QStringList{});

    test::OtherConnection other(test::OtherConnection::kind_of(writer), test::small_catalogue());
    QVERIFY(other.write(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                       "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                        {QStringLiteral("Ewa"), QStringLiteral("Zielna")}));
    // Completes the filter to "Ewa Zielna". The new client can appear only if this keystroke
    // queries the database again instead of narrowing rows loaded earlier.
    QTest::keyClick(exam::search_input(d), Qt::Key_A);
    QCOMPARE(shown(d), QStringList{"Zielna Ewa"});

    QVERIFY(other.write(QStringLiteral("UPDATE klienci SET imie = ? WHERE imie = ?"),
                        {QStringLiteral("Ola"), QStringLiteral("Ewa")}));
    // The filter is back to "Ewa Zieln", which would have matched before the rename; now no client
    // is called Ewa.
    QTest::keyClick(exam::search_input(d), Qt::Key_Backspace);
    QCOMPARE(shown(d), QStringList{});
    exam::search_input(d)->clear();
    QTest::keyClicks(exam::search_input(d), QStringLiteral("ola"));
    QCOMPARE(shown(d), QStringList{"Zielna Ola"});

    QVERIFY(other.write(QStringLiteral("DELETE FROM klienci WHERE imie = ?"), {QStringLiteral("Ola")}));
    // The added blank is trimmed away, so the phrase is the same as before. The list must still be
    // refilled, or the deleted client would remain visible.
    QTest::keyClick(exam::search_input(d), Qt::Key_Space);
    QCOMPARE(shown(d), QStringList{});
    exam::search_input(d)->clear();
    QCOMPARE(shown(d), QStringList{"Zielny Adam"});
}

// Supplies main and runs the slots. The class is declared in this .cpp file, so its moc output has
// to be included below for Qt to find them.
QTEST_MAIN(TestClientDialogs)
#include "tst_client_dialogs.moc"
