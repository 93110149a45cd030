// The main window: start-up, menu, screen switching, reload, exit and the
// decisions taken when files or the database fail.

#include <QtTest>

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPainter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QStackedWidget>

#include "app/ekran_ladowania.h"
#include "app/index.h"
#include "db/backup.h"
#include "common/testutil.h"
#include "common/examination_parts.h"
#include "common/window_parts.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/manual_input.h"
#include "screens/preparations/zavrin_suplements_view.h"
#include "screens/settings/setup_view.h"
#include "core/images.h"
#include "core/qt_translations.h"
#include "db/client_record.h"

#include <sqlite3.h>

using namespace orvenna;
namespace win = orvenna::test::win;
namespace exam = orvenna::test::exam;
using MainWindow = orvenna::index;

// The seeded database the build stores in the program, taken away and put
// back, for a first start that has to seed.
static void unload_stored_database()
{
    // Q_CLEANUP_RESOURCE declares a function in the scope where it stands, so it cannot be used
    // inside a namespace. That is why this helper and its counterpart sit at global scope, ahead
    // of the unnamed namespace.
    Q_CLEANUP_RESOURCE(first_start_database);
}

// Resource registration is shared by the whole process, not held per window. A test that unloads
// the database has to call this before it ends, or later tests that start without a database file
// would seed instead of copying.
static void reload_stored_database()
{
    Q_INIT_RESOURCE(first_start_database);
}

namespace {

// The screen on top when the main window first appears.
class FirstShow : public QObject {
public:
    // A filter on the application object sees events for all objects before they are delivered.
    // Create the watcher before the window: the window appears inside its own constructor, so a
    // watcher made afterwards would miss the event. QObject's destructor takes the filter off
    // again.
    FirstShow() { qApp->installEventFilter(this); }
    // Stays null until a main window has been shown, so a comparison with a real screen also fails
    // when no window appeared at all.
    QWidget* screen = nullptr;
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<MainWindow*>(watched);
        // Only the first Show counts, and the screen has to be read at that moment. By the time
        // the constructor returns, the stack may have moved on from the loading screen to the
        // examination screen.
        if (w && event->type() == QEvent::Show && !shown) {
            shown = true;
            screen = win::stack(*w)->currentWidget();
        }
        // Returning false lets the event travel on to its receiver; true would swallow it and
        // change the start being watched.
        return false;
    }
};

// The delay before the day's first copy is reported, for one test.
class BackupNoticeDelay {
public:
    // The delay is static in the window class and applies to windows made after this point, so
    // declare the object before the window. The destructor sets 300 ms, not whatever value was
    // there before, so two of these should not overlap.
    explicit BackupNoticeDelay(std::chrono::milliseconds delay) { MainWindow::set_backup_notice_delay(delay); }
    ~BackupNoticeDelay() { MainWindow::set_backup_notice_delay(std::chrono::milliseconds(300)); }
};

// Every file and folder under data/, with the bytes of each file: what a
// start that fails must leave as it found it.
QMap<QString, QByteArray> data_snapshot()
{
    // QMap keeps its keys sorted, so two snapshots compare equal whatever order the directory
    // iterator returned the entries in.
    QMap<QString, QByteArray> out;
    // The path is relative to the current directory. Hidden and system entries are included so
    // that a leftover dot file counts as a change too.
    QDirIterator it(QStringLiteral("data"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // The isFile() test comes first so that a folder is never opened. Whatever yields no bytes
        // to read gets the marker text, which keeps its path in the map: a folder created or
        // removed by a start makes the snapshots differ.
        out.insert(path,
                   it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>"));
    }
    return out;
}

QStringList menu_texts(const MainWindow& w)
{
    // The order is fixed by this list, not by the position in the menus: program menu, settings,
    // exit, main page, clients, supplements. Expected lists in the tests have to follow it.
    return {win::program_menu(w)->title(),  win::settings_action(w)->text(),
            win::exit_action(w)->text(),    win::main_page_action(w)->text(),
            win::clients_action(w)->text(), win::zavrin_suplements_action(w)->text()};
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with _data added supplies
// its rows. The tests build their own WorkDir and windows, so none needs another's files. WorkDir
// is declared ahead of the window, so the window is destroyed before the folder it works in.
class TestIndex : public QObject {
    Q_OBJECT
private slots:
    void startsOnExaminationScreen();
    void loadingScreenOnlyWhileCreating();
    void daysFirstCopyShownWhileItLasts();
    void progressMessagesAreTranslated_data();
    void progressMessagesAreTranslated();
    void menuTextsWithAndWithoutKeys();
    void switchesScreens();
    void reloadRebuildsScreens();
    void exitQuestion();
    void standardButtonsInTheInterfaceLanguage_data();
    void standardButtonsInTheInterfaceLanguage();
    void configurationProblemsEndStartUp_data();
    void configurationProblemsEndStartUp();
    void languageFileProblemsShowDefaults();
    void boxesBeforeTheLanguageIsKnownArePolish_data();
    void boxesBeforeTheLanguageIsKnownArePolish();
    void languageValuesThatAreNotTexts();
    void reloadWithBrokenConfigurationKeepsScreens();
    void databaseCannotBeOpened();
    void databaseProblemsInPlainWords_data();
    void databaseProblemsInPlainWords();
    void failedStatementShowsWarning_data();
    void failedStatementShowsWarning();
    void fullDiskWhileSavingVisit();
    void lockedDatabaseWaitsOnce();
    void damagedSchemaToldOnceAtStart();
    void emptyCatalogueFilledAgainWithOneNote();
    void backgroundFollowsWindow();
    void dailyBackupAtStartUp_data();
    void dailyBackupAtStartUp();
    void firstStartOnMissingOrEmptyFile_data();
    void firstStartOnMissingOrEmptyFile();
};

void TestIndex::startsOnExaminationScreen()
{
    test::WorkDir dir;
    // Declared before the window so that boxes raised inside its constructor are counted as well.
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
    QCOMPARE(w.windowTitle(), QString("Okno główne"));
    QCOMPARE(w.size(), QSize(1100, 800));
    QCOMPARE(w.minimumSize(), QSize(1080, 720));
    QVERIFY(QFile::exists("data/orvenna.db"));
    // The menu bar is the window's own, also where a desktop gathers menus.
    QVERIFY(!w.menuBar()->isNativeMenuBar());

    // The other screens are built once the examination screen has been
    // painted, without anyone asking for them, and stacked in menu order.
    QCOMPARE(win::stack(w)->count(), 1);
    // Right after the constructor no event loop has run, which is why the count was still 1.
    // qWaitFor turns the loop until the condition holds or its time limit passes, and that gives
    // the window its chance to paint and then build the rest.
    QVERIFY(QTest::qWaitFor([&] { return win::stack(w)->count() == 4; }));
    const QList<QWidget*> order{w.examination_view(), w.clients_view(), w.preparations_view(), w.setup_view()};
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(win::stack(w)->widget(i), order[i]);
    // Building the other three screens must not bring one of them to the front.
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
}

// A start that copies the database stored in the program appears once, on
// the finished examination screen, as a later start does; the loading screen
// comes first only when the catalogues have to be seeded.
void TestIndex::loadingScreenOnlyWhileCreating()
{
    test::WorkDir dir;
    test::BoxAnswers boxes;
    // The second start makes the day's copy; however slow the machine, it is
    // not reported here.
    const BackupNoticeDelay never(std::chrono::hours(1));
    {
        // The watcher gets a block of its own with the window. A watcher keeps only the first Show
        // it sees, so each start needs a fresh one.
        FirstShow first;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QCOMPARE(first.screen, static_cast<QWidget*>(w.examination_view()));
        QVERIFY(!win::loading_screen(w));
    }
    {
        FirstShow later;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QCOMPARE(later.screen, static_cast<QWidget*>(w.examination_view()));
        QVERIFY(!win::loading_screen(w));
    }
    // Without the stored database a first start seeds, behind the loading screen.
    QVERIFY(QFile::remove("data/orvenna.db"));
    // Both sources have to be gone, the file on disk and the copy in the program. With either of
    // them left, the start would have something ready to use and would not seed.
    unload_stored_database();
    {
        FirstShow seeding;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QVERIFY(win::loading_screen(w));
        // The two screens differ on purpose: the watcher recorded the loading screen when the
        // window appeared, while the stack already stands on the examination screen once the
        // constructor has returned.
        QCOMPARE(seeding.screen, static_cast<QWidget*>(win::loading_screen(w)));
        QCOMPARE(win::loading_info(w)->text(), QString("Baza danych gotowa."));
        QCOMPARE(win::loading_bar(w)->value(), 100);
        QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
        QVERIFY(QFile::exists("data/orvenna.db"));
    }
    // Called after the seeding window's block has closed, so that start ran wholly without the
    // stored database and the tests that follow find it again.
    reload_stored_database();
    QCOMPARE(boxes.count(), 0);
}

// The day's first start copies the database before the window appears; when
// that takes more than a moment the loading screen says so, and later starts
// the same day show nothing of it.
void TestIndex::daysFirstCopyShownWhileItLasts()
{
    test::WorkDir dir;
    test::BoxAnswers boxes;
    {
        MainWindow first;
    }  // makes the database, nothing to copy yet
    // With a delay of zero the copy is reported however quickly it finishes, so the result does
    // not depend on the speed of the machine.
    const BackupNoticeDelay at_once(std::chrono::milliseconds(0));
    const QString today = "data/backup/" + daily_backup_name(QDate::currentDate());
    {
        FirstShow copying;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QVERIFY(win::loading_screen(w));
        // The copy is made inside the constructor, so only the watcher can tell that the loading
        // screen was on top; two lines further down the examination screen has already taken its
        // place.
        QCOMPARE(copying.screen, static_cast<QWidget*>(win::loading_screen(w)));
        QCOMPARE(win::loading_title(w)->text(), QString("Trwa kopia zapasowa bazy danych"));
        QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
        QVERIFY(QFile::exists(today));
    }
    // The zero delay is still in force here. A loading screen that stays away therefore means that
    // no copy was made, not that a copy was too quick to be noticed.
    FirstShow later;
    MainWindow w;
    QCOMPARE(later.screen, static_cast<QWidget*>(w.examination_view()));
    QVERIFY(!win::loading_screen(w));
    // Comparing the whole listing also rules out a second copy or a leftover temporary file beside
    // the day's copy.
    QCOMPARE(QDir("data/backup").entryList(QDir::Files), QStringList{QFileInfo(today).fileName()});
    QCOMPARE(boxes.count(), 0);
}

void TestIndex::progressMessagesAreTranslated_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("checking") << "Sprawdzanie bazy danych..."
                              << "Checking the database...";
    QTest::newRow("structure") << "Tworzenie struktury bazy danych..."
                               << "Creating the database structure...";
    QTest::newRow("preparations") << "Import preparatów..."
                                  << "Importing preparations...";
    // From here on the message is expected back unchanged although the interface is English. In
    // this row that is because the test deletes the key from the language file; the two rows below
    // expect it with the file's other keys in place.
    QTest::newRow("ready key missing") << "Baza danych gotowa."
                                       << "Baza danych gotowa.";
    QTest::newRow("import untranslated") << "Import danych: x.json"
                                         << "Import danych: x.json";
    QTest::newRow("start untranslated") << "Trwa tworzenie bazy danych..."
                                        << "Trwa tworzenie bazy danych...";
}

void TestIndex::progressMessagesAreTranslated()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    test::WorkDir dir;
    dir.write("data/setup.json", R"({"jezyk": {"value": "english"}})");
    ConfigMap en;
    // The file is read, one key is taken out and the rest is written back, so the other rows still
    // find their translations. It has to happen before the window is built, because the window
    // reads the language at start.
    QVERIFY(read_json_file("data/language/english/language.json", en, nullptr));
    en.erase("db_progress_ready");
    dir.write("data/language/english/language.json", serialize_config(en));
    MainWindow w;
    // The loading screen appears when seeding starts and then shows every message.
    w.aktualizuj_postep_bazy(25, 200, progress_messages::creating);
    QVERIFY(win::loading_screen(w));
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(win::loading_screen(w)));
    // The bar takes the numbers as given and does not turn them into a percentage: 42 of 200 must
    // leave the maximum at 200 and the value at 42, not 21 of 100.
    w.aktualizuj_postep_bazy(42, 200, message);
    QCOMPARE(win::loading_bar(w)->maximum(), 200);
    QCOMPARE(win::loading_bar(w)->value(), 42);
    QCOMPARE(win::loading_info(w)->text(), shown);
}

void TestIndex::menuTextsWithAndWithoutKeys()
{
    test::WorkDir dir;
    MainWindow w;
    QCOMPARE(menu_texts(w),
             (QStringList{"Program", "Ustawienia", "Zakończ", "Strona główna", "Klienci", "Suplementy Zavrin"}));
    // The four entries are the Program menu and the three screen switches. Settings and exit live
    // inside the Program menu, as the list below checks together with their order.
    QCOMPARE(w.menuBar()->actions().size(), 4);
    QCOMPARE(w.menuBar()->actions().at(0)->menu(), win::program_menu(w));
    QCOMPARE(
        win::program_menu(w)->actions(),
        (QList<QAction*>{win::settings_action(w), win::export_action(w), win::import_action(w), win::exit_action(w)}));

    // Only empty texts: a present key wins.
    dir.write("data/language/polski/language.json", R"({"menu_setting": ""})");
    // After this reload the one key in the file gives an empty settings text, while the five keys
    // that are absent fall back to built-in texts. An empty value is thus not treated as a missing
    // one.
    w.przeladuj_ustawienia();
    QCOMPARE(menu_texts(w), (QStringList{"Program", "", "Exit", "Main Page", "Clients", "Zavrin Supplements"}));

    dir.write("data/language/polski/language.json", R"({"okno_glowne": "Główne"})");
    // A second window is needed because texts set at start and texts set by a reload are checked
    // separately; the expected list here is not the same, text for text, as the one after the
    // reload.
    MainWindow fresh;
    QCOMPARE(menu_texts(fresh),
             (QStringList{"Program", "Setting", "Exit", "Main Page", "Clients", "Zavrin Suplements"}));
    QCOMPARE(fresh.windowTitle(), QString("Główne"));
}

void TestIndex::switchesScreens()
{
    test::WorkDir dir;
    MainWindow w;
    struct Step {
        QAction* action;
        QWidget* screen;
        QString title;
    };
    // The accessors are called before an event loop has run, so they must hand out a screen that
    // is already built; a null one would fail the comparison below. The main page comes last
    // because the window starts there, and only a return from another screen proves that its
    // action switches.
    for (const Step& s : {Step{win::clients_action(w), w.clients_view(), "Klienci"},
                          Step{win::zavrin_suplements_action(w), w.preparations_view(), "Preparaty"},
                          Step{win::settings_action(w), w.setup_view(), "Ustawienia"},
                          Step{win::main_page_action(w), w.examination_view(), "Okno główne"}}) {
        s.action->trigger();
        QCOMPARE(win::stack(w)->currentWidget(), s.screen);
        QCOMPARE(w.windowTitle(), s.title);
    }
    // A visit that cannot be loaded leaves the window where it was.
    w.pokaz_klientow();
    // The clients screen was brought up first because the examination screen is where a visit is
    // edited: starting from there, a failed load could not be told from a switch.
    test::BoxAnswers boxes;
    // The database is new and holds no visits, so no visit has this number.
    w.edytuj_wizyte(12345);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.clients_view()));
    QCOMPARE(w.windowTitle(), QString("Klienci"));
}

void TestIndex::reloadRebuildsScreens()
{
    test::WorkDir dir;
    MainWindow w;
    // QPointer turns null when its object is deleted, so the end of the test can ask about the old
    // screens without touching freed memory.
    QPointer<QWidget> oldMain = w.examination_view();
    QPointer<QWidget> oldSetup = w.setup_view();
    // The pointer is compared after the reload: the screens are replaced, but the window has to
    // keep the same database object.
    auto* dbBefore = w.database();
    // A visit in progress is carried over to the new examination screen.
    ekran_glowny& before = *w.examination_view();
    const qint64 client = test::insert_client(*w.database(), "Anna", "Nowak");
    before.set_current_client(client, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    exam::manual_input(before)->setPlainText(QStringLiteral("Ból głowy"));
    QTest::mouseClick(exam::save_result_button(before), Qt::LeftButton);
    // The first text was saved and became an entry, and this one stays unsaved in the field. The
    // reload has to carry over both states, together with the client and the recommendations.
    exam::manual_input(before)->setPlainText(QStringLiteral("jeszcze"));
    exam::recommendations(before)->setPlainText(QStringLiteral("odpoczynek"));
    // "kolor" names the object in the same file that holds the colours, so the reload has a
    // language and a colour to pick up at once. The second colour is looked for in the menu bar's
    // style sheet below.
    dir.write(
        "data/setup.json",
        R"({"jezyk": {"value": "english"}, "kolor": "orvenna", "orvenna": {"first": "#123456", "second": "#3fa28c"}})");
    w.przeladuj_ustawienia();
    // The count is checked without waiting: a reload builds all four screens at once, unlike a
    // start, and the old ones must already be out of the stack.
    QCOMPARE(win::stack(w)->count(), 4);
    QVERIFY(w.examination_view() != oldMain.data());
    // The settings screen is on top after a reload, though the examination screen was in front
    // before it and nothing in this test switched.
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.setup_view()));
    QCOMPARE(w.windowTitle(), QString("Settings"));
    QCOMPARE(win::main_page_action(w)->text(), QString("Main Page"));
    QCOMPARE(w.database(), dbBefore);
    const ekran_glowny& after = *w.examination_view();
    QCOMPARE(after.current_client_id(), std::optional<qint64>(client));
    QCOMPARE(after.selected_entries(), QStringList{QStringLiteral("Ból głowy")});
    QCOMPARE(exam::manual_input(after)->toPlainText(), QStringLiteral("jeszcze"));
    QCOMPARE(exam::recommendations(after)->toPlainText(), QStringLiteral("odpoczynek"));
    QVERIFY(w.menuBar()->styleSheet().contains("#3fa28c"));
    QVERIFY(oldMain);  // deleted only once control is back in the event loop
    // Deferred deletions are held back until control returns to the event loop, and the test never
    // returns there by itself. Sending this event type explicitly carries them out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!oldMain);
    QVERIFY(!oldSetup);
}

void TestIndex::exitQuestion()
{
    test::WorkDir dir;
    test::BoxAnswers boxes;
    MainWindow w;
    // No answer has been queued at this point; the box is expected to come back as No, and the
    // window to stay.
    win::exit_action(w)->trigger();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Zakończ"));
    QCOMPARE(boxes.last().text, QString("Czy na pewno chcesz zamknąć program?"));
    QCOMPARE(boxes.last().icon, QMessageBox::Question);
    QCOMPARE(boxes.last().buttons.size(), 2);
    QVERIFY(boxes.last().buttons.contains(QMessageBox::Yes));
    QCOMPARE(boxes.last().default_button, QMessageBox::No);
    QVERIFY(w.isVisible());  // answered No
    // Closing the question with the Escape key must count as No, so the window is still visible
    // after the call.
    boxes.push(QMessageBox::Escape);
    w.zamknij_program();
    QVERIFY(w.isVisible());
    boxes.push(QMessageBox::Yes);
    w.zamknij_program();
    QVERIFY(!w.isVisible());
}

void TestIndex::standardButtonsInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reloadedLanguage");  // empty: no reload
    QTest::addColumn<QStringList>("texts");  // Yes, No of the exit question

    QTest::newRow("polski") << "polski"
                            << "" << QStringList{"Tak", "Nie"};
    QTest::newRow("english") << "english"
                             << "" << QStringList{"Yes", "No"};
    // Only Polish gets Polish buttons; a language that is neither Polish nor English falls back to
    // the English ones.
    QTest::newRow("another language") << "deutsch"
                                      << "" << QStringList{"Yes", "No"};
    QTest::newRow("reload to english") << "polski"
                                       << "english" << QStringList{"Yes", "No"};
    QTest::newRow("reload to polski") << "english"
                                      << "polski" << QStringList{"Tak", "Nie"};
}

void TestIndex::standardButtonsInTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, reloadedLanguage);
    QFETCH(QStringList, texts);

    // The code goes into the JSON text as it is, without escaping, so use this only with plain
    // names such as those in the rows.
    const auto setup = [](const QString& code) {
        return QStringLiteral(R"({"jezyk": {"value": "%1"}, "kolor": "primary"})").arg(code).toUtf8();
    };
    test::WorkDir dir;
    // An empty object is a valid language file. Without it the "deutsch" row would raise a warning
    // about the missing file, and the count of one box below would fail.
    dir.write("data/language/deutsch/language.json", "{}");
    dir.write("data/setup.json", setup(language));
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    if (!reloadedLanguage.isEmpty()) {
        dir.write("data/setup.json", setup(reloadedLanguage));
        w.przeladuj_ustawienia();
    }
    win::exit_action(w)->trigger();
    QCOMPARE(boxes.count(), 1);
    const ShownBox& box = boxes.last();
    QCOMPARE(box.buttons.size(), 2);
    QStringList shown;
    // The buttons are looked up by role rather than by position, since their order in the box is
    // not what is tested. The expected texts are listed as Yes, then No.
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No}) {
        QVERIFY(box.buttons.contains(b));
        // The ampersand marks the keyboard shortcut and may or may not be part of the text, so
        // "&Tak" and "Tak" must compare equal.
        shown << QString(box.button_texts.at(box.buttons.indexOf(b))).remove(QLatin1Char('&'));
    }
    QCOMPARE(shown, texts);
}

void TestIndex::configurationProblemsEndStartUp_data()
{
    QTest::addColumn<QByteArray>("content");  // null: the file is missing
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{jezyk");
    // This is valid JSON and its "jezyk" object exists; only the key "value" is missing. It must
    // stop the start just as a file that cannot be parsed does.
    QTest::newRow("no jezyk.value") << QByteArray(R"({"jezyk": {"kod": "polski"}})");
}

void TestIndex::configurationProblemsEndStartUp()
{
    QFETCH(QByteArray, content);
    test::WorkDir dir;
    QFile::remove("data/setup.json");
    // A null QByteArray stands for no file at all, while an empty but non-null one would mean a
    // file of 0 bytes. Only isNull() tells the two apart, as they compare equal.
    if (!content.isNull())
        dir.write("data/setup.json", content);
    // Taken after the configuration is in its broken state and before the window exists, so that
    // any difference found later was made by the start.
    const auto before = data_snapshot();
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(data_snapshot(), before);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY(boxes.last().text.contains("data/setup.json"));
    // Plain words first; the parser's own text only in the details.
    QVERIFY(!boxes.last().text.contains("json.exception"));
    QVERIFY(!boxes.last().details.isEmpty());
    // In this content the brace is column 1 and the letter j, where a quoted key had to begin, is
    // column 2. Only this row has a parse position to check.
    if (content == "{jezyk")
        QVERIFY2(boxes.last().text.contains("nie jest poprawnym plikiem JSON (wiersz 1, kolumna 2)"),
                 qPrintable(boxes.last().text));
    QVERIFY(!QFile::exists("data/orvenna.db"));
    QCOMPARE(dir.read("data/setup.json"), content.isNull() ? QByteArray() : content);
}

void TestIndex::languageFileProblemsShowDefaults()
{
    test::WorkDir dir;
    // The value after the colon is missing, so the file breaks off and cannot be parsed. A broken
    // language file is only a warning: the start goes on, unlike with a broken configuration.
    dir.write("data/language/polski/language.json", "{\"menu_exit\": ");
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY(boxes.last().text.contains("data/language/polski/language.json"));
    QVERIFY(!boxes.last().text.contains("json.exception"));
    QVERIFY(boxes.last().details.contains("parse_error"));
    // The built-in defaults are not all in one language: the menu falls back to English words,
    // while the loading screen and the window titles fall back to Polish ones.
    QCOMPARE(win::exit_action(w)->text(), QString("Exit"));
    w.aktualizuj_postep_bazy(25, 100, progress_messages::creating);
    QCOMPARE(win::loading_title(w)->text(), QString("Trwa tworzenie bazy danych"));
    QCOMPARE(win::loading_info(w)->text(), QString("Trwa tworzenie bazy danych..."));

    // A chosen language without a file: the reload goes on with the defaults.
    QVERIFY(QDir().mkpath("data/language/nowy"));
    // The folder exists but holds no language file. The reload adds one warning to the one from
    // the start, so the count becomes 2.
    dir.write("data/setup.json", R"({"jezyk": {"value": "nowy"}})");
    w.przeladuj_ustawienia();
    QCOMPARE(boxes.count(), 2);
    QVERIFY(boxes.last().text.contains("data/language/nowy/language.json"));
    QCOMPARE(w.windowTitle(), QString("Ustawienia"));

    // A code that is not a plain name never joins a path, even when what it
    // names exists.
    dir.write("etc/language.json", R"({"menu_exit": "Z zewnątrz"})");
    // Joined to the language folder, this code would give data/language/../../etc/language.json,
    // which is the etc/language.json just written. If it were read, the exit entry would show that
    // file's text instead of "Exit".
    dir.write("data/setup.json", R"({"jezyk": {"value": "../../etc"}})");
    w.przeladuj_ustawienia();
    QCOMPARE(boxes.count(), 3);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY2(boxes.last().text.contains("../../etc"), qPrintable(boxes.last().text));
    QCOMPARE(win::exit_action(w)->text(), QString("Exit"));
}

void TestIndex::boxesBeforeTheLanguageIsKnownArePolish_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("text");  // the start of the box's text
    QTest::newRow("configuration not JSON") << QByteArray("{jezyk") << "Nie można wczytać konfiguracji.";
    QTest::newRow("English chosen, its file missing")
        << QByteArray(R"({"jezyk": {"value": "english"}})") << "Nie można wczytać pliku języka;";
}

void TestIndex::boxesBeforeTheLanguageIsKnownArePolish()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, text);
    test::WorkDir dir;
    dir.write("data/setup.json", setup);
    // Only the second row needs the English file gone; in the first row the start ends at the
    // configuration before a language is chosen.
    QVERIFY(QFile::remove("data/language/english/language.json"));
    // As after an earlier window in English: the start puts Polish back first.
    QVERIFY(install_qt_translations(QStringLiteral("english")));
    test::BoxAnswers boxes;
    MainWindow w;
    // At least one box is asked for, not an exact number, because only the first one is raised
    // before the language is settled. A later box does not matter here.
    QVERIFY(boxes.count() >= 1);
    const ShownBox& box = boxes.shown().first();
    QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
    QVERIFY(!box.details.isEmpty());
    // Polish text beside Polish buttons, never English "Show Details...".
    QVERIFY2(box.button_texts.contains(QStringLiteral("Pokaż szczegóły...")), qPrintable(box.button_texts.join(" | ")));
    QCOMPARE(box.accessible_name, QString("Orvenna 2.0"));
    // The first row ends with exit code 1 and skips this part. In the second the start goes on, so
    // the exit question can show which language Qt's own buttons ended up in.
    if (w.startup_exit_code() == 0) {
        // The interface stays in the built-in Polish, and Qt's texts with it.
        win::exit_action(w)->trigger();
        const QStringList exit_buttons = boxes.last().button_texts;
        QVERIFY2(exit_buttons.contains(QStringLiteral("&Tak")) || exit_buttons.contains(QStringLiteral("Tak")),
                 qPrintable(exit_buttons.join(" | ")));
    }
}

void TestIndex::languageValuesThatAreNotTexts()
{
    test::WorkDir dir;
    // Read while the file is still whole. It supplies the expected text for a key the test leaves
    // alone, which shows that one bad value does not discard the rest of the file.
    Translations polish;
    QVERIFY(read_language_file(QStringLiteral("polski"), polish, nullptr));
    ConfigMap file;
    QVERIFY(read_json_file(language_file_path(QStringLiteral("polski")), file, nullptr));
    // The four keys get an object, a null, a number and an array. All of these are valid JSON, so
    // the file parses, and only the type of the values can give them away.
    file["menu_exit"] = {{"a", 1}};
    file["okno_glowne"] = nullptr;
    file["menu_clients"] = 5;
    file["exit_confirm"] = ConfigMap::array({"Czy", "na pewno?"});
    dir.write(language_file_path(QStringLiteral("polski")), serialize_config(file));

    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    const ShownBox& box = boxes.last();
    QCOMPARE(box.icon, QMessageBox::Warning);
    // Four bad values give one box, not four. The keys are listed alphabetically and not in the
    // order in which the test set them.
    QCOMPARE(box.text,
             QString("W pliku języka wartości tych kluczy nie są tekstami, więc w ich miejscu pokazują się "
                     "teksty domyślne: „exit_confirm”, „menu_clients”, „menu_exit”, „okno_glowne”"));
    // Key names come from a file, so the box must show them literally; as rich text, markup inside
    // a name would be interpreted.
    QCOMPARE(box.text_format, Qt::PlainText);
    QVERIFY2(box.details.contains("data/language/polski/language.json"), qPrintable(box.details));
    QCOMPARE(box.accessible_name, QString("Orvenna 2.0"));
    // Each counts as missing: the built-in default shows; the other texts are the file's.
    QCOMPARE(win::exit_action(w)->text(), QString("Exit"));
    // "Clients" is the built-in text for a key whose value is the number 5: the number is not
    // turned into the text "5".
    QCOMPARE(win::clients_action(w)->text(), QString("Clients"));
    QCOMPARE(w.windowTitle(), QString("Okno główne"));
    QCOMPARE(win::main_page_action(w)->text(), polish.text("menu_main_page", "Main Page"));
    win::exit_action(w)->trigger();
    QCOMPARE(boxes.last().text, QString("Czy na pewno chcesz zamknąć program?"));
}

void TestIndex::reloadWithBrokenConfigurationKeepsScreens()
{
    test::WorkDir dir;
    MainWindow w;
    w.pokaz_ustawienia();
    QWidget* main = w.examination_view();
    // An empty array parses as JSON but has no "jezyk" to read. At start that ends the program; on
    // a reload it must leave the running window as it is.
    dir.write("data/setup.json", "[]");
    test::BoxAnswers boxes;
    w.przeladuj_ustawienia();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    // The same pointer as before means the screens were not rebuilt, so the configuration has to
    // be checked before anything is torn down.
    QCOMPARE(static_cast<QWidget*>(w.examination_view()), main);
    QCOMPARE(win::main_page_action(w)->text(), QString("Strona główna"));
    // The window keeps the last good configuration; the rejected file must not replace it, not
    // even in part.
    QCOMPARE(language_code(w.configuration()), QString("polski"));
}

void TestIndex::databaseCannotBeOpened()
{
    test::WorkDir dir;
    QVERIFY(QDir().mkpath("data/orvenna.db"));  // a folder where the database file belongs
    // The folder standing in for the file is part of the snapshot, so it must neither be removed
    // nor get anything put into it.
    const auto before = data_snapshot();
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(data_snapshot(), before);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY(boxes.last().text.contains("data/orvenna.db"));
    // The message has to be longer than the bare path by more than 30 characters, so that it is a
    // sentence and not just a file name.
    QVERIFY(boxes.last().text.size() > QString("data/orvenna.db").size() + 30);
    QVERIFY(!boxes.last().details.isEmpty());  // SQLite's reason
}

void TestIndex::databaseProblemsInPlainWords_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("detailsButton");  // Qt's own text, in the same language

    const QString pl_end = QStringLiteral("\nProgram zostanie zamknięty.");
    const QString en_end = QStringLiteral("\nThe program will now close.");
    QTest::newRow("not a database") << "garbage"
                                    << "polski"
                                    << "Plik data/orvenna.db nie jest bazą danych. Przywróć go z kopii zapasowej w "
                                       "folderze data/backup."
            + pl_end << "file is not a database"
                                    << "Pokaż szczegóły...";
    QTest::newRow("read-only file") << "read-only"
                                    << "polski"
                                    << "Plik bazy danych data/orvenna.db jest tylko do odczytu. Zezwól na zapis do "
                                       "niego i uruchom program ponownie."
            + pl_end << "read-only"
                                    << "Pokaż szczegóły...";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "polski"
                                      << "Folder data nie pozwala na zapis, więc bazy danych data/orvenna.db nie "
                                         "można zmieniać. Zezwól na zapis w tym folderze i uruchom program ponownie."
            + pl_end << "not writable"
                                      << "Pokaż szczegóły...";
    QTest::newRow("not a database, in English")
        << "garbage"
        << "english"
        << "The file data/orvenna.db is not a database. Restore it from a backup copy in the folder data/backup."
            + en_end
        << "file is not a database"
        << "Show Details...";
    QTest::newRow("read-only file, in English")
        << "read-only"
        << "english"
        << "The database file data/orvenna.db is read-only. Allow writing to it and start the program again." + en_end
        << "read-only"
        << "Show Details...";
    // The empty details column matches any text, so for this row the test only requires that the
    // details are not empty.
    QTest::newRow("cannot be opened, in English") << "folder"
                                                  << "english"
                                                  << "The database data/orvenna.db cannot be opened." + en_end << ""
                                                  << "Show Details...";
}

void TestIndex::databaseProblemsInPlainWords()
{
    QFETCH(QString, damage);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, details);
    QFETCH(QString, detailsButton);
    test::WorkDir dir;
    dir.write("data/setup.json", QStringLiteral(R"({"jezyk": {"value": "%1"}})").arg(language).toUtf8());
    // The execute bit is needed because the value is applied to the folder data, and a folder
    // without it cannot be entered.
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (damage == "garbage") {
        // An SQLite file starts with a fixed header text. These bytes do not match it, so SQLite
        // itself reports that the file is not a database.
        dir.write("data/orvenna.db", QByteArray(8192, '\x5a'));
    } else if (damage == "folder") {
        QVERIFY(QDir().mkpath("data/orvenna.db"));  // a folder where the database file belongs
    } else {
        {
            // The inner block closes the database before the permissions change and the snapshot
            // is taken, so the file is complete on disk and no longer in use.
            baza db({}, test::small_catalogue());
        }
        if (damage == "read-only")
            QVERIFY(QFile::setPermissions("data/orvenna.db", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        else
            QVERIFY(QFile::setPermissions("data", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Nothing under data/ changes: no folder for the day's copy, no copy.
    const auto before = data_snapshot();
    test::BoxAnswers boxes;
    MainWindow w;
    // Put back straight after the start and before the checks, because a failed check leaves the
    // function at once and would leave the folder read-only.
    QFile::setPermissions("data", writable);
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    const ShownBox& box = boxes.last();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, text);
    QVERIFY2(!box.details.isEmpty() && box.details.contains(details), qPrintable(box.details));
    // Named as every box is, and Qt's own button in the language of the text.
    QCOMPARE(box.title, QString("Orvenna 2.0"));
    QCOMPARE(box.accessible_name, QString("Orvenna 2.0"));
    QVERIFY2(box.button_texts.contains(detailsButton), qPrintable(box.button_texts.join(" | ")));
    // The snapshot holds paths and bytes, not permissions, so restoring the folder's permissions
    // above does not disturb this comparison.
    QCOMPARE(data_snapshot(), before);
    QFile::setPermissions("data/orvenna.db", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestIndex::failedStatementShowsWarning_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("polski") << "polski"
                            << "Błąd"
                            << "Baza danych odrzuciła zmianę, bo łamie ona jej reguły: sprawdź wpisane dane i "
                               "spróbuj ponownie; nic nie zostało zapisane.";
    QTest::newRow("english") << "english"
                             << "Error"
                             << "The database refused the change because it breaks the database's rules: check "
                                "what was entered and try again; nothing was saved.";
}

// A failed statement is told in the interface's language; SQLite's own
// words, the table and the statement are in the details, the values never.
void TestIndex::failedStatementShowsWarning()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, sentence);
    test::WorkDir dir;
    dir.write("data/setup.json", QStringLiteral(R"({"jezyk": {"value": "%1"}})").arg(code).toUtf8());
    // Here the window comes before the box recorder, so the count below covers the failed
    // statement only.
    MainWindow w;
    test::BoxAnswers boxes;
    // The statement names one column only, so another column that must not be null is left without
    // a value and SQLite rejects the row.
    const QString sql = QStringLiteral("INSERT INTO klienci (imie) VALUES (?)");
    // The value is bound to the placeholder and never becomes part of the SQL text. It is a
    // distinctive word, so a search of the details can prove that it did not leak into them.
    w.database()->query(sql, {"Jan-Tajny"});
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, title);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QCOMPARE(boxes.last().text, sentence);
    QVERIFY2(boxes.last().details.contains("NOT NULL constraint failed"), qPrintable(boxes.last().details));
    QVERIFY(boxes.last().details.contains("klienci: " + sql));
    QVERIFY(!boxes.last().details.contains("Tajny"));
    // The box belongs to the screen in front, not to the window as a whole.
    QCOMPARE(boxes.last().parent, win::stack(w)->currentWidget());
    // The refused insert must not leave a transaction open, or the next change would be drawn into
    // it.
    QVERIFY(!w.database()->conn.in_transaction());
}

// A disk that fills up while a visit is saved: one sentence that says what
// to do, and the visit stays on the screen to be saved again.
void TestIndex::fullDiskWhileSavingVisit()
{
    test::WorkDir dir;
    MainWindow w;
    test::BoxAnswers boxes;
    ekran_glowny& screen = *w.examination_view();
    Client c;
    c.imie = QStringLiteral("Anna");
    c.nazwisko = QStringLiteral("Nowak");
    // The client is stored before the size limit is set, so the failure below can come only from
    // saving the visit.
    const qint64 id = write_client(*w.database(), c).client_id;
    screen.set_current_client(id, c.imie, c.nazwisko);
    // The phrase is 10 characters long with its space, so 3000 repeats make 30000 characters: too
    // much for whatever free space is left in the pages the file already has.
    exam::manual_input(screen)->setPlainText(QString::fromUtf8("Ból głowy ").repeated(3000));
    QTest::mouseClick(exam::save_result_button(screen), Qt::LeftButton);
    // The current number of pages becomes the upper limit. From then on the file cannot grow, and
    // SQLite reports a full disk without the real disk being filled.
    const int pages = w.database()->query("PRAGMA page_count").fetchone().value_or(Row())[0].toInt();
    QVERIFY(w.database()->query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)).ok);

    QTest::mouseClick(exam::save_button(screen), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             QString("Brak miejsca na dysku: zwolnij miejsce i zapisz ponownie; wizyta pozostaje na ekranie."));
    QVERIFY2(boxes.last().details.contains("database or disk is full"), qPrintable(boxes.last().details));
    QVERIFY(boxes.last().details.contains("wizyty"));
    QVERIFY(!boxes.last().details.contains(QString::fromUtf8("Ból")));
    // The entry and the client are still in place after the failed save, which is what allows the
    // same button to work again below.
    QCOMPARE(screen.selected_entries().size(), 1);
    QCOMPARE(screen.current_client_id(), std::optional<qint64>(id));

    // Space again: the same Save stores it.
    QVERIFY(w.database()->query("PRAGMA max_page_count = 1073741823").ok);
    QTest::mouseClick(exam::save_button(screen), Qt::LeftButton);
    // The second box is the success message; the failed attempt and the successful one raised one
    // box each.
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().text, QString("Wyniki badania zapisano."));
    // A count of exactly 1 shows two things at once: the failed save left no partial visit behind,
    // and the second save stored it once.
    QCOMPARE(w.database()->query("SELECT count(*) FROM wizyty").fetchone().value_or(Row())[0].toInt(), 1);
}

// Another program holds the database locked: the start waits for it once
// (the day's copy waits the 5 seconds), says so in plain words, and leaves
// data/ as it found it.
void TestIndex::lockedDatabaseWaitsOnce()
{
    test::WorkDir dir;
    {
        MainWindow first;
    }
    // Taken before the lock, and compared only after the lock is released and its connection
    // closed, so the holder's own use of the file cannot affect the reading.
    const auto before = data_snapshot();
    sqlite3* holder = nullptr;
    QCOMPARE(sqlite3_open("data/orvenna.db", &holder), SQLITE_OK);
    // The exclusive transaction stays open until the ROLLBACK below and keeps the window from
    // using the database during its whole start.
    QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    test::BoxAnswers boxes;
    QElapsedTimer waited;
    waited.start();
    {
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 1);
    }
    // The expected wait is about 5000 ms. The lower bound of 4500 leaves room for timer tolerance,
    // and the upper bound of 9000 lies under the 10000 that two waits in a row would take.
    const qint64 ms = waited.elapsed();
    // The lock is given up before the first check that can fail, since a failed check returns from
    // the function and would skip this.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // One wait of 5 seconds, not two.
    QVERIFY2(ms >= 4500 && ms < 9000, qPrintable(QString::number(ms)));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    // Only the stem of the word is searched for, because its Polish ending depends on the
    // sentence.
    QVERIFY2(boxes.last().text.contains("zablokowan"), qPrintable(boxes.last().text));
    QVERIFY2(boxes.last().details.contains("locked"), qPrintable(boxes.last().details));
    QCOMPARE(data_snapshot(), before);
}

// A column missing from the database is told once, at start, by table and
// column; the screens that then meet it add no box of their own.
void TestIndex::damagedSchemaToldOnceAtStart()
{
    test::WorkDir dir;
    {
        MainWindow first;
        // The column is dropped through a finished, healthy start, so the second start meets a
        // database that exists and opens but no longer has the expected structure.
        QVERIFY(first.database()->query("ALTER TABLE klienci DROP COLUMN email").ok);
    }
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY2(boxes.last().text.contains("klienci.email"), qPrintable(boxes.last().text));
    w.pokaz_klientow();
    Client c;
    c.imie = QStringLiteral("Jan");
    c.nazwisko = QStringLiteral("Nowak");
    // Writing twice checks that neither the first nor a repeated failure raises a box. The caller
    // still learns of it through the outcome, so the silence concerns the message only.
    QCOMPARE(write_client(*w.database(), c).outcome, ClientWrite::Failed);
    QCOMPARE(write_client(*w.database(), c).outcome, ClientWrite::Failed);
    QCOMPARE(boxes.count(), 1);
}

// An emptied catalogue is filled again from the program's data, with one
// note; the clients stay as they were.
void TestIndex::emptyCatalogueFilledAgainWithOneNote()
{
    test::WorkDir dir;
    {
        MainWindow first;
        test::insert_client(*first.database(), "Anna", "Nowak");
        QVERIFY(first.database()->query("DELETE FROM lista_badan_polski").ok);
        // The deletion has to be committed so that the next window, with a connection of its own,
        // finds the catalogue empty.
        QVERIFY(first.database()->conn.commit());
    }
    test::BoxAnswers boxes;
    {
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        QVERIFY2(boxes.last().text.contains("lista_badan_polski"), qPrintable(boxes.last().text));
        QCOMPARE(w.database()->query("SELECT count(*) FROM lista_badan_polski").fetchone().value_or(Row())[0].toInt(),
                 10988);
        // Filling the catalogue again must not touch other tables: the one client inserted before
        // is still there, and no second one has been added.
        QCOMPARE(w.database()->query("SELECT count(*) FROM klienci").fetchone().value_or(Row())[0].toInt(), 1);
        QCOMPARE(exam::tree(*w.examination_view())->topLevelItemCount(), 11);
    }
    // The catalogue is full again by now, so this start has nothing to repair and the count stays
    // at one box.
    MainWindow again;
    QCOMPARE(boxes.count(), 1);
}

void TestIndex::backgroundFollowsWindow()
{
    test::WorkDir dir;
    MainWindow w;
    QVERIFY(win::bg(w));
    // The greyscale picture at opacity 0.2: over a white window every pixel
    // is a fifth of the picture's grey and four fifths white.
    QImage seen(w.size(), QImage::Format_RGB32);
    // The picture is partly transparent, so it needs a known colour beneath it; white makes the
    // expected result easy to calculate.
    seen.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read, as an image should not be read
        // while a painter is still active on it.
        QPainter painter(&seen);
        painter.drawPixmap(0, 0, win::bg(w)->pixmap());
    }
    const QImage grey = faded_background_image(w.size());
    // The points take in the first and the last pixel of the 1100 by 800 window, the middle and
    // one arbitrary spot, so a picture that is shifted or too small shows up.
    for (const QPoint p : {QPoint(0, 0), QPoint(550, 400), QPoint(1099, 799), QPoint(137, 611)}) {
        const QColor c = seen.pixelColor(p);
        QCOMPARE(c.red(), c.green());
        QCOMPARE(c.green(), c.blue());
        // With a grey of 100 the expected value is 0.2 * 100 + 0.8 * 255 = 224. The 1.5 allows for
        // rounding when the picture is faded and again when it is painted.
        QVERIFY2(qAbs(c.red() - (0.2 * qGray(grey.pixel(p)) + 0.8 * 255)) <= 1.5,
                 qPrintable(QStringLiteral("%1 against grey %2").arg(c.red()).arg(qGray(grey.pixel(p)))));
    }
    QCOMPARE(win::bg(w)->geometry(), QRect(QPoint(0, 0), w.size()));
    w.resize(1300, 900);
    QCOMPARE(win::bg(w)->geometry(), QRect(0, 0, 1300, 900));
    // Sibling widgets are painted in the order of the child list, so the picture must come before
    // the stack or it would cover the screens.
    QCOMPARE(w.children().indexOf(win::bg(w)) < w.children().indexOf(win::stack(w)), true);
    QCOMPARE(w.styleSheet().contains("#ff66cc"), true);
}

void TestIndex::dailyBackupAtStartUp_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("opening");
    QTest::newRow("polski") << "polski"
                            << "Nie udało się zrobić dzisiejszej kopii";
    QTest::newRow("english") << "english"
                             << "Today's backup copy of the database could not be made";
}

void TestIndex::dailyBackupAtStartUp()
{
    QFETCH(QString, code);
    QFETCH(QString, opening);
    test::WorkDir dir;
    dir.write("data/setup.json", QStringLiteral(R"({"jezyk": {"value": "%1"}})").arg(code).toUtf8());
    // The name is spelled out here instead of being taken from daily_backup_name(), so the test
    // also pins its form: the prefix, the day as year-month-day, and the ending.
    const QString today = QStringLiteral("data/backup/orvenna-%1.db").arg(QDate::currentDate().toString(Qt::ISODate));
    test::BoxAnswers boxes;
    {
        // The first start has nothing to copy yet; the second copies once, the third not again.
        MainWindow first;
        // The first window is still open when this one starts, so the copy has to succeed while
        // another connection to the same database exists.
        MainWindow second;
    }
    QVERIFY(QFile::exists(today));
    QDir().remove(today);
    // rmdir removes only an empty folder, so this also proves that making the copy left nothing
    // else behind.
    QVERIFY(QDir().rmdir("data/backup"));
    {
        MainWindow w;
        QVERIFY(QFile::exists(today));
    }
    const QByteArray copy = dir.read(today);
    {
        // The unnamed window lives until the end of this statement, long enough for the insert.
        // The next start thus finds a database that differs from the day's copy.
        test::insert_client(*MainWindow().database(), "Anna", "Nowak");
        MainWindow again;
    }
    // Unchanged bytes show that an existing copy is kept for the day, even though the database has
    // gained a client since it was made.
    QCOMPARE(dir.read(today), copy);
    QCOMPARE(QDir("data/backup").entryList(QDir::Files).size(), 1);
    QCOMPARE(boxes.count(), 0);

    // A copy that cannot be made: one warning, in the interface's language, and the work goes on.
    QVERIFY(QDir().remove(today));
    QVERIFY(QDir().rmdir("data/backup"));
    // A file with the folder's name makes it impossible to create the folder, so the copy fails
    // without any permissions being changed.
    dir.write("data/backup", "a file where the folder belongs");
    const QByteArray database = dir.read("data/orvenna.db");
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY2(boxes.last().text.startsWith(opening), qPrintable(boxes.last().text));
    QVERIFY(!boxes.last().details.isEmpty());
    // A failed copy must not alter the database itself. The bytes are read again while the window
    // is open, so the start as a whole has written nothing to it.
    QCOMPARE(dir.read("data/orvenna.db"), database);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
}

// A database file that is there but empty is a first start that stopped
// before anything was written: the start treats it as a missing file, with
// no copy of nothing and no box, and the next start copies the seeded database.
void TestIndex::firstStartOnMissingOrEmptyFile_data()
{
    // Both rows run through the same checks, because an empty file must behave exactly like no
    // file.
    QTest::addColumn<bool>("empty_file");
    QTest::newRow("missing") << false;
    QTest::newRow("0 bytes") << true;
}

void TestIndex::firstStartOnMissingOrEmptyFile()
{
    QFETCH(bool, empty_file);
    test::WorkDir dir;
    if (empty_file)
        dir.write("data/orvenna.db", QByteArray());
    test::BoxAnswers boxes;
    const QString today = "data/backup/" + daily_backup_name(QDate::currentDate());
    {
        // The watcher shows whether the loading screen came first. Had the start taken the empty
        // file for a damaged or finished database, the screen, the box count or the row count
        // below would differ.
        FirstShow first;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QCOMPARE(boxes.count(), 0);
        // The seeded database stored in the program was copied, as on any first start.
        QCOMPARE(first.screen, static_cast<QWidget*>(w.examination_view()));
        QVERIFY(!win::loading_screen(w));
        QCOMPARE(w.database()->query("SELECT count(*) FROM lista_badan_polski").fetchone().value()[0].toInt(), 10988);
    }
    // Not even the folder is created on the first start, as there was nothing to copy.
    QVERIFY(!QFileInfo::exists("data/backup"));
    {
        MainWindow second;
        QCOMPARE(second.startup_exit_code(), 0);
    }
    QCOMPARE(boxes.count(), 0);
    QVERIFY(QFile::exists(today));
    sqlite3* copy = nullptr;
    // The copy is opened through SQLite directly and read-only, so the program's own start-up work
    // cannot fill or repair it before it is looked at.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(today).constData(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    QCOMPARE(sqlite3_prepare_v2(copy, "SELECT count(*) FROM lista_badan_english", -1, &count, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(count), SQLITE_ROW);
    // The number of rows proves that the copy holds the seeded catalogue and is not merely a file
    // of the right name. This is the English table; the first window was checked on the Polish
    // one.
    QCOMPARE(sqlite3_column_int(count, 0), 10996);
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(count);
    sqlite3_close(copy);
}

// The macro supplies main() with a QApplication, which the widgets need. The .moc file has to be
// included at the end because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestIndex)
#include "tst_index.moc"
