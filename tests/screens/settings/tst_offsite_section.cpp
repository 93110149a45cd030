// The settings screen's section of copies kept outside the computer, driven
// as a user drives it: a folder chosen, a passphrase typed twice (and
// refused with its reason), a copy made now, the copies listed with the key
// each needs, and a copy brought back or refused with a sentence that
// changes nothing.

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <sodium.h>

#include "app/index.h"
#include "common/passphrase_typing.h"
#include "common/pg_server.h"
#include "common/testutil.h"
#include "core/offsite_settings.h"
#include "core/secret_bytes.h"
#include "db/client_record.h"
#include "db/offsite_copy.h"
#include "core/palette.h"
#include "screens/settings/offsite_area.h"
#include "screens/settings/passphrase_dialog.h"
#include "screens/settings/setup_view.h"
#include "ui/file_dialogs.h"

using namespace orvenna;

namespace {

// Has 25 characters but 28 bytes in UTF-8, because Ł, ó and ź take two bytes each, so the tests
// also pass text through the key derivation whose character and byte counts differ.
const QString PASSPHRASE = QStringLiteral("Kasztanowa aleja 17, Łódź");

// Looks the label up anew on every call, because the section's texts and even the whole view can
// be replaced between two checks. The label must exist: its pointer is used directly.
QString state(QWidget* view)
{
    return view->findChild<QLabel*>(QStringLiteral("kopia_pk_stan"))->text();
}

// Gives null when the view has no button of that name; serverKeepsItsOwnBackups relies on that to
// show that a button is absent rather than disabled.
QPushButton* button(QWidget* view, const char* name)
{
    return view->findChild<QPushButton*>(QString::fromLatin1(name));
}

// An empty folder also gives one row, the sentence "W folderze nie ma kopii.", so a size of 1 does
// not prove that a copy is listed. Check the row's text as well.
QStringList listed(QWidget* view)
{
    const auto* list = view->findChild<QListWidget*>(QStringLiteral("kopia_pk_lista"));
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Every passphrase dialog of the section is answered with these texts.
void answer_dialogs(QWidget* view, const QString& first, const QString& second, QString* problem = nullptr,
                    int* asked = nullptr)
{
    // The lambda outlives this call and holds copies of the texts, but only the addresses in
    // problem and asked. The variables behind them must live as long as dialogs can be opened.
    // Calling the helper again gives later dialogs the new texts.
    view->findChild<OffsiteArea*>()->set_run_dialog([=](QDialog& dialog) {
        if (asked)
            ++*asked;
        // The dialog has to be answered before the error label is read, because the refusal
        // appears only in response to the typed texts.
        const int result = test::answer_passphrase_dialog(dialog, first, second);
        if (problem) {
            // isVisibleTo asks whether the label would show if the dialog did, so the result holds
            // even when the dialog itself is not on the screen. A hidden label is reported as an
            // empty text, meaning no refusal.
            const auto* label = dialog.findChild<QLabel*>(QStringLiteral("kopia_pk_haslo_blad"));
            *problem = label->isVisibleTo(&dialog) ? label->text() : QString();
        }
        return result;
    });
}

// Reads the configuration from disk on each call, so a check made with it proves what was really
// saved and not what a view holds in memory. The relative path needs the test's WorkDir to be in
// place.
ConfigMap setup_file()
{
    ConfigMap out;
    FileError error;
    // qFatal ends the whole run. QVERIFY cannot be used here, since it leaves with a bare return
    // and this function has a value to give back.
    if (!read_config(SETUP_PATH, out, &error))
        qFatal("no configuration");
    return out;
}

// A copy made the way the program makes them, with libsodium's least cost
// so that the restores here derive quickly.
QString make_copy(const QString& folder, const QString& passphrase, const QDateTime& when)
{
    // Kept in a named variable because the pointer passed to append below must stay valid during
    // the call. The size passed with it is in bytes, not characters.
    const QByteArray text = passphrase.toUtf8();
    SecretBytes secret(OFFSITE_MAX_PASSPHRASE_BYTES);
    secret.append(text.constData(), std::size_t(text.size()));
    OffsiteKey key;
    // The key made here is not stored in the configuration, so a copy from this helper is listed
    // as needing an earlier passphrase, and restoring it depends on the typed passphrase alone.
    if (!make_offsite_key(secret, {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}, &key))
        qFatal("no key");
    // The time comes from the caller and not from the clock, so tests can expect a fixed date in
    // the texts about the copy.
    const OffsiteCopyResult made =
        make_offsite_copy(QStringLiteral("data/orvenna.db"), QStringLiteral("data"), folder, key, when, 30, 4096);
    if (made.status != OffsiteCopyResult::Status::Made)
        qFatal("no copy: %s", qPrintable(made.error));
    return made.path;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray read_file(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncating matters when the new content is shorter than the old: without it the "cut" case would
// leave the former end of the copy in place. A short write ends the run, so no test goes on with
// half a fixture.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Returns surnames from a single page of matches, which is enough because no test here adds more
// than two clients.
QStringList found(baza& db, const QString& phrase)
{
    QStringList out;
    for (const ClientName& c : client_page(db, client_search_filter(phrase), 0, 50))
        out << c.nazwisko;
    return out;
}

}  // namespace

// Tests that need the screens rebuilt after a change run the whole main window and ask it for
// setup_view() each time, since an earlier pointer may belong to a replaced view. Tests of
// refusals build a lone SetupView whose callback fails the test, which proves that nothing was
// reported as changed. Folder, file, passphrase and message dialogs are all answered by code, and
// the answers must be installed before the click that opens the dialog.
class TestOffsiteSection : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and every data row, also after a failed one. The
    // answerers capture local variables by reference, so one left installed would refer to
    // variables that no longer exist.
    void cleanup()
    {
        set_directory_answerer({});
        set_open_file_answerer({});
    }

    // A folder, a passphrase, a copy now: the state says each step, the
    // configuration keeps no secret, the list names the key of each copy.
    void setUpAndCopyNow()
    {
        // Declared first so that the window opens its files inside it, and is destroyed before the
        // directory goes away.
        test::WorkDir dir;
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        orvenna::index w;
        w.pokaz_ustawienia();
        QVERIFY(state(w.setup_view()).contains(QStringLiteral("Nie wybrano folderu.")));
        QVERIFY(state(w.setup_view()).contains(QStringLiteral("Nie ustawiono hasła: bez niego kopie nie powstają.")));
        // With neither a folder nor a key there is nothing to copy to or encrypt with, so the
        // button is disabled. It is checked again below, once both are set.
        QVERIFY(!button(w.setup_view(), "kopia_pk_teraz")->isEnabled());

        set_directory_answerer([&](const QString&, const QString&) { return stick; });
        button(w.setup_view(), "kopia_pk_wybierz_folder")->click();
        QCOMPARE(read_offsite_settings(setup_file()).folder, stick);
        QVERIFY2(state(w.setup_view()).contains(QStringLiteral("Folder: %1 — folder jest teraz dostępny").arg(stick)),
                 qPrintable(state(w.setup_view())));
        QCOMPARE(listed(w.setup_view()), QStringList{"W folderze nie ma kopii."});

        // Counting starts here, after the folder was chosen, so the count of 1 below stands for
        // the message about the passphrase alone.
        test::BoxAnswers boxes;
        answer_dialogs(w.setup_view(), PASSPHRASE, PASSPHRASE);
        QCOMPARE(button(w.setup_view(), "kopia_pk_haslo_przycisk")->text(), QStringLiteral("Ustaw hasło"));
        button(w.setup_view(), "kopia_pk_haslo_przycisk")->click();
        const OffsiteSettings set = read_offsite_settings(setup_file());
        QVERIFY(set.key.has_value());
        // The program itself uses libsodium's moderate cost, unlike make_copy with its minimum, so
        // each passphrase set through the screen takes noticeably longer to derive.
        QCOMPARE(set.key->limits.ops, quint64(crypto_pwhash_OPSLIMIT_MODERATE));
        QCOMPARE(set.key->limits.memory, quint64(crypto_pwhash_MEMLIMIT_MODERATE));
        // The fingerprint comes from the public key in the saved file. The same value must then
        // appear in the message, the state text and the list, which ties all three to the stored
        // key.
        const QString fingerprint = key_fingerprint(set.key->public_key);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Hasło ustawione. Nowe kopie będą zaszyfrowane kluczem %1.").arg(fingerprint));
        // The caption follows the configuration: once a key is stored, the same button offers to
        // change the passphrase.
        QCOMPARE(button(w.setup_view(), "kopia_pk_haslo_przycisk")->text(), QStringLiteral("Zmień hasło"));
        QVERIFY(state(w.setup_view()).contains(QStringLiteral(", klucz %1.").arg(fingerprint)));

        QVERIFY(button(w.setup_view(), "kopia_pk_teraz")->isEnabled());
        button(w.setup_view(), "kopia_pk_teraz")->click();
        const QStringList copies = offsite_copies(stick);
        QCOMPARE(copies.size(), 1);
        // Read again because the earlier settings in set were loaded before the copy and know
        // nothing of it.
        const OffsiteSettings copied = read_offsite_settings(setup_file());
        QVERIFY(copied.last.valid());
        QCOMPARE(copied.last.file, copies.first());
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        // Only the start is compared, up to the bracket. The rest of the message is left open.
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Kopia zapisana: %1/%2 (").arg(stick, copies.first())),
                 qPrintable(boxes.last().text));
        // The size is given in millions of bytes with one decimal, so 2340000 bytes would read
        // "2.3 MB". The time is the one stored in the configuration, not a new reading of the
        // clock, which might already show the next minute.
        QVERIFY2(
            state(w.setup_view())
                .contains(QStringLiteral("Ostatnia kopia: %1, %2, w folderze %3.")
                              .arg(copied.last.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                   QStringLiteral("%1 MB").arg(double(copied.last.bytes) / 1e6, 0, 'f', 1), stick)),
            qPrintable(state(w.setup_view())));
        QCOMPARE(listed(w.setup_view()).size(), 1);
        QVERIFY2(listed(w.setup_view()).first().endsWith(QStringLiteral(" — klucz %1 (obecne hasło)").arg(fingerprint)),
                 qPrintable(listed(w.setup_view()).first()));

        // A new passphrase: the copy made before needs the old one.
        answer_dialogs(w.setup_view(), QStringLiteral("zupełnie inne hasło"), QStringLiteral("zupełnie inne hasło"));
        // fingerprint still belongs to the first key here, and the checks below depend on that:
        // the old copy must go on showing it after the key has changed.
        button(w.setup_view(), "kopia_pk_haslo_przycisk")->click();
        QVERIFY(read_offsite_settings(setup_file()).key->public_key != set.key->public_key);
        // The copy itself is untouched. Only the words in brackets change, from "obecne hasło" to
        // "wcześniejsze hasło", because the list compares each copy's key with the one now
        // configured.
        QVERIFY2(listed(w.setup_view())
                     .first()
                     .endsWith(QStringLiteral(" — klucz %1 (wcześniejsze hasło)").arg(fingerprint)),
                 qPrintable(listed(w.setup_view()).first()));
    }

    void refusesAPassphraseWithItsReason_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("problem");
        // These 11 characters take 17 bytes in UTF-8, so a check that counted bytes would let them
        // pass. The row proves that characters are counted.
        QTest::newRow("eleven characters") << "zażółć gęśl"
                                           << "zażółć gęśl"
                                           << "Hasło musi mieć co najmniej 12 znaków; to ma 11.";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "Hasło musi mieć co najmniej 12 znaków; to ma 0.";
        // Both texts have 19 characters and differ only in the order of the last two digits, so
        // comparing lengths would not tell them apart.
        QTest::newRow("typed differently") << "Kasztanowa aleja 17"
                                           << "Kasztanowa aleja 71"
                                           << "Oba wpisane hasła muszą być takie same.";
        // The second text is the first without its last character, 18 against 19. A comparison
        // that stopped at the end of the shorter text would accept it.
        QTest::newRow("second cut short") << "Kasztanowa aleja 17"
                                          << "Kasztanowa aleja 1"
                                          << "Oba wpisane hasła muszą być takie same.";
    }

    void refusesAPassphraseWithItsReason()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, problem);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        const QByteArray before = dir.read(SETUP_PATH);
        // QFAIL inside the lambda leaves only the lambda, but it still marks the test as failed,
        // so a save reported by mistake cannot go unnoticed.
        SetupView view(Translations(), setup_file(), db, [] { QFAIL("nothing is saved"); });
        QString shown;
        answer_dialogs(&view, first, second, &shown);
        button(&view, "kopia_pk_haslo_przycisk")->click();
        QCOMPARE(shown, problem);
        // Compared byte for byte, so even rewriting the same settings in another layout would
        // count as a change.
        QCOMPARE(dir.read(SETUP_PATH), before);
    }

    // Bringing a copy back: the passphrase asked once the header has been
    // read, the same question as for a daily copy, every screen built anew.
    void restoresACopy()
    {
        test::WorkDir dir;
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        orvenna::index w;
        baza& db = *w.database();
        // One client is added before the copy and one after it. Restoring must bring back the
        // first and drop the second, which also gives the question below its counts: 1 in the
        // copy, 2 in the present data.
        test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Zapisana"));
        const QDateTime when(QDate(2026, 3, 4), QTime(18, 30, 12));
        make_copy(stick, PASSPHRASE, when);
        test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Późniejsza"));
        ConfigMap setup;
        FileError error;
        QVERIFY(save_offsite_settings(
            SETUP_PATH, [&](OffsiteSettings& s) { s.folder = stick; }, &setup, &error));
        // The folder was saved straight to the file, behind the window's back, so the window has
        // to reload before the list can show the copy.
        w.przeladuj_ustawienia();
        QCOMPARE(listed(w.setup_view()).size(), 1);
        // No passphrase has been set in this configuration, so no key matches and the copy counts
        // as made with an earlier one.
        QVERIFY(listed(w.setup_view()).first().endsWith(QStringLiteral("(wcześniejsze hasło)")));
        // The restore takes the selected row. With nothing selected a file is asked for instead,
        // as in refusesACopyAndChangesNothing.
        w.setup_view()->findChild<QListWidget*>(QStringLiteral("kopia_pk_lista"))->setCurrentRow(0);

        test::BoxAnswers boxes;
        // The one queued answer is for the question. It must be given explicitly, because the
        // default button is No.
        boxes.push(QMessageBox::Yes);
        // The second text is empty because a restore has the passphrase typed once; there is
        // nothing to confirm.
        answer_dialogs(w.setup_view(), PASSPHRASE, QString());
        // A QPointer turns null when its object is deleted, which lets the test prove that the old
        // view was really destroyed and not just hidden.
        QPointer<SetupView> before = w.setup_view();
        button(w.setup_view(), "kopia_pk_przywroc")->click();
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.shown().at(0).icon, QMessageBox::Question);
        QCOMPARE(boxes.shown().at(0).default_button, QMessageBox::No);
        QCOMPARE(boxes.shown().at(0).text,
                 QStringLiteral("Przywrócić kopię z dnia 2026-03-04 (klientów: 1, wizyt: 0)? Obecne dane (klientów: "
                                "2, wizyt: 0) zostaną nią zastąpione: wszystko, co zapisano po 2026-03-04, zniknie z "
                                "programu. Obecna baza zostanie zachowana w folderze data/backup."));
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        // db was taken before the restore and is used again here, so the restore has to replace
        // the data behind the same object. Code that holds a reference to it depends on this.
        QCOMPARE(found(db, QStringLiteral("zapisana")), QStringList{"Zapisana"});
        QCOMPARE(found(db, QStringLiteral("późniejsza")), QStringList());
        // The old view is deleted later, through the event queue, and no event loop runs in this
        // test. Without this call it would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(before.isNull());
        // No working file of the restore may stay behind in the data directory.
        QCOMPARE(QDir(QStringLiteral("data")).entryList({QStringLiteral("offsite-*")}), QStringList());
    }

    void refusesACopyAndChangesNothing_data()
    {
        // A keyword that the test body turns into a change of the file, or of the typed
        // passphrase.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("asked");  // whether the passphrase was asked for
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong passphrase")
            << "passphrase" << true << "Hasło nie pasuje do tej kopii. Nic nie zostało zmienione.";
        // The passphrase is asked for here, while the three cases below are refused without it. A
        // changed byte in the middle shows only once the content is being decrypted.
        QTest::newRow("a byte changed") << "byte" << true
                                        << "Kopia jest uszkodzona: co najmniej jeden jej bajt został zmieniony. Nic "
                                           "nie zostało zmienione.";
        QTest::newRow("cut short") << "cut" << false
                                   << "Kopia jest niepełna: plik urywa się przed końcem. Nic nie zostało zmienione.";
        QTest::newRow("newer format") << "version" << false
                                      << "Kopię zapisała nowsza wersja programu, której ta wersja nie umie odczytać. "
                                         "Nic nie zostało zmienione.";
        QTest::newRow("no copy at all") << "database" << false
                                        << "Ten plik nie jest kopią poza komputerem programu Orvenna. Nic nie zostało "
                                           "zmienione.";
    }

    void refusesACopyAndChangesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(bool, asked);
        QFETCH(QString, text);
        test::WorkDir dir;
        const QString elsewhere = dir.file(QStringLiteral("pobrane"));
        QVERIFY(QDir().mkpath(elsewhere));
        baza db({}, test::small_catalogue());
        test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Nowak"));
        QString copy = make_copy(elsewhere, PASSPHRASE, QDateTime(QDate(2026, 3, 4), QTime(18, 30, 12)));
        QByteArray bytes = read_file(copy);
        // "passphrase" matches no branch: that copy stays intact and only the typed text is wrong.
        // Flipping one bit with XOR guarantees a different byte whatever was there before, which
        // writing a fixed value would not.
        if (damage == "byte")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
        else if (damage == "cut")
            bytes.chop(1000);
        else if (damage == "version")
            bytes[8] = 2;
        else if (damage == "database")
            bytes = dir.read(QStringLiteral("data/orvenna.db"));
        // Written back under the same name, so in the "database" case the content alone, and not
        // the file's extension, gives it away.
        write_file(copy, bytes);
        const QByteArray before = dir.read(QStringLiteral("data/orvenna.db"));

        // On a fresh set-up nothing is chosen: the copy is picked as a file.
        SetupView view(Translations(), setup_file(), db, [] { QFAIL("nothing was restored"); });
        // Gives the copy only if the dialog's filter offers *.orvk files. Otherwise it answers as
        // if cancelled, no warning follows, and the count of boxes below fails.
        set_open_file_answerer([&](const QString&, const QString&, const QString& filter) {
            return filter.contains(QStringLiteral("*.orvk")) ? copy : QString();
        });
        int dialogs = 0;
        // The wrong passphrase swaps two digits and is as long as the right one, so it is refused
        // for not matching the copy and not for its length.
        answer_dialogs(&view, damage == "passphrase" ? QStringLiteral("Kasztanowa aleja 71, Łódź") : PASSPHRASE,
                       QString(), nullptr, &dialogs);
        test::BoxAnswers boxes;
        button(&view, "kopia_pk_przywroc")->click();
        QCOMPARE(dialogs, asked ? 1 : 0);
        // The single box is the warning. The question about replacing the data never appears, so a
        // bad copy is refused before the user is asked to decide.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().text, text);
        // Only the path at the start of the details is fixed; the technical reason after it may
        // vary.
        QVERIFY(boxes.last().details.startsWith(copy + QStringLiteral(": ")));
        QCOMPARE(dir.read(QStringLiteral("data/orvenna.db")), before);
        QCOMPARE(QDir(QStringLiteral("data")).entryList({QStringLiteral("offsite-*")}), QStringList());
        // A restore keeps the present database in data/backup, so the missing directory shows that
        // the replacing had not even begun.
        QVERIFY(!QFileInfo::exists(QStringLiteral("data/backup")));
    }

    // The stick not inserted: the section says so, and so does "now".
    void folderNotThere()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // Only the path is formed. The directory is deliberately not created, as when the stick is
        // unplugged.
        const QString stick = dir.file(QStringLiteral("pendrive"));
        FileError error;
        QVERIFY(save_offsite_settings(
            SETUP_PATH,
            [&](OffsiteSettings& s) {
                s.folder = stick;
                // With a key already in place, the absent folder is the one thing that can stop
                // the copy, and no passphrase has to be derived for this test.
                s.key = OffsiteKey{QByteArray(32, 'k'), QByteArray(16, 's'), moderate_kdf_limits()};
            },
            nullptr, &error));
        SetupView view(Translations(), setup_file(), db, [] { QFAIL("nothing changed"); });
        QVERIFY2(state(&view).contains(
                     QStringLiteral("Folder: %1 — folderu teraz nie ma (nośnik nie jest podłączony?); kopia powstanie, "
                                    "gdy będzie dostępny")
                         .arg(stick)),
                 qPrintable(state(&view)));
        test::BoxAnswers boxes;
        // click() does nothing on a disabled button, so the box counted below also shows that the
        // button stays usable while the folder is away.
        button(&view, "kopia_pk_teraz")->click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Folderu %1 teraz nie ma. Podłącz nośnik i spróbuj ponownie.").arg(stick));
        // The program must not create the missing folder itself, or the copy would land on the
        // computer's own disk instead of the stick.
        QVERIFY(!QFileInfo::exists(stick));
    }

    // The dialog stays tall enough for its whole explanation, wrapped, once
    // it also says why a passphrase was refused.
    void passphraseDialogShowsItsWholeText()
    {
        test::WorkDir dir;
        orvenna::index w;
        w.pokaz_ustawienia();
        w.show();
        // Inside the window, under its style sheets, as the section opens it.
        PassphraseDialog dialog(Translations(), theme_colors(setup_file()), PassphraseDialog::Mode::Change, QString(),
                                w.setup_view()->findChild<OffsiteArea*>());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // "krótkie" has 7 characters, fewer than the 12 required, so the dialog refuses it and
        // shows the second label measured below.
        QCOMPARE(test::answer_passphrase_dialog(dialog, QStringLiteral("krótkie"), QStringLiteral("krótkie")),
                 int(QDialog::Rejected));
        // Showing the error label changes the layout, and the new sizes take effect only when the
        // pending events have been handled.
        QCoreApplication::processEvents();
        for (const char* name : {"kopia_pk_haslo_opis", "kopia_pk_haslo_blad"}) {
            const auto* text = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(text->isVisible());
            // heightForWidth gives the height the wrapped text needs at the label's present width.
            // A label lower than that would cut off its last lines.
            QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(QLatin1String(name))
                                    .arg(text->height())
                                    .arg(text->heightForWidth(text->width()))));
        }
    }

    // On a server the section says that the server keeps its own backups.
    void serverKeepsItsOwnBackups()
    {
        ORVENNA_REQUIRE_PG();
        test::WorkDir dir;
        baza db({}, test::options_for_store(QStringLiteral("postgres"), test::small_catalogue()));
        // The callback can be empty because nothing is pressed in this test.
        SetupView view(Translations(), ConfigMap::object(), db, {});
        const auto* note = view.findChild<QLabel*>(QStringLiteral("kopia_pk_serwer"));
        QVERIFY(note);
        QVERIFY(note->text().contains(QStringLiteral("robi sam serwer")));
        // The buttons must not exist at all, since a disabled one would suggest that copies could
        // be made here under other conditions.
        QVERIFY(!button(&view, "kopia_pk_teraz"));
        QVERIFY(!button(&view, "kopia_pk_przywroc"));
    }
};

// Creates the application object that widgets need and runs the private slots in the order of
// their declaration. The moc output is included after it because a class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_MAIN(TestOffsiteSection)
#include "tst_offsite_section.moc"
