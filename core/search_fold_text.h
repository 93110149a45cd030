#pragma once
// The one matching rule of the searches, as a text rule: a phrase finds a
// text whatever the case of its letters and with or without their diacritics
// ("zakaz" finds "ZAKAŹNE", "lukasz" finds "Łukasz").
//
// Unicode case folding, canonical decomposition with every combining mark
// dropped, and the Latin letters that do not decompose mapped to their plain
// letters (ł→l, đ→d, ø→o, ß→ss, æ→ae, œ→oe, ı→i, …). "%" and "_" are left
// alone, so they keep their meaning as LIKE wildcards. The folding works on
// one character at a time, so whatever a text contains, its folded form
// contains folded.

#include <QString>

namespace orvenna {

// The folded form of a text.
QString search_fold(const QString& text);

}  // namespace orvenna
