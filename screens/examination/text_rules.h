#pragma once
// Small text rules shared by the parts of the examination screen.

#include <QString>

namespace orvenna {

// True for a text of white space only (or none).
inline bool is_blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Characters as the user counts them (a pair of surrogates is one).
inline int character_count(const QString& text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

}  // namespace orvenna
