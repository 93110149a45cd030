#include "screens/examination/trash_icon_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>

#include "core/palette.h"

namespace orvenna {

// A screen reader sees the waste bin as a push button whose press action
// does what a click does.
class TrashIconAccessible : public QAccessibleWidget {
public:
    explicit TrashIconAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) { }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action_name) override
    {
        if (action_name == pressAction() && widget()->isEnabled())
            static_cast<TrashIconLabel*>(widget())->activate();
        else
            QAccessibleWidget::doAction(action_name);
    }
};

namespace {

QAccessibleInterface* trash_icon_accessible(const QString& class_name, QObject* object)
{
    if (object && object->isWidgetType() && class_name == QLatin1String(TrashIconLabel::staticMetaObject.className()))
        return new TrashIconAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

TrashIconLabel::TrashIconLabel(std::function<void()> callback, const QString& color, QWidget* parent)
    : QLabel(parent), callback_(std::move(callback)), color_(color)
{
    static const bool factory_installed = [] {
        QAccessible::installFactory(trash_icon_accessible);
        return true;
    }();
    Q_UNUSED(factory_installed);

    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    setPixmap(icon_pixmap(color_));
    focus_pixmap_ = icon_pixmap(contrast_text(color_));
    // Tab reaches it; a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

QByteArray TrashIconLabel::icon_svg(const QString& color)
{
    // Lid with round ends; the handle as a 1-unit outline on the lid; the bin
    // with 1-unit walls and bottom; three round-ended bars inside.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                     "<g fill=\"@\" fill-rule=\"evenodd\" stroke=\"none\">"
                     "<rect x=\"1.5\" y=\"2\" width=\"13\" height=\"2\" rx=\"1\" ry=\"1\"/>"
                     "<path d=\"M5 2 V1 A1 1 0 0 1 6 0 H10 A1 1 0 0 1 11 1 V2 Z M6 2 H10 V1 H6 Z\"/>"
                     "<path d=\"M3 4 H13 V13 A2 2 0 0 1 11 15 H5 A2 2 0 0 1 3 13 Z "
                     "M4 4 V13 A1 1 0 0 0 5 14 H11 A1 1 0 0 0 12 13 V4 Z\"/>"
                     "<rect x=\"5\" y=\"5.5\" width=\"1\" height=\"7\" rx=\"0.5\" ry=\"0.5\"/>"
                     "<rect x=\"7.5\" y=\"5.5\" width=\"1\" height=\"7\" rx=\"0.5\" ry=\"0.5\"/>"
                     "<rect x=\"10\" y=\"5.5\" width=\"1\" height=\"7\" rx=\"0.5\" ry=\"0.5\"/>"
                     "</g></svg>";
    svg.replace('@', color.toUtf8());
    return svg;
}

QPixmap TrashIconLabel::icon_pixmap(const QString& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(icon_svg(color));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

void TrashIconLabel::activate()
{
    if (callback_)
        callback_();
}

void TrashIconLabel::mousePressEvent(QMouseEvent* event)
{
    // The callback may remove this label's row; its widgets go by deferred
    // deletion, but the label is checked before it is used again.
    QPointer<TrashIconLabel> self(this);
    if (event->button() == Qt::LeftButton)
        activate();
    if (self)
        QLabel::mousePressEvent(event);
}

void TrashIconLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key runs it once: the repeats would otherwise answer the
        // question the first press opened.
        event->accept();
        if (!event->isAutoRepeat())
            activate();
        return;
    default:
        // Everything else goes on to the parents, where the screen's keys
        // are taken.
        QLabel::keyPressEvent(event);
    }
}

void TrashIconLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    update();
}

void TrashIconLabel::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
}

void TrashIconLabel::paintEvent(QPaintEvent* event)
{
    if (!hasFocus()) {
        QLabel::paintEvent(event);
        return;
    }
    // With the focus it looks as the screen's buttons do: the icon's colour
    // behind, the bin in the button text's colour on it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(color_));
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
    painter.drawPixmap(QRect(QPoint(0, 0), QSize(16, 16)).translated(width() - 16, 0), focus_pixmap_);
}

}  // namespace orvenna
