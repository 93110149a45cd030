#pragma once
// The band across the top of the clients, preparations and settings screens:
// the title centred over the scheme's first colour, with a slanted block of
// the second colour on the right.
//
// Fixed names: `SetupHeader`, `update_colors`.

#include <QString>
#include <QWidget>

class QLabel;

namespace orvenna {

class SetupHeader : public QWidget {
    Q_OBJECT
public:
    // The colours are kept exactly as passed until update_colors.
    SetupHeader(const QString& title, const QString& first_color, const QString& second_color,
                QWidget* parent = nullptr);

    // Stores both colours normalised by _solid_color and repaints.
    void update_colors(const QString& first_color, const QString& second_color);

    // Object name setup_header_title; hosts may rename and re-text it.
    QLabel* title_label() const { return title_label_; }
    QString first_color() const { return first_color_; }
    QString second_color() const { return second_color_; }

    // #RRGGBBAA loses its alpha pair and is otherwise kept as written; any
    // other text is parsed as a colour and given as #rrggbb, "#000000" when it
    // names no colour.
    static QString _solid_color(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString first_color_;
    QString second_color_;
    QLabel* title_label_;
};

}  // namespace orvenna
