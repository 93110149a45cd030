#pragma once
// How the clients screen and the pick dialog gather the clients a filter
// matches in one pass over the folded names (client_record.cpp). The two
// planners want the statement written apart; each store's engine names its
// own (db/store_engine.h).

#include <QString>

namespace orvenna {

struct ClientGathering {
    // At most this many matches are gathered and counted; fewer are sorted
    // into the page by the same statement. As many means the page is walked.
    int cap;
    // With `exact`, the statement also counts the matches beyond the cap, so
    // the whole number costs one pass; otherwise they are counted apart.
    bool counts_beyond_cap;
    // A filter that names the stored names (a "_" in the phrase) can be
    // gathered; otherwise such a filter is counted and paged plainly.
    bool takes_stored_names;
    // The statement: the number gathered as a row of its own (id NULL, the
    // number in the fourth column), then the page's id, imie, nazwisko.
    // Parameters: the condition's, again when it counts beyond the cap with
    // `exact`, then the page's limit and offset.
    QString (*statement)(const QString& condition, bool reads_stored, bool exact);
};

extern const ClientGathering SQLITE_CLIENT_GATHERING;
extern const ClientGathering SERVER_CLIENT_GATHERING;

}  // namespace orvenna
