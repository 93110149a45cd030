// The download area of the settings screen against real web servers on
// loopback: the three forms of the area, the codes offered, installing a
// language and the failures that must create nothing.

#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "common/dropdown_pick.h"
#include "common/language_codes.h"
#include "common/testutil.h"
#include "common/file_size_limit.h"
#include "http_servers.h"
#include "screens/settings/language_fetch.h"
#include "screens/settings/setup_view.h"
#include "core/language_download.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;

namespace {

// Views built by make_view() without translations show their built-in Polish texts, so this string
// and the next must match those texts to the letter.
const QString NOTICE = QStringLiteral("Uwaga: Do pobrania listy nowych języków wymagane jest połączenie internetowe.");
const QString ALL_INSTALLED = QStringLiteral("Aktualnie posiadasz zainstalowane wszystkie dostępne wersje językowe");

// What the download area shows, one entry per item: "<object name>|<text>";
// a row gives "row|<label text>|<button text>".
QStringList area_items(const SetupView& view)
{
    // Walks the layout in visual order, so a comparison with the returned list checks order and
    // completeness as well as texts.
    QStringList out;
    QVBoxLayout* layout = view.languages_layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // widget() is null for a nested layout or a spacer, and qobject_cast passes null through,
        // so such items fall to the branches below.
        if (auto* label = qobject_cast<QLabel*>(item->widget())) {
            out << label->objectName() + QLatin1Char('|') + label->text();
        } else if (QLayout* row = item->layout()) {
            // A row must hold at least two items, the label first and the button second. Items of
            // other types in those places give "bad row" instead of a crash.
            auto* label = qobject_cast<QLabel*>(row->itemAt(0)->widget());
            auto* button = qobject_cast<QPushButton*>(row->itemAt(1)->widget());
            if (!label || !button) {
                out << QStringLiteral("bad row");
                continue;
            }
            // The entry has five fields because both object names are included, for example
            // "row|setup_label|english language:|install_button|zainstaluj english".
            out << QStringLiteral("row|") + label->objectName() + QLatin1Char('|') + label->text() + QLatin1Char('|')
                    + button->objectName() + QLatin1Char('|') + button->text();
        } else if (item->spacerItem()) {
            out << QStringLiteral("stretch");
        }
    }
    return out;
}

// Finds the button by its language_code property, so the search does not depend on the language of
// its text. Returns null when the code is not offered, and callers check that before they click if
// the offer is in doubt.
QPushButton* install_button(const SetupView& view, const QString& code)
{
    const auto buttons = view.findChildren<QPushButton*>(QStringLiteral("install_button"));
    for (QPushButton* b : buttons) {
        // isVisibleTo() asks whether the button would show if the view were shown, so this also
        // works in the tests that never call show(). It takes a non-const ancestor, hence the
        // cast.
        if (b->isVisibleTo(const_cast<SetupView*>(&view)) && b->property("language_code").toString() == code)
            return b;
    }
    return nullptr;
}

// The real German file of the site. The disk-full cases need it to be longer than their limit of
// 1000 bytes, so that the write breaks off in the middle.
QByteArray german_body()
{
    QFile f(QStringLiteral(ORVENNA_SOURCE_DIR "/site/data/language/deutsch/language.json"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

// One Python web server lives for the whole run, while the working directory, database and view
// are new for each test and each data row. Tests that need redirects, missing answers or a record
// of the requests start a ScriptedServer of their own. Most follow one path: prepare the server,
// build the view with make_view(), click an install button, then compare the area, the message
// boxes and the files on disk.
class TestLanguageDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noListGivesNotice_data();
    void noListGivesNotice();
    void offeredCodes_data();
    void offeredCodes();
    void codesInAnyAlphabet_data();
    void codesInAnyAlphabet();
    void installsACodeInItsOwnAlphabet();
    void trailingSlashesAreDropped();
    void installCreatesFileAsReceived();
    void failedInstallSaysWhyAndCreatesNothing_data();
    void failedInstallSaysWhyAndCreatesNothing();
    void failedInstallInTheInterfaceLanguage_data();
    void failedInstallInTheInterfaceLanguage();
    void redirectsAreFollowed();
    void timeOut();
    void failedWriteRemovesCreatedDirectory();

private:
    // The served directory of the Python site; tests put documents into it.
    void serve(const QString& relative, const QByteArray& body);
    // Writes data/setup.json with the base address (none when null) and builds the screen.
    SetupView* make_view(const QString& base, const Translations& jl = Translations());

    // Declared before site_, so on destruction the server object goes first and the directory it
    // serves goes last.
    QTemporaryDir served_;
    std::unique_ptr<test::PythonSite> site_;
    std::unique_ptr<test::WorkDir> dir_;
    // The view is built on a reference to this database, so the database has to outlive view_.
    std::unique_ptr<baza> db_;
    std::unique_ptr<SetupView> view_;
    // Counts the calls of the callback handed to SetupView. It rises when the configuration is
    // saved and must stay 0 after a mere install.
    int saved_ = 0;
};

// Runs once before all tests. The Python server is started here and not in init(), so its start is
// paid for once.
void TestLanguageDownload::initTestCase()
{
    QVERIFY(served_.isValid());
    site_ = std::make_unique<test::PythonSite>(served_.path());
    QVERIFY2(!site_->base().isEmpty(), "python3 -m http.server did not start");
}

void TestLanguageDownload::init()
{
    // QtTest calls init() before each data row too. The directory is emptied and made again under
    // the same path, which the running server goes on serving. A list left by an earlier row would
    // break the "error status" row, which counts on a missing file.
    QDir(served_.path()).removeRecursively();
    QDir().mkpath(served_.path());
    // The relative data/ paths used by the tests and the install lie in this working directory, so
    // it must exist before a view is built.
    dir_ = std::make_unique<test::WorkDir>();
    db_ = std::make_unique<baza>(ProgressCallback{}, test::small_catalogue());
    saved_ = 0;
}

void TestLanguageDownload::cleanup()
{
    // The view goes first because it was built on *db_, and the working directory goes last.
    view_.reset();
    db_.reset();
    dir_.reset();
}

// Call this before make_view() when the list is concerned, since the list is fetched while the
// view is being made. A failed check in here leaves only this helper; the test is marked as failed
// but its caller runs on.
void TestLanguageDownload::serve(const QString& relative, const QByteArray& body)
{
    const QString path = served_.filePath(relative);
    // Creates the parent folders, such as data/language/deutsch, which init() has wiped.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(body), body.size());
}

// Each call replaces the view of the call before, so a pointer returned earlier must not be used
// afterwards. When this returns, the request for the list has already ended, with an answer or
// with a failure, so callers compare the area at once.
SetupView* TestLanguageDownload::make_view(const QString& base, const Translations& jl)
{
    QByteArray config = R"({"jezyk": {"value": "polski"}, "kolor": "primary")";
    // Tests for null and not for empty: only a null QString leaves the entry out altogether.
    if (!base.isNull())
        config += R"(, "website": {"value": ")" + base.toUtf8() + R"("})";
    config += "}";
    dir_->write(QStringLiteral("data/setup.json"), config);
    ConfigMap setup;
    FileError error;
    // QVERIFY cannot be used in a function that returns a value, so a broken fixture ends the
    // program instead.
    if (!read_config(SETUP_PATH, setup, &error))
        qFatal("bad fixture: %s", qPrintable(error.reason));
    view_ = std::make_unique<SetupView>(jl, setup, *db_, [this] { ++saved_; });
    // As the main window does when the screen is opened.
    view_->ask_for_new_languages();
    return view_.get();
}

// Whatever goes wrong with the list, the area must look the same. The rows cover no connection, no
// address, an error status, empty or false-like JSON values, and bodies that cannot be read as a
// list.
void TestLanguageDownload::noListGivesNotice_data()
{
    QTest::addColumn<QString>("where");  // site, closed, none
    QTest::addColumn<QByteArray>("list");
    QTest::newRow("nothing listening") << "closed" << QByteArray();
    QTest::newRow("no website entry") << "none" << QByteArray();
    // The null array means that no list is put on the site, so the server answers 404.
    QTest::newRow("error status") << "site" << QByteArray();
    QTest::newRow("empty array") << "site" << QByteArray("[]");
    QTest::newRow("null") << "site" << QByteArray("null");
    QTest::newRow("false") << "site" << QByteArray("false");
    QTest::newRow("zero") << "site" << QByteArray("0");
    QTest::newRow("empty text") << "site" << QByteArray("\"\"");
    QTest::newRow("empty object") << "site" << QByteArray("{}");
    QTest::newRow("not JSON") << "site" << QByteArray("<html>english</html>");
    // The byte 0xFF cannot occur in UTF-8, whereas the JSON around it is well formed.
    QTest::newRow("not UTF-8") << "site"
                               << QByteArray("[\"engl\xff"
                                             "ish\"]");
    // The key is a code that could be installed, which shows that keys of an object are not taken
    // for list entries.
    QTest::newRow("object, not a list") << "site" << QByteArray(R"({"english": 1})");
    // The brackets are balanced, so the text is valid JSON and only its 200 levels can be the
    // reason for refusing it.
    QTest::newRow("nested too deep") << "site" << QByteArray(200, '[') + QByteArray(200, ']');
}

void TestLanguageDownload::noListGivesNotice()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, list);
    // With english removed, a list accepted by mistake would show up as an offer of english. The
    // file goes first because rmdir() removes only empty directories.
    QFile::remove(QStringLiteral("data/language/english/language.json"));
    QDir().rmdir(QStringLiteral("data/language/english"));
    if (!list.isNull())
        serve(QStringLiteral("language_list.json"), list);
    // Only the "site" rows reach the Python server. "none" gives a null base, for which
    // make_view() writes no website entry.
    const QString base = where == "site" ? site_->base() : where == "closed" ? test::closed_port_base() : QString();
    SetupView* view = make_view(base);

    // The whole area is compared, so no heading or row may stand beside the notice.
    QCOMPARE(area_items(*view), QStringList({"setup_info_box|" + NOTICE, "stretch"}));
    auto* notice = qobject_cast<QLabel*>(view->languages_layout()->itemAt(0)->widget());
    QVERIFY(notice->wordWrap());
    QVERIFY(view->findChildren<QPushButton*>(QStringLiteral("install_button")).isEmpty());
    // The rest of the screen works as usual.
    QCOMPARE(view->language_combo()->current_value(), QString("polski"));
}

// Each row gives the served list, the state of the english directory and the codes that should be
// offered. The polski directory stays installed throughout, so polski is not expected in any row.
void TestLanguageDownload::offeredCodes_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("english");  // file, none, empty dir
    QTest::addColumn<QStringList>("rows");  // codes offered; empty: everything installed

    QTest::newRow("one missing") << QByteArray(R"(["english", "polski"])") << "none" << QStringList{"english"};
    QTest::newRow("all installed") << QByteArray(R"(["english", "polski"])") << "file" << QStringList{};
    // Path parts, names with a leading dot, a backslash, a space, the empty text and entries that
    // are not strings must all be dropped. What remains is english, which is installed, so the
    // area reports that nothing is missing.
    QTest::newRow("paths and hidden names are not offered")
        << QByteArray(R"(["a/b", ".", "..", ".hidden", "a\\b", "../x", "", "de u", 7, null, ["x"], "english"])")
        << "file" << QStringList{};
    // "a/b" is dropped while the capital, digit, underscore and hyphen of "Deutsch_2-x" are
    // accepted. The other codes keep the order of the list, not an alphabetical one, and zulu
    // appears twice.
    QTest::newRow("list order, duplicates kept") << QByteArray(R"(["zulu", "english", "a/b", "Deutsch_2-x", "zulu"])")
                                                 << "none" << QStringList{"zulu", "english", "Deutsch_2-x", "zulu"};
    QTest::newRow("a directory without language.json is not installed")
        << QByteArray(R"(["english", "polski"])") << "empty dir" << QStringList{"english"};
}

void TestLanguageDownload::offeredCodes()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, english);
    QFETCH(QStringList, rows);
    // "file" leaves the installed language alone, "empty dir" loses only the file, and "none"
    // loses the directory as well.
    if (english != "file")
        QVERIFY(QFile::remove(QStringLiteral("data/language/english/language.json")));
    if (english == "none")
        QVERIFY(QDir().rmdir(QStringLiteral("data/language/english")));
    serve(QStringLiteral("language_list.json"), list);
    SetupView* view = make_view(site_->base());

    QStringList want;
    // An empty list of rows stands for the message that everything is installed, not for an empty
    // area.
    if (rows.isEmpty()) {
        want << "setup_section_title|" + ALL_INSTALLED;
    } else {
        want << QStringLiteral("setup_section_title|Dostępne nowe języki");
        for (const QString& code : rows)
            want << "row|setup_label|" + code + " language:|install_button|zainstaluj " + code;
    }
    want << "stretch";
    QCOMPARE(area_items(*view), want);
    // A screen reader must announce the same words that the button shows, including the language
    // code.
    for (QPushButton* b : view->findChildren<QPushButton*>(QStringLiteral("install_button")))
        QCOMPARE(b->accessibleName(), b->text());
    // The language dropdown offers only languages that can be loaded.
    QCOMPARE(view->language_combo()->items().contains("english"), english == "file");
}

void TestLanguageDownload::codesInAnyAlphabet_data()
{
    // The helper supplies the rows with the columns code and plain that the test fetches.
    test::add_listed_code_rows();
}

// The list holds the code under test and polski, which is installed. The code alone therefore
// decides between one row and the message that all languages are installed.
void TestLanguageDownload::codesInAnyAlphabet()
{
    QFETCH(QString, code);
    QFETCH(bool, plain);
    // dump() does the JSON quoting, so a code with a quote or a backslash still arrives as one
    // valid string.
    serve(QStringLiteral("language_list.json"),
          QByteArray::fromStdString(ConfigMap::array({code.toStdString(), "polski"}).dump()));
    SetupView* view = make_view(site_->base());
    QStringList want;
    if (plain)  // offered
        want << QStringLiteral("setup_section_title|Dostępne nowe języki")
             << "row|setup_label|" + code + " language:|install_button|zainstaluj " + code;
    else
        want << "setup_section_title|" + ALL_INSTALLED;
    want << "stretch";
    QCOMPARE(area_items(*view), want);
}

// Follows a code with a non-ASCII letter through each place it appears in: the list, the request
// address, the directory name, the dropdown, the saved configuration and the reload.
void TestLanguageDownload::installsACodeInItsOwnAlphabet()
{
    const QString code = QStringLiteral("español");
    const QByteArray body = R"({"okno_ustawienia": "Configuración", "zainstaluj": "instalar"})";
    test::ScriptedServer server;
    // The fields of an answer are the status, the body, the target of a redirect and whether the
    // reply is withheld.
    server.set("/language_list.json", {200, R"(["polski", "español"])", {}, false});
    // The letter ñ is U+00F1, in UTF-8 the bytes C3 B1, which gives %C3%B1 in the address.
    server.set("/data/language/espa%C3%B1ol/language.json", {200, body, {}, false});
    test::BoxAnswers boxes;
    SetupView* view = make_view(server.base());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QPushButton* button = install_button(*view, code);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(boxes.count(), 0);
    // Asked for by its percent-encoded name, stored under its own.
    QCOMPARE(server.requested().value(1), QByteArray("/data/language/espa%C3%B1ol/language.json"));
    // The body is compared byte for byte under the unencoded directory name.
    QCOMPARE(dir_->read(QStringLiteral("data/language/español/language.json")), body);
    QCOMPARE(view->status_label()->text(), QString("Zainstaluj español"));
    // The new language takes its place in alphabetical order, not at the end.
    QCOMPARE(view->language_combo()->items(), QStringList({"english", "español", "polski"}));

    // Chosen and saved like any other language, and read back at the reload.
    test::pick(view->language_combo(), code);
    QTest::mouseClick(view->save_button(), Qt::LeftButton);
    QCOMPARE(saved_, 1);
    // Read back from disk, so the check covers what was really written and not the state of the
    // view.
    ConfigMap saved;
    QVERIFY(read_config(SETUP_PATH, saved, nullptr));
    QCOMPARE(language_code(saved), code);
    Translations spanish;
    FileError error;
    QVERIFY2(read_language_file(language_code(saved), spanish, &error), qPrintable(error.message));
    // The fallback is empty, so the expected text can only have come from the installed file.
    QCOMPARE(spanish.text(QStringLiteral("okno_ustawienia"), QString()), QString("Configuración"));
}

// The base ends in three slashes. If they were kept, the recorded paths would begin with several
// slashes and differ from those expected below.
void TestLanguageDownload::trailingSlashesAreDropped()
{
    test::ScriptedServer server;
    server.set("/language_list.json", {200, R"(["english", "polski"])", {}, false});
    server.set("/data/language/english/language.json", {200, R"({"ok": "Fine"})", {}, false});
    // english must be missing here, or no button would be offered for it.
    QFile::remove(QStringLiteral("data/language/english/language.json"));
    QDir().rmdir(QStringLiteral("data/language/english"));
    SetupView* view = make_view(server.base() + "///");
    QVERIFY(install_button(*view, "english"));
    QTest::mouseClick(install_button(*view, "english"), Qt::LeftButton);
    // The third request shows that the list is asked for again after a successful install.
    QCOMPARE(server.requested(),
             QList<QByteArray>({"/language_list.json", "/data/language/english/language.json", "/language_list.json"}));
}

void TestLanguageDownload::installCreatesFileAsReceived()
{
    // Indentation and a trailing blank line show that the body is stored as
    // received, not parsed and written anew.
    const QByteArray body = "{\n\t\"menu_exit\":   \"Verlassen\",\n \"ok\" : \"Gut\"\n}\n\n";
    serve(QStringLiteral("language_list.json"), R"(["polski", "deutsch", "english"])");
    serve(QStringLiteral("data/language/deutsch/language.json"), body);
    test::BoxAnswers boxes;
    SetupView* view = make_view(site_->base());
    QVERIFY(!view->language_combo()->items().contains("deutsch"));
    // Sets a colour that is not in the configuration. After the install the dropdown is back at
    // "primary", which shows that the dropdowns are refilled from the saved values.
    view->color_combo()->set_current_value(QStringLiteral("orvenna"));  // a pick lives until the refill

    QPushButton* button = install_button(*view, "deutsch");
    QVERIFY(button);
    // The checks follow without any waiting, so the download, the write and the refill must all be
    // over when the click returns.
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(boxes.count(), 0);
    QCOMPARE(dir_->read(QStringLiteral("data/language/deutsch/language.json")), body);
    QCOMPARE(view->status_label()->text(), QString("Zainstaluj deutsch"));
    // The new language is added to the choices, but the next check shows that it is not selected
    // by itself.
    QCOMPARE(view->language_combo()->items(), QStringList({"deutsch", "english", "polski"}));
    QCOMPARE(view->language_combo()->current_value(), QString("polski"));
    QCOMPARE(view->color_combo()->current_value(), QString("primary"));
    QCOMPARE(area_items(*view), QStringList({"setup_section_title|" + ALL_INSTALLED, "stretch"}));
    QCOMPARE(saved_, 0);  // the configuration is not touched by an install
}

// The messages have three beginnings: the site was not reached, its answer is no language file, or
// the file could not be written. Each row expects one of them followed by its own reason.
void TestLanguageDownload::failedInstallSaysWhyAndCreatesNothing_data()
{
    QTest::addColumn<QString>("failure");  // body (served as below), gone, full, closed
    QTest::addColumn<QByteArray>("body");  // null: the file is missing (404)
    QTest::addColumn<QString>("text");  // the box's whole text

    const QString unreachable = QStringLiteral("Błąd połączenia z serwerem: ");
    const QString not_a_file = QStringLiteral("Strona z językami nie przysłała pliku języka: ");
    const QString not_written = QStringLiteral("Nie można zapisać pliku języka data/language/deutsch/language.json: ");

    // The site could not be reached.
    QTest::newRow("site gone") << "gone" << QByteArray()
                               << unreachable
            + "nie można połączyć się ze stroną z językami; sprawdź połączenie z internetem";
    // The site answered with something that is not a language file.
    QTest::newRow("error status") << "body" << QByteArray() << not_a_file + "serwer odpowiedział kodem 404";
    QTest::newRow("not JSON") << "body" << QByteArray("<html>deutsch</html>")
                              << not_a_file + "plik nie jest poprawnym plikiem JSON";
    QTest::newRow("a list, not an object")
        << "body" << QByteArray(R"(["a", "b"])") << not_a_file + "plik nie jest obiektem JSON z tekstami";
    // The three offending keys are named in alphabetical order although the body has n before a.
    // The key ok holds a text and is not named.
    QTest::newRow("values that are no texts")
        << "body" << QByteArray(R"({"ok": "Gut", "n": {"x": 1}, "a": null, "z": 5})")
        << not_a_file + "wartości tych kluczy nie są tekstami: „a”, „n”, „z”";
    // 0xFC is the letter ü in Latin-1 but is not valid in UTF-8, as in a file saved in the wrong
    // encoding.
    QTest::newRow("not UTF-8") << "body"
                               << QByteArray("{\"ok\": \"G\xfc"
                                             "t\"}")
                               << not_a_file + "plik nie jest tekstem w UTF-8";
    // A list is no text either, so this row also fixes which reason wins: the depth is reported,
    // not the type of the value.
    QTest::newRow("too deep") << "body" << QByteArray(R"({"a": [[[[[[[[[1]]]]]]]]]})")
                              << not_a_file + "plik ma zbyt wiele poziomów zagnieżdżenia";
    // The text alone is as long as the limit. The 8 bytes before it and the 2 after it make the
    // body 10 bytes too long.
    QByteArray big = R"({"ok": ")" + QByteArray(MAX_DOWNLOAD_BYTES, 'a') + "\"}";
    QTest::newRow("over 1 MB") << "body" << big << not_a_file + "plik jest większy niż 1 MB";
    // The file could not be written here.
    QTest::newRow("disk full") << "full" << german_body() << not_written + "brak miejsca na dysku";
    QTest::newRow("no permission") << "closed" << german_body()
                                   << not_written + "brak prawa zapisu w folderze data/language";
}

void TestLanguageDownload::failedInstallSaysWhyAndCreatesNothing()
{
    QFETCH(QString, failure);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    test::ScriptedServer server;
    server.set("/language_list.json", {200, R"(["deutsch", "polski"])", {}, false});
    // A null body leaves the address without an answer of its own, and the server then replies
    // with 404.
    if (!body.isNull())
        server.set("/data/language/deutsch/language.json", {200, body, {}, false});
    test::BoxAnswers boxes;
    std::unique_ptr<test::ScriptedServer> gone;
    SetupView* view = nullptr;
    // The list is fetched while this second server is alive. It is gone before the click, so the
    // button exists but the download finds nobody.
    if (failure == "gone") {
        // Offered by a site that has gone away since.
        gone = std::make_unique<test::ScriptedServer>();
        gone->set("/language_list.json", {200, R"(["deutsch", "polski"])", {}, false});
        view = make_view(gone->base());
        gone.reset();
    } else {
        view = make_view(server.base());
    }
    const QStringList before = area_items(*view);
    QPushButton* button = install_button(*view, "deutsch");
    QVERIFY(button);
    if (failure == "full") {
        // The limit exists only in this block, around the click, so it does not affect the later
        // steps of the test.
        test::FileSizeLimit limit(1000);  // the disk fills up after 1000 bytes of the 3-kB file
        QVERIFY(limit.ok());
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (failure == "closed") {
        // Read and execute rights let the directory be listed and entered, but nothing can be
        // created in it. Root is not bound by these bits, so the row needs an ordinary user.
        QVERIFY(QFile::setPermissions(LANGUAGE_DIR, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QTest::mouseClick(button, Qt::LeftButton);
        // Given back before the first check, because a failing check returns at once and would
        // leave a directory that cannot be cleaned up.
        QFile::setPermissions(LANGUAGE_DIR, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QCOMPARE(boxes.count(), 1);
    const ShownBox& box = boxes.last();
    QCOMPARE(box.title, QString("Ustawienia"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QList<QMessageBox::StandardButton> standard = box.buttons;
    standard.removeAll(QMessageBox::NoButton);  // the details button
    QCOMPARE(standard, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(box.text, text);
    // The text can hold keys taken from the downloaded file, and as plain text any markup in them
    // is shown literally.
    QCOMPARE(box.text_format, Qt::PlainText);
    QVERIFY(!box.details.isEmpty());  // the raw words of the network or the file system
    // Nothing half-written: no folder, no file, no temporary file.
    QCOMPARE(QDir(LANGUAGE_DIR).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"english", "polski"}));
    // deutsch is still offered, so the user can try again.
    QCOMPARE(area_items(*view), before);
    // The status line speaks only of a successful install, so it stays empty here.
    QVERIFY(view->status_label()->text().isEmpty());
}

// One row for each of the three beginnings of the message, now with the texts taken from the
// English file.
void TestLanguageDownload::failedInstallInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("site gone") << "gone"
                               << "Could not connect to the server: the language site cannot be reached; check the "
                                  "internet connection";
    QTest::newRow("error status") << "status"
                                  << "The language site did not send a language file: the server answered with "
                                     "status 404";
    QTest::newRow("disk full") << "full"
                               << "The language file cannot be saved as data/language/deutsch/language.json: no "
                                  "space left on the disk";
}

void TestLanguageDownload::failedInstallInTheInterfaceLanguage()
{
    QFETCH(QString, failure);
    QFETCH(QString, text);
    Translations english;
    FileError error;
    QVERIFY(read_language_file(QStringLiteral("english"), english, &error));
    // Held by pointer so that it can be shut down in the middle of the test.
    auto server = std::make_unique<test::ScriptedServer>();
    server->set("/language_list.json", {200, R"(["deutsch", "polski"])", {}, false});
    if (failure != "status")
        server->set("/data/language/deutsch/language.json", {200, german_body(), {}, false});
    test::BoxAnswers boxes;
    SetupView* view = make_view(server->base(), english);
    QPushButton* button = install_button(*view, "deutsch");
    QVERIFY(button);
    // Makes sure that the English texts are in use before the failure is provoked.
    QCOMPARE(button->text(), QString("Install deutsch"));
    if (failure == "gone")
        server.reset();
    {
        // Only one row needs the limit, hence the pointer. The block ends it before the checks
        // run.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (failure == "full")
            limit = std::make_unique<test::FileSizeLimit>(1000);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Settings"));
    QCOMPARE(boxes.last().text, text);
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/language/deutsch")));
}

// Both the list and the file are redirected. The file must still be asked for under /old, the
// configured base: /new has no data/language/ address, so a client that took over the redirected
// base would get no file.
void TestLanguageDownload::redirectsAreFollowed()
{
    test::ScriptedServer server;
    server.set("/old/language_list.json", {301, {}, "/new/language_list.json", false});
    server.set("/new/language_list.json", {200, R"(["deutsch"])", {}, false});
    server.set("/old/data/language/deutsch/language.json", {302, {}, "/new/deutsch.json", false});
    server.set("/new/deutsch.json", {200, german_body(), {}, false});
    test::BoxAnswers boxes;
    SetupView* view = make_view(server.base() + "/old");
    QVERIFY(install_button(*view, "deutsch"));
    QTest::mouseClick(install_button(*view, "deutsch"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    // Stored under the language code, although the redirect ended at an address with a different
    // file name.
    QCOMPARE(dir_->read(QStringLiteral("data/language/deutsch/language.json")), german_body());
    QCOMPARE(area_items(*view), QStringList({"setup_section_title|" + ALL_INSTALLED, "stretch"}));
}

void TestLanguageDownload::timeOut()
{
    // The only test that waits for a time-out, shortened from the 10 seconds.
    QCOMPARE(LanguageFetch::timeout(), std::chrono::milliseconds(10000));
    test::ScriptedServer server;
    server.set("/language_list.json", {200, {}, {}, true});
    // The time-out is static, so it holds for both views built below until the default is set
    // again.
    LanguageFetch::set_timeout(std::chrono::milliseconds(300));
    QElapsedTimer took;
    took.start();
    SetupView* view = make_view(server.base());
    const qint64 elapsed = took.elapsed();
    // Exactly one request, so a list that gets no answer is not asked for a second time.
    QCOMPARE(server.requested(), QList<QByteArray>{"/language_list.json"});
    QCOMPARE(area_items(*view), QStringList({"setup_info_box|" + NOTICE, "stretch"}));
    // At least 300 ms shows that the request really waited, and less than 5000 ms shows that the
    // shortened time-out was used and not the default of 10 seconds.
    QVERIFY2(elapsed >= 300 && elapsed < 5000, qPrintable(QString::number(elapsed)));

    // An install that gets no answer in time shows why and creates nothing.
    server.set("/language_list.json", {200, R"(["deutsch"])", {}, false});
    // This time the list is answered and only the language file is withheld, so the time-out
    // strikes during the install.
    server.set("/data/language/deutsch/language.json", {200, {}, {}, true});
    test::BoxAnswers boxes;
    view = make_view(server.base());
    QTest::mouseClick(install_button(*view, "deutsch"), Qt::LeftButton);
    // Put back before the checks, since a failing one returns at once and would leave 300 ms to
    // the tests that follow.
    LanguageFetch::set_timeout(LanguageFetch::DEFAULT_TIMEOUT);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             QString("Błąd połączenia z serwerem: strona z językami nie odpowiedziała w ciągu 0.3 s"));
    // The box text is translated, while the details keep the English wording. Both give 300 ms as
    // 0.3 s.
    QVERIFY(boxes.last().details.contains("no answer within 0.3 s"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/language/deutsch")));
}

// Two installs break off while writing. The first had to create the language directory and must
// remove it again; the second finds the directory there and must leave it.
void TestLanguageDownload::failedWriteRemovesCreatedDirectory()
{
    serve(QStringLiteral("language_list.json"), R"(["deutsch", "polski"])");
    serve(QStringLiteral("data/language/deutsch/language.json"), german_body());
    test::BoxAnswers boxes;
    SetupView* view = make_view(site_->base());
    QPushButton* button = install_button(*view, "deutsch");
    QVERIFY(button);
    {
        // The disk fills up after 1000 bytes of the 3-kB file.
        test::FileSizeLimit limit(1000);
        QVERIFY(limit.ok());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             QString("Nie można zapisać pliku języka data/language/deutsch/language.json: brak "
                     "miejsca na dysku"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/language/deutsch")));
    // The Hidden flag also lists names with a leading dot, so a temporary file left behind would
    // be noticed.
    QCOMPARE(QDir(QStringLiteral("data/language")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"english", "polski"}));
    QVERIFY(!view->language_combo()->items().contains("deutsch"));

    // A directory that was there before the install stays, empty as it was.
    QVERIFY(QDir().mkpath(QStringLiteral("data/language/deutsch")));
    // The empty directory does not count as an installed language, so deutsch is offered again.
    // The button is looked up anew because the earlier pointer may not survive the refresh.
    view->refresh_available_languages();
    button = install_button(*view, "deutsch");
    QVERIFY(button);
    {
        test::FileSizeLimit limit(1000);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The count runs on from the first failure, so this is one more box.
    QCOMPARE(boxes.count(), 2);
    QVERIFY(QFileInfo(QStringLiteral("data/language/deutsch")).isDir());
    QCOMPARE(
        QDir(QStringLiteral("data/language/deutsch")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

QTEST_MAIN(TestLanguageDownload)
#include "tst_language_download.moc"
