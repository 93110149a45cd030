/*
 * Escapes text in one pass over its UTF-8 bytes; json_string converts a QString and passes it to
 * append_json_string, which adds to what the buffer already holds.
 */
#include "core/json_text.h"

namespace orvenna {

void append_json_string(QByteArray& out, QByteArrayView utf8)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

QByteArray json_string(const QString& text)
{
    QByteArray out;
    append_json_string(out, text.toUtf8());
    return out;
}

}  // namespace orvenna
