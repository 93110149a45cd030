#include "core/search_fold_text.h"

#include <QChar>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>

namespace orvenna {

namespace {

// The folded form of one UTF-16 code unit: at most two code units.
struct Folded {
    char16_t text[2] = {0, 0};
    quint8 size = 0;
};

// Latin letters whose marks are part of the letter (no canonical
// decomposition), after case folding.
struct Plain {
    char16_t letter;
    const char* plain;
};
constexpr Plain PLAIN_LETTERS[] = {
    {u'ł', "l"}, {u'đ', "d"}, {u'ð', "d"}, {u'ø', "o"},  {u'ß', "ss"}, {u'æ', "ae"}, {u'œ', "oe"}, {u'ı', "i"},
    {u'ħ', "h"}, {u'ŧ', "t"}, {u'ŀ', "l"}, {u'þ', "th"}, {u'ĳ', "ij"}, {u'ƀ', "b"},  {u'ǥ', "g"},  {u'ɨ', "i"},
    {u'ƶ', "z"}, {u'ȥ', "z"}, {u'ɇ', "e"}, {u'ɉ', "j"},  {u'ɍ', "r"},  {u'ɏ', "y"},  {u'ȼ', "c"},  {u'ȿ', "s"},
    {u'ɀ', "z"}, {u'ʉ', "u"}, {u'ꝁ', "k"}, {u'ƚ', "l"},  {u'ȴ', "l"},  {u'ɫ', "l"},  {u'ɬ', "l"},  {u'ɭ', "l"},
    {u'ƈ', "c"}, {u'ɗ', "d"}, {u'ƒ', "f"}, {u'ɠ', "g"},  {u'ƙ', "k"},  {u'ƥ', "p"},  {u'ƭ', "t"},  {u'ʈ', "t"},
    {u'ƴ', "y"}, {u'ȡ', "d"}, {u'ȶ', "t"}, {u'ɖ', "d"},
};

bool is_dropped_mark(QChar c)
{
    const QChar::Category cat = c.category();
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing;
}

// Canonical decomposition of one character, applied until nothing changes;
// Hangul syllables stay whole.
QString decompose(char16_t c)
{
    if (c >= 0xAC00 && c <= 0xD7A3)
        return QString(QChar(c));
    const QChar ch(c);
    if (ch.decompositionTag() != QChar::Canonical)
        return QString(ch);
    QString out;
    for (const QChar part : ch.decomposition())
        out += decompose(part.unicode());
    return out;
}

Folded fold_one(char16_t c)
{
    Folded f;
    if (QChar::isSurrogate(c)) {  // pairs are folded whole by the caller
        f.text[0] = c;
        f.size = 1;
        return f;
    }
    const QString parts = decompose(QChar::toCaseFolded(c));
    for (const QChar part : parts) {
        if (is_dropped_mark(part))
            continue;
        // A decomposed capital (İ → I) is folded once more.
        const char16_t letter = QChar::toCaseFolded(part.unicode());
        const char* plain = nullptr;
        for (const Plain& p : PLAIN_LETTERS) {
            if (p.letter == letter)
                plain = p.plain;
        }
        if (plain) {
            for (const char* s = plain; *s && f.size < 2; ++s)
                f.text[f.size++] = char16_t(*s);
        } else if (f.size < 2) {
            f.text[f.size++] = letter;
        }
    }
    return f;
}

// Every code unit's folded form, worked out for a block of 256 code units at
// the block's first use: a search touches few blocks, and working out all of
// them took longer than the rest of a start.
class FoldTable {
public:
    const Folded& operator[](char16_t c)
    {
        const int at = c >> 8;
        std::call_once(made_[at], [this, at] {
            blocks_[at] = std::make_unique<Block>();
            for (int i = 0; i < 256; ++i)
                (*blocks_[at])[i] = fold_one(char16_t(at << 8 | i));
        });
        return (*blocks_[at])[c & 0xFF];
    }

private:
    using Block = std::array<Folded, 256>;
    std::array<std::once_flag, 256> made_;
    std::array<std::unique_ptr<Block>, 256> blocks_;
};

FoldTable& fold_table()
{
    static FoldTable table;
    return table;
}

}  // namespace

QString search_fold(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype i = 0;
    // Already folded ASCII is returned as it is, without a copy.
    while (i < n && in[i] < 0x80 && !(in[i] >= u'A' && in[i] <= u'Z'))
        ++i;
    if (i == n)
        return text;

    FoldTable& table = fold_table();
    QString out(n * 2, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    std::memcpy(o, in, size_t(i) * sizeof(char16_t));
    char16_t* d = o + i;
    for (; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *d++ = (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, in[i + 1]));
            *d++ = QChar::highSurrogate(folded);
            *d++ = QChar::lowSurrogate(folded);
            ++i;
        } else {
            const Folded& f = table[c];
            for (int k = 0; k < f.size; ++k)
                *d++ = f.text[k];
        }
    }
    out.truncate(d - o);
    return out;
}

}  // namespace orvenna
