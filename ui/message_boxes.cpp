/*
 * Builds message boxes from plain descriptions and runs them, or lets an installed answerer reply
 * in their place. Both show_message_box forms end in exec_message_box: the long one packs its
 * arguments into a MessageBoxContent, and the other turns that into a QMessageBox. Because the
 * answerer is asked only after the box is fully built, it sees the texts, buttons and style that a
 * user would.
 */
#include "ui/message_boxes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QPushButton>

namespace orvenna {

namespace {
MessageBoxAnswerer& answerer()
{
    static MessageBoxAnswerer instance;
    return instance;
}
}  // namespace

void set_message_box_answerer(MessageBoxAnswerer a)
{
    answerer() = std::move(a);
}

bool has_message_box_answerer()
{
    return static_cast<bool>(answerer());
}

QMessageBox::StandardButton exec_message_box(QMessageBox& box)
{
    // A screen reader names every box, also one shown before the window, by its title.
    if (box.accessibleName().isEmpty())
        box.setAccessibleName(box.windowTitle());
    // The record is read back from the finished box, not from the request, so it also holds what
    // Qt filled in, such as the captions of standard buttons.
    if (answerer()) {
        ShownBox shown;
        shown.title = box.windowTitle();
        shown.text = box.text();
        shown.details = box.detailedText();
        shown.icon = box.icon();
        for (QAbstractButton* b : box.buttons()) {
            shown.buttons << box.standardButton(b);
            shown.button_texts << b->text();
        }
        // Without an explicitly set default button this is null, and the record keeps NoButton.
        if (QPushButton* d = box.defaultButton())
            shown.default_button = box.standardButton(d);
        shown.style_sheet = box.styleSheet();
        shown.parent = box.parentWidget();
        shown.text_format = box.textFormat();
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box))
            shown.accessible_name = iface->text(QAccessible::Name);
        return answerer()(shown);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The answer comes from the clicked button, not from exec()'s result. A button that is not a
    // standard one also gives NoButton.
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

QMessageBox::StandardButton show_message_box(QWidget* parent, const MessageBoxContent& content)
{
    QMessageBox box(content.icon, content.title, content.text, content.buttons, parent);
    if (!content.details.isEmpty())
        box.setDetailedText(content.details);
    // NoButton stands for "not set" here and for the escape button below, which leaves the choice
    // to Qt.
    if (content.default_button != QMessageBox::NoButton)
        box.setDefaultButton(content.default_button);
    if (content.escape_button != QMessageBox::NoButton)
        box.setEscapeButton(content.escape_button);
    for (const auto& [button, text] : content.button_texts) {
        // button() gives null for a button the box does not have, so a text for Cancel on a box
        // with only Ok is skipped.
        if (QAbstractButton* b = box.button(button))
            b->setText(text);
    }
    if (!content.style_sheet.isEmpty())
        box.setStyleSheet(content.style_sheet);
    box.setTextFormat(content.text_format);
    return exec_message_box(box);
}

QMessageBox::StandardButton show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton default_button, const QString& style_sheet,
                                             const QString& details)
{
    // The escape button, button texts and text format have no argument here and keep their
    // defaults; a caller that needs them fills a MessageBoxContent itself.
    MessageBoxContent content;
    content.icon = icon;
    content.title = title;
    content.text = text;
    content.buttons = buttons;
    content.default_button = default_button;
    content.style_sheet = style_sheet;
    content.details = details;
    return show_message_box(parent, content);
}

}  // namespace orvenna
