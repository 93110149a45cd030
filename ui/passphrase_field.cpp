/*
 * Takes typed keys, pasted text and input method commits into one secret buffer and paints dots in
 * place of the characters. All three ways in end in add_text, which refuses control characters and
 * appends the rest as UTF-8, while Backspace and clear work on the buffer directly. After each of
 * these changes the field repaints and emits changed without the text, so a listener has to read
 * passphrase() itself.
 */
#include "ui/passphrase_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <sodium.h>

#include "core/offsite_crypto.h"

namespace orvenna {

namespace {

// A temporary UTF-8 copy of what was typed, wiped before it is freed.
class WipedUtf8 {
public:
    explicit WipedUtf8(const QString& text) : bytes_(text.toUtf8()) { }
    ~WipedUtf8() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    // Not copyable, because QByteArray shares its buffer: with a second holder, data() in the
    // destructor would detach and wipe a fresh copy, leaving the shared bytes as they were.
    WipedUtf8(const WipedUtf8&) = delete;
    WipedUtf8& operator=(const WipedUtf8&) = delete;
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

constexpr int MARGIN = 8;

}  // namespace

PassphraseField::PassphraseField(QWidget* parent) : QWidget(parent), secret_(OFFSITE_MAX_PASSPHRASE_BYTES)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PassphraseField::clear()
{
    secret_.clear();
    update();
    emit changed();
}

QSize PassphraseField::sizeHint() const
{
    return {280, fontMetrics().height() + 2 * MARGIN};
}

QSize PassphraseField::minimumSizeHint() const
{
    return {120, fontMetrics().height() + 2 * MARGIN};
}

QVariant PassphraseField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    case Qt::ImCursorRectangle:
        return QRect(MARGIN, MARGIN, 1, fontMetrics().height());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// The whole text is checked before anything is appended, so one control character refuses all of
// it: pasting "abc" followed by a line break adds nothing, not "abc".
void PassphraseField::add_text(const QString& text)
{
    bool added = false;
    for (const QChar c : text) {
        // Control characters (a tab, a line break of a pasted text) are no
        // part of a passphrase typed in one line.
        if (c.category() == QChar::Other_Control)
            return;
    }
    if (!text.isEmpty()) {
        const WipedUtf8 utf8(text);
        // The length is in bytes, not characters: "ż" is passed as 2 bytes. When append returns
        // false, the field neither repaints nor emits changed.
        added = secret_.append(utf8.bytes().constData(), std::size_t(utf8.bytes().size()));
    }
    if (added) {
        update();
        emit changed();
    }
}

void PassphraseField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();  // for the dialog's default button
        return;
    }
    // Handled before the text branch, since Backspace can carry a control character as its text,
    // which add_text would drop. changed is emitted even when the field was already empty.
    if (event->key() == Qt::Key_Backspace) {
        secret_.remove_last_utf8_character();
        update();
        emit changed();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        add_text(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        return;  // nothing leaves the field
    }
    const QString text = event->text();
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        add_text(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PassphraseField::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is taken; text still being composed is not drawn.
    add_text(event->commitString());
    event->accept();
}

void PassphraseField::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PassphraseField::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PassphraseField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    if (hasFocus())
        frame.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    // Draws at most 200 dots, so 250 characters look like 200 while the buffer is unaffected. The
    // caret below is placed by the width of these dots.
    const QString dots(int(qMin<std::size_t>(characters(), 200)), QChar(0x2022));
    const QRect text_area = rect().adjusted(MARGIN, 0, -MARGIN, 0);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, dots);
    if (hasFocus()) {
        const int x = text_area.left() + fontMetrics().horizontalAdvance(dots) + 1;
        painter.drawLine(x, MARGIN, x, height() - MARGIN);
    }
}

}  // namespace orvenna
