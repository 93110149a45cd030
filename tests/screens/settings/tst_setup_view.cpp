// The settings screen: what it shows from the configuration and the language
// directories, its looks, and saving the choice to data/setup.json.

#include <QtTest>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

#include "common/dropdown_pick.h"
#include "common/testutil.h"
#include "common/file_size_limit.h"
#include "http_servers.h"
#include "screens/settings/setup_view.h"
#include "ui/setup_dropdown.h"
#include "ui/setup_header.h"

using namespace orvenna;

namespace {

// Laid out over several lines on purpose: the program saves on one line, so an unchanged layout
// proves that the file was not rewritten. WEBSITE is replaced by make_view with a local address
// before the text is used.
const QByteArray INDENTED = R"({
  "jezyk": {
    "value": "polski"
  },
  "notatka": "Zażółć gęślą jaźń",
  "kolor": "primary",
  "primary": {"first": "#df00ff63", "second": "#ff66ef"},
  "orvenna": {"first": "#1f5f57", "second": "#3fa28c"},
  "website": {"value": "WEBSITE"}
}
)";

}  // namespace

// Every test goes through make_view, which writes a configuration to disk, reads it back as the
// program does and builds the screen from it. What a save did is then judged from outside: by the
// bytes of the file, the number of callbacks in saved_ and the message boxes shown. init and
// cleanup give each data row its own directory, database and view, so rows cannot affect each
// other.
class TestSetupView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndLooks();
    void showsConfiguredState_data();
    void showsConfiguredState();
    void installedLanguages();
    void save_data();
    void save();
    void unwritableConfigurationKeepsOldFile();

private:
    // The view belongs to view_. A second call in the same test destroys the first view, and the
    // pointer returned for it becomes invalid.
    SetupView* make_view(const QByteArray& config, const Translations& jl = Translations());

    // Declared in the order of dependence, so that even without cleanup the view would be
    // destroyed first and the directory last.
    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<baza> db_;
    std::unique_ptr<SetupView> view_;
    QString offline_;
    // Counts the calls of the view's callback, by which the screen asks for the interface to be
    // rebuilt after a save.
    int saved_ = 0;
};

// The directory must come first, because the database is created inside it. Qt Test calls this
// before each test function and each data row.
void TestSetupView::init()
{
    dir_ = std::make_unique<test::WorkDir>();
    db_ = std::make_unique<baza>(ProgressCallback{}, test::small_catalogue());
    // An address where nothing listens, so that asking for new languages fails locally and the
    // tests do not depend on a network.
    offline_ = test::closed_port_base();
    saved_ = 0;
}

// Released in reverse order: the view uses the database, and the database has its file in the
// directory.
void TestSetupView::cleanup()
{
    view_.reset();
    db_.reset();
    dir_.reset();
}

SetupView* TestSetupView::make_view(const QByteArray& config, const Translations& jl)
{
    QByteArray text = config;
    // Replaces each occurrence, and does nothing for a configuration that has no website entry.
    text.replace("WEBSITE", offline_.toUtf8());
    dir_->write(QStringLiteral("data/setup.json"), text);
    ConfigMap setup;
    FileError error;
    // A configuration that cannot be read is a mistake in the test data, so the run ends here
    // instead of failing later with a misleading comparison.
    if (!read_config(SETUP_PATH, setup, &error))
        qFatal("bad fixture: %s", qPrintable(error.reason));
    // The view gets a reference to the database and a callback that uses this object, which is why
    // cleanup has to destroy it before the rest.
    view_ = std::make_unique<SetupView>(jl, setup, *db_, [this] { ++saved_; });
    // As the main window does when the screen is opened.
    view_->ask_for_new_languages();
    // A fixed size, so that the check of the area's height does not depend on the platform's
    // default window size.
    view_->resize(1000, 700);
    return view_.get();
}

void TestSetupView::layoutAndLooks()
{
    SetupView* view = make_view(INDENTED);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));

    QCOMPARE(view->objectName(), QString("setup_view"));
    auto* root = qobject_cast<QVBoxLayout*>(view->layout());
    QVERIFY(root);
    QCOMPARE(root->contentsMargins(), QMargins(16, 12, 16, 16));
    QCOMPARE(root->spacing(), 12);

    auto* header = view->findChild<SetupHeader*>();
    QVERIFY(header);
    QCOMPARE(header->title_label()->objectName(), QString("setup_header_title"));
    QCOMPARE(header->title_label()->text(), QString("Ustawienia"));
    // The configuration has "#df00ff63" with eight digits, and the header must use only the first
    // six: "#df00ff".
    QCOMPARE(header->first_color(), QString("#df00ff"));
    QCOMPARE(header->second_color(), QString("#ff66ef"));

    // The palette of the configured scheme is filled into the screen's sheet.
    QVERIFY(!view->styleSheet().contains('$'));
    QVERIFY(view->styleSheet().contains("background: #ff66ef"));
    QCOMPARE(view->language_combo()->theme()["second"], QString("#ff66ef"));
    QCOMPARE(view->save_button()->text(), QString("Zapisz zmiany"));

    // The area's own sheet wins inside it: transparent and without border.
    auto* area = view->findChild<QScrollArea*>();
    QVERIFY(area);
    QCOMPARE(area->styleSheet(), QString("background: transparent; border: none;"));
    QVERIFY(area->widgetResizable());
    QCOMPARE(area->frameShape(), QFrame::NoFrame);
    QCOMPARE(view->languages_layout()->contentsMargins(), QMargins(0, 4, 0, 4));
    QCOMPARE(view->languages_layout()->spacing(), 8);
    // The area takes all spare height; the header and the form keep theirs.
    QVERIFY(area->height() > 150);

    QCOMPARE(view->status_label()->objectName(), QString("setup_info_box"));
    QVERIFY(view->status_label()->text().isEmpty());
    QVERIFY(view->status_label()->wordWrap());

    // Every interactive widget can be told apart by assistive technology.
    for (QWidget* w : view->findChildren<QWidget*>()) {
        // Lists are scroll areas too in Qt, so this condition covers them along with the buttons.
        // The object name in the message tells which widget lacks its accessible name.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractScrollArea*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
}

// The labels repeat the configured value as it stands, even an unknown one, while the dropdowns
// can show only what exists. The last three rows make the two differ: "neon" stays in the label
// while the dropdown falls back to "primary".
void TestSetupView::showsConfiguredState_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("english_texts");
    QTest::addColumn<QString>("language_label");
    QTest::addColumn<QString>("color_label");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("scheme");

    QTest::newRow("polski and primary") << INDENTED << false << "aktualny język : polski"
                                        << "aktualna kolorystyka : primary"
                                        << "polski"
                                        << "primary";
    QTest::newRow("translated texts") << QByteArray(R"({"jezyk": {"value": "english"}, "kolor": "orvenna"})") << true
                                      << "current language : english"
                                      << "current colour scheme : orvenna"
                                      << "english"
                                      << "orvenna";
    QTest::newRow("unknown scheme shows primary")
        << QByteArray(R"({"jezyk": {"value": "polski"}, "kolor": "neon"})") << false << "aktualny język : polski"
        << "aktualna kolorystyka : neon"
        << "polski"
        << "primary";
    QTest::newRow("kolor missing") << QByteArray(R"({"jezyk": {"value": "polski"}})") << false
                                   << "aktualny język : polski"
                                   << "aktualna kolorystyka : -"
                                   << "polski"
                                   << "primary";
    // The shipped languages are english and polski. "klingon" is neither, so the dropdown takes
    // the first in sorted order, "english", although the texts stay Polish.
    QTest::newRow("language not installed: the first installed one")
        << QByteArray(R"({"jezyk": {"value": "klingon"}, "kolor": "primary"})") << false << "aktualny język : klingon"
        << "aktualna kolorystyka : primary"
        << "english"
        << "primary";
}

void TestSetupView::showsConfiguredState()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, english_texts);
    QFETCH(QString, language_label);
    QFETCH(QString, color_label);
    QFETCH(QString, language);
    QFETCH(QString, scheme);
    Translations jl;
    if (english_texts) {
        ConfigMap m;
        // Read from the shipped language file, so the row also fails if its texts drift from what
        // the screen expects. Without it the default Translations() gives the Polish texts.
        QVERIFY(read_json_file(test::shipped("language/english/language.json"), m, nullptr));
        jl = Translations::from_json(m);
    }
    SetupView* view = make_view(config, jl);
    // Both labels share one object name, so they are collected together and compared in order:
    // language first, then colour scheme.
    QStringList labels;
    for (QLabel* l : view->findChildren<QLabel*>(QStringLiteral("setup_label")))
        labels << l->text();
    QCOMPARE(labels, QStringList({language_label, color_label}));
    QCOMPARE(view->language_combo()->current_value(), language);
    QCOMPARE(view->language_combo()->text(), language);
    QCOMPARE(view->color_combo()->current_value(), scheme);
    // The choice of schemes is the same in every row, whatever the configuration defines or leaves
    // out.
    QCOMPARE(view->color_combo()->items(), QStringList({"primary", "orvenna"}));
}

void TestSetupView::installedLanguages()
{
    // The names are chosen to test the order: by character code Z (0x5A) comes before _ (0x5F) and
    // a (0x61), giving Zeta, _x, alpha. Sorting without regard to case would put alpha before
    // Zeta.
    for (const QString& code : QStringList{"Zeta", "alpha", "_x"})
        dir_->write("data/language/" + code + "/language.json", "{}");
    QDir().mkpath(QStringLiteral("data/language/beta"));  // no language file: cannot load
    dir_->write(QStringLiteral("data/language/gamma"), "not a directory");
    SetupView* view = make_view(INDENTED);
    const QStringList want = {"Zeta", "_x", "alpha", "english", "polski"};
    // beta, which has no language file, and gamma, which is a plain file, must both be missing, so
    // being present in the directory is not enough to be offered.
    QCOMPARE(view->_installed_languages(), want);
    QCOMPARE(view->language_combo()->items(), want);

    // The method looks at the disk on each call: with the whole directory gone it gives an empty
    // list and not the one found earlier.
    QDir(QStringLiteral("data/language")).removeRecursively();
    QCOMPARE(view->_installed_languages(), QStringList());
}

void TestSetupView::save_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("language");  // picked in the dropdown; empty: left alone
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QByteArray>("written");  // null: the file stays byte for byte

    // The last column is a null array, which the test takes to mean that the file must keep its
    // exact bytes, indentation included.
    QTest::newRow("nothing changed") << INDENTED << QString() << QString() << QByteArray();
    QTest::newRow("picking the configured values") << INDENTED << "polski"
                                                   << "primary" << QByteArray();
    // Only the value of "kolor" differs. The order of the keys, the unrelated note with its Polish
    // letters and the eight-digit colour must all survive, while the indentation gives way to one
    // line.
    QTest::newRow("orvenna written in place")
        << INDENTED << QString() << "orvenna"
        << QByteArray(R"({"jezyk": {"value": "polski"}, "notatka": "Zażółć gęślą jaźń", "kolor": "orvenna", )"
                      R"("primary": {"first": "#df00ff63", "second": "#ff66ef"}, )"
                      R"("orvenna": {"first": "#1f5f57", "second": "#3fa28c"}, "website": {"value": "WEBSITE"}})");
    QTest::newRow("language changed") << QByteArray(R"({"jezyk": {"value": "polski"}, "kolor": "primary"})")
                                      << "english" << QString()
                                      << QByteArray(R"({"jezyk": {"value": "english"}, "kolor": "primary"})");
    // Nothing is picked, yet the file changes: "neon" is not on offer, so the dropdown stands at
    // "primary" and saving writes what it shows. The key keeps its place at the front.
    QTest::newRow("unknown scheme saved as primary")
        << QByteArray(R"({"kolor": "neon", "jezyk": {"value": "polski"}})") << QString() << QString()
        << QByteArray(R"({"kolor": "primary", "jezyk": {"value": "polski"}})");
    // A key that was not there goes to the end, after the existing ones. The line break in the
    // source disappears because the file is written anew.
    QTest::newRow("kolor missing is appended")
        << QByteArray("{\"jezyk\": {\"value\": \"polski\"},\n \"website\": {\"value\": \"WEBSITE\"}}") << QString()
        << QString()
        << QByteArray(R"({"jezyk": {"value": "polski"}, "website": {"value": "WEBSITE"}, "kolor": "primary"})");
}

void TestSetupView::save()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, language);
    QFETCH(QString, scheme);
    QFETCH(QByteArray, written);
    test::BoxAnswers boxes;
    SetupView* view = make_view(config);
    view->show();
    // Taken after make_view, so it already contains the real address in place of WEBSITE and can
    // be compared directly.
    const QByteArray before = dir_->read(QStringLiteral("data/setup.json"));
    if (!language.isEmpty())
        test::pick(view->language_combo(), language);
    if (!scheme.isEmpty())
        test::pick(view->color_combo(), scheme);

    QTest::mouseClick(view->save_button(), Qt::LeftButton);

    // A null array has nothing to replace and stays null, so the next line can still tell
    // "unchanged" from an expected text.
    written.replace("WEBSITE", offline_.toUtf8());
    QCOMPARE(dir_->read(QStringLiteral("data/setup.json")), written.isNull() ? before : written);
    QCOMPARE(saved_, 1);  // the interface is rebuilt either way
    QCOMPARE(boxes.count(), 0);
}

void TestSetupView::unwritableConfigurationKeepsOldFile()
{
    test::BoxAnswers boxes;
    SetupView* view = make_view(INDENTED);
    view->show();
    const QByteArray before = dir_->read(QStringLiteral("data/setup.json"));
    // A real change is needed: with the configured scheme left alone the file would not be written
    // and the limit would never be reached.
    test::pick(view->color_combo(), QStringLiteral("orvenna"));
    {
        // The disk fills up after 40 bytes of the new file.
        test::FileSizeLimit limit(40);
        // Checked first, because without a working limit the save would succeed and the test would
        // prove nothing. The limit ends with this block, before the results are examined.
        QVERIFY(limit.ok());
        QTest::mouseClick(view->save_button(), Qt::LeftButton);
    }
    // The old content must be complete, which rules out writing the new text straight over it:
    // that would leave 40 bytes of broken JSON.
    QCOMPARE(dir_->read(QStringLiteral("data/setup.json")), before);
    QCOMPARE(saved_, 0);  // the screens are not rebuilt
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QCOMPARE(boxes.last().title, QString("Ustawienia"));
    QCOMPARE(boxes.last().text, QString("Błąd zapisu: data/setup.json"));
    // The prefix "data/setup.json: " is 17 characters long, so a greater size means that a reason
    // from the system follows it.
    QVERIFY2(boxes.last().details.startsWith("data/setup.json: ") && boxes.last().details.size() > 17,
             qPrintable(boxes.last().details));
    // No temporary file is left beside it.
    QCOMPARE(QDir(QStringLiteral("data")).entryList(QDir::Files | QDir::Hidden),
             QStringList({"orvenna.db", "setup.json"}));
}

// Supplies main with the application object that widgets need. The generated moc code follows
// because the test class is declared in this source file.
QTEST_MAIN(TestSetupView)
#include "tst_setup_view.moc"
