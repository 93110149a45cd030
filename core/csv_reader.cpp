/*
 * Reads separated-value text from a device one record at a time, and guesses from the head of a
 * file what kind it is, how it is encoded and what separates its fields. The guesses work on a
 * head the caller supplies; an encoding and a separator are then fixed for a CsvReader when it is
 * built. In the reader next takes characters through peek, which calls fill to read and decode
 * another chunk when the buffer is used up. False from next means the end of the data or a fault,
 * told apart by fault_; after a fault each later call returns false at once.
 */
#include "core/csv_reader.h"

#include <QIODevice>

#include <array>

namespace orvenna {

namespace {

// Bytes read from the device at a time.
constexpr qint64 CHUNK_BYTES = 64 * 1024;
// The first lines that the separator is guessed from.
constexpr int SEPARATOR_LINES = 10;
// Of the first bytes, at most this share may be control characters in a text.
constexpr int CONTROL_SHARE_PERCENT = 10;

const QByteArray UTF8_BOM = QByteArrayLiteral("\xEF\xBB\xBF");

const char* decoder_name(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1250:
        return "windows-1250";
    case TextEncoding::Iso8859_2:
        return "ISO-8859-2";
    case TextEncoding::Utf8:
        break;
    }
    return "UTF-8";
}

// True when the bytes are UTF-8; a sequence cut off by the end of the bytes
// (a head read from a longer file) counts as valid.
bool valid_utf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // For each sequence: how many continuation bytes follow, the smallest code that needs this
        // length, and the code gathered so far. C4 85 gives 4 << 6 | 5 = 0x105, which is above the
        // 0x80 required of two bytes.
        int more = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n)
                return true;  // cut off by the end of the head
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Bits in the right pattern are not enough: codes written longer than needed (C0 80 gives
        // 0, below 0x80), codes above U+10FFFF and surrogates are not UTF-8 either.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// Counts of each candidate separator outside quotes, line by line.
QList<std::array<int, 3>> separator_counts(const QString& head)
{
    static const std::array<QChar, 3> candidates = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    QList<std::array<int, 3>> lines;
    std::array<int, 3> counts{};
    bool quoted = false;
    bool any = false;
    for (const QChar c : head) {
        if (c == QLatin1Char('"')) {
            // A doubled quote inside a quoted field switches the state twice and so leaves it as
            // it was.
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            // Lines with nothing on them are left out, as their zero counts would spoil the
            // comparison between lines. This also makes CR LF one line end: the LF closes an empty
            // line.
            if (any)
                lines << counts;
            counts = {};
            any = false;
            if (lines.size() >= SEPARATOR_LINES)
                break;
            continue;
        }
        any = true;
        if (quoted)
            continue;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (c == candidates[k])
                ++counts[k];
        }
    }
    // The last line may come without a line break; it is added only while there is room for it.
    if (any && lines.size() < SEPARATOR_LINES)
        lines << counts;
    return lines;
}

}  // namespace

QString encoding_label(TextEncoding encoding)
{
    // Changes only "windows-1250" to "Windows-1250"; the other names don't contain the word.
    return QString::fromLatin1(decoder_name(encoding)).replace(QLatin1String("windows"), QLatin1String("Windows"));
}

FileLook look_of(const QByteArray& head)
{
    if (head.isEmpty())
        return FileLook::Empty;
    if (head.startsWith("PK\x03\x04") || head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return FileLook::Spreadsheet;
    static const QList<QByteArray> binary_starts = {QByteArrayLiteral("\x89PNG"),  QByteArrayLiteral("\xFF\xD8\xFF"),
                                                    QByteArrayLiteral("GIF8"),     QByteArrayLiteral("%PDF"),
                                                    QByteArrayLiteral("\x1F\x8B"), QByteArrayLiteral("BM")};
    for (const QByteArray& start : binary_starts) {
        if (head.startsWith(start))
            return FileLook::Binary;
    }
    // NULs count as control characters too. In a full sample of 4096 bytes 409 controls still pass
    // and 410 make it Binary; in 10 bytes one passes, in 9 it doesn't.
    const QByteArray sample = head.left(4096);
    int controls = 0;
    int nuls = 0;
    for (const char ch : sample) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            ++nuls;
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            ++controls;
    }
    // One NUL in a text is the reader's to report, with its line; many are
    // no text at all (a picture, UTF-16, a database file).
    if (nuls > 2 || controls * 100 > sample.size() * CONTROL_SHARE_PERCENT)
        return FileLook::Binary;
    return FileLook::Text;
}

TextEncoding guess_encoding(const QByteArray& head)
{
    // Plain ASCII is valid UTF-8 and ends here too, so the counting below sees only heads with
    // bytes that can't be UTF-8.
    if (head.startsWith(UTF8_BOM) || valid_utf8(head))
        return TextEncoding::Utf8;
    // The two code pages put Polish letters at different bytes; 0x80-0x9F are
    // letters and marks in Windows-1250 and control characters in ISO-8859-2.
    int windows = 0;
    int iso = 0;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        // This range weighs double, and its bytes listed below add one more: 0x9C for ś gives
        // Windows-1250 three points, while 0xB6 for the same letter gives ISO-8859-2 one.
        if (c >= 0x80 && c <= 0x9F)
            windows += 2;
        switch (c) {
        case 0xB9:  // ą
        case 0xA5:  // Ą
        case 0x9C:  // ś
        case 0x8C:  // Ś
        case 0x9F:  // ź
        case 0x8F:  // Ź
            ++windows;
            break;
        case 0xB1:  // ą
        case 0xA1:  // Ą
        case 0xB6:  // ś
        case 0xA6:  // Ś
        case 0xBC:  // ź
        case 0xAC:  // Ź
            ++iso;
            break;
        default:
            break;
        }
    }
    // A tie goes to Windows-1250, also when none of the listed bytes occurs.
    return iso > windows ? TextEncoding::Iso8859_2 : TextEncoding::Windows1250;
}

QChar guess_separator(const QString& head)
{
    // Must keep the same order as the array in separator_counts, because k indexes both.
    static const std::array<QChar, 3> candidates = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    const QList<std::array<int, 3>> lines = separator_counts(head);
    if (lines.isEmpty())
        return candidates[0];
    // A separator found the same number of times on every line wins over one
    // that is only frequent (commas inside addresses, say).
    long best_score = -1;
    std::size_t best = 0;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const int first = lines.first()[k];
        bool even = first > 0;
        for (const auto& counts : lines)
            even = even && counts[k] == first;
        // Evenness outweighs frequency. For the lines "a;b,c" and "d;e" the comma counts 1 and 0
        // and scores 1, the semicolon counts 1 and 1 and scores 1000001. An uneven candidate is
        // rated by its first line alone.
        const long score = (even ? 1000000L : 0L) + first;
        // Strictly greater, so equal scores keep the earlier candidate; a head without any
        // separator gives the comma.
        if (score > best_score) {
            best_score = score;
            best = k;
        }
    }
    return candidates[best];
}

// The device is read bit by bit as records are asked for, so it must stay open and alive until the
// last one. ConvertInitialBom stops the decoder from dropping a byte-order mark by itself; fill
// removes it from the bytes.
CsvReader::CsvReader(QIODevice* device, TextEncoding encoding, QChar separator)
    : device_(device)
    , decoder_(decoder_name(encoding), QStringConverter::Flag::ConvertInitialBom)
    , separator_(separator)
    , is_utf8_(encoding == TextEncoding::Utf8)
{
    buffer_.reserve(int(CHUNK_BYTES) + 16);
}

// Returns false so that a caller can record the fault and leave in one statement.
bool CsvReader::fail(CsvFault fault, qint64 line)
{
    fault_ = fault;
    fault_line_ = line;
    return false;
}

// Up to `max` bytes from the device; false when it refused.
static bool read_some(QIODevice* device, qint64 max, QByteArray& out)
{
    // New bytes go after those already in out, which is then cut back to what really arrived. Zero
    // bytes count as success here; a negative result adds nothing and is the refusal.
    const qsizetype had = out.size();
    out.resize(had + max);
    const qint64 n = device->read(out.data() + had, max);
    out.resize(had + qMax<qint64>(n, 0));
    return n >= 0;
}

bool CsvReader::fill()
{
    // Once the end or a read failure has been seen, the device isn't asked again.
    if (at_end_)
        return false;
    QByteArray bytes;
    bool ok = read_some(device_, CHUNK_BYTES, bytes);
    if (at_start_) {
        // The byte-order mark may come in pieces from a device that gives
        // little at a time.
        while (ok && bytes.size() < UTF8_BOM.size() && !device_->atEnd()) {
            const qsizetype had = bytes.size();
            ok = read_some(device_, CHUNK_BYTES, bytes);
            // A read that adds nothing ends the wait; otherwise a device with no data that doesn't
            // report its end would keep this loop running.
            if (bytes.size() == had)
                break;
        }
        if (is_utf8_ && bytes.startsWith(UTF8_BOM)) {
            bytes.remove(0, UTF8_BOM.size());
            // A mark that came alone is not the end of the file.
            if (ok && bytes.isEmpty())
                ok = read_some(device_, CHUNK_BYTES, bytes);
        }
        at_start_ = false;
    }
    if (!ok) {
        at_end_ = true;
        // peek passes on the same false as for the end of the data, so next looks at fault_ to
        // tell the two apart.
        return fail(CsvFault::ReadFailed, line_);
    }
    if (bytes.isEmpty()) {
        at_end_ = true;
        return false;
    }
    bytes_read_ += bytes.size();
    // The decoder's error state is compared before and after decoding, so the flag goes up with
    // the chunk that holds the first bad sequence.
    const bool had_error = decoder_.hasError();
    // peek calls this only when all characters are used, so the buffer is emptied here and doesn't
    // grow with the file. pos_ has to go back to 0 together with it.
    buffer_.remove(0, pos_);
    pos_ = 0;
    buffer_ += decoder_.decode(bytes);
    if (!had_error && decoder_.hasError())
        invalid_in_buffer_ = true;
    return true;
}

bool CsvReader::peek(QChar& c)
{
    // A loop, because a chunk can decode to no character at all, for instance when it holds just
    // the first byte of a two-byte letter.
    while (pos_ >= buffer_.size()) {
        if (!fill())
            return false;
    }
    c = buffer_.at(pos_);
    return true;
}

bool CsvReader::next(QStringList& fields)
{
    if (fault_ != CsvFault::None)
        return false;
    const QChar quote = QLatin1Char('"');
    const QChar cr = QLatin1Char('\r');
    const QChar lf = QLatin1Char('\n');
    for (;;) {
        fields.clear();
        // line_ moves on at breaks inside quotes, while this keeps the line where the record
        // began, which faults of the whole record report.
        record_line_ = line_;
        QChar c;
        if (!peek(c))
            return false;
        QString field;
        bool in_quotes = false;
        bool field_start = true;
        bool was_quoted = false;
        qsizetype chars = 0;
        for (;;) {
            if (!peek(c)) {
                if (fault_ != CsvFault::None)
                    return false;
                // The data ended inside quotes. Outside them the last record needs no line break:
                // "a," at the very end gives the fields "a" and "".
                if (in_quotes)
                    return fail(CsvFault::UnbalancedQuote, record_line_);
                fields << field;
                break;
            }
            ++pos_;
            if (c.unicode() == 0)
                return fail(CsvFault::Nul, line_);
            // A file may really contain U+FFFD, so it counts as bad text only after the decoder
            // has reported an error.
            if (invalid_in_buffer_ && c == QChar::ReplacementCharacter)
                return fail(CsvFault::InvalidText, line_);
            // The limit also bounds what an unclosed quote can swallow. Inside quotes that is the
            // fault reported, with the record's first line.
            if (++chars > MAX_RECORD_CHARS)
                return in_quotes ? fail(CsvFault::UnbalancedQuote, record_line_)
                                 : fail(CsvFault::RecordTooLong, record_line_);
            if (in_quotes) {
                if (c == quote) {
                    QChar d;
                    // Two quotes inside a quoted field stand for one: "a""b" gives a"b. If peek
                    // fails here, the field counts as closed and the next round handles the end or
                    // the read fault.
                    if (peek(d) && d == quote) {
                        ++pos_;
                        field += quote;
                    } else {
                        in_quotes = false;
                    }
                    continue;
                }
                if (c == lf) {
                    ++line_;
                } else if (c == cr) {
                    QChar d;
                    // A break inside quotes stays in the field as written, CR LF with both
                    // characters, but adds one to the line number.
                    if (peek(d) && d == lf) {
                        ++pos_;
                        field += cr;
                        c = lf;
                    }
                    ++line_;
                }
                field += c;
                continue;
            }
            // A quote opens a quoted field only as its first character. Later it is ordinary text,
            // as in 5" pipe, and text after a closing quote is appended: "a"b gives ab.
            if (field_start && c == quote) {
                in_quotes = true;
                was_quoted = true;
                field_start = false;
                continue;
            }
            field_start = false;
            if (c == separator_) {
                fields << field;
                field.clear();
                field_start = true;
                // Checked at a separator, after which one more field must follow, so a record of
                // exactly MAX_FIELDS fields still passes.
                if (fields.size() >= MAX_FIELDS)
                    return fail(CsvFault::TooManyFields, record_line_);
                continue;
            }
            if (c == cr || c == lf) {
                QChar d;
                // CR, LF and CR LF each end a record once; the LF of a pair is taken here so that
                // it doesn't count as another line.
                if (c == cr && peek(d) && d == lf)
                    ++pos_;
                ++line_;
                fields << field;
                break;
            }
            field += c;
        }
        // A line holding only "" is a record with one empty field, which was_quoted tells from a
        // blank line.
        if (fields.size() == 1 && fields.first().isEmpty() && !was_quoted)
            continue;  // a blank line
        return true;
    }
}

}  // namespace orvenna
