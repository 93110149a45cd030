#pragma once
// The draft of the visit in progress on the examination screen, kept in
// data/draft.json so that a crash, a power cut or a closed lid loses at most
// the last second of work. The draft names the store it was made against, so
// that its client and edited visit (ids of that store) are never applied to
// another one.

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/store_options.h"
#include "db/visit_stamp.h"

namespace orvenna {

struct FileError;

inline const QString DRAFT_PATH = QStringLiteral("data/draft.json");
// A draft file larger than this is not read: no visit comes near it.
inline constexpr qint64 MAX_DRAFT_BYTES = 16 * 1024 * 1024;

struct VisitDraft {
    QString store;  // draft_store_name() of the store it was made against
    QDateTime written;  // when the screen last changed, in UTC
    std::optional<qint64> client_id;
    QString client_name;  // first and last name, as the client label shows them
    QStringList findings;  // in list order
    QString manual_text;  // the manual input as typed, blank lines and all
    QString recommendations;
    // The stored visit open for editing, and its row as it was when opened.
    std::optional<qint64> visit_id;
    std::optional<VisitStamp> stamp;

    // Nothing a practitioner would miss.
    bool empty() const
    {
        return !client_id && !visit_id && findings.isEmpty() && manual_text.isEmpty() && recommendations.isEmpty();
    }
    bool operator==(const VisitDraft& other) const;
};

// The store as a draft names it: the file of the working directory, or the
// server and its database.
QString draft_store_name(const StoreOptions& store);

// Writes the draft as one line of JSON.
bool write_draft(QIODevice* device, const VisitDraft& draft);

// Writes the draft through the program's save path, owner-only.
bool save_draft(const QString& path, const VisitDraft& draft, FileError* error);

enum class DraftRead {
    None,  // there is no draft
    Whole,
    Partial,  // a draft, but some of its members were damaged and left out
    NotADraft,  // unreadable, too large, not JSON, or not a draft at all
};

// Reads the draft at path; with NotADraft, error tells why.
DraftRead read_draft(const QString& path, VisitDraft& out, FileError* error);

// Puts a file that is not a draft aside as <path>.bad (replacing an older
// one), so that it is asked about once. False when it could not be moved.
bool set_draft_aside(const QString& path);

}  // namespace orvenna
