#pragma once
// The one way a text is written as a JSON string, wherever the program writes
// JSON by hand: the configuration file (core/config.h), the exports of a
// client and of everything, and the draft of the visit in progress. The
// quote, the backslash and the control characters are escaped (\n, \r, \t,
// \b and \f by name, the rest as \u00XX); everything else is written as its
// UTF-8 bytes. The configuration file has always been written so.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace orvenna {

// Appends the UTF-8 text as a JSON string, quotes included.
void append_json_string(QByteArray& out, QByteArrayView utf8);

// A text as a JSON string in UTF-8, quotes included.
QByteArray json_string(const QString& text);

}  // namespace orvenna
