/*
 * Derives a short list of colour texts from the two colours of the selected scheme and puts them
 * into style-sheet text. Incoming colours pass through solid_color first, so the mixing and
 * contrast arithmetic works on opaque #rrggbb values. theme_colors collects the results in a
 * Palette, an ordered list searched from the front, and fill_template replaces the keys in a
 * single pass.
 */
#include "core/palette.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace orvenna {

QString Palette::value(const QString& key) const
{
    for (const auto& e : entries_)
        if (e.first == key)
            return e.second;
    return {};
}

// A known key is changed in place and keeps its position; this matters because operator== compares
// the entries in order.
void Palette::set(const QString& key, const QString& color)
{
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = color;
            return;
        }
    }
    entries_.append({key, color});
}

QStringList Palette::keys() const
{
    QStringList out;
    for (const auto& e : entries_)
        out << e.first;
    return out;
}

namespace {

QColor parse_color(QString text)
{
    text = text.trimmed();
    // Qt reads nine characters as #AARRGGBB, so the text must be cut before parsing: "#ff66cc80"
    // becomes "#ff66cc".
    if (text.startsWith(QLatin1Char('#')) && text.size() == 9)
        text.truncate(7);  // #RRGGBBAA: the alpha pair is dropped
    return QColor::fromString(text);
}

QString hex_rgb(int r, int g, int b)
{
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'));
}

}  // namespace

// Colour names work too: "red" gives "#ff0000". The fallback is parsed the same way, and only when
// value is no colour.
QString solid_color(const QString& value, const QString& fallback)
{
    QColor c = parse_color(value);
    if (!c.isValid())
        c = parse_color(fallback);
    c.setAlpha(255);
    return hex_rgb(c.red(), c.green(), c.blue());
}

QString contrast_text(const QString& value)
{
    const QColor c = QColor::fromString(solid_color(value));
    // Weighted brightness from 0 to 255, green counting most. For #ff66cc it is (76245 + 59874 +
    // 23256) / 1000 = 159.375, just under the limit, so the text is white.
    const double brightness = (299.0 * c.red() + 587.0 * c.green() + 114.0 * c.blue()) / 1000.0;
    return brightness > 160.0 ? QStringLiteral("#000000") : QStringLiteral("#ffffff");
}

QString mix(const QString& color, const QString& other, double amount)
{
    const QColor a = QColor::fromString(solid_color(color));
    const QColor b = QColor::fromString(solid_color(other));
    // amount is the share of other. The clamp keeps each channel within 0 to 255, the two hex
    // digits hex_rgb writes. Mixing #ff66cc with white at 0.8 gives green 20.4 + 204 = 224 and
    // blue 40.8 + 204 = 245: #ffe0f5.
    amount = std::clamp(amount, 0.0, 1.0);
    // std::nearbyint rounds in the default mode, ties to even.
    auto channel = [amount](int x, int y) { return static_cast<int>(std::nearbyint(x * (1.0 - amount) + y * amount)); };
    return hex_rgb(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

Palette theme_colors(const ConfigMap& setup_list)
{
    const SchemeColors scheme = palette_selection(setup_list);
    Palette p;
    const QString second = solid_color(scheme.second);
    p.set(QStringLiteral("first"), solid_color(scheme.first));
    p.set(QStringLiteral("second"), second);
    p.set(QStringLiteral("button_text"), contrast_text(second));
    // A larger amount is paler, so of these four "soft" is the lightest and "border" the
    // strongest.
    p.set(QStringLiteral("soft"), mix(second, QStringLiteral("#ffffff"), 0.88));
    p.set(QStringLiteral("soft_hover"), mix(second, QStringLiteral("#ffffff"), 0.8));
    p.set(QStringLiteral("border"), mix(second, QStringLiteral("#ffffff"), 0.58));
    p.set(QStringLiteral("item_border"), mix(second, QStringLiteral("#ffffff"), 0.72));
    return p;
}

QString fill_template(const QString& tmpl, const Palette& palette)
{
    // Longest keys first, so a longer key is tried before any of its prefixes.
    QList<QPair<QString, QString>> by_length = palette.entries();
    std::stable_sort(by_length.begin(), by_length.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString out;
    out.reserve(tmpl.size() + 64);
    for (int i = 0; i < tmpl.size();) {
        if (tmpl.at(i) == QLatin1Char('$')) {
            bool replaced = false;
            for (const auto& e : by_length) {
                // Nothing checks where a word ends: "$secondary" becomes the value of second
                // followed by "ary". Near the end of the template mid() returns a shorter text,
                // which cannot equal a longer key.
                if (QStringView(tmpl).mid(i + 1, e.first.size()) == e.first) {
                    out += e.second;
                    i += 1 + e.first.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        // A $ that starts no known key is copied like other text. Inserted values go straight to
        // out and are not searched for keys again.
        out += tmpl.at(i++);
    }
    return out;
}

}  // namespace orvenna
