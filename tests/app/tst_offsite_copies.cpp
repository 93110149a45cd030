// Copies kept outside the computer through the whole program: made at
// closing and at the first start of a day whenever the folder is there,
// the warning after a week without one, a copy restored on a second working
// directory that never saw the passphrase, the same from the command line,
// and the passphrase found in no file the program wrote and in no core dump
// of a crash.

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <sodium.h>

#include <sys/resource.h>

#include "app/index.h"
#include "common/passphrase_typing.h"
#include "common/testutil.h"
#include "core/offsite_settings.h"
#include "core/secret_bytes.h"
#include "db/client_record.h"
#include "db/offsite_copy.h"
#include "screens/settings/offsite_area.h"
#include "screens/settings/setup_view.h"
#include "ui/file_dialogs.h"

using namespace orvenna;

namespace {

const QString PASSPHRASE = QStringLiteral("Mglisty poranek nad Wartą 1987");
const QString MARKER = QStringLiteral("Zbyszkowska-Rdzawa");

// The passphrase of the crash test, one character at a time: the process
// that types it never holds it whole outside the program's own field.
QChar crash_character(int i)
{
    static const char16_t letters[] = u"mglistyporanekżółćęśĄŹ";
    return QChar(letters[(i * 7 + 3) % 22]);
}
constexpr int CRASH_LENGTH = 24;

QString crash_passphrase()
{
    QString out;
    for (int i = 0; i < CRASH_LENGTH; ++i)
        out += crash_character(i);
    return out;
}

QPushButton* button(QWidget* view, const char* name)
{
    return view->findChild<QPushButton*>(QString::fromLatin1(name));
}

void answer_dialogs(QWidget* view, const QString& first, const QString& second)
{
    view->findChild<OffsiteArea*>()->set_run_dialog(
        [=](QDialog& dialog) { return test::answer_passphrase_dialog(dialog, first, second); });
}

QStringList found(baza& db, const QString& phrase)
{
    QStringList out;
    for (const ClientName& c : client_page(db, client_search_filter(phrase), 0, 50))
        out << c.nazwisko;
    return out;
}

// The files under root that hold the text, as UTF-8 or as UTF-16.
QStringList files_holding(const QString& root, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.contains(utf8) || bytes.contains(utf16))
                out << file.fileName();
        }
    }
    return out;
}

// Folder and passphrase set as the settings screen sets them, with
// libsodium's least cost so that a restore here derives quickly.
void set_up_copies(const QString& folder, const QString& passphrase, const std::function<void(OffsiteSettings&)>& more)
{
    const QByteArray text = passphrase.toUtf8();
    SecretBytes secret(OFFSITE_MAX_PASSPHRASE_BYTES);
    secret.append(text.constData(), std::size_t(text.size()));
    OffsiteKey key;
    if (!make_offsite_key(secret, {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}, &key))
        qFatal("no key");
    FileError error;
    if (!save_offsite_settings(
            SETUP_PATH,
            [&](OffsiteSettings& s) {
                s.folder = folder;
                s.key = key;
                s.key_set = QDateTime::currentDateTime().addDays(-1);
                if (more)
                    more(s);
            },
            nullptr, &error))
        qFatal("cannot write the configuration");
}

OffsiteSettings configured()
{
    ConfigMap setup;
    FileError error;
    read_config(SETUP_PATH, setup, &error);
    return read_offsite_settings(setup);
}

// The child of passphraseInNoCoreDump: sets a passphrase through the
// screen, makes a copy, starts bringing it back, and crashes.
int crash_after_passphrase(const QString& work)
{
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = core.rlim_max;
    setrlimit(RLIMIT_CORE, &core);
    QDir::setCurrent(work);
    const QString stick = work + QStringLiteral("/pendrive");
    QDir().mkpath(stick);
    test::BoxAnswers boxes;  // the restore's question is answered No
    orvenna::index w;
    test::insert_client(*w.database(), QStringLiteral("Anna"), MARKER);
    w.pokaz_ustawienia();
    set_directory_answerer([&](const QString&, const QString&) { return stick; });
    button(w.setup_view(), "kopia_pk_wybierz_folder")->click();
    const auto type = [](QDialog& dialog) {
        for (const char* name : {"kopia_pk_haslo1", "kopia_pk_haslo2"})
            if (QWidget* field = dialog.findChild<QWidget*>(QString::fromLatin1(name)))
                test::type_characters(field, CRASH_LENGTH, crash_character);
        dialog.findChild<QPushButton*>(QStringLiteral("kopia_pk_haslo_ok"))->click();
        return dialog.result();
    };
    w.setup_view()->findChild<OffsiteArea*>()->set_run_dialog(type);
    button(w.setup_view(), "kopia_pk_haslo_przycisk")->click();
    button(w.setup_view(), "kopia_pk_teraz")->click();
    w.setup_view()->findChild<OffsiteArea*>()->set_run_dialog(type);
    w.setup_view()->findChild<QListWidget*>(QStringLiteral("kopia_pk_lista"))->setCurrentRow(0);
    button(w.setup_view(), "kopia_pk_przywroc")->click();
    if (offsite_copies(stick).size() != 1 || boxes.last().icon != QMessageBox::Question)
        return 3;  // never got as far as the crash
    std::abort();
}

}  // namespace

class TestOffsiteCopies : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        set_directory_answerer({});
        set_open_file_answerer({});
    }

    // As a new user would: a folder and a passphrase set, the program
    // closed, the copy there; then on another working directory, fresh,
    // the copy restored and the clients found. No file written along the
    // way holds the passphrase.
    void restoredOnAFreshInstall()
    {
        QTemporaryDir stick_root;
        const QString stick = stick_root.filePath(QStringLiteral("kopie"));
        QVERIFY(QDir().mkpath(stick));
        QString first_path;
        QString copy;
        {
            test::WorkDir first;
            first_path = first.path();
            orvenna::index w;
            const qint64 anna =
                test::insert_client(*w.database(), QStringLiteral("Alicja"), QStringLiteral("Kowalczyk"));
            test::insert_visit(*w.database(), anna, QStringLiteral("2026-03-01"), QStringLiteral("Serce"),
                               QStringLiteral("Dużo wody"));
            test::insert_client(*w.database(), QStringLiteral("Bogdan"), QStringLiteral("Zieliński"));
            w.pokaz_ustawienia();
            set_directory_answerer([&](const QString&, const QString&) { return stick; });
            button(w.setup_view(), "kopia_pk_wybierz_folder")->click();
            test::BoxAnswers boxes;
            answer_dialogs(w.setup_view(), PASSPHRASE, PASSPHRASE);
            button(w.setup_view(), "kopia_pk_haslo_przycisk")->click();
            QCOMPARE(offsite_copies(stick), QStringList());
            boxes.clear();
            w.close();
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(offsite_copies(stick).size(), 1);
            copy = stick + QLatin1Char('/') + offsite_copies(stick).first();
            QCOMPARE(configured().last.file, offsite_copies(stick).first());
            QCOMPARE(files_holding(first.path(), PASSPHRASE), QStringList());
            QCOMPARE(files_holding(stick, PASSPHRASE), QStringList());
        }
        {
            test::WorkDir second;
            orvenna::index w;
            baza& db = *w.database();
            QCOMPARE(found(db, QStringLiteral("kowalczyk")), QStringList());
            w.pokaz_ustawienia();
            set_open_file_answerer([&](const QString&, const QString&, const QString&) { return copy; });
            answer_dialogs(w.setup_view(), PASSPHRASE, QString());
            test::BoxAnswers boxes;
            boxes.push(QMessageBox::Yes);
            button(w.setup_view(), "kopia_pk_przywroc")->click();
            QCOMPARE(boxes.count(), 2);
            QCOMPARE(boxes.last().icon, QMessageBox::Information);
            QCOMPARE(found(db, QStringLiteral("kowalczyk")), QStringList{"Kowalczyk"});
            QCOMPARE(found(db, QStringLiteral("zieli")), QStringList{"Zieliński"});
            QCOMPARE(db.query(QStringLiteral("SELECT zalecenia FROM wizyty")).fetchone().value_or(Row())[0].toString(),
                     QStringLiteral("Dużo wody"));
            QCOMPARE(files_holding(second.path(), PASSPHRASE), QStringList());
        }
    }

    // Once a day, at the first start or at closing, whenever the folder is
    // there; a folder that is not there is no error.
    void copiesOnceADayWhenTheFolderIsThere()
    {
        test::WorkDir dir;
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        set_up_copies(stick, PASSPHRASE, {});
        {
            test::BoxAnswers boxes;
            orvenna::index w;
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(offsite_copies(stick).size(), 1);
            QCOMPARE(configured().last.when.date(), QDate::currentDate());
            w.close();
            QCOMPARE(offsite_copies(stick).size(), 1);
        }
        // The stick out, yesterday's copy the last: the start goes on quietly,
        // the closing copies once the stick is back.
        QVERIFY(QDir(stick).removeRecursively());
        set_up_copies(stick, PASSPHRASE, [](OffsiteSettings& s) {
            s.last = {QDateTime::currentDateTime().addDays(-1), QStringLiteral("x.orvk"), 1, s.folder};
        });
        test::BoxAnswers boxes;
        orvenna::index w;
        QCOMPARE(boxes.count(), 0);
        QVERIFY(!QFileInfo::exists(stick));
        QVERIFY(QDir().mkpath(stick));
        w.close();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(offsite_copies(stick).size(), 1);
        QCOMPARE(configured().last.when.date(), QDate::currentDate());
    }

    void warnsAfterAWeekWithoutACopy_data()
    {
        QTest::addColumn<int>("copied");  // days ago; -1: never, the passphrase set ten days ago
        QTest::addColumn<QString>("warning");
        QTest::newRow("six days") << 6 << QString();
        QTest::newRow("seven days") << 7 << "7";
        QTest::newRow("a month") << 30 << "30";
        QTest::newRow("never, set up ten days ago") << -1 << "10";
    }

    void warnsAfterAWeekWithoutACopy()
    {
        QFETCH(int, copied);
        QFETCH(QString, warning);
        test::WorkDir dir;
        const QString stick = dir.file(QStringLiteral("pendrive"));
        set_up_copies(stick, PASSPHRASE, [&](OffsiteSettings& s) {
            const QDateTime now = QDateTime::currentDateTime();
            if (copied >= 0)
                s.last = {now.addDays(-copied), QStringLiteral("x.orvk"), 1, s.folder};
            else
                s.key_set = now.addDays(-10);
        });
        test::BoxAnswers boxes;
        orvenna::index w;
        if (warning.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            return;
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Od ostatniej kopii poza komputerem minęło %1 dni. Podłącz nośnik "
                                "z folderem %2, a program zrobi kopię sam.")
                     .arg(warning, stick));
    }

    void restoresFromTheCommandLine_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("clients");
        QTest::addColumn<QString>("said");
        QTest::newRow("right passphrase, yes") << PASSPHRASE + "\ntak\n"
                                               << 0 << 1 << "Przywrócono kopię z dnia 2026-03-04.";
        QTest::newRow("right passphrase, no") << PASSPHRASE + "\nnie\n"
                                              << 1 << 2 << "Nie przywrócono kopii. Nic nie zostało zmienione.";
        QTest::newRow("wrong passphrase") << "Mglisty poranek nad Wartą 1988\ntak\n"
                                          << 1 << 2 << "Hasło nie pasuje do tej kopii. Nic nie zostało zmienione.";
        QTest::newRow("no passphrase") << "" << 1 << 2 << "Nie przywrócono kopii. Nic nie zostało zmienione.";
    }

    void restoresFromTheCommandLine()
    {
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(int, clients);
        QFETCH(QString, said);
        test::WorkDir dir;
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        set_up_copies(stick, PASSPHRASE, {});
        {
            baza db({}, test::small_catalogue());
            test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Skopiowana"));
            const OffsiteCopyResult made =
                make_offsite_copy(QStringLiteral("data/orvenna.db"), QStringLiteral("data"), stick, *configured().key,
                                  QDateTime(QDate(2026, 3, 4), QTime(8, 0)), 30);
            QCOMPARE(made.status, OffsiteCopyResult::Status::Made);
            test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Późniejsza"));
        }
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.start(
            QStringLiteral(ORVENNA_PROGRAM),
            {QStringLiteral("--restore-copy"), stick + QStringLiteral("/orvenna-kopia-2026-03-04-080000.orvk")});
        QVERIFY(program.waitForStarted());
        program.write(input.toUtf8());
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished(120000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == code, qPrintable(err));
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY(!err.contains(PASSPHRASE) && !out.contains(PASSPHRASE));
        baza db({}, test::small_catalogue());
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM klienci")).fetchone().value_or(Row())[0].toInt(),
                 clients);
        QCOMPARE(QDir(QStringLiteral("data")).entryList({QStringLiteral("offsite-*")}), QStringList());
        QCOMPARE(files_holding(dir.path(), PASSPHRASE), QStringList());
    }

    // A crash after the passphrase was typed, a copy made and a restore
    // begun: the core dump holds the records it had in memory, and not the
    // passphrase.
    void passphraseInNoCoreDump()
    {
        test::WorkDir dir;
        QProcess child;
        child.setWorkingDirectory(dir.path());
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crash-after-passphrase"), dir.path()});
        QVERIFY(child.waitForFinished(180000));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("exit %1: %2")
                                .arg(child.exitCode())
                                .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
        const QStringList cores = QDir(dir.path()).entryList({QStringLiteral("core*")}, QDir::Files);
        if (cores.isEmpty())
            QSKIP("no core file was written here: kernel.core_pattern sends core dumps elsewhere");
        QFile core(dir.file(cores.first()));
        QVERIFY(core.open(QIODevice::ReadOnly));
        const QByteArray dump = core.readAll();
        core.close();
        QFile::remove(core.fileName());
        // The dump is real: the record it had in memory is in it.
        QVERIFY(dump.contains(MARKER.toUtf8())
                || dump.contains(QByteArray(reinterpret_cast<const char*>(MARKER.utf16()), MARKER.size() * 2)));
        const QString secret = crash_passphrase();
        QVERIFY(!dump.contains(secret.toUtf8()));
        QVERIFY(!dump.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
        // Nor any half of it.
        QVERIFY(!dump.contains(secret.left(CRASH_LENGTH / 2).toUtf8()));
        QCOMPARE(files_holding(dir.path(), secret), QStringList());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--crash-after-passphrase")
        return crash_after_passphrase(QString::fromLocal8Bit(argv[2]));
    TestOffsiteCopies tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_offsite_copies.moc"
