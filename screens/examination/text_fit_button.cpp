#include "screens/examination/text_fit_button.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace orvenna {

TextFitButton::TextFitButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
}

int TextFitButton::text_width_needed() const
{
    // As the button works out its size hint, but without its cache, which a
    // style sheet's new font does not always clear.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize text_size = fontMetrics().size(Qt::TextShowMnemonic, text());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text_size, this).width();
}

bool TextFitButton::event(QEvent* event)
{
    // The style applies a style sheet's minimum width while it handles these
    // events, so the text's own need is set after it.
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        fit_text();
        break;
    default:
        break;
    }
    return handled;
}

void TextFitButton::fit_text()
{
    const int needed = text_width_needed();
    if (minimumWidth() != needed)
        setMinimumWidth(needed);
}

}  // namespace orvenna
