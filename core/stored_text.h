#pragma once
// What a text becomes when it is stored, and how stored bytes become a text
// again: the one rule of both stores.
//
// Every Unicode scalar value is stored as it is (U+FEFF and U+FFFE at the
// start, U+FFFF, U+10FFFF, ...). Two things a QString may hold cannot be:
// a lone surrogate, which is no Unicode character at all, and U+0000, which a
// PostgreSQL server refuses inside a text. Both become U+FFFD, the
// replacement character, on either store, so a SQLite database can always be
// moved to a server as it is.
//
// Both stores hand texts over as UTF-8. Reading them back goes through Qt's
// UTF-8 codec with a leading U+FEFF kept as a character, since in a stored
// text it is one (QString::fromUtf8 would take it for a byte-order mark and
// drop it).

#include <QByteArray>
#include <QString>

namespace orvenna {

// The text as it will be stored: lone surrogates and U+0000 replaced by U+FFFD.
QString storable_text(const QString& text);

// True when storable_text() would change the text.
bool needs_storable_change(const QString& text);

// The UTF-8 bytes of a text read back from a store, every character kept.
QString text_from_utf8(const char* bytes, qsizetype size);

}  // namespace orvenna
