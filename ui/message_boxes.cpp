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
    if (answerer()) {
        ShownBox shown;
        shown.title = box.windowTitle();
        shown.text = box.text();
        shown.details = box.detailedText();
        shown.icon = box.icon();
        for (QAbstractButton* b : box.buttons()) {
            shown.buttons << box.standardButton(b);
            shown.buttonTexts << b->text();
        }
        if (QPushButton* d = box.defaultButton())
            shown.defaultButton = box.standardButton(d);
        shown.styleSheet = box.styleSheet();
        shown.parent = box.parentWidget();
        shown.textFormat = box.textFormat();
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box))
            shown.accessibleName = iface->text(QAccessible::Name);
        return answerer()(shown);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

QMessageBox::StandardButton show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton, const QString& styleSheet,
                                             const QString& details)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (!details.isEmpty())
        box.setDetailedText(details);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (!styleSheet.isEmpty())
        box.setStyleSheet(styleSheet);
    return exec_message_box(box);
}

}  // namespace orvenna
