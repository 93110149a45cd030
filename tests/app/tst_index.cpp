// The main window: start-up, menu, screen switching, reload, exit and the
// decisions taken when files or the database fail.

#include <QtTest>

#include <QAction>
#include <QPainter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>

#include "app/ekran_ladowania.h"
#include "app/index.h"
#include "db/backup.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/preparations/zavrin_suplements_view.h"
#include "screens/settings/setup_view.h"
#include "core/images.h"

using namespace orvenna;
namespace win = orvenna::test::win;
using MainWindow = orvenna::index;

// The seeded database the build stores in the program, taken away and put
// back, for a first start that has to seed.
static void unload_stored_database()
{
    Q_CLEANUP_RESOURCE(first_start_database);
}

static void reload_stored_database()
{
    Q_INIT_RESOURCE(first_start_database);
}

namespace {

// The screen on top when the main window first appears.
class FirstShow : public QObject {
public:
    FirstShow() { qApp->installEventFilter(this); }
    QWidget* screen = nullptr;
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<MainWindow*>(watched);
        if (w && event->type() == QEvent::Show && !shown) {
            shown = true;
            screen = win::stack(*w)->currentWidget();
        }
        return false;
    }
};

// The delay before the day's first copy is reported, for one test.
class BackupNoticeDelay {
public:
    explicit BackupNoticeDelay(std::chrono::milliseconds delay) { MainWindow::set_backup_notice_delay(delay); }
    ~BackupNoticeDelay() { MainWindow::set_backup_notice_delay(std::chrono::milliseconds(300)); }
};

QStringList menu_texts(const MainWindow& w)
{
    return {win::program_menu(w)->title(),  win::settings_action(w)->text(),
            win::exit_action(w)->text(),    win::main_page_action(w)->text(),
            win::clients_action(w)->text(), win::zavrin_suplements_action(w)->text()};
}

}  // namespace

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
    void reloadWithBrokenConfigurationKeepsScreens();
    void databaseCannotBeOpened();
    void databaseProblemsInPlainWords_data();
    void databaseProblemsInPlainWords();
    void failedStatementShowsWarning();
    void backgroundFollowsWindow();
    void dailyBackupAtStartUp_data();
    void dailyBackupAtStartUp();
};

void TestIndex::startsOnExaminationScreen()
{
    test::WorkDir dir;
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
    QVERIFY(QTest::qWaitFor([&] { return win::stack(w)->count() == 4; }));
    const QList<QWidget*> order{w.examination_view(), w.clients_view(), w.preparations_view(), w.setup_view()};
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(win::stack(w)->widget(i), order[i]);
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
    unload_stored_database();
    {
        FirstShow seeding;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QVERIFY(win::loading_screen(w));
        QCOMPARE(seeding.screen, static_cast<QWidget*>(win::loading_screen(w)));
        QCOMPARE(win::loading_info(w)->text(), QString("Baza danych gotowa."));
        QCOMPARE(win::loading_bar(w)->value(), 100);
        QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
        QVERIFY(QFile::exists("data/orvenna.db"));
    }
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
    const BackupNoticeDelay at_once(std::chrono::milliseconds(0));
    const QString today = "data/backup/" + daily_backup_name(QDate::currentDate());
    {
        FirstShow copying;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QVERIFY(win::loading_screen(w));
        QCOMPARE(copying.screen, static_cast<QWidget*>(win::loading_screen(w)));
        QCOMPARE(win::loading_title(w)->text(), QString("Trwa kopia zapasowa bazy danych"));
        QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
        QVERIFY(QFile::exists(today));
    }
    FirstShow later;
    MainWindow w;
    QCOMPARE(later.screen, static_cast<QWidget*>(w.examination_view()));
    QVERIFY(!win::loading_screen(w));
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
    QVERIFY(read_json_file("data/language/english/language.json", en, nullptr));
    en.erase("db_progress_ready");
    dir.write("data/language/english/language.json", serialize_config(en));
    MainWindow w;
    // The loading screen appears when seeding starts and then shows every message.
    w.aktualizuj_postep_bazy(25, 200, progress_messages::creating);
    QVERIFY(win::loading_screen(w));
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(win::loading_screen(w)));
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
    QCOMPARE(w.menuBar()->actions().size(), 4);
    QCOMPARE(w.menuBar()->actions().at(0)->menu(), win::program_menu(w));
    QCOMPARE(win::program_menu(w)->actions(), (QList<QAction*>{win::settings_action(w), win::exit_action(w)}));

    // Only empty texts: a present key wins.
    dir.write("data/language/polski/language.json", R"({"menu_setting": ""})");
    w.przeladuj_ustawienia();
    QCOMPARE(menu_texts(w), (QStringList{"Program", "", "Exit", "Main Page", "Clients", "Zavrin Supplements"}));

    dir.write("data/language/polski/language.json", R"({"okno_glowne": "Główne"})");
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
    test::BoxAnswers boxes;
    w.edytuj_wizyte(12345);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.clients_view()));
    QCOMPARE(w.windowTitle(), QString("Klienci"));
}

void TestIndex::reloadRebuildsScreens()
{
    test::WorkDir dir;
    MainWindow w;
    QPointer<QWidget> oldMain = w.examination_view();
    QPointer<QWidget> oldSetup = w.setup_view();
    auto* dbBefore = w.database();
    dir.write(
        "data/setup.json",
        R"({"jezyk": {"value": "english"}, "kolor": "orvenna", "orvenna": {"first": "#123456", "second": "#3fa28c"}})");
    w.przeladuj_ustawienia();
    QCOMPARE(win::stack(w)->count(), 4);
    QVERIFY(w.examination_view() != oldMain.data());
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.setup_view()));
    QCOMPARE(w.windowTitle(), QString("Settings"));
    QCOMPARE(win::main_page_action(w)->text(), QString("Main Page"));
    QCOMPARE(w.database(), dbBefore);
    QVERIFY(w.menuBar()->styleSheet().contains("#3fa28c"));
    QVERIFY(oldMain);  // deleted only once control is back in the event loop
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!oldMain);
    QVERIFY(!oldSetup);
}

void TestIndex::exitQuestion()
{
    test::WorkDir dir;
    test::BoxAnswers boxes;
    MainWindow w;
    win::exit_action(w)->trigger();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Zakończ"));
    QCOMPARE(boxes.last().text, QString("Czy na pewno chcesz zamknąć program?"));
    QCOMPARE(boxes.last().icon, QMessageBox::Question);
    QCOMPARE(boxes.last().buttons.size(), 2);
    QVERIFY(boxes.last().buttons.contains(QMessageBox::Yes));
    QCOMPARE(boxes.last().defaultButton, QMessageBox::No);
    QVERIFY(w.isVisible());  // answered No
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

    const auto setup = [](const QString& code) {
        return QStringLiteral(R"({"jezyk": {"value": "%1"}, "kolor": "primary"})").arg(code).toUtf8();
    };
    test::WorkDir dir;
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
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No}) {
        QVERIFY(box.buttons.contains(b));
        shown << QString(box.buttonTexts.at(box.buttons.indexOf(b))).remove(QLatin1Char('&'));
    }
    QCOMPARE(shown, texts);
}

void TestIndex::configurationProblemsEndStartUp_data()
{
    QTest::addColumn<QByteArray>("content");  // null: the file is missing
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{jezyk");
    QTest::newRow("no jezyk.value") << QByteArray(R"({"jezyk": {"kod": "polski"}})");
}

void TestIndex::configurationProblemsEndStartUp()
{
    QFETCH(QByteArray, content);
    test::WorkDir dir;
    QFile::remove("data/setup.json");
    if (!content.isNull())
        dir.write("data/setup.json", content);
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY(boxes.last().text.contains("data/setup.json"));
    // Plain words first; the parser's own text only in the details.
    QVERIFY(!boxes.last().text.contains("json.exception"));
    QVERIFY(!boxes.last().details.isEmpty());
    if (content == "{jezyk")
        QVERIFY2(boxes.last().text.contains("nie jest poprawnym plikiem JSON (wiersz 1, kolumna 2)"),
                 qPrintable(boxes.last().text));
    QVERIFY(!QFile::exists("data/orvenna.db"));
    QCOMPARE(dir.read("data/setup.json"), content.isNull() ? QByteArray() : content);
}

void TestIndex::languageFileProblemsShowDefaults()
{
    test::WorkDir dir;
    dir.write("data/language/polski/language.json", "{\"menu_exit\": ");
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY(boxes.last().text.contains("data/language/polski/language.json"));
    QVERIFY(!boxes.last().text.contains("json.exception"));
    QVERIFY(boxes.last().details.contains("parse_error"));
    QCOMPARE(win::exit_action(w)->text(), QString("Exit"));
    w.aktualizuj_postep_bazy(25, 100, progress_messages::creating);
    QCOMPARE(win::loading_title(w)->text(), QString("Trwa tworzenie bazy danych"));
    QCOMPARE(win::loading_info(w)->text(), QString("Trwa tworzenie bazy danych..."));

    // A chosen language without a file: the reload goes on with the defaults.
    QVERIFY(QDir().mkpath("data/language/nowy"));
    dir.write("data/setup.json", R"({"jezyk": {"value": "nowy"}})");
    w.przeladuj_ustawienia();
    QCOMPARE(boxes.count(), 2);
    QVERIFY(boxes.last().text.contains("data/language/nowy/language.json"));
    QCOMPARE(w.windowTitle(), QString("Ustawienia"));

    // A code that is not a plain name never joins a path, even when what it
    // names exists.
    dir.write("etc/language.json", R"({"menu_exit": "Z zewnątrz"})");
    dir.write("data/setup.json", R"({"jezyk": {"value": "../../etc"}})");
    w.przeladuj_ustawienia();
    QCOMPARE(boxes.count(), 3);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY2(boxes.last().text.contains("../../etc"), qPrintable(boxes.last().text));
    QCOMPARE(win::exit_action(w)->text(), QString("Exit"));
}

void TestIndex::reloadWithBrokenConfigurationKeepsScreens()
{
    test::WorkDir dir;
    MainWindow w;
    w.pokaz_ustawienia();
    QWidget* main = w.examination_view();
    dir.write("data/setup.json", "[]");
    test::BoxAnswers boxes;
    w.przeladuj_ustawienia();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QCOMPARE(static_cast<QWidget*>(w.examination_view()), main);
    QCOMPARE(win::main_page_action(w)->text(), QString("Strona główna"));
    QCOMPARE(language_code(w.configuration()), QString("polski"));
}

void TestIndex::databaseCannotBeOpened()
{
    test::WorkDir dir;
    QVERIFY(QDir().mkpath("data/orvenna.db"));  // a folder where the database file belongs
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY(boxes.last().text.contains("data/orvenna.db"));
    QVERIFY(boxes.last().text.size() > QString("data/orvenna.db").size() + 30);
    QVERIFY(!boxes.last().details.isEmpty());  // SQLite's reason
}

void TestIndex::databaseProblemsInPlainWords_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::newRow("not a database") << "garbage"
                                    << "Plik data/orvenna.db nie jest bazą danych."
                                    << "file is not a database";
    QTest::newRow("read-only file") << "read-only"
                                    << "Plik bazy danych data/orvenna.db jest tylko do odczytu."
                                    << "read-only";
}

void TestIndex::databaseProblemsInPlainWords()
{
    QFETCH(QString, damage);
    QFETCH(QString, text);
    QFETCH(QString, details);
    test::WorkDir dir;
    if (damage == "garbage")
        dir.write("data/orvenna.db", QByteArray(8192, '\x5a'));
    else {
        {
            baza db({}, test::small_catalogue());
        }
        QVERIFY(QFile::setPermissions("data/orvenna.db", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    const QByteArray before = dir.read("data/orvenna.db");
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY2(boxes.last().text.startsWith(text), qPrintable(boxes.last().text));
    QVERIFY2(boxes.last().details.contains(details), qPrintable(boxes.last().details));
    QCOMPARE(dir.read("data/orvenna.db"), before);
    QFile::setPermissions("data/orvenna.db", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestIndex::failedStatementShowsWarning()
{
    test::WorkDir dir;
    MainWindow w;
    test::BoxAnswers boxes;
    w.database()->query("INSERT INTO klienci (imie) VALUES (?)", {"Jan"});
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Błąd"));
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY(boxes.last().text.contains("NOT NULL", Qt::CaseInsensitive));
    QCOMPARE(boxes.last().parent, win::stack(w)->currentWidget());
    QVERIFY(!w.database()->conn.in_transaction());
}

void TestIndex::backgroundFollowsWindow()
{
    test::WorkDir dir;
    MainWindow w;
    QVERIFY(win::bg(w));
    // The greyscale picture at opacity 0.2: over a white window every pixel
    // is a fifth of the picture's grey and four fifths white.
    QImage seen(w.size(), QImage::Format_RGB32);
    seen.fill(Qt::white);
    {
        QPainter painter(&seen);
        painter.drawPixmap(0, 0, win::bg(w)->pixmap());
    }
    const QImage grey = faded_background_image(w.size());
    for (const QPoint p : {QPoint(0, 0), QPoint(550, 400), QPoint(1099, 799), QPoint(137, 611)}) {
        const QColor c = seen.pixelColor(p);
        QCOMPARE(c.red(), c.green());
        QCOMPARE(c.green(), c.blue());
        QVERIFY2(qAbs(c.red() - (0.2 * qGray(grey.pixel(p)) + 0.8 * 255)) <= 1.5,
                 qPrintable(QStringLiteral("%1 against grey %2").arg(c.red()).arg(qGray(grey.pixel(p)))));
    }
    QCOMPARE(win::bg(w)->geometry(), QRect(QPoint(0, 0), w.size()));
    w.resize(1300, 900);
    QCOMPARE(win::bg(w)->geometry(), QRect(0, 0, 1300, 900));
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
    const QString today = QStringLiteral("data/backup/orvenna-%1.db").arg(QDate::currentDate().toString(Qt::ISODate));
    test::BoxAnswers boxes;
    {
        // The first start has nothing to copy yet; the second copies once, the third not again.
        MainWindow first;
        MainWindow second;
    }
    QVERIFY(QFile::exists(today));
    QDir().remove(today);
    QVERIFY(QDir().rmdir("data/backup"));
    {
        MainWindow w;
        QVERIFY(QFile::exists(today));
    }
    const QByteArray copy = dir.read(today);
    {
        test::insert_client(*MainWindow().database(), "Anna", "Nowak");
        MainWindow again;
    }
    QCOMPARE(dir.read(today), copy);
    QCOMPARE(QDir("data/backup").entryList(QDir::Files).size(), 1);
    QCOMPARE(boxes.count(), 0);

    // A copy that cannot be made: one warning, in the interface's language, and the work goes on.
    QVERIFY(QDir().remove(today));
    QVERIFY(QDir().rmdir("data/backup"));
    dir.write("data/backup", "a file where the folder belongs");
    const QByteArray database = dir.read("data/orvenna.db");
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY2(boxes.last().text.startsWith(opening), qPrintable(boxes.last().text));
    QVERIFY(!boxes.last().details.isEmpty());
    QCOMPARE(dir.read("data/orvenna.db"), database);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
}

QTEST_MAIN(TestIndex)
#include "tst_index.moc"
