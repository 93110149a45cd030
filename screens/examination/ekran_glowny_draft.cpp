// The examination screen's side of the draft of the visit in progress: what
// the draft holds of the screen, and the screen made again from a draft.

#include <QAbstractItemModel>
#include <QTextEdit>

#include "db/client_record.h"
#include "db/visit_record.h"
#include "screens/examination/ekran_glowny.h"

namespace orvenna {

void ekran_glowny::_watch_visit_changes()
{
    connect(manual_input, &QTextEdit::textChanged, this, &ekran_glowny::visit_changed);
    connect(recommendations, &QTextEdit::textChanged, this, &ekran_glowny::visit_changed);
    QAbstractItemModel* findings = selected_list->model();
    connect(findings, &QAbstractItemModel::rowsInserted, this, &ekran_glowny::visit_changed);
    connect(findings, &QAbstractItemModel::rowsRemoved, this, &ekran_glowny::visit_changed);
    connect(findings, &QAbstractItemModel::modelReset, this, &ekran_glowny::visit_changed);
}

ekran_glowny::~ekran_glowny()
{
    // The widgets are taken down after this body: what they do then is no
    // change of the visit.
    manual_input->disconnect(this);
    recommendations->disconnect(this);
    selected_list->model()->disconnect(this);
    emit closing();
}

bool ekran_glowny::visit_is_empty() const
{
    // Asked at every key typed: no text is copied.
    return !current_client_id_ && !current_visit_id_ && selected_list->entries().isEmpty()
        && manual_input->document()->isEmpty() && recommendations->document()->isEmpty();
}

VisitDraft ekran_glowny::visit_draft() const
{
    VisitDraft draft;
    draft.client_id = current_client_id_;
    if (current_client_id_)
        draft.client_name = current_client_name_;
    draft.findings = selected_list->entries();
    draft.manual_text = manual_input->toPlainText();
    draft.recommendations = recommendations->toPlainText();
    draft.visit_id = current_visit_id_;
    if (current_visit_id_ && opened_visit_ && opened_visit_->first == *current_visit_id_)
        draft.stamp = opened_visit_->second;
    return draft;
}

ekran_glowny::DraftLosses ekran_glowny::restore_visit_draft(const VisitDraft& draft, bool same_store)
{
    DraftLosses losses;
    clear_all();
    for (const QString& finding : draft.findings)
        add_result_entry(finding);
    manual_input->setPlainText(draft.manual_text);
    _resize_manual_input();
    recommendations->setPlainText(draft.recommendations);

    if (!draft.client_id)
        return losses;
    if (!same_store) {
        losses.other_store = true;
        return losses;
    }
    const ReadResult<Client> client = read_client(db, *draft.client_id);
    if (client.is_failed()) {
        losses.failed = true;
        return losses;
    }
    if (!client) {
        losses.client_gone = true;
        losses.client_name = draft.client_name;
        losses.visit_gone = draft.visit_id.has_value();
        return losses;
    }
    std::optional<qint64> visit_id;
    if (draft.visit_id) {
        const ReadResult<StoredVisit> visit = read_visit(db, *draft.visit_id);
        if (visit.is_failed()) {
            losses.failed = true;
        } else if (!visit || visit->client_id != client->id) {
            // Deleted since: the save stores a new visit, as it does when a
            // visit goes while it is open.
            losses.visit_gone = true;
        } else {
            visit_id = draft.visit_id;
            // The row as it was when the visit was first opened: a save
            // then tells whether another room saved it in the meantime.
            if (draft.stamp)
                opened_visit_ = qMakePair(*visit_id, *draft.stamp);
            else
                opened_visit_.reset();
        }
    }
    set_current_client(client->id, client->imie, client->nazwisko, visit_id);
    return losses;
}

}  // namespace orvenna
