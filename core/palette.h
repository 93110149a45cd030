#pragma once
// The colour palette derived from the active scheme, and the substitution of
// palette values into style-sheet templates. Every screen builds its style
// sheet through fill_template; no screen formats colours itself.

#include <QList>
#include <QPair>
#include <QString>

#include "core/config.h"

namespace orvenna {

// Seven colour texts (#rrggbb) under the keys first, second, button_text,
// soft, soft_hover, border, item_border, in that order.
class Palette {
public:
    QString value(const QString& key) const;
    QString operator[](const QString& key) const { return value(key); }
    void set(const QString& key, const QString& color);
    QStringList keys() const;
    const QList<QPair<QString, QString>>& entries() const { return entries_; }
    bool operator==(const Palette& other) const { return entries_ == other.entries_; }

private:
    QList<QPair<QString, QString>> entries_;
};

inline const QString FALLBACK_COLOR = QStringLiteral("#ff66cc");

QString solid_color(const QString& value, const QString& fallback = FALLBACK_COLOR);
QString contrast_text(const QString& value);
QString mix(const QString& color, const QString& other = QStringLiteral("#ffffff"), double amount = 0.85);

// Built from scratch at every call.
Palette theme_colors(const ConfigMap& setup_list);

// Replaces every $key of the template by the palette's value, the longest
// matching key winning ($soft_hover is never $soft followed by "_hover").
QString fill_template(const QString& tmpl, const Palette& palette);

}  // namespace orvenna
