#include "core/json_text.h"

namespace orvenna {

QByteArray json_string(const QString& text)
{
    // U+FEFF is written as its escape: a JSON reader that decodes strings as
    // UTF-8 (Qt's) would take the raw bytes at a string's start for a
    // byte-order mark and drop them.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        const auto u = static_cast<unsigned char>(c);
        if (u == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8.at(i + 1)) == 0xBB
            && static_cast<unsigned char>(utf8.at(i + 2)) == 0xBF) {
            out += "\\ufeff";
            i += 2;
            continue;
        }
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
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace orvenna
