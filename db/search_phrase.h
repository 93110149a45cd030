#pragma once
// Limits on what a search field may hand to a statement.

#include <QString>

namespace orvenna {

// A search phrase keeps at most this many characters and words: longer input
// would only reach SQLite's own limits (pattern length, parameter count).
inline constexpr int MAX_SEARCH_CHARACTERS = 200;
inline constexpr int MAX_SEARCH_WORDS = 20;

// The phrase cut after its twentieth word (words are runs of non-blanks) and
// then to 200 characters, never inside a character; trailing blanks of a cut
// go too.
QString cap_search_phrase(const QString& phrase);

}  // namespace orvenna
