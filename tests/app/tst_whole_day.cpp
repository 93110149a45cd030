// A whole day's work in the real main window, started on a new working
// directory: a client is added, the catalogue is walked and searched, a visit
// is saved, the preparations list is changed, and the exit question is
// answered No. Each step checks what the practitioner sees on the screen;
// and nothing the day prints, nor the window title, carries a client's data.

#include <QtTest>

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include <unistd.h>

#include "app/index.h"
#include "common/examination_parts.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "user_actions.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/preparations/zavrin_suplements_view.h"
#include "screens/settings/setup_view.h"
#include "ui/file_dialogs.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;
using MainWindow = orvenna::index;

using namespace orvenna::test;

namespace {

// Everything written to standard output and standard error while it lives
// (the program's own lines, the Qt warnings the test logger passes on)
// goes to a file; finish() hands it back and writes it on where it was going.
class OutputCapture {
public:
    // Redirects the file descriptors, not the C or Qt streams, so any code in the process that
    // writes to descriptors 1 and 2 is caught. The flushes come first, or text buffered earlier
    // would end up in the capture.
    OutputCapture()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        // Null when no temporary file can be made. Nothing is redirected then, finish() returns an
        // empty array, and the probe check in wholeDay() fails.
        file_ = std::tmpfile();
        saved_out_ = ::dup(STDOUT_FILENO);
        saved_err_ = ::dup(STDERR_FILENO);
        if (file_) {
            ::dup2(::fileno(file_), STDOUT_FILENO);
            ::dup2(::fileno(file_), STDERR_FILENO);
        }
    }
    // Covers the early returns of a failed test: the descriptors are put back and the captured
    // text still reaches the log.
    ~OutputCapture() { finish(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Ends the capture on the first call. Later calls, such as the destructor's, find file_ null
    // and return the same bytes without writing them out again.
    QByteArray finish()
    {
        if (!file_)
            return captured_;
        // Text still in the stdio buffers belongs to the capture, so it is flushed before the
        // descriptors point back to their old targets.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(saved_out_, STDOUT_FILENO);
        ::dup2(saved_err_, STDERR_FILENO);
        ::close(saved_out_);
        ::close(saved_err_);
        // The duplicated descriptors share the file's position, which stands at the end after the
        // writes.
        std::rewind(file_);
        char buffer[4096];
        // Reads until fread() returns 0. With 10000 captured bytes the passes append 4096, 4096
        // and 1808.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            captured_.append(buffer, qsizetype(n));
        std::fclose(file_);
        file_ = nullptr;
        // Everything goes on to standard error, including what was written to standard output; the
        // descriptor is already restored, so it does not land in the file again.
        std::fwrite(captured_.constData(), 1, std::size_t(captured_.size()), stderr);
        return captured_;
    }

private:
    // Also serves as the flag for a running capture: not null from the constructor until finish().
    std::FILE* file_ = nullptr;
    int saved_out_ = -1;
    int saved_err_ = -1;
    QByteArray captured_;
};

// The day's client data: names, phone, e-mail, findings, recommendations.
const QStringList CLIENT_DATA = {"Anna",
                                 QString::fromUtf8("Wiśniewska"),
                                 "Kowalski",
                                 "600 100 200",
                                 "anna@example.com",
                                 QString::fromUtf8("zmęczenie po południu"),
                                 QString::fromUtf8("ból głowy"),
                                 QString::fromUtf8("Płat prawy wątroby"),
                                 "Magnez wieczorem"};

}  // namespace

// Qt Test runs private slots, so wholeDay() is the one test, and the steps are plain methods it
// calls itself. A step relies on what the earlier ones left in the window, the database and the
// members, so it cannot run alone or in another order.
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
    void clientsCardPreviewAndRtf();
    void reopenChangeAndSaveOverSameRow();
    void deleteVisit();
    void preparations();
    void settingsSwitchLanguageAndScheme();
    void exitAnsweredNo();

    int rows(const QString& table);
    // The visit cards on the clients screen, as drawn after pending deletions.
    QList<QFrame*> cards() const;
    QPushButton* card_button(int card, int button) const;
    // The stored visit (id, findings text, recommendations); empty without one.
    Row stored_visit();

    // Set by saveVisit() together with visit_id_, and read by the later steps that check the
    // visit's card, preview and stored row.
    QString today_;
    qint64 visit_id_ = 0;

    // Declared in the order they are created, so that destruction without cleanup() would also
    // take the window first and the directory last.
    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<test::BoxAnswers> boxes_;
    std::unique_ptr<MainWindow> w_;
};

// The window is left to firstStart(), which first checks that the new directory holds no database
// yet.
void TestWholeDay::init()
{
    dir_ = std::make_unique<test::WorkDir>();
    boxes_ = std::make_unique<test::BoxAnswers>();
}

// The window goes first, while the recorder for its message boxes and the directory with its
// database still exist.
void TestWholeDay::cleanup()
{
    w_.reset();
    boxes_.reset();
    dir_.reset();
}

// The table name is pasted into the SQL, so pass plain table names. COUNT(*) gives one row even
// for an empty table, which is what makes reading column 0 of the result valid.
int TestWholeDay::rows(const QString& table)
{
    return w_->database()->query(QStringLiteral("SELECT COUNT(*) FROM ") + table).fetchone().value_or(Row())[0].toInt();
}

// Cards removed with deleteLater() would still be found as children, so those deletions are
// carried out first. The event loop runs inside this call, so pending timers can fire here, and
// the pointers returned hold only until the screen draws its cards again.
QList<QFrame*> TestWholeDay::cards() const
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();  // new cards are shown from the event loop
    return w_->clients_view()
        ->findChild<QWidget*>(QStringLiteral("visits_widget"))
        ->findChildren<QFrame*>(QStringLiteral("visit_card"), Qt::FindDirectChildrenOnly);
}

// Buttons are counted in the order findChildren() gives them: 0 edits the visit, 1 opens the
// preview, 2 deletes. An index past the end breaks the precondition of at(), so check
// cards().size() first.
QPushButton* TestWholeDay::card_button(int card, int button) const
{
    return cards().at(card)->findChildren<QPushButton*>(QStringLiteral("visit_icon_button")).at(button);
}

// There is no ORDER BY, so the result is definite only while the table holds at most one visit, as
// it does through the day.
Row TestWholeDay::stored_visit()
{
    return w_->database()->query(QStringLiteral("SELECT id, wynik, zalecenia FROM wizyty")).fetchone().value_or(Row());
}

void TestWholeDay::wholeDay()
{
    using Step = void (TestWholeDay::*)();
    // Starts before the window is made, so the lines printed during startup are searched too.
    OutputCapture output;
    for (Step step :
         {&TestWholeDay::firstStart, &TestWholeDay::addClient, &TestWholeDay::browseAndSearch, &TestWholeDay::saveVisit,
          &TestWholeDay::clientsCardPreviewAndRtf, &TestWholeDay::reopenChangeAndSaveOverSameRow,
          &TestWholeDay::deleteVisit, &TestWholeDay::preparations, &TestWholeDay::settingsSwitchLanguageAndScheme,
          &TestWholeDay::exitAnsweredNo}) {
        (this->*step)();
        // A failed check returns from its step alone. Without this test the next steps would run
        // on a state the failed one never finished.
        if (QTest::currentTestFailed())
            return;
        for (const QString& data : CLIENT_DATA)
            QVERIFY2(!w_->windowTitle().contains(data), qPrintable(w_->windowTitle()));
    }
    // Closing the window can print as well, so it is destroyed while the capture still runs.
    w_.reset();
    // A Qt warning reaches the capture as the program's own would.
    qWarning("output capture probe");
    const QString printed = QString::fromUtf8(output.finish());
    // Shows that the capture worked. An empty one would pass the search for client data below
    // without having proved anything.
    QVERIFY(printed.contains(QStringLiteral("output capture probe")));
    // Case is ignored here, and a match inside a longer word counts too: a printed "susanna" would
    // fail on "Anna".
    for (const QString& data : CLIENT_DATA)
        QVERIFY2(!printed.contains(data, Qt::CaseInsensitive), qPrintable(data + QStringLiteral(" was printed")));
}

void TestWholeDay::firstStart()
{
    QVERIFY(!QFile::exists(QStringLiteral("data/orvenna.db")));
    w_ = std::make_unique<MainWindow>();
    QCOMPARE(w_->startup_exit_code(), 0);
    // The later steps click, type and ask whether widgets are visible, which needs a window that
    // is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    QCOMPARE(boxes_->count(), 0);
    QVERIFY(QFile::exists(QStringLiteral("data/orvenna.db")));

    // The examination screen, in Polish, with the catalogue's top level.
    QCOMPARE(w_->windowTitle(), QString::fromUtf8("Okno główne"));
    QCOMPARE(win::stack(*w_)->currentWidget(), static_cast<QWidget*>(w_->examination_view()));
    ekran_glowny& s = *w_->examination_view();
    QCOMPARE(tree_labels(s),
             (QStringList{"ALERGENY", "ANATOMIA LATIN", "ANATOMIA PL", "EMOCJE", QString::fromUtf8("OGNISKA ZAKAŹNE"),
                          "OGOLNE", "PREPARATY", "STRUKTURY KOMORKOWE", "SUBSTANCJE BIOCHEMICZNE", "SZCZEPIONKI",
                          "TOKSYNY"}));
    QCOMPARE(exam::client_info_label(s)->text(), QStringLiteral("klient:"));
    QCOMPARE(exam::selected_list(s)->count(), 0);
    QCOMPARE(exam::save_button(s)->text(), QStringLiteral("Zapisz"));
    // A new database has no clients but already holds the preparations. preparations() builds on
    // this 66, expecting 67 after adding one and 66 again after deleting it.
    QCOMPARE(rows(QStringLiteral("klienci")), 0);
    QCOMPARE(rows(QStringLiteral("preparaty")), 66);
}

void TestWholeDay::addClient()
{
    ekran_glowny& s = *w_->examination_view();
    QString dialog_title;
    // The practitioner fills the form by keyboard and presses OK.
    s.set_run_dialog([&dialog_title](QDialog& d) {
        // The cast holds because the button clicked below opens the form for a new client.
        auto& form = static_cast<AddClientDialog&>(d);
        // Shown with show(), not exec(), so no nested event loop starts and the typing below runs
        // straight through.
        d.show();
        dialog_title = d.windowTitle();
        type(exam::first_name(form), QStringLiteral("Anna"));
        type(exam::last_name(form), QString::fromUtf8("Wiśniewska"));
        type(exam::phone(form), QStringLiteral("600 100 200"));
        type(exam::email(form), QStringLiteral("anna@example.com"));
        QTest::mouseClick(exam::ok_button(form), Qt::LeftButton);
        // The OK click has already set the result, so the screen receives what a dialog run in the
        // usual way would return.
        return d.result();
    });
    // The whole form is filled in and accepted inside this click, so the checks below see the
    // finished state.
    click(exam::add_client_button(s));
    QCOMPARE(dialog_title, QStringLiteral("Dodaj klienta"));
    QCOMPARE(boxes_->count(), 0);
    QCOMPARE(exam::client_info_label(s)->text(), QString::fromUtf8("klient: Anna Wiśniewska"));
    QCOMPARE(rows(QStringLiteral("klienci")), 1);
}

void TestWholeDay::browseAndSearch()
{
    ekran_glowny& s = *w_->examination_view();

    // Into a group by double click; a click on a row puts its label into the
    // manual input.
    double_click_row(exam::tree(s), tree_row(s, QStringLiteral("EMOCJE")));
    // Opening a group replaces the rows of the tree: the eleven top entries are gone and its five
    // members are listed alone.
    QCOMPARE(tree_labels(s), (QStringList{"Gniew", QString::fromUtf8("Radość"), "Smutek", "Strach", "Troska"}));
    // The double click's first click took the group's label too; the
    // practitioner clears the field.
    QCOMPARE(exam::manual_input(s)->toPlainText().trimmed(), QStringLiteral("EMOCJE"));
    click(exam::clear_field_button(s));
    QCOMPARE(exam::manual_input(s)->toPlainText(), QString());
    click_row(exam::tree(s), tree_row(s, QStringLiteral("Strach")));
    QCOMPARE(exam::manual_input(s)->toPlainText().trimmed(), QStringLiteral("Strach"));

    // Back to the top level with the Left key, the group row current again.
    exam::tree(s)->setFocus();
    // The key goes to the tree, hence the focus set before it. Coming back must bring all eleven
    // top entries and keep the practitioner's place on the group just left.
    QTest::keyClick(exam::tree(s), Qt::Key_Left);
    QCOMPARE(tree_labels(s).size(), 11);
    QVERIFY(exam::tree(s)->currentItem());
    QCOMPARE(exam::tree(s)->currentItem()->data(0, ekran_glowny::TREE_LABEL_ROLE).toString().trimmed(),
             QStringLiteral("EMOCJE"));

    // Search from three characters on; a found row is clicked like any other.
    click(exam::search_input(s));
    // The phrase stops in the middle of its last word, so a part of a label has to be enough to
    // find the row.
    type(exam::search_input(s), QString::fromUtf8("Płat prawy wą"));
    QCOMPARE(tree_labels(s), QStringList{QString::fromUtf8("Płat prawy wątroby")});
    click_row(exam::tree(s), exam::tree(s)->topLevelItem(0));
    // The field was not cleared after "Strach", so the second label is added on a line of its own.
    QCOMPARE(exam::manual_input(s)->toPlainText().trimmed(), QString::fromUtf8("Strach\nPłat prawy wątroby"));

    // The gathered labels become one finding.
    click(exam::save_result_button(s));
    // Saving joins the lines of the field with a bullet: "Strach" and "Płat prawy wątroby" make
    // one entry, not two.
    QCOMPARE(s.selected_entries(), QStringList{QString::fromUtf8("Strach • Płat prawy wątroby")});
    QCOMPARE(exam::manual_input(s)->toPlainText().trimmed(), QString::fromUtf8("Strach\nPłat prawy wątroby"));
    // Saving leaves the text in the field. Without this click the next finding would begin with
    // the two labels again.
    click(exam::clear_field_button(s));
    QCOMPARE(exam::manual_input(s)->toPlainText(), QString());

    // Typed text becomes a finding of its own.
    click(exam::manual_input(s));
    type(exam::manual_input(s), QString::fromUtf8("zmęczenie po południu"));
    click(exam::save_result_button(s));
    QCOMPARE(
        s.selected_entries(),
        (QStringList{QString::fromUtf8("Strach • Płat prawy wątroby"), QString::fromUtf8("zmęczenie po południu")}));
    QCOMPARE(list_texts(exam::selected_list(s)).size(), 2);
}

void TestWholeDay::saveVisit()
{
    ekran_glowny& s = *w_->examination_view();
    click(exam::recommendations(s));
    type(exam::recommendations(s), QStringLiteral("Magnez wieczorem"));
    click(exam::save_button(s));
    // Expects one box in total, since the steps before this one showed none; the later steps clear
    // the record before they count.
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().text, QStringLiteral("Wyniki badania zapisano."));
    QCOMPARE(boxes_->last().icon, QMessageBox::Information);

    // The screen is ready for the next visit; the visit is one stored row.
    QCOMPARE(exam::client_info_label(s)->text(), QStringLiteral("klient:"));
    // The form is emptied by saving, so the next visit cannot take over the client, findings or
    // recommendations of this one.
    QCOMPARE(exam::selected_list(s)->count(), 0);
    QCOMPARE(exam::recommendations(s)->toPlainText(), QString());
    QCOMPARE(rows(QStringLiteral("wizyty")), 1);
    const Row visit =
        w_->database()->query(QStringLiteral("SELECT id, data, zalecenia FROM wizyty")).fetchone().value_or(Row());
    // Kept in the ISO form, yyyy-MM-dd, which the table, the visit card, the preview and the
    // document share.
    today_ = QDate::currentDate().toString(Qt::ISODate);
    visit_id_ = visit[0].toLongLong();
    QCOMPARE(visit[1].toString(), today_);
    QCOMPARE(visit[2].toString(), QStringLiteral("Magnez wieczorem"));
}

void TestWholeDay::clientsCardPreviewAndRtf()
{
    win::clients_action(*w_)->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Klienci"));
    QWidget* v = w_->clients_view();
    QCOMPARE(win::stack(*w_)->currentWidget(), v);
    auto* header = child<QLabel>(v, "clients_header_title");
    auto* list = child<QListWidget>(v, "clients_list");
    auto* search = child<QLineEdit>(v, "search_input");
    QCOMPARE(header->text(), QStringLiteral("Klienci (1)"));

    // A second client through the screen's own form.
    click(child<QLineEdit>(v, "first_name"));
    type(child<QLineEdit>(v, "first_name"), QStringLiteral("Jan"));
    click(child<QLineEdit>(v, "last_name"));
    type(child<QLineEdit>(v, "last_name"), QStringLiteral("Kowalski"));
    click(child<QPushButton>(v, "add_button"));
    QVERIFY(child<QLabel>(v, "clients_status_ok")->isVisible());
    QCOMPARE(header->text(), QStringLiteral("Klienci (2)"));
    // Shown and sorted by surname: Kowalski comes first although he was added second.
    QCOMPARE(list_texts(list), (QStringList{"Kowalski Jan", QString::fromUtf8("Wiśniewska Anna")}));

    // Found by a part of the surname; the details and the one visit card.
    click(search);
    // Lower case finds "Wiśniewska", and the title counts the matches, so it falls from 2 to 1.
    // The phrase stays in the field, which is why deleteVisit() still finds Anna alone in the
    // list.
    type(search, QString::fromUtf8("wiś"));
    QCOMPARE(header->text(), QStringLiteral("Klienci (1)"));
    QCOMPARE(list_texts(list), QStringList{QString::fromUtf8("Wiśniewska Anna")});
    click_list_row(list, 0);
    const QString details = child<QTextEdit>(v, "clients_info_box")->toPlainText();
    QVERIFY2(details.startsWith(QString::fromUtf8("Anna Wiśniewska\n")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Telefon: 600 100 200")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("anna@example.com")), qPrintable(details));
    QCOMPARE(cards().size(), 1);
    QCOMPARE(cards().at(0)->findChild<QLabel*>(QStringLiteral("visit_card_date"))->text(),
             QStringLiteral("Data badania ") + today_);

    // The preview, and the RTF saved from it.
    const QString report = dir_->file(QStringLiteral("raport.doc"));
    QString offered;
    // Stands in for the file dialog: it notes the path offered and answers with a file in the
    // test's directory. It refers to local variables, so it is taken away again before they go out
    // of scope.
    set_save_file_answerer([&](const QString&, const QString& directory, const QString&) {
        offered = directory;
        return report;
    });
    // Looked up before the timer is set. card_button() runs the event loop through cards(), and a
    // timer already waiting would fire there, with no dialog open yet.
    QPushButton* eye = card_button(0, 1);
    QStringList page;
    bool seen = false;
    // The click on the eye button blocks in the preview's own event loop. The timer fires inside
    // that loop and works the dialog from there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        // Collects the labels of the page itself, so the window's buttons and other texts stay out
        // of the comparison below.
        for (QLabel* l : dialog->findChild<QWidget*>(QStringLiteral("visit_preview_page"))->findChildren<QLabel*>())
            page << l->text();
        click(dialog->findChild<QPushButton*>(QStringLiteral("visit_preview_download")));
        // Closing the dialog is what lets the click on the eye button return.
        dialog->findChild<QPushButton*>(QStringLiteral("visit_preview_close"))->click();
    });
    // Leaves out the box from saving the visit, so the one counted below is the notice that the
    // document was saved.
    boxes_->clear();
    click(eye);
    set_save_file_answerer(nullptr);
    // The comparisons below mean something only if the timer's code met an open dialog.
    QVERIFY(seen);
    QCOMPARE(page,
             (QStringList{"Podsumowanie konsultacji", QString::fromUtf8("Anna Wiśniewska"), "Data badania: " + today_,
                          "Wyniki", QString::fromUtf8("Strach • Płat prawy wątroby"),
                          QString::fromUtf8("zmęczenie po południu"), "zalecenia", "Magnez wieczorem"}));
    QVERIFY2(offered.endsWith(QStringLiteral(".doc")), qPrintable(offered));
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().text, QStringLiteral("Dokument zapisany"));

    // Plain ASCII RTF, letters outside ASCII as \u escapes, CR LF line ends.
    const QByteArray bytes = dir_->read(QStringLiteral("raport.doc"));
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi"));
    QVERIFY(bytes.endsWith("}"));
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // pass the comparison.
    for (const char b : bytes)
        QVERIFY2(static_cast<unsigned char>(b) < 128, "a byte of 128 or more");
    // Both counts are equal only if no line feed stands without a carriage return before it.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // RTF writes a character as its decimal code, with "?" for readers that do not know the
    // escape: ś is U+015B, which is 256 + 80 + 11 = 347. The size is in half points, so fs32 is 16
    // points.
    QVERIFY(bytes.contains("\\b\\fs32 Anna Wi\\u347?niewska\\b0"));
    QVERIFY(bytes.contains("Data badania: " + today_.toLatin1()));
    // The indent is in twips, 1440 to the inch, so li360 sets the findings in by a quarter of an
    // inch, while the recommendations further down stand at the margin. The escapes are the bullet
    // (8226), ł (322) and ą (261).
    QVERIFY(bytes.contains("\\pard\\li360 Strach \\u8226? P\\u322?at prawy w\\u261?troby\\par\r\n"));
    QVERIFY(bytes.contains("\\pard\\li360 zm\\u281?czenie po po\\u322?udniu\\par\r\n"));
    QVERIFY(bytes.contains("\\pard\\ql Magnez wieczorem\\par\r\n"));
}

void TestWholeDay::reopenChangeAndSaveOverSameRow()
{
    // The card's edit button opens the visit on the examination screen.
    click(card_button(0, 0));
    QCOMPARE(win::stack(*w_)->currentWidget(), static_cast<QWidget*>(w_->examination_view()));
    QCOMPARE(w_->windowTitle(), QString::fromUtf8("Okno główne"));
    ekran_glowny& s = *w_->examination_view();
    QCOMPARE(exam::client_info_label(s)->text(), QString::fromUtf8("klient: Anna Wiśniewska"));
    // The stored text has to split back into the same two entries; the bullet inside the first one
    // must not divide it.
    QCOMPARE(
        s.selected_entries(),
        (QStringList{QString::fromUtf8("Strach • Płat prawy wątroby"), QString::fromUtf8("zmęczenie po południu")}));
    QCOMPARE(exam::recommendations(s)->toPlainText(), QStringLiteral("Magnez wieczorem"));

    // One more finding typed in, the recommendations extended.
    click(exam::manual_input(s));
    type(exam::manual_input(s), QString::fromUtf8("ból głowy"));
    click(exam::save_result_button(s));
    click(exam::recommendations(s));
    // Ctrl+End puts the cursor behind the existing text. The click before it may have left the
    // cursor elsewhere, and ", woda" would then land inside the old recommendation.
    QTest::keyClick(exam::recommendations(s), Qt::Key_End, Qt::ControlModifier);
    type(exam::recommendations(s), QStringLiteral(", woda"));
    boxes_->clear();
    click(exam::save_button(s));
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().text, QStringLiteral("Wyniki badania zapisano."));

    // Still one visit, the same row, changed.
    QCOMPARE(rows(QStringLiteral("wizyty")), 1);
    const Row visit = stored_visit();
    // The same id and a count of one show that the open visit was overwritten, not stored again
    // beside the old one.
    QCOMPARE(visit[0].toLongLong(), visit_id_);
    // Checks just the end: a new finding is stored after the existing ones.
    QVERIFY(visit[1].toString().endsWith(QString::fromUtf8("ból głowy")));
    QCOMPARE(visit[2].toString(), QStringLiteral("Magnez wieczorem, woda"));
}

void TestWholeDay::deleteVisit()
{
    win::clients_action(*w_)->trigger();
    QWidget* v = w_->clients_view();
    // Both clients are still stored; the search phrase from the earlier step goes on filtering the
    // list, and Anna's card is there without another click.
    QCOMPARE(list_texts(child<QListWidget>(v, "clients_list")), QStringList{QString::fromUtf8("Wiśniewska Anna")});
    QCOMPARE(cards().size(), 1);

    // The preview shows the changed visit.
    QPushButton* eye = card_button(0, 1);
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Reads the labels named as body text, so the headings, the client's name and the date
        // that the earlier comparison covered are not in this list.
        for (QLabel* l : dialog->findChildren<QLabel*>(QStringLiteral("visit_preview_text")))
            texts << l->text();
        dialog->findChild<QPushButton*>(QStringLiteral("visit_preview_close"))->click();
    });
    click(eye);
    QCOMPARE(texts,
             (QStringList{QString::fromUtf8("Strach • Płat prawy wątroby"), QString::fromUtf8("zmęczenie po południu"),
                          QString::fromUtf8("ból głowy"), "Magnez wieczorem, woda"}));

    // The bin asks first; Yes deletes, and the empty state shows.
    boxes_->clear();
    // The answer is queued before the click, because the question is asked and answered while the
    // click runs.
    boxes_->push(QMessageBox::Yes);
    QPushButton* bin = card_button(0, 2);
    click(bin);
    QCOMPARE(boxes_->count(), 1);
    QCOMPARE(boxes_->last().text, QString::fromUtf8("Usunąć wizytę?"));
    // With No as the default, pressing Enter by mistake keeps the visit.
    QCOMPARE(boxes_->last().default_button, QMessageBox::No);
    // The card is gone only after its delayed deletion, which cards() carries out before it looks.
    QVERIFY(cards().isEmpty());
    QCOMPARE(child<QLabel>(v, "visits_empty")->text(), QStringLiteral("-"));
    QCOMPARE(rows(QStringLiteral("wizyty")), 0);
    // Deleting a visit must leave its client in place, so both are still counted.
    QCOMPARE(rows(QStringLiteral("klienci")), 2);
}

void TestWholeDay::preparations()
{
    win::zavrin_suplements_action(*w_)->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Preparaty"));
    QWidget* v = w_->preparations_view();
    QCOMPARE(win::stack(*w_)->currentWidget(), v);
    auto* list = child<QListWidget>(v, "preparaty_list");
    auto* search = child<QLineEdit>(v, "search_input");
    auto* name = child<QLineEdit>(v, "name_input");
    auto* description = child<QPlainTextEdit>(v, "description_input");
    auto* save = child<QPushButton>(v, "save_button");
    auto* remove = child<QPushButton>(v, "delete_button");
    auto* ok_note = child<QLabel>(v, "zavrin_status_ok");
    auto* header = child<QLabel>(v, "zavrin_header_title");
    QCOMPARE(header->text(), QStringLiteral("Preparaty (66)"));
    // The title counts all preparations, but the list is divided into pages, so its own length is
    // not compared with 66.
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
    QCOMPARE(header->text(), QStringLiteral("Preparaty (67)"));
    QCOMPARE(rows(QStringLiteral("preparaty")), 67);

    // Find it, take it into the form, delete it after the question.
    click(search);
    type(search, QStringLiteral("aronia"));
    // The phrase is in lower case and matches a word in the middle of the name.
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
    QCOMPARE(boxes_->last().default_button, QMessageBox::No);
    // The phrase "aronia" is still in the search field and nothing matches it any more, so the
    // list and the count in the title are empty while 66 preparations remain stored.
    QCOMPARE(list->count(), 0);
    QCOMPARE(name->text(), QString());
    // The form is emptied along with the deletion, so the button has nothing left to act on and a
    // second click cannot delete another entry.
    QVERIFY(!remove->isEnabled());
    QCOMPARE(header->text(), QStringLiteral("Preparaty (0)"));
    // Without the search phrase the whole list is back, one shorter.
    click(search);
    // Select all and Backspace empty the field by keyboard; the change of text alone has to refill
    // the list.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(header->text(), QStringLiteral("Preparaty (66)"));
    QVERIFY(!list_texts(list).contains(added));
    QCOMPARE(rows(QStringLiteral("preparaty")), 66);
}

void TestWholeDay::settingsSwitchLanguageAndScheme()
{
    boxes_->clear();
    // Unsaved work on the examination screen, which the reload carries over.
    win::main_page_action(*w_)->trigger();
    click(exam::recommendations(*w_->examination_view()));
    type(exam::recommendations(*w_->examination_view()), QStringLiteral("niezapisane"));
    // Taken from the button as drawn, before the scheme changes; the same button on the new screen
    // is compared with the green one below.
    const QColor pink = button_colour(exam::save_button(*w_->examination_view()));
    QCOMPARE(pink, QColor(QStringLiteral("#ff66ef")));

    win::settings_action(*w_)->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Ustawienia"));
    SetupView* settings = w_->setup_view();
    QCOMPARE(win::stack(*w_)->currentWidget(), static_cast<QWidget*>(settings));
    const QList<QLabel*> state = settings->findChildren<QLabel*>(QStringLiteral("setup_label"));
    QVERIFY(state.size() >= 2);
    QCOMPARE(state.at(0)->text(), QString::fromUtf8("aktualny język : polski"));
    QCOMPARE(state.at(1)->text(), QStringLiteral("aktualna kolorystyka : primary"));
    QCOMPARE(settings->language_combo()->items(), (QStringList{"english", "polski"}));

    // A QPointer turns null when its widget is destroyed, which is how the test can tell that the
    // old screens are really gone and not just hidden.
    const QPointer<QWidget> old_screens[] = {
        QPointer<QWidget>(w_->examination_view()), QPointer<QWidget>(w_->clients_view()),
        QPointer<QWidget>(w_->preparations_view()), QPointer<QWidget>(w_->setup_view())};
    pick(settings->language_combo(), QStringLiteral("english"));
    pick(settings->color_combo(), QStringLiteral("orvenna"));
    // Rebuilds all the screens, so settings, state and other pointers into the old ones must not
    // be used from here on.
    click(child<QPushButton>(settings, "setup_save_button"));
    // The old screens are deleted through the event loop, so the pending deletions are carried out
    // before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& old : old_screens)
        QVERIFY(!old);
    QCOMPARE(boxes_->count(), 0);

    // Stored, and the settings screen, new, current and in English.
    const QJsonObject stored = QJsonDocument::fromJson(dir_->read(QStringLiteral("data/setup.json"))).object();
    // The language is stored as an object with a "value" key, the colour scheme as a plain string.
    QCOMPARE(stored.value("jezyk").toObject().value("value").toString(), QStringLiteral("english"));
    QCOMPARE(stored.value("kolor").toString(), QStringLiteral("orvenna"));
    QCOMPARE(w_->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(win::stack(*w_)->currentWidget(), static_cast<QWidget*>(w_->setup_view()));
    // Looked up again on the new screen, since the labels found before belonged to the one just
    // destroyed.
    const QList<QLabel*> new_state = w_->setup_view()->findChildren<QLabel*>(QStringLiteral("setup_label"));
    QCOMPARE(new_state.at(0)->text(), QStringLiteral("current language : english"));
    QCOMPARE(new_state.at(1)->text(), QStringLiteral("current colour scheme : orvenna"));
    QCOMPARE(child<QPushButton>(w_->setup_view(), "setup_save_button")->text(), QStringLiteral("Save changes"));

    // The menu bar in English.
    QCOMPARE(win::program_menu(*w_)->title(), QStringLiteral("Program"));
    QCOMPARE(win::settings_action(*w_)->text(), QStringLiteral("Settings"));
    QCOMPARE(win::exit_action(*w_)->text(), QStringLiteral("Exit"));
    QCOMPARE(win::main_page_action(*w_)->text(), QStringLiteral("Main Page"));
    QCOMPARE(win::clients_action(*w_)->text(), QStringLiteral("Clients"));
    QCOMPARE(win::zavrin_suplements_action(*w_)->text(), QStringLiteral("Zavrin Supplements"));

    // Every screen built again in English and the green scheme; the unsaved
    // recommendation is carried over to the new examination screen.
    for (QWidget* screen : {static_cast<QWidget*>(w_->examination_view()), static_cast<QWidget*>(w_->clients_view()),
                            static_cast<QWidget*>(w_->preparations_view()), static_cast<QWidget*>(w_->setup_view())}) {
        // Both colours are checked: finding the green alone would not notice a rule in which the
        // old pink was left behind.
        QVERIFY2(screen->styleSheet().contains(QStringLiteral("#3fa28c")), qPrintable(screen->objectName()));
        QVERIFY2(!screen->styleSheet().contains(QStringLiteral("#ff66ef")), qPrintable(screen->objectName()));
    }
    QVERIFY(w_->menuBar()->styleSheet().contains(QStringLiteral("#3fa28c")));

    win::main_page_action(*w_)->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Main window"));
    // Fetched anew, as the examination screen used in the earlier steps no longer exists.
    ekran_glowny& s = *w_->examination_view();
    QCOMPARE(exam::save_button(s)->text(), QStringLiteral("Save"));
    QCOMPARE(exam::add_client_button(s)->text(), QStringLiteral("Add client"));
    QCOMPARE(exam::save_result_button(s)->text(), QStringLiteral("Save finding"));
    QCOMPARE(exam::client_info_label(s)->text(), QStringLiteral("client:"));
    // The practitioner's own text stays as typed; the change of language touches the labels around
    // it.
    QCOMPARE(exam::recommendations(s)->toPlainText(), QStringLiteral("niezapisane"));
    QCOMPARE(button_colour(exam::save_button(s)), QColor(QStringLiteral("#3fa28c")));

    win::clients_action(*w_)->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Clients"));
    // Two clients here and 66 preparations below: the reload changes the language and colours, not
    // the stored data.
    QCOMPARE(child<QLabel>(w_->clients_view(), "clients_header_title")->text(), QStringLiteral("Clients (2)"));
    QCOMPARE(button_colour(child<QPushButton>(w_->clients_view(), "add_button")), QColor(QStringLiteral("#3fa28c")));
    // The pager's arrows are read by their names, in English too.
    QCOMPARE(child<QPushButton>(w_->clients_view(), "prev_button")->accessibleName(), QStringLiteral("Previous page"));
    QCOMPARE(child<QPushButton>(w_->clients_view(), "next_button")->accessibleName(), QStringLiteral("Next page"));

    win::zavrin_suplements_action(*w_)->trigger();
    QCOMPARE(w_->windowTitle(), QStringLiteral("Preparations"));
    QWidget* v = w_->preparations_view();
    QCOMPARE(child<QLabel>(v, "zavrin_header_title")->text(), QStringLiteral("Preparations (66)"));
    QCOMPARE(child<QPushButton>(v, "save_button")->text(), QStringLiteral("Add preparation"));
    QCOMPARE(button_colour(child<QPushButton>(v, "save_button")), QColor(QStringLiteral("#3fa28c")));
    QCOMPARE(child<QPushButton>(v, "next_button")->accessibleName(), QStringLiteral("Next page"));
}

void TestWholeDay::exitAnsweredNo()
{
    // Remembered so that the checks after the question can show that the screen and the title did
    // not change.
    QWidget* before = win::stack(*w_)->currentWidget();
    const QString title = w_->windowTitle();
    boxes_->clear();
    // No Yes is queued here, unlike for the deletions. The call returns once the question is
    // answered, so the window can be checked straight after it.
    win::exit_action(*w_)->trigger();
    QCOMPARE(boxes_->count(), 1);
    // The texts are in English because the step before switched the language, so this one has to
    // follow it.
    QCOMPARE(boxes_->last().title, QStringLiteral("Exit"));
    QCOMPARE(boxes_->last().text, QStringLiteral("Are you sure you want to close the program?"));
    QCOMPARE(boxes_->last().default_button, QMessageBox::No);
    QVERIFY(w_->isVisible());
    QCOMPARE(win::stack(*w_)->currentWidget(), before);
    QCOMPARE(w_->windowTitle(), title);
}

// The test class with Q_OBJECT stands in this .cpp file, so its moc output is included here and
// not compiled on its own.
QTEST_MAIN(TestWholeDay)
#include "tst_whole_day.moc"
