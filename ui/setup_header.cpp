/*
 * Paints a two-colour band behind a centred title label. The constructor keeps the colour texts as
 * given, while update_colors first passes them through _solid_color; paintEvent parses whatever is
 * stored each time it draws. The title lives only in the label, so the accessibility wrapper reads
 * it from there and follows any new text.
 */
#include "ui/setup_header.h"

#include <QAccessibleWidget>
#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvenna {

namespace {

// The stored colour texts are painted as they are; one that names no colour
// paints black.
QColor paint_color(const QString& text)
{
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color : QColor(Qt::black);
}

// A screen reader names the band by its title, as it reads at that moment:
// hosts re-text the title label at will (the counts of the clients and
// preparations screens).
class SetupHeaderAccessible : public QAccessibleWidget {
public:
    explicit SetupHeaderAccessible(SetupHeader* header) : QAccessibleWidget(header, QAccessible::Grouping) { }

    QString text(QAccessible::Text t) const override
    {
        // A name set by the host goes before the title; the base class then supplies it.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const SetupHeader*>(widget())->title_label()->text();
        return QAccessibleWidget::text(t);
    }
};

// The cast confirms the type before the wrapper is made, which its own static_cast in text()
// relies on.
QAccessibleInterface* header_accessible_factory(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(SetupHeader::staticMetaObject.className()))
        if (auto* header = qobject_cast<SetupHeader*>(object))
            return new SetupHeaderAccessible(header);
    return nullptr;
}

}  // namespace

SetupHeader::SetupHeader(const QString& title, const QString& first_color, const QString& second_color, QWidget* parent)
    : QWidget(parent), first_color_(first_color), second_color_(second_color), title_label_(new QLabel(title, this))
{
    static const bool factory_installed = [] {
        QAccessible::installFactory(header_accessible_factory);
        return true;
    }();
    Q_UNUSED(factory_installed);
    title_label_->setObjectName(QStringLiteral("setup_header_title"));
    title_label_->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 0, 18, 0);
    layout->addWidget(title_label_);
    setMinimumHeight(64);
}

// Changing the stored texts draws nothing by itself; update() schedules the paintEvent that reads
// them.
void SetupHeader::update_colors(const QString& first_color, const QString& second_color)
{
    first_color_ = _solid_color(first_color);
    second_color_ = _solid_color(second_color);
    update();
}

QString SetupHeader::_solid_color(const QString& value)
{
    const QString text = value.trimmed();
    // Cut by hand because Qt reads nine characters as #AARRGGBB, taking the first pair for alpha.
    // "#3366CC80" becomes "#3366CC". The digits are not checked here; a text that is no colour
    // paints black later.
    if (text.startsWith(QLatin1Char('#')) && text.size() == 9)
        return text.left(7);
    QColor color = QColor::fromString(text);
    if (!color.isValid())
        return QStringLiteral("#000000");
    color.setAlpha(255);
    // Gives names and short forms one shape: "red" becomes "#ff0000" and "#abc" becomes "#aabbcc".
    return color.name(QColor::HexRgb);
}

// The inner scope ends the painter before the base class gets the event. The title is a child
// widget, so it is drawn over the band afterwards.
void SetupHeader::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(0, 0, w, h), paint_color(first_color_));

        // The slant is centred on 60% of the width and runs as far sideways as the band is high.
        // At 1000 by 64, split is 600, the top corner 632 and the bottom one 568, so the edge
        // leans right towards the top.
        const int split = static_cast<int>(w * 0.6);
        const int topCut = split + h / 2;
        const int bottomCut = split - h / 2;
        QPainterPath block;
        block.moveTo(topCut, 0);
        block.lineTo(w - 1, 0);
        block.lineTo(w - 1, h - 1);
        block.lineTo(bottomCut, h - 1);
        block.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint_color(second_color_));
        painter.drawPath(block);
    }
    QWidget::paintEvent(event);
}

}  // namespace orvenna
