#include "core/stored_text.h"

#include <QStringDecoder>

namespace orvenna {

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

// Index of the first unit that cannot be stored, or -1.
qsizetype first_unstorable(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i].unicode();
        if (u == 0)
            return i;
        if (u < 0xD800 || u > 0xDFFF)
            continue;
        if (u <= 0xDBFF && i + 1 < n && QChar::isLowSurrogate(units[i + 1].unicode())) {
            ++i;  // a pair: one character beyond U+FFFF
            continue;
        }
        return i;
    }
    return -1;
}

}  // namespace

bool needs_storable_change(const QString& text)
{
    return first_unstorable(text) >= 0;
}

QString storable_text(const QString& text)
{
    qsizetype i = first_unstorable(text);
    if (i < 0)
        return text;
    QString out = text;
    QChar* units = out.data();
    const qsizetype n = out.size();
    for (; i < n; ++i) {
        const char16_t u = units[i].unicode();
        if (u == 0) {
            units[i] = QChar(REPLACEMENT);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            if (u <= 0xDBFF && i + 1 < n && QChar::isLowSurrogate(units[i + 1].unicode()))
                ++i;
            else
                units[i] = QChar(REPLACEMENT);
        }
    }
    return out;
}

QString text_from_utf8(const char* bytes, qsizetype size)
{
    if (size <= 0)
        return QString(QLatin1String(""));
    // Most stored text begins with anything but the byte-order mark, and then
    // QString::fromUtf8 is the same codec without a decoder's set-up.
    if (size < 3 || static_cast<unsigned char>(bytes[0]) != 0xEF || static_cast<unsigned char>(bytes[1]) != 0xBB
        || static_cast<unsigned char>(bytes[2]) != 0xBF)
        return QString::fromUtf8(bytes, size);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, size));
}

}  // namespace orvenna
