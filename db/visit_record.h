#pragma once
// A visit row of `wizyty`: how its findings are joined into the one text
// column `wynik` and read back, and how a visit is written and read.
//
// Fixed names: `RESULT_SEPARATOR`, `_parse_visit_results`, the table and
// its columns.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "db/client_record.h"
#include "db/read_result.h"
#include "db/visit_stamp.h"

namespace orvenna {

class baza;

// Stands between two neighbouring findings in `wynik`; 22 characters.
inline const QString RESULT_SEPARATOR = QStringLiteral("\n---ORVENNA_RESULT---\n");

// The findings in list order with RESULT_SEPARATOR between neighbours; a
// single finding is stored alone, without any separator.
QString join_visit_results(const QStringList& findings);

// The findings of a stored `wynik` (a null or invalid value counts as the
// empty text). Reads the separator form, and otherwise the older form of one
// finding per line, each line optionally led by one "-".
QStringList _parse_visit_results(const QVariant& wynik);

// True for the characters that end a line in the older form of `wynik`:
// LF, CR (CR LF counts once), VT, FF, U+001C..U+001E, U+0085, U+2028, U+2029.
bool is_visit_line_break(QChar c);

// The text split into lines at every break that is_visit_line_break names;
// CR LF is one break, and a break at the very end opens no further line.
QStringList split_visit_lines(const QString& text);

// The lines of a manual input as a finding is made of them: split at the
// same breaks as the reader's line form, each trimmed, blank ones dropped.
// So a finding never holds a character that would split it on reopening.
QStringList manual_lines(const QString& text);

// The local calendar date as stored in `wizyty.data`: YYYY-MM-DD.
QString visit_date_text(const QDate& date);

// What writing a visit came to.
enum class VisitWrite {
    Inserted,  // a new row, dated today
    Updated,  // the edited row, its date kept
    Missing,  // the edited row no longer exists; nothing was written
    ClientMissing,  // the client no longer exists (erased elsewhere); nothing was written
    // The edited row no longer holds what the stamp given says (saved or
    // deleted elsewhere since); nothing was written.
    ChangedSince,
    Failed,  // the database refused a statement (already reported)
};

struct VisitWriteResult {
    VisitWrite outcome = VisitWrite::Failed;
    qint64 visit_id = 0;  // the row written; 0 unless Inserted or Updated
};

// Writes a visit and commits: `wynik` = the joined findings, `zalecenia` =
// the recommendations trimmed at both ends. Without a visit id a row dated
// `today` is inserted; with one that row's client, findings and
// recommendations are updated and its date stays. A client that no longer
// exists gets no visit (ClientMissing). With `unchanged_since`, an edited
// row is written only while it still holds what that stamp says: the check
// rides on the update itself, so an unchanged visit is saved without a read
// of its own (else ChangedSince).
VisitWriteResult write_visit(baza& db, qint64 client_id, const QStringList& findings, const QString& recommendations,
                             std::optional<qint64> visit_id, const QDate& today,
                             const std::optional<VisitStamp>& unchanged_since = std::nullopt);

// A stored visit as reopened for editing.
struct StoredVisit {
    qint64 id = 0;
    qint64 client_id = 0;
    QString date;
    QStringList findings;
    QString recommendations;  // as stored; empty when the column holds none
    // The row as read, to tell at the next save whether another room saved
    // the visit since (visit_stamp.h).
    VisitStamp stamp;
    // The visit's client; empty when that row is gone (erased elsewhere).
    std::optional<ClientName> client;
};

// The visit row by id with its client's names, in one statement: found,
// not found, or failed (already reported).
ReadResult<StoredVisit> read_visit(baza& db, qint64 visit_id);

}  // namespace orvenna
