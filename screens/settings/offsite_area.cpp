/*
 * Shows where encrypted copies outside the computer go and runs the actions on them: choosing the
 * folder, setting the passphrase, copying and restoring. The constructor reads settings_ once, and
 * show_state and fill_list draw from it. Actions that alter settings write them through save() and
 * then call done(), which has the owner rebuild the screen; settings_ itself is not updated in
 * place. A restore passes header check, decryption, database check and confirmation, in that
 * order, before the current records are replaced.
 */
#include "screens/settings/offsite_area.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/palette.h"
#include "db/baza.h"
#include "db/offsite_copy.h"
#include "db/backup.h"
#include "db/restore.h"
#include "db/table_stream.h"
#include "screens/settings/offsite_texts.h"
#include "screens/settings/passphrase_dialog.h"
#include "ui/busy_wait.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// Relative, so it is resolved against the working directory. Both making a copy and decrypting one
// are given this folder.
const QString DATA_DIR = QStringLiteral("data");
// Holds the copy's full path on a list row. The "no copies" row has no such data, which
// restore_copy reads as an empty path.
constexpr int PATH_ROLE = Qt::UserRole;

QString when_text(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

// The fallback is decoded as UTF-8 because it holds Polish letters, which Latin-1 decoding would
// garble; keys are plain ASCII.
QString OffsiteArea::t(const char* key, const char* fallback) const
{
    return jl_.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// The translations and setup are copied into members, but db is kept by reference and must outlive
// this widget. Later changes to the caller's setup are not seen here; a new section has to be
// built to show them.
OffsiteArea::OffsiteArea(const Translations& jl, const ConfigMap& setup, baza& db, std::function<void()> changed,
                         QWidget* parent)
    : QWidget(parent)
    , jl_(jl)
    , setup_(setup)
    , settings_(read_offsite_settings(setup))
    , db_(db)
    , changed_(std::move(changed))
    , run_dialog_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("kopia_pk_sekcja"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(12);
    auto* title = new QLabel(offsite_title(jl_), this);
    title->setObjectName(QStringLiteral("setup_section_title"));
    root->addWidget(title, 0, Qt::AlignTop);

    // With the records on a server the section ends at this note. The label, list and button
    // pointers stay null, so show_state and fill_list must not be called in this form; no button
    // exists that could start an action.
    if (!db_.keeps_daily_copies()) {
        auto* note = new QLabel(t("kopia_pk_serwer",
                                  "Dane są na serwerze PostgreSQL: kopie zapasowe, także te przechowywane poza "
                                  "komputerem, robi sam serwer."),
                                this);
        note->setObjectName(QStringLiteral("kopia_pk_serwer"));
        note->setWordWrap(true);
        root->addWidget(note, 1);
        return;
    }

    auto* middle = new QVBoxLayout();
    middle->setSpacing(6);
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("kopia_pk_stan"));
    // Folder names go into this label, and automatic format detection could take one containing
    // markup characters for rich text.
    state_->setTextFormat(Qt::PlainText);
    state_->setWordWrap(true);
    middle->addWidget(state_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("kopia_pk_lista"));
    list_->setAccessibleName(title->text());
    list_->setMaximumHeight(72);
    middle->addWidget(list_);
    root->addLayout(middle, 1);

    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(6);
    // Buttons appear in the order of these calls. The widget is the parent and owns them, so the
    // returned pointer is only for access.
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(text);
        buttons->addWidget(b);
        return b;
    };
    folder_button_ = button("kopia_pk_wybierz_folder", t("kopia_pk_wybierz_folder", "Wybierz folder"));
    passphrase_button_ =
        button("kopia_pk_haslo_przycisk",
               settings_.key ? t("kopia_pk_zmien_haslo", "Zmień hasło") : t("kopia_pk_ustaw_haslo", "Ustaw hasło"));
    now_button_ = button("kopia_pk_teraz", t("kopia_pk_teraz", "Zrób kopię teraz"));
    restore_button_ = button("kopia_pk_przywroc", t("kopia_pk_przywroc", "Przywróć z kopii"));
    buttons->addStretch();
    root->addLayout(buttons);

    connect(folder_button_, &QPushButton::clicked, this, &OffsiteArea::choose_folder);
    connect(passphrase_button_, &QPushButton::clicked, this, &OffsiteArea::set_passphrase);
    connect(now_button_, &QPushButton::clicked, this, &OffsiteArea::copy_now);
    connect(restore_button_, &QPushButton::clicked, this, &OffsiteArea::restore_copy);
    // Comes after the buttons are made, because show_state also enables or disables now_button_.
    show_state();
    fill_list();
}

void OffsiteArea::show_state()
{
    QStringList lines;
    if (settings_.folder.isEmpty()) {
        lines << t("kopia_pk_stan_bez_folderu",
                   "Nie wybrano folderu. Wybierz folder na pendrivie, dysku sieciowym albo w folderze "
                   "synchronizowanym z chmurą.");
    } else {
        // Reachability is tested only at the moment of the call, so the label can go stale when a
        // drive is plugged in or removed. copy_now therefore tests again.
        const QString reachable = offsite_folder_reachable(settings_.folder)
            ? t("kopia_pk_stan_dostepny", "folder jest teraz dostępny")
            : t("kopia_pk_stan_niedostepny",
                "folderu teraz nie ma (nośnik nie jest podłączony?); kopia powstanie, gdy będzie dostępny");
        lines << t("kopia_pk_stan_folder", "Folder: %1").arg(settings_.folder) + QStringLiteral(" — ") + reachable;
    }
    if (!settings_.key)
        lines << t("kopia_pk_stan_bez_hasla", "Nie ustawiono hasła: bez niego kopie nie powstają.");
    else
        lines << t("kopia_pk_stan_klucz", "Hasło ustawione %1, klucz %2.")
                     .arg(when_text(settings_.key_set), key_fingerprint(settings_.key->public_key));
    // Passing all values to one arg() call replaces the markers in a single pass; with chained
    // calls a folder named "a%3" would have its own "%3" taken for a marker.
    if (settings_.last.valid())
        lines << t("kopia_pk_stan_ostatnia", "Ostatnia kopia: %1, %2, w folderze %3.")
                     .arg(when_text(settings_.last.when), size_text(settings_.last.bytes), settings_.last.folder);
    else
        lines << t("kopia_pk_stan_brak_kopii", "Nie zrobiono jeszcze żadnej kopii poza komputerem.");
    state_->setText(lines.join(QLatin1Char('\n')));
    now_button_->setEnabled(settings_.configured());
}

void OffsiteArea::fill_list()
{
    list_->clear();
    // Lets the listing mark the copies made with the present key. Without a passphrase the value
    // is empty.
    const QByteArray current = settings_.key ? settings_.key->public_key : QByteArray();
    const QString line = t("kopia_pk_wiersz", "%1 — %2 — klucz %3 (%4)");
    if (offsite_folder_reachable(settings_.folder)) {
        for (const OffsiteCopyInfo& copy : list_offsite_copies(settings_.folder, current)) {
            // Seconds are shown here, unlike in the state label, so that two copies made within
            // one minute can be told apart.
            const QString when = copy.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // An empty fingerprint stands for a header that could not be read. The row still gets
            // its path, so it can be chosen and then goes through read_header in restore_copy.
            const QString text = copy.fingerprint.isEmpty()
                ? t("kopia_pk_nieczytelna", "%1 — nie da się odczytać nagłówka").arg(when)
                : line.arg(when, size_text(copy.bytes), copy.fingerprint,
                           copy.current ? t("kopia_pk_klucz_obecny", "obecne hasło")
                                        : t("kopia_pk_klucz_inny", "wcześniejsze hasło"));
            auto* item = new QListWidgetItem(text, list_);
            item->setData(PATH_ROLE, copy.path);
        }
    }
    // Covers both an empty folder and one that is not reachable now. Without item flags the row is
    // greyed out and cannot be selected.
    if (list_->count() == 0) {
        auto* none = new QListWidgetItem(t("kopia_pk_lista_pusta", "W folderze nie ma kopii."), list_);
        none->setFlags(Qt::NoItemFlags);
    }
}

// Returns false only after the user has been told, so callers just stop. The change is applied to
// the record handed to the callback, not to settings_; each caller sets only the fields it is
// responsible for.
bool OffsiteArea::save(const std::function<void(OffsiteSettings&)>& change)
{
    FileError error;
    if (save_offsite_settings(SETUP_PATH, change, nullptr, &error))
        return true;
    show_message_box(this, QMessageBox::Warning, offsite_title(jl_),
                     t("klienci_blad_dodania", "Błąd zapisu") + QStringLiteral(": ") + SETUP_PATH, QMessageBox::Ok,
                     QMessageBox::NoButton, QString(), error.file + QStringLiteral(": ") + error.reason);
    return false;
}

// Must be the last call of an action. The callback is copied to a local first, because the rebuild
// can destroy this object and changed_ with it while the function is still running. An empty
// callback is skipped.
void OffsiteArea::done()
{
    // The rebuild replaces this section: nothing of it is touched afterwards.
    if (const std::function<void()> changed = changed_)
        changed();
}

void OffsiteArea::choose_folder()
{
    const QString start = settings_.folder.isEmpty() ? QDir::homePath() : settings_.folder;
    const QString chosen =
        get_existing_directory(this, t("kopia_pk_folder_tytul", "Folder na kopie poza komputerem"), start);
    if (chosen.isEmpty())
        return;
    // Stored absolute and normalised, so it does not depend on the working directory:
    // "/mnt/usb/../usb/kopie/" becomes "/mnt/usb/kopie".
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    if (save([&](OffsiteSettings& s) { s.folder = folder; }))
        done();
}

void OffsiteArea::set_passphrase()
{
    PassphraseDialog dialog(jl_, theme_colors(setup_),
                            settings_.key ? PassphraseDialog::Mode::Change : PassphraseDialog::Mode::Choose, QString(),
                            this);
    if (run_dialog_(dialog) != QDialog::Accepted)
        return;
    OffsiteKey key;
    bool made = false;
    // The key is derived from the passphrase under a busy box. The lambda writes to locals by
    // reference and reads the dialog, so all of them must live until this call returns, and made
    // is valid only after it.
    run_with_busy_box(this, offsite_title(jl_), t("kopia_pk_haslo_trwa", "Trwa wyliczanie klucza z hasła…"),
                      [&] { made = make_offsite_key(dialog.passphrase(), moderate_kdf_limits(), &key); });
    if (!made) {
        show_message_box(this, QMessageBox::Warning, offsite_title(jl_),
                         t("kopia_pk_blad_klucza", "Nie udało się wyliczyć klucza z hasła (za mało pamięci)."));
        return;
    }
    // The key and its time are written together, since show_state prints them as a pair. Replacing
    // the key does not re-encrypt copies already in the folder: they are listed with "wcześniejsze
    // hasło" and still need the earlier passphrase.
    if (!save([&](OffsiteSettings& s) {
            s.key = key;
            s.key_set = QDateTime::currentDateTime();
        }))
        return;
    // Shown before done(), while this widget can still serve as the parent.
    show_message_box(this, QMessageBox::Information, offsite_title(jl_),
                     t("kopia_pk_haslo_ustawione", "Hasło ustawione. Nowe kopie będą zaszyfrowane kluczem %1.")
                         .arg(key_fingerprint(key.public_key)));
    done();
}

void OffsiteArea::copy_now()
{
    // The button is disabled in this case too, but the key is dereferenced below, so the condition
    // is tested here as well.
    if (!settings_.configured())
        return;
    // The drive may have been removed since the label was drawn. Redrawing the state brings the
    // label in line with the message.
    if (!offsite_folder_reachable(settings_.folder)) {
        show_message_box(this, QMessageBox::Information, offsite_title(jl_),
                         t("kopia_pk_niedostepny", "Folderu %1 teraz nie ma. Podłącz nośnik i spróbuj ponownie.")
                             .arg(settings_.folder));
        show_state();
        return;
    }
    // Taken once, so that the time given to the copy and the time saved as the last copy are the
    // same even if copying takes minutes.
    const QDateTime now = QDateTime::currentDateTime();
    OffsiteCopyResult result;
    run_with_busy_box(this, offsite_title(jl_),
                      t("kopia_pk_trwa", "Trwa kopia poza komputerem") + QStringLiteral(": ") + settings_.folder, [&] {
                          result = make_offsite_copy(baza::Options().path, DATA_DIR, settings_.folder, *settings_.key,
                                                     now, settings_.keep);
                      });
    // Nothing is saved on failure, so the previous last copy stays on record. The state and list
    // are redrawn because the folder may have changed meanwhile.
    if (result.status != OffsiteCopyResult::Status::Made) {
        show_message_box(this, QMessageBox::Warning, offsite_title(jl_),
                         copy_failed_text(jl_, result, settings_.folder), QMessageBox::Ok, QMessageBox::NoButton,
                         QString(), result.error);
        show_state();
        fill_list();
        return;
    }
    // Only the file name is recorded, with the folder in a field of its own. If this write fails,
    // the copy already made stays in the folder.
    if (!save([&](OffsiteSettings& s) { s.last = {now, QFileInfo(result.path).fileName(), result.bytes, s.folder}; }))
        return;
    show_message_box(this, QMessageBox::Information, offsite_title(jl_),
                     t("kopia_pk_zrobiona", "Kopia zapisana: %1 (%2).").arg(result.path, size_text(result.bytes)));
    done();
}

void OffsiteArea::restore_copy()
{
    QString path;
    if (const QListWidgetItem* item = list_->currentItem())
        path = item->data(PATH_ROLE).toString();
    // Empty when no row is current or the current one is the "no copies" row; the user then picks
    // a file, which may lie in any folder.
    if (path.isEmpty()) {
        const QString start = offsite_folder_reachable(settings_.folder) ? settings_.folder : QDir::homePath();
        path = get_open_file_name(this, t("kopia_pk_wybierz_plik", "Wybierz kopię do przywrócenia"), start,
                                  t("kopia_pk_filtr", "Kopie poza komputerem (*.orvk)"));
        if (path.isEmpty())
            return;
    }
    const QString title = offsite_title(jl_);
    // Captures path by reference and names the file in the details, so path must have its final
    // value before the first refusal.
    const auto refuse = [&](const QString& text, const QString& detail) {
        show_message_box(this, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::NoButton, QString(),
                         path + QStringLiteral(": ") + detail);
    };

    // A file that is no copy, is cut short or comes from a newer program is
    // refused before the passphrase is asked for.
    OffsiteRestore copy(path);
    QString detail;
    if (const CopyFault fault = copy.read_header(&detail); fault != CopyFault::None) {
        refuse(copy_refused_text(jl_, fault), detail);
        return;
    }
    // Declared outside the block because it is read after the dialog is gone. The block keeps the
    // dialog alive through decryption, which reads the passphrase from it, and destroys it before
    // any further message box.
    CopyFault fault = CopyFault::None;
    {
        // The fingerprint comes from the copy's header, not from the settings, so the user sees
        // which passphrase this file needs even if it was changed since.
        PassphraseDialog dialog(jl_, theme_colors(setup_), PassphraseDialog::Mode::Enter,
                                key_fingerprint(copy.header().public_key), this);
        if (run_dialog_(dialog) != QDialog::Accepted)
            return;
        run_with_busy_box(this, title, t("kopia_pk_odszyfrowywanie", "Trwa odszyfrowywanie kopii…"),
                          [&] { fault = copy.decrypt(dialog.passphrase(), DATA_DIR, &detail); });
    }
    if (fault != CopyFault::None) {
        refuse(copy_refused_text(jl_, fault), detail);
        return;
    }
    // From here on the same path as a daily copy's.
    const RestoreOutcome check = check_daily_copy(copy.decrypted_path());
    // Decrypting successfully does not prove that the content is a usable database, so it is
    // checked before the user is asked to replace anything.
    if (!check.ok()) {
        refuse(decrypted_refused_text(jl_, check.refusal), check.detail);
        return;
    }
    // The name is preferred, since a file's modification time can change when it is copied between
    // drives. A renamed file whose name yields no time falls back to that modification time.
    QDateTime when = offsite_copy_time(QFileInfo(path).fileName());
    if (!when.isValid())
        when = QFileInfo(path).lastModified();
    const QString date = when.date().toString(Qt::ISODate);
    const RecordCounts in_copy = count_records(copy.decrypted_path());
    // A negative count means the records could not be counted and shows as "?", so that it is not
    // mistaken for an empty table. A missing count of the current records is mapped to -1 for the
    // same purpose: no value gives "?", 0 gives "0".
    const auto n = [](qint64 v) { return v < 0 ? QStringLiteral("?") : QString::number(v); };
    // The date marker %1 occurs twice in the text, and arg() fills both places with the same date.
    const QString question =
        jl_.text(QStringLiteral("kopie_pytanie"),
                 QStringLiteral("Przywrócić kopię z dnia %1 (klientów: %2, wizyt: %3)? Obecne dane (klientów: %4, "
                                "wizyt: %5) zostaną nią zastąpione: wszystko, co zapisano po %1, zniknie z programu. "
                                "Obecna baza zostanie zachowana w folderze data/backup."))
            .arg(date, n(in_copy.clients), n(in_copy.visits),
                 n(count_record_rows(db_, RecordTable::Klienci).value_or(-1)),
                 n(count_record_rows(db_, RecordTable::Wizyty).value_or(-1)));
    // No is the default button, and any answer other than Yes leaves the current records as they
    // are.
    if (show_message_box(this, QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The first step here that replaces the live records. It reads the decrypted file, so copy has
    // to stay in scope until now.
    const RestoreOutcome outcome =
        restore_daily_copy(db_, copy.decrypted_path(), daily_copies_folder(), QDateTime::currentDateTime());
    if (!outcome.ok()) {
        refuse(decrypted_refused_text(jl_, outcome.refusal), outcome.detail);
        return;
    }
    show_message_box(this, QMessageBox::Information, title,
                     jl_.text(QStringLiteral("kopie_przywrocono"),
                              QStringLiteral("Przywrócono kopię z dnia %1. Dane sprzed przywrócenia są w pliku %2."))
                         .arg(date, outcome.kept_path));
    // No settings are saved after a restore; the rebuild is needed because the other screens still
    // show the replaced records.
    done();
}

}  // namespace orvenna
