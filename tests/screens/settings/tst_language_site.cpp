// The small language site under site/: its documents are complete, and a new
// user serving it installs deutsch, chooses it and saves; every screen is
// then rebuilt in German. With ORVENNA_SCREENSHOT_DIR set, the window is
// saved as PNG pictures along the way.

#include <QtTest>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/index.h"
#include "common/testutil.h"
#include "common/translation_keys.h"
#include "common/window_parts.h"
#include "http_servers.h"
#include "screens/settings/setup_view.h"
#include "core/language_download.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;
namespace win = orvenna::test::win;
using MainWindow = orvenna::index;

namespace {

const QString SITE = QStringLiteral(ORVENNA_SOURCE_DIR "/site");

// The shipped configuration of the working directory, pointed at a site.
bool point_website_at(const test::WorkDir& dir, const QString& base)
{
    ConfigMap setup;
    if (!read_config(SETUP_PATH, setup, nullptr))
        return false;
    setup["website"]["value"] = base.toStdString();
    dir.write(SETUP_PATH, serialize_config(setup));
    return true;
}

// Does nothing unless the environment variable is set, so normal runs write no pictures. The
// directory must already exist, because save() does not create it.
void screenshot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVENNA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Lets pending layout and paint events run first, so the picture shows the current state.
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace

// The first two tests check the documents of the site on disk, without a server. The other two run
// the whole main window against a server, one through a complete change of language and one to
// count the requests for the list.
class TestLanguageSite : public QObject {
    Q_OBJECT
private slots:
    void siteLanguagesHoldEveryKey_data();
    void siteLanguagesHoldEveryKey();
    void listNamesEveryServedLanguage();
    void newUserInstallsAndChoosesDeutsch();
    void listAskedWhenSettingsFirstOpened();
};

void TestLanguageSite::siteLanguagesHoldEveryKey_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("polski") << "polski";
    QTest::newRow("english") << "english";
    QTest::newRow("deutsch") << "deutsch";
}

// Each language must hold exactly the known keys, each with a text that is not empty. A new
// translation key therefore has to be added to all three files of the site.
void TestLanguageSite::siteLanguagesHoldEveryKey()
{
    QFETCH(QString, code);
    QFile f(SITE + "/data/language/" + code + "/language.json");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const BodyCheck check = check_language_body(bytes);
    QVERIFY2(check.ok(), qPrintable(check.raw));
    QString reason;
    // The file must not begin with a UTF-8 byte order mark.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    ConfigMap m;
    QVERIFY(parse_json(bytes, m, &reason));
    QStringList got;
    for (auto it = m.begin(); it != m.end(); ++it) {
        got << QString::fromStdString(it.key());
        // get<std::string>() throws on a value that is no string; the body check above has to pass
        // before this loop is reached.
        QVERIFY2(!it->get<std::string>().empty(), it.key().c_str());
    }
    QStringList want = test::TRANSLATION_KEYS + test::ADDED_TRANSLATION_KEYS;
    // Both lists are sorted because the order of the keys in the file does not matter. A missing
    // key fails the comparison just as an unknown one does.
    got.sort();
    want.sort();
    QCOMPARE(got, want);
    // deutsch exists only on the site, so there is no shipped file to compare it with.
    if (code != "deutsch") {
        // The site serves the shipped files as they are.
        QFile shipped(test::shipped("language/" + code + "/language.json"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QCOMPARE(bytes, shipped.readAll());
    }
}

void TestLanguageSite::listNamesEveryServedLanguage()
{
    QFile f(SITE + "/language_list.json");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const std::optional<QStringList> listed = parse_language_list(f.readAll());
    QVERIFY(listed);
    // The list keeps the order chosen by the site, while the directory scan below returns names
    // alphabetically. Together they show that each listed language has a loadable file and that no
    // served language is left off the list.
    QCOMPARE(*listed, QStringList({"polski", "english", "deutsch"}));
    QCOMPARE(loadable_languages(SITE + "/data/language"), QStringList({"deutsch", "english", "polski"}));
}

void TestLanguageSite::newUserInstallsAndChoosesDeutsch()
{
    test::PythonSite site(SITE);
    QVERIFY2(!site.base().isEmpty(), "python3 -m http.server did not start");
    test::WorkDir dir;
    // The address ends in a slash, so the test also covers a base written that way.
    QVERIFY(point_website_at(dir, site.base() + "/"));

    // Created before the main window, so that a box shown during the start is counted too.
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    win::settings_action(w)->trigger();
    SetupView* view = w.setup_view();
    // Becomes null when the old screen is destroyed, which a plain pointer could not tell.
    QPointer<SetupView> old(view);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(view));
    auto* install = view->findChild<QPushButton*>(QStringLiteral("install_button"));
    QVERIFY(install);
    QCOMPARE(install->text(), QString("Zainstaluj deutsch"));  // the Polish file's own text
    screenshot(w, "1-settings-offers-deutsch");

    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(view->status_label()->text(), QString("Zainstaluj deutsch"));
    QVERIFY(view->language_combo()->items().contains("deutsch"));
    screenshot(w, "2-deutsch-installed");

    QTest::mouseClick(view->language_combo(), Qt::LeftButton);
    QListWidget* list = view->language_combo()->popup()->list_widget();
    const auto rows = list->findItems(QStringLiteral("deutsch"), Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    screenshot(w, "3-choosing-deutsch");
    // visualItemRect() is in viewport coordinates, so the click must go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.first()).center());
    QTest::mouseClick(view->save_button(), Qt::LeftButton);

    // Every screen is rebuilt in German.
    QCOMPARE(boxes.count(), 0);
    // The old screen still exists at this point, so its address cannot have been reused and a
    // different pointer proves a new screen.
    QVERIFY(w.setup_view() != view);
    // The old screen, whose save handler ran the reload, outlived it.
    QVERIFY(old);
    // Objects given to deleteLater() wait for this event. Sending it explicitly destroys the old
    // screen now, and from here on view must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    SetupView* rebuilt = w.setup_view();
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(rebuilt));
    QCOMPARE(w.windowTitle(), QString("Einstellungen"));
    QCOMPARE(win::program_menu(w)->title(), QString("Programm"));
    QCOMPARE(win::main_page_action(w)->text(), QString("Startseite"));
    QStringList labels;
    for (QLabel* l : rebuilt->findChildren<QLabel*>(QStringLiteral("setup_label")))
        labels << l->text();
    // Only the first two labels are compared: the current language and the current colour scheme.
    QCOMPARE(labels.mid(0, 2), QStringList({"aktuelle Sprache : deutsch", "aktuelles Farbschema : primary"}));
    QCOMPARE(rebuilt->save_button()->text(), QString("Änderungen speichern"));
    auto* all = rebuilt->findChild<QLabel*>(QStringLiteral("setup_section_title"));
    QVERIFY(all);
    QCOMPARE(all->text(), QString("Sie haben bereits alle verfügbaren Sprachen installiert"));
    // Compares the raw text of the file, so the spacing of the written JSON matters here as well.
    QVERIFY(dir.read(SETUP_PATH).contains(R"("jezyk": {"value": "deutsch"})"));
    screenshot(w, "4-settings-in-german");

    // Opens the other screens in turn, since each has its own window title that must now be
    // German.
    win::main_page_action(w)->trigger();
    QCOMPARE(w.windowTitle(), QString("Hauptfenster"));
    screenshot(w, "5-main-page-in-german");
    win::clients_action(w)->trigger();
    QCOMPARE(w.windowTitle(), QString("Klienten"));
    screenshot(w, "6-clients-in-german");
    win::zavrin_suplements_action(w)->trigger();
    QCOMPARE(w.windowTitle(), QString("Präparate"));
    screenshot(w, "7-preparations-in-german");
    QCOMPARE(boxes.count(), 0);
}

// A start never waits on the web site: the list is asked for when the
// settings screen is first opened, once per built screen, and again after a
// save has rebuilt it.
void TestLanguageSite::listAskedWhenSettingsFirstOpened()
{
    test::ScriptedServer server;
    server.set("/language_list.json", test::Answer{200, R"(["polski", "english", "deutsch"])", {}, false});
    test::WorkDir dir;
    QVERIFY(point_website_at(dir, server.base()));

    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Gives a request queued during the start the chance to go out before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(server.requested().size(), 0);

    win::settings_action(w)->trigger();
    QCOMPARE(server.requested(), QList<QByteArray>{"/language_list.json"});
    auto* install = w.setup_view()->findChild<QPushButton*>(QStringLiteral("install_button"));
    QVERIFY(install);
    QCOMPARE(install->text(), QString("Zainstaluj deutsch"));

    // Leaving the settings and coming back shows the same built screen, so the count stays at 1.
    win::main_page_action(w)->trigger();
    win::settings_action(w)->trigger();
    QCOMPARE(server.requested().size(), 1);

    // Saving without any change is enough to rebuild the screen, and the new screen asks for the
    // list once more.
    QTest::mouseClick(w.setup_view()->save_button(), Qt::LeftButton);
    QCOMPARE(server.requested().size(), 2);
    // Nothing was installed in between, so the rebuilt screen offers a language again.
    QVERIFY(w.setup_view()->findChild<QPushButton*>(QStringLiteral("install_button")));
    QCOMPARE(boxes.count(), 0);
}

QTEST_MAIN(TestLanguageSite)
#include "tst_language_site.moc"
