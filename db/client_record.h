#pragma once
// A client row of `klienci`: how a client is written and read, and the
// filters by which the pick dialog and the clients screen list clients.

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

#include "db/read_result.h"

namespace orvenna {

class baza;

// The date of birth stored for a client whose form asks for none.
inline const QString NO_BIRTH_DATE = QStringLiteral("0000-00-00");

// Gender values of `plec`.
enum ClientGender : int { MAN = 1, WOMAN = 2 };

// A whole `klienci` row.
struct Client {
    qint64 id = 0;  // assigned by the database when the client is written
    QString imie;
    QString nazwisko;
    QString data_urodzenia = NO_BIRTH_DATE;  // YYYY-MM-DD as stored
    QString adres;
    QString telefon;
    QString email;
    int plec = MAN;

    // Every column alike, the id included.
    bool operator==(const Client& other) const
    {
        return id == other.id && imie == other.imie && nazwisko == other.nazwisko
            && data_urodzenia == other.data_urodzenia && adres == other.adres && telefon == other.telefon
            && email == other.email && plec == other.plec;
    }
    bool operator!=(const Client& other) const { return !(*this == other); }
};

// The columns a list of clients shows.
struct ClientName {
    qint64 id = 0;
    QString imie;
    QString nazwisko;
};

// What writing a client came to.
enum class ClientWrite {
    Inserted,  // a new row; its id is in the result
    Updated,  // the row of the client's id took the new values
    Changed,  // someone changed the row since it was copied; nothing was written
    Missing,  // the row no longer exists (erased elsewhere); nothing was written
    Failed,  // the database refused a statement (already reported)
};

struct ClientWriteResult {
    ClientWrite outcome = ClientWrite::Failed;
    qint64 client_id = 0;  // the row written; 0 unless Inserted or Updated
};

// Inserts the client as given (its id is ignored) and commits.
ClientWriteResult write_client(baza& db, const Client& client);

// Writes the values' columns into the row of values.id and commits. With
// `copied` (the row as it was read when the correction began) the row is
// written only while it still holds exactly what was copied: the comparison
// and the write are one statement, so a change another room commits in
// between is never overwritten unseen (Changed). Without it the row is
// written whatever it holds now ("save anyway").
ClientWriteResult update_client(baza& db, const Client& values, const std::optional<Client>& copied);

// The client row by id: found, not found (erased elsewhere), or failed
// (already reported).
ReadResult<Client> read_client(baza& db, qint64 client_id);

// A condition on `klienci` beside its folded names (imie_fold,
// nazwisko_fold; search_fold.h) and its bound parameters, in order. An empty
// condition matches every client.
//
// "Contained" below is LIKE on the folded texts: any letter whatever its case
// and diacritics, "%" and "_" as wildcards.
struct ClientFilter {
    QString condition;
    QVariantList params;
    // The condition names the stored names too, not the folded ones alone
    // (a "_" in the phrase; search_fold.h).
    bool reads_stored = false;
};

// A statement with its bound parameters.
struct ClientQuery {
    QString sql;
    QVariantList params;
};

// At most this many clients are listed by the pick dialog.
constexpr int PICK_CLIENT_LIMIT = 50;

// The pick dialog's filter (trimmed first): every word in a name, and the
// whole filter in either name order; ordered by last name, then first name;
// at most PICK_CLIENT_LIMIT rows of id, imie, nazwisko.
ClientQuery pick_client_query(const QString& filter);
QList<ClientName> pick_clients(baza& db, const QString& filter);

// The clients screen's filter of a phrase (trimmed first): the whole phrase
// in a name or in either joined form, and every word in a name. Values are
// parameters, never spliced into the statement.
ClientFilter client_search_filter(const QString& phrase);
// The number of clients the filter matches; 0 when the count gives no row.
int count_clients(baza& db, const ClientFilter& filter);
// One page of the matching clients, by last name then first name, equal
// names in the order they were stored. `matching` is the count of
// count_clients() when the caller has it: it chooses how the page is read
// (and is counted here when it is negative).
QList<ClientName> client_page(baza& db, const ClientFilter& filter, int page, int page_size, int matching = -1);

// What the clients screen lists: the number of matching clients and the
// page's clients, as count_clients() and client_page() give them, read in as
// few passes over the register as the store allows. A page past the last
// gives the first (`page` says which was read).
struct ClientList {
    int matching = 0;
    int page = 0;
    QList<ClientName> names;
};
ClientList client_list(baza& db, const ClientFilter& filter, int page, int page_size);

}  // namespace orvenna
