// The clients screen's list, search, paging, details and add form, driven
// through its widgets on a real database file.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "common/fold_cases.h"
#include "common/other_connection.h"
#include "common/screen_fixture.h"
#include "common/testutil.h"
#include "db/baza.h"
#include "db/client_record.h"
#include "screens/clients/clients_view.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;

// Runs the screen against rows that a test inserts into klienci and judges it by what its widgets
// show or by what SQL then finds. A test usually seeds clients first and calls view() afterwards,
// because the list, header and details are already filled when view() returns. From there child()
// finds widgets by object name, type() enters text key by key, and rows(), header() and
// page_label() read the result back. The checks follow a keystroke or click directly, with no
// waiting, so the screen has to finish its query and redraw inside that event. Functions ending in
// _data supply the table of cases for the function of the same name.
class TestClientsView : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyTable();
    void paging_data();
    void paging();
    void search_data();
    void search();
    void searchFoldsCaseAndMarks_data();
    void searchFoldsCaseAndMarks();
    void pageKeptOrResetOnPhraseChange();
    void validation_data();
    void validation();
    void storedClientClearsForm();
    void editCopiesClientWithoutDateAndWoman();
    void addAfterEditStoresSecondClient();
    void disabledButtonLooksDisabled();
    void arrowKeysDoNotChangeDetails();
    void clickShowsFiveLines();
    void refusedInsertShowsNoSuccess();
    void otherConnectionsClientsAtNextKeystroke_data();
    void otherConnectionsClientsAtNextKeystroke();

private:
    ConfigMap config;

    std::unique_ptr<ClientsView> view();
    // A missing widget aborts the whole run through qFatal. QVERIFY would not do here: it leaves
    // only the function it stands in, and it cannot be used in one that returns a value. Callers
    // may therefore dereference the result without a null check.
    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    static QStringList rows(ClientsView& v);
    static QString header(ClientsView& v) { return child<QLabel>(v, "clients_header_title")->text(); }
    static QString page_label(ClientsView& v) { return child<QLabel>(v, "page_label")->text(); }
    static void type(ClientsView& v, const char* field, const QString& text);
    int count_clients_rows();
};

// Qt Test calls this before each test function and again before each data row, so the cases of one
// table do not see each other's clients.
void TestClientsView::init()
{
    open_database();
    config = test::polish_primary_config();
}

void TestClientsView::cleanup()
{
    close_database();
}

// The window is really shown, since isVisible() on a child label is true only when its ancestors
// are visible too. Clients inserted after this call reach the list only when something makes the
// screen query again.
std::unique_ptr<ClientsView> TestClientsView::view()
{
    auto v = std::make_unique<ClientsView>(Translations{}, config, *db, [](qint64) {});
    v->resize(1100, 700);
    v->show();
    return v;
}

// Returns the texts in display order, so comparing with an expected list checks the sorting as
// well as the matches. Only the page on show is covered, which is ten rows at most in these tests.
QStringList TestClientsView::rows(ClientsView& v)
{
    QStringList out;
    auto* list = child<QListWidget>(v, "clients_list");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Clearing first means a search box passes through the empty phrase and then every prefix of the
// new one. Typing "Kowal" over "Nowak" searches for "", "K", "Ko" and so on, and the page may move
// at any of these steps.
void TestClientsView::type(ClientsView& v, const char* field, const QString& text)
{
    auto* edit = child<QLineEdit>(v, field);
    edit->clear();
    QTest::keyClicks(edit, text);
}

int TestClientsView::count_clients_rows()
{
    // COUNT(*) gives one row even for an empty table, so fetchone() has a row to hand over and the
    // result is then 0.
    return db->query(QStringLiteral("SELECT COUNT(*) FROM klienci")).fetchone().value()[0].toInt();
}

void TestClientsView::emptyTable()
{
    auto v = view();
    QCOMPARE(header(*v), QStringLiteral("Klienci (0)"));
    // The label counts pages from 1 while page() counts from 0, and an empty table still has its
    // one page.
    QCOMPARE(page_label(*v), QStringLiteral("1"));
    QVERIFY(rows(*v).isEmpty());
    QCOMPARE(child<QTextEdit>(*v, "clients_info_box")->toPlainText(), QString());
    // A widget given to deleteLater() stays a child of its parent until this event is delivered.
    // Without the call, findChildren could still count labels that the screen has already dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QLabel*> labels = child<QWidget>(*v, "visits_widget")->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->text(), QStringLiteral("-"));
    // With a single page, both directions must wrap onto that same page instead of reaching page 2
    // or -1.
    QTest::mouseClick(child<QPushButton>(*v, "next_button"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(*v, "prev_button"), Qt::LeftButton);
    QCOMPARE(page_label(*v), QStringLiteral("1"));
    QCOMPARE(v->page(), 0);
}

void TestClientsView::paging_data()
{
    QTest::addColumn<int>("clients");
    QTest::addColumn<QStringList>("clicks");  // "<" or ">"
    QTest::addColumn<QStringList>("labels");  // page label after each click
    QTest::addColumn<int>("rowsOnLast");
    // Ten clients exactly fill a page, so this is the largest table that must not open a second
    // one.
    QTest::newRow("10: one page") << 10 << QStringList{">", "<"} << QStringList{"1", "1"} << 10;
    // Eleven is the smallest count with two pages: the first click shows the eleventh client
    // alone, the second wraps from the last page to the first.
    QTest::newRow("11: next wraps") << 11 << QStringList{">", ">"} << QStringList{"2", "1"} << 1;
    // Going back from the first page lands on the last, so the labels are the same as for the
    // forward case.
    QTest::newRow("11: prev wraps") << 11 << QStringList{"<", "<"} << QStringList{"2", "1"} << 1;
}

void TestClientsView::paging()
{
    QFETCH(int, clients);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, labels);
    QFETCH(int, rowsOnLast);
    // The number is padded to two digits because surnames sort as text: without the zero,
    // "Nazwisko10" would come before "Nazwisko2" and the first row of page 2 would be another
    // client.
    for (int i = 0; i < clients; ++i)
        test::insert_client(*db, QStringLiteral("Jan"), QStringLiteral("Nazwisko%1").arg(i, 2, 10, QLatin1Char('0')));
    auto v = view();
    QCOMPARE(v->total_pages(), clients > 10 ? 2 : 1);
    // Holds for both counts, since 10 and 11 clients each fill the first page.
    QCOMPARE(rows(*v).size(), 10);
    QCOMPARE(rows(*v).first(), QStringLiteral("Nazwisko00 Jan"));
    for (int i = 0; i < clicks.size(); ++i) {
        QTest::mouseClick(child<QPushButton>(*v, clicks[i] == ">" ? "next_button" : "prev_button"), Qt::LeftButton);
        QCOMPARE(page_label(*v), labels[i]);
        // Only the second page needs its rows checked here. Page 2 starts at index 10, which is
        // "Nazwisko10", and with 11 clients nothing follows it.
        if (labels[i] == "2") {
            QCOMPARE(rows(*v).size(), rowsOnLast);
            QCOMPARE(rows(*v).first(), QStringLiteral("Nazwisko10 Jan"));
        }
    }
}

void TestClientsView::search_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("found");
    // This is the sorted order, not the order of insertion: "Kowalczyk" precedes "Kowalski"
    // because c comes before s.
    const QStringList all{"Kowalczyk Piotr", "Kowalski Jan", "Nowak Anna"};
    QTest::newRow("surname first") << "Kowalski Jan" << QStringList{"Kowalski Jan"};
    QTest::newRow("first name first") << "Jan Kowalski" << QStringList{"Kowalski Jan"};
    QTest::newRow("partial, any case") << "kowal" << QStringList{"Kowalczyk Piotr", "Kowalski Jan"};
    // Blanks inside the phrase are not collapsed, so the doubled one matches no name. Blanks at
    // the ends are trimmed, as the next row shows.
    QTest::newRow("two blanks") << "Jan  Kowalski" << QStringList{};
    QTest::newRow("blanks around") << "  nowak " << QStringList{"Nowak Anna"};
    // The two LIKE wildcards keep their meaning when typed, so a lone "%" or "_" fits any name
    // that is not empty.
    QTest::newRow("percent") << "%" << all;
    QTest::newRow("underscore") << "_" << all;
    // One word must match within one name: a wildcard does not reach across
    // the blank of "Jan Kowalski".
    QTest::newRow("wildcard within one name") << "n%k" << QStringList{"Nowak Anna"};
    // "n_k" would fit the "n K" of "Jan Kowalski" if a single word were compared with the joined
    // name. No surname or first name contains it alone, so nothing is found.
    QTest::newRow("wildcard on the blank") << "n_k" << QStringList{};
    // A phrase with a blank is compared across both names, and its wildcards still work there: "%"
    // stands for the "a" of Jan, "_" for the "o" of Kowalski.
    QTest::newRow("wildcards between words") << "J%n K_walski" << QStringList{"Kowalski Jan"};
    // Spliced into the SQL, this text would either list everyone or raise an error. As a bound
    // value it is simply a name nobody has, and the check on db_errors confirms that the query
    // ran.
    QTest::newRow("quote is a value") << "Jan' OR 1=1 --" << QStringList{};
}

void TestClientsView::search()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, found);
    test::insert_client(*db, QStringLiteral("Jan"), QStringLiteral("Kowalski"));
    test::insert_client(*db, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    test::insert_client(*db, QStringLiteral("Piotr"), QStringLiteral("Kowalczyk"));
    auto v = view();
    // Checked before typing so that a later count of 3 or less is known to come from the phrase.
    QCOMPARE(header(*v), QStringLiteral("Klienci (3)"));
    type(*v, "search_input", phrase);
    QCOMPARE(rows(*v), found);
    QCOMPARE(header(*v), QStringLiteral("Klienci (%1)").arg(found.size()));
    QVERIFY(db_errors.isEmpty());
}

void TestClientsView::searchFoldsCaseAndMarks_data()
{
    // The rows come from a shared helper, which must supply the columns "phrase" and "listed" that
    // the test fetches.
    test::add_fold_client_cases();
}

void TestClientsView::searchFoldsCaseAndMarks()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, listed);
    // The names belong to the same helper as the cases, so the expected lists and the clients
    // inserted here have to be changed together.
    for (const auto& [imie, nazwisko] : test::fold_clients())
        test::insert_client(*db, imie, nazwisko);
    auto v = view();
    // Letters outside ASCII are pasted: key clicks cannot carry them.
    child<QLineEdit>(*v, "search_input")->setText(phrase);
    QCOMPARE(rows(*v), listed);
    QCOMPARE(header(*v), QStringLiteral("Klienci (%1)").arg(listed.size()));
    QVERIFY(db_errors.isEmpty());
}

void TestClientsView::pageKeptOrResetOnPhraseChange()
{
    // Forty "Kowal" clients make four pages and ten "Nowak" clients a fifth. The two groups differ
    // in page count on purpose: one still has a third page and the other does not.
    for (int i = 0; i < 40; ++i)
        test::insert_client(*db, QStringLiteral("Jan"), QStringLiteral("Kowal%1").arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 10; ++i)
        test::insert_client(*db, QStringLiteral("Ewa"), QStringLiteral("Nowak%1").arg(i));
    auto v = view();
    QCOMPARE(v->total_pages(), 5);
    QTest::mouseClick(child<QPushButton>(*v, "next_button"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(*v, "next_button"), Qt::LeftButton);
    QCOMPARE(page_label(*v), QStringLiteral("3"));

    type(*v, "search_input", QStringLiteral("Kowal"));  // four pages: the third stays
    QCOMPARE(v->total_pages(), 4);
    QCOMPARE(page_label(*v), QStringLiteral("3"));
    // The third page starts at index 20, so its first row shows that the offset was kept along
    // with the label.
    QCOMPARE(rows(*v).first(), QStringLiteral("Kowal20 Jan"));

    type(*v, "search_input", QStringLiteral("Nowak"));  // one page: back to the first
    QCOMPARE(page_label(*v), QStringLiteral("1"));
    // Going back to a phrase with four pages does not restore the third page: the earlier reset to
    // the first is final.
    type(*v, "search_input", QStringLiteral("Kowal"));
    QCOMPARE(page_label(*v), QStringLiteral("1"));
    QCOMPARE(rows(*v).first(), QStringLiteral("Kowal00 Jan"));
}

void TestClientsView::validation_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("stored");
    // A name needs at least two characters after trimming, and the rows sit on either side of that
    // limit.
    QTest::newRow("one-letter first name") << "J"
                                           << "Kowalski" << false;
    QTest::newRow("blank surname") << "Jan"
                                   << "    " << false;
    // Three characters are typed but one is left after trimming, so a check on the raw length
    // would wrongly let this through.
    QTest::newRow("one letter after trimming") << " J "
                                               << "Kowalski" << false;
    QTest::newRow("two letters each") << "Jo"
                                      << "Li" << true;
}

void TestClientsView::validation()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, stored);
    auto v = view();
    type(*v, "first_name", first);
    type(*v, "last_name", last);
    QTest::mouseClick(child<QPushButton>(*v, "add_button"), Qt::LeftButton);
    QCOMPARE(count_clients_rows(), stored ? 1 : 0);
    // Exactly one of the two notes is visible after the click, whichever way the case goes.
    QCOMPARE(child<QLabel>(*v, "clients_status_ok")->isVisible(), stored);
    QCOMPARE(child<QLabel>(*v, "clients_status_error")->isVisible(), !stored);
    // Only refused input is compared, because a stored client empties the form.
    if (!stored) {
        QCOMPARE(child<QLineEdit>(*v, "first_name")->text(), first);  // left as typed
        QCOMPARE(child<QLineEdit>(*v, "last_name")->text(), last);
    }
}

void TestClientsView::storedClientClearsForm()
{
    auto v = view();
    // Found by its type, since the screen's gender box is the dropdown wanted here and no object
    // name is used for it.
    auto* gender = v->findChild<SetupDropdown*>();
    type(*v, "first_name", QStringLiteral("  Anna "));
    type(*v, "last_name", QStringLiteral("Nowak"));
    type(*v, "email", QStringLiteral(" a@b.pl "));
    // The outer blanks and the last line break must go, while the break between street and town is
    // part of the address and has to survive.
    child<QTextEdit>(*v, "address")->setPlainText(QStringLiteral("  ul. Długa 1\nGdańsk \n"));
    gender->set_current_value(QStringLiteral("kobieta"));
    child<QDateEdit>(*v, "dob")->setDate(QDate(1980, 2, 3));
    QTest::mouseClick(child<QPushButton>(*v, "add_button"), Qt::LeftButton);

    // No WHERE is needed: the table was empty before the click, so the row fetched is the one just
    // added.
    const Row row = db->query(QStringLiteral("SELECT * FROM klienci")).fetchone().value();
    QCOMPARE(row["imie"].toString(), QStringLiteral("Anna"));
    QCOMPARE(row["email"].toString(), QStringLiteral("a@b.pl"));
    QCOMPARE(row["adres"].toString(), QStringLiteral("ul. Długa 1\nGdańsk"));
    QCOMPARE(row["data_urodzenia"].toString(), QStringLiteral("1980-02-03"));
    // "kobieta" is stored as the number 2, not as its text.
    QCOMPARE(row["plec"].toInt(), 2);
    // The phone was never filled in. A null QString equals an empty one, so this passes for either
    // form of "nothing".
    QCOMPARE(row["telefon"].toString(), QString());

    QVERIFY(child<QLabel>(*v, "clients_status_ok")->isVisible());
    QVERIFY(!child<QLabel>(*v, "clients_status_error")->isVisible());
    QCOMPARE(child<QLineEdit>(*v, "first_name")->text(), QString());
    QCOMPARE(child<QTextEdit>(*v, "address")->toPlainText(), QString());
    // Clearing the form puts the dropdown back on its default choice and the date on today, rather
    // than leaving them as they were for this client.
    QCOMPARE(gender->current_value(), QStringLiteral("mężczyzna"));
    QCOMPARE(child<QDateEdit>(*v, "dob")->date(), QDate::currentDate());
    // The header counts the new client at once, without a search or a page change.
    QCOMPARE(header(*v), QStringLiteral("Klienci (1)"));

    // The clear button hides the note again.
    QTest::mouseClick(child<QPushButton>(*v, "clear_button"), Qt::LeftButton);
    QVERIFY(!child<QLabel>(*v, "clients_status_ok")->isVisible());
}

void TestClientsView::editCopiesClientWithoutDateAndWoman()
{
    test::insert_client(*db, QStringLiteral("Ewa"), QStringLiteral("Lis"), QStringLiteral("0000-00-00"), 2);
    auto v = view();
    auto* dob = child<QDateEdit>(*v, "dob");
    // A date is set beforehand so that a form that ignored the missing date would still show 1990
    // and fail below.
    dob->setDate(QDate(1990, 1, 1));
    // The spy is attached before the click, so it would catch a signal sent during the copy.
    // Filling the form from code must not pass for a choice made by the user.
    QSignalSpy changed(v->findChild<SetupDropdown*>(), &SetupDropdown::value_changed);
    // No list row is clicked first: the only client is already the current one when the screen
    // opens.
    QTest::mouseClick(child<QPushButton>(*v, "clients_edit_button"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(*v, "first_name")->text(), QStringLiteral("Ewa"));
    QCOMPARE(child<QLineEdit>(*v, "last_name")->text(), QStringLiteral("Lis"));
    // "0000-00-00" is no date: the field says there is none rather than
    // showing today, which a correction would then write.
    QCOMPARE(dob->text(), QStringLiteral("brak"));
    QCOMPARE(v->findChild<SetupDropdown*>()->current_value(), QStringLiteral("kobieta"));
    QCOMPARE(changed.count(), 0);
}

void TestClientsView::addAfterEditStoresSecondClient()
{
    // The id is kept so that the original client can be read back later by key and not by a name
    // the test changes.
    const qint64 first =
        test::insert_client(*db, QStringLiteral("Jan"), QStringLiteral("Nowak"), QStringLiteral("1970-05-06"));
    auto v = view();
    QTest::mouseClick(child<QPushButton>(*v, "clients_edit_button"), Qt::LeftButton);
    QCOMPARE(child<QDateEdit>(*v, "dob")->date(), QDate(1970, 5, 6));
    type(*v, "first_name", QStringLiteral("Janusz"));
    // The form was filled by Edit, yet this button inserts a new row. It must not update the
    // client that was copied.
    QTest::mouseClick(child<QPushButton>(*v, "add_button"), Qt::LeftButton);
    QCOMPARE(count_clients_rows(), 2);
    QCOMPARE(read_client(*db, first)->imie, QStringLiteral("Jan"));
    // Equal surnames are ordered by first name, so Jan stands before Janusz. The extra parentheses
    // stop the macro from taking the comma inside the braces as its own.
    QCOMPARE(rows(*v), (QStringList{"Nowak Jan", "Nowak Janusz"}));
}

// "Zapisz zmiany" cannot be pressed until a client is copied by Edit, and
// it must not look as if it could: grey, then the scheme's colour, like
// "Dodaj klienta" beside it.
void TestClientsView::disabledButtonLooksDisabled()
{
    test::insert_client(*db, QStringLiteral("Jan"), QStringLiteral("Nowak"));
    auto v = view();
    // The colours below are read from rendered pixels, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(v.get()));
    auto* save = child<QPushButton>(*v, "save_changes_button");
    auto* add = child<QPushButton>(*v, "add_button");
    // Takes one pixel, 8 from the left edge and half way down, to stand for the button's
    // background. Both buttons are sampled at the same place, which makes their colours
    // comparable.
    const auto colour = [](QPushButton* button) {
        return button->grab().toImage().pixelColor(8, button->height() / 2);
    };
    QVERIFY(!save->isEnabled());
    QCOMPARE(colour(save), QColor(QStringLiteral("#e4e4e4")));
    QTest::mouseClick(child<QPushButton>(*v, "clients_edit_button"), Qt::LeftButton);
    QVERIFY(save->isEnabled());
    QCOMPARE(colour(save), colour(add));
    // Without this, the comparison above would also pass if both buttons were painted grey.
    QVERIFY(colour(add) != QColor(QStringLiteral("#e4e4e4")));
}

void TestClientsView::arrowKeysDoNotChangeDetails()
{
    test::insert_client(*db, QStringLiteral("Adam"), QStringLiteral("Abacki"));
    test::insert_client(*db, QStringLiteral("Beata"), QStringLiteral("Babacka"));
    auto v = view();
    auto* list = child<QListWidget>(*v, "clients_list");
    auto* info = child<QTextEdit>(*v, "clients_info_box");
    QVERIFY(info->toPlainText().startsWith(QStringLiteral("Adam Abacki\n")));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // Shows that the key really moved the current row. Otherwise unchanged details would prove
    // nothing.
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(info->toPlainText().startsWith(QStringLiteral("Adam Abacki\n")));
    // visualItemRect() gives viewport coordinates, and a list widget receives its mouse events
    // through the viewport, so the click goes there and not to the list itself.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QVERIFY(info->toPlainText().startsWith(QStringLiteral("Beata Babacka\n")));
}

void TestClientsView::clickShowsFiveLines()
{
    // Written as SQL so that address, phone and email are filled too. The address holds a line
    // break, which the details must keep.
    db->query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                             "VALUES ('Anna', 'Nowak', '1981-01-02', 'ul. A 1\nGdańsk', '600', 'a@b.pl', 2)"));
    QVERIFY(db->conn.commit());
    auto v = view();
    // Nothing is clicked: these are the details drawn when the screen opens. Five entries give six
    // lines of text here, because the address takes two.
    QCOMPARE(child<QTextEdit>(*v, "clients_info_box")->toPlainText(),
             QStringLiteral("Anna Nowak\nEmail: a@b.pl\nTelefon: 600\nData urodzenia: 1981-01-02\n"
                            "Adres: ul. A 1\nGdańsk"));
}

void TestClientsView::refusedInsertShowsNoSuccess()
{
    auto v = view();
    // The refusal is set up after the view is built, and both names pass the length check, so the
    // add fails in the database and not in the form's validation.
    QVERIFY(test::refuse_statements(*db, "BEFORE INSERT", "klienci", "refused"));
    QVERIFY(db->conn.commit());
    type(*v, "first_name", QStringLiteral("Anna"));
    type(*v, "last_name", QStringLiteral("Nowak"));
    QTest::mouseClick(child<QPushButton>(*v, "add_button"), Qt::LeftButton);
    // The failure is reported once, not again by a later step of the same click.
    QCOMPARE(db_errors.size(), 1);
    QVERIFY(!child<QLabel>(*v, "clients_status_ok")->isVisible());
    QCOMPARE(child<QLineEdit>(*v, "first_name")->text(), QStringLiteral("Anna"));  // nothing typed is lost
    QCOMPARE(count_clients_rows(), 0);
}

void TestClientsView::otherConnectionsClientsAtNextKeystroke_data()
{
    test::add_writer_rows();
}

// A client that another program adds, renames or deletes while the screen
// is searching shows, or goes, at the next keystroke, with the header's count.
void TestClientsView::otherConnectionsClientsAtNextKeystroke()
{
    ORVENNA_FETCH_WRITER(writer);
    // Adam stays in the table throughout. He must not match while "Ewa" is part of the phrase, but
    // counts again at the end.
    test::insert_client(*db, QStringLiteral("Adam"), QStringLiteral("Zielny"));
    auto v = view();
    auto* search = child<QLineEdit>(*v, "search_input");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("Ewa Zieln"));
    QCOMPARE(header(*v), QStringLiteral("Klienci (0)"));

    // A second connection writes behind the screen's back, so nothing tells the view that the
    // table changed. The writer fetched for the data row decides which kind it is.
    test::OtherConnection other(test::OtherConnection::kind_of(writer), test::small_catalogue());
    QVERIFY(other.write(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                       "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                        {QStringLiteral("Ewa"), QStringLiteral("Zielna")}));
    // The phrase becomes "Ewa Zielna", which fits the client just inserted. A result narrowed from
    // the previous empty one would miss her.
    QTest::keyClick(search, Qt::Key_A);
    QCOMPARE(header(*v), QStringLiteral("Klienci (1)"));
    QCOMPARE(rows(*v), QStringList{"Zielna Ewa"});

    QVERIFY(other.write(QStringLiteral("UPDATE klienci SET nazwisko = ? WHERE imie = ?"),
                        {QStringLiteral("Łąkowa"), QStringLiteral("Ewa")}));
    // The shorter phrase "Ewa Zieln" would still fit the old surname, so zero results show that
    // the new name was read.
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(search->text(), QStringLiteral("Ewa Zieln"));
    QCOMPARE(header(*v), QStringLiteral("Klienci (0)"));
    QVERIFY(rows(*v).isEmpty());

    search->clear();
    // The plain letters "lakow" must find "Łąkowa", a surname that was written by the other
    // connection and not by the screen.
    QTest::keyClicks(search, QStringLiteral("lakow"));
    QCOMPARE(rows(*v), QStringList{QString::fromUtf8("Łąkowa Ewa")});
    QVERIFY(other.write(QStringLiteral("DELETE FROM klienci WHERE imie = ?"), {QStringLiteral("Ewa")}));
    // "lakowa" would still match her if the row existed, so the zero comes from the deletion and
    // not from the longer phrase.
    QTest::keyClick(search, Qt::Key_A);
    QCOMPARE(header(*v), QStringLiteral("Klienci (0)"));

    // The empty phrase lists what is there, the other program's clients included.
    QVERIFY(other.write(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                       "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                        {QStringLiteral("Ola"), QStringLiteral("Zielna")}));
    search->clear();
    // Clearing the box is enough to query again, with no key pressed. "Zielna" sorts before
    // "Zielny".
    QCOMPARE(rows(*v), (QStringList{"Zielna Ola", "Zielny Adam"}));
    QTest::keyClicks(search, QStringLiteral("zieln"));
    QCOMPARE(header(*v), QStringLiteral("Klienci (2)"));
    QVERIFY(db_errors.isEmpty());
}

// Supplies main() with the application object that widgets need and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestClientsView)
#include "tst_clients_view.moc"
