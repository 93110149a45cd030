#pragma once
// Every modal message box of the program runs through exec_message_box, so
// tests can answer boxes without a nested event loop.

#include <QList>
#include <QPair>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvenna {

// What a box showed, as recorded for tests.
struct ShownBox {
    QString title;
    QString text;
    QString details;  // the box's detailed text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    QStringList button_texts;
    QString style_sheet;
    QWidget* parent = nullptr;
    QString accessible_name;  // what a screen reader names the box by
    Qt::TextFormat text_format = Qt::AutoText;
};

// Shows the box modally and returns the standard button that closed it
// (Escape and the close button give the escape button's answer). A box
// without an accessible name of its own is named by its title.
QMessageBox::StandardButton exec_message_box(QMessageBox& box);

// What a box says and offers. Only what is set is applied; the rest is Qt's.
struct MessageBoxContent {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString details;  // the raw error, behind "Show details"
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    QMessageBox::StandardButton escape_button = QMessageBox::NoButton;
    // Texts for standard buttons, in the interface's language.
    QList<QPair<QMessageBox::StandardButton, QString>> button_texts;
    QString style_sheet;
    // Texts that come from files or the database are shown as they are,
    // never as markup.
    Qt::TextFormat text_format = Qt::AutoText;
};

// The one way a box is built and shown: returns the standard button that
// answered it (exec_message_box).
QMessageBox::StandardButton show_message_box(QWidget* parent, const MessageBoxContent& content);

// Convenience: a box with a title, a text, an icon and standard buttons.
QMessageBox::StandardButton show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton default_button = QMessageBox::NoButton,
                                             const QString& style_sheet = QString(),
                                             const QString& details = QString());

// Test hook: while set, boxes are not shown; the answerer gets what the box
// showed and returns the button that answers it.
using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const ShownBox&)>;
void set_message_box_answerer(MessageBoxAnswerer answerer);
bool has_message_box_answerer();

}  // namespace orvenna
