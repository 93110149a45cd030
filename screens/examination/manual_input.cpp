#include "screens/examination/manual_input.h"

#include <QTextCursor>

#include <cmath>

#include "db/visit_record.h"
#include "screens/examination/ekran_glowny_style.h"

namespace orvenna {

ManualInput::ManualInput(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("left_manual_input"));
    setAcceptRichText(false);
    // Tab and Shift+Tab leave the field instead of typing a tab character.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(this, &QTextEdit::textChanged, this, &ManualInput::fit_height);
}

QStringList ManualInput::lines() const
{
    return manual_lines(toPlainText());
}

void ManualInput::append_line(const QString& text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return;
    const QStringList current = lines();
    if (!current.isEmpty() && current.last() == line)
        return;
    if (current.isEmpty()) {
        setPlainText(line);
    } else {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(line);
    }
    move_caret_to_end();
}

void ManualInput::remove_last_line()
{
    QStringList all = split_visit_lines(toPlainText());
    while (!all.isEmpty() && all.last().trimmed().isEmpty())
        all.removeLast();
    if (!all.isEmpty())
        all.removeLast();
    setPlainText(all.join(QLatin1Char('\n')));
    move_caret_to_end();
}

void ManualInput::set_active(bool active)
{
    setReadOnly(!active);
    setEnabled(active);
    setStyleSheet(active ? QString() : MANUAL_INPUT_LOCKED_STYLE);
}

void ManualInput::fit_height()
{
    // Font, padding and frame come from the style sheet: before the first
    // show they are in place only once the input is polished.
    ensurePolished();
    // A frame's contents margins are its frame widths (border and padding),
    // so they are counted once: an empty input, one empty line, is exactly
    // 44 px high, and every further line adds its own height.
    const int document_height = static_cast<int>(std::floor(document()->size().height()));
    const int height = document_height + 2 * frameWidth() + 8;
    setFixedHeight(qBound(44, height, 180));
}

void ManualInput::move_caret_to_end()
{
    QTextCursor caret = textCursor();
    caret.movePosition(QTextCursor::End);
    setTextCursor(caret);
}

}  // namespace orvenna
