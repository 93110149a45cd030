#include "db/search_phrase.h"

namespace orvenna {

QString cap_search_phrase(const QString& phrase)
{
    // The text before `at`, without the blanks the cut leaves at its end.
    const auto cut_at = [&phrase](qsizetype at) {
        while (at > 0 && phrase.at(at - 1).isSpace())
            --at;
        return phrase.left(at);
    };
    int characters = 0;
    int words = 0;
    bool in_word = false;
    for (qsizetype at = 0, next = 0; at < phrase.size(); at = next) {
        // One character: a surrogate pair counts once and is never cut apart.
        char32_t c = phrase.at(at).unicode();
        next = at + 1;
        if (QChar::isHighSurrogate(c) && next < phrase.size() && phrase.at(next).isLowSurrogate())
            c = QChar::surrogateToUcs4(phrase.at(at), phrase.at(next++));
        const bool blank = QChar::isSpace(c);
        if (!blank && !in_word && ++words > MAX_SEARCH_WORDS)
            return cut_at(at);
        in_word = !blank;
        if (++characters > MAX_SEARCH_CHARACTERS)
            return cut_at(at);
    }
    return phrase;
}

}  // namespace orvenna
