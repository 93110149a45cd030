// The clients screen's answers to a client's requests about their record:
// correcting it ("Zapisz zmiany"), taking a copy of it (JSON and RTF), and
// erasing it with every visit.

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include "db/client_erase.h"
#include "db/visit_history.h"
#include "documents/client_export.h"
#include "screens/clients/client_form.h"
#include "screens/clients/clients_view.h"
#include "screens/clients/erase_client_dialog.h"
#include "ui/client_events.h"
#include "ui/file_dialogs.h"
#include "ui/message_box_style.h"
#include "ui/message_boxes.h"

namespace orvenna {

// Saves the form over the client that Edit copied. The copy goes along with the new values, so
// update_client() can answer Changed when the stored client no longer matches it; nothing is then
// written until the user has chosen.
void ClientsView::_save_client_changes()
{
    form_->hide_notes();
    const std::optional<Client> copied = form_->copied();
    if (!copied)
        return;
    std::optional<Client> values = form_->corrected_client();
    if (!values) {
        form_->show_error();
        return;
    }
    // The id is taken from the copy, not from current_client_id_, because another client may have
    // been clicked since Edit.
    values->id = copied->id;
    ClientWriteResult written = update_client(db_, *values, copied);
    if (written.outcome == ClientWrite::Changed) {
        switch (ask_changed_client()) {
        case QMessageBox::Save:  // the later save wins
            // Without the copy there is nothing to compare with, so this second call replaces the
            // other room's changes.
            written = update_client(db_, *values, std::nullopt);
            break;
        case QMessageBox::SaveAll:  // the other room's client stays as it is
            // values still carries the old id; finish_correction() therefore shows the new client
            // by written.client_id.
            written = write_client(db_, *values);
            break;
        default:
            return;  // the form keeps what was typed
        }
    }
    finish_correction(written, *values);
}

// Turns the outcome of the write into what the user sees. values belongs to the caller, not to the
// form, so its id stays usable after _clear_form() has dropped the copied client.
void ClientsView::finish_correction(const ClientWriteResult& written, const Client& values)
{
    switch (written.outcome) {
    case ClientWrite::Failed:
        // Reported by the database object; the form keeps what was typed.
        form_->show_error();
        return;
    case ClientWrite::Missing:
        // Erased elsewhere: there is nothing left to correct, but what was
        // typed stays, to be added as a new client if wanted.
        form_->set_copied(std::nullopt);
        _show_popup(t("blad", "Błąd"), t("klient_nie_znaleziony", "Nie znaleziono klienta"), QMessageBox::Warning);
        _load_clients();
        return;
    case ClientWrite::Changed:
        return;  // not reached: the question above answers it
    // The copied client was not touched here, so no client_changed is sent.
    case ClientWrite::Inserted:
        form_->_clear_form();
        form_->show_ok();
        show_client_after_reload(written.client_id);
        return;
    case ClientWrite::Updated:
        form_->_clear_form();
        form_->show_ok(t("klienci_zapisano_zmiany", "Zapisano zmiany"));
        emit ClientEvents::instance().client_changed(&db_, values.id);
        show_client_after_reload(values.id);
        return;
    }
}

// Save, SaveAll and Cancel serve as three distinct return values under their own captions; SaveAll
// stands for adding a new client. Cancel is both the default and the escape button, so a stray
// Enter or Esc writes nothing.
QMessageBox::StandardButton ClientsView::ask_changed_client()
{
    MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = t("klient_zmieniony_tytul", "Klient zmieniony");
    box.text = t("klient_zmieniony",
                 "Od chwili skopiowania tego klienta do formularza ktoś zmienił jego dane na innym stanowisku. "
                 "Zapisać mimo to, zastępując tamte zmiany, czy dodać go jako nowego klienta?");
    box.buttons = QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel;
    box.button_texts = {
        {QMessageBox::Save, t("zapisz_mimo_to", "Zapisz mimo to")},
        {QMessageBox::SaveAll, t("klienci_dodaj_jako_nowego", "Dodaj jako nowego klienta")},
        {QMessageBox::Cancel, t("cancel", "Anuluj")},
    };
    box.default_button = QMessageBox::Cancel;
    box.escape_button = QMessageBox::Cancel;
    box.style_sheet = fill_template(MESSAGE_BOX_STYLE_TEMPLATE, palette_);
    return show_message_box(this, box);
}

// Writes one client to two files that share a base name. The record is read anew, and giving up at
// the file dialog or at the replace question ends the export before anything is written.
void ClientsView::_export_client()
{
    if (!current_client_id_)
        return;
    const ReadResult<Client> client = read_client(db_, *current_client_id_);
    if (!client)
        return;
    const QString title = t("klienci_eksport", "Eksport danych");
    const QString chosen =
        get_save_file_name(this, title, client_export_file_stem(*client), QStringLiteral("JSON + RTF (*.json *.rtf)"));
    if (chosen.isEmpty())
        return;
    const QString base = client_export_base(chosen);
    // One name is chosen but two files are written, so both targets are checked. If only the .rtf
    // exists, the question names that file alone.
    QStringList existing;
    for (const QString& suffix : {QStringLiteral(".json"), QStringLiteral(".rtf")}) {
        if (QFileInfo::exists(base + suffix))
            existing << QFileInfo(base + suffix).fileName();
    }
    if (!existing.isEmpty()) {
        const QString question = t("dokument_zastapic", "Plik już istnieje. Zastąpić go?") + QLatin1Char('\n')
            + existing.join(QLatin1Char('\n'));
        if (_show_popup(title, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    const ReadResult<QList<VisitListRow>> visits = read_client_visits(db_, client->id);
    if (!visits)
        return;  // already reported by the database
    // The failing file and the reason go into the box's details, apart from the translated
    // message.
    FileError error;
    if (!save_client_export(base, client_export_json(*client, *visits),
                            client_export_rtf(*client, details_lines(*client), *visits, VisitReportTexts::from(jl_)),
                            &error)) {
        _show_popup(title, t("klienci_eksport_blad", "Nie udało się zapisać danych klienta."), QMessageBox::Warning,
                    QMessageBox::Ok, QMessageBox::Ok, error.file + QStringLiteral(": ") + error.reason);
        return;
    }
    const QString name = QFileInfo(base).fileName();
    _show_popup(title,
                t("klienci_eksport_zapisano", "Zapisano dane klienta:") + QLatin1Char('\n') + name
                    + QStringLiteral(".json\n") + name + QStringLiteral(".rtf"),
                QMessageBox::Information);
}

void ClientsView::_erase_client()
{
    if (!current_client_id_)
        return;
    // The id is held locally because the dialog runs its own event loop, during which a reload
    // could change current_client_id_; the client erased has to be the one named in the question.
    const qint64 id = *current_client_id_;
    const ReadResult<Client> client = read_client(db_, id);
    if (!client)
        return;
    const ReadResult<int> counted = count_client_visits(db_, id);
    if (!counted)
        return;  // already reported by the database
    const int visits = *counted;
    const QString name = client->imie + QLatin1Char(' ') + client->nazwisko;
    // Both values go into a single arg() call, which fills the places in one pass; with chained
    // calls a name containing %2 would be filled in again.
    QString question =
        t("klienci_usun_pytanie", "Usunąć klienta %1 razem z jego wizytami (liczba wizyt: %2)? Tego nie można cofnąć.")
            .arg(name, QString::number(visits));
    question += QLatin1Char(' ');
    question += db_.keeps_daily_copies()
        ? t("klienci_usun_kopie",
            "Dzienne kopie zapasowe (data/backup) zachowują te dane, dopóki nie zostaną usunięte "
            "po 14 dniach.")
        : t("klienci_usun_kopie_serwera", "Kopie zapasowe serwera zachowują te dane według jego własnych zasad.");
    EraseClientDialog dialog(jl_, palette_, question, client->nazwisko, this);
    if (run_dialog_(dialog) != QDialog::Accepted)
        return;
    const ClientEraseResult erased = erase_client(db_, id);
    if (erased.outcome == ClientErase::Failed)
        return;  // reported by the database object and rolled back
    // The form may still hold the erased client. Dropping the copy disables saving a correction to
    // it, while the typed text stays.
    if (form_->copied() && form_->copied()->id == id)
        form_->set_copied(std::nullopt);
    emit ClientEvents::instance().client_erased(&db_, id);
    // The reload also moves current_client_id_ off the erased client, to the first row or to none.
    _load_clients();
}

}  // namespace orvenna
