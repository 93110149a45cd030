#pragma once
// JSON written by hand where a document is built as it streams out (the
// exports) or must be written quickly (the visit draft), with nothing but
// what a JSON reader needs escaped.

#include <QByteArray>
#include <QString>

namespace orvenna {

// A text as a JSON string in UTF-8, quotes included: the quote, the
// backslash and the control characters escaped, everything else as it is.
QByteArray json_string(const QString& text);

}  // namespace orvenna
