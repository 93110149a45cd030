#include "screens/clients/clients_style.h"

namespace orvenna {

// Fields and buttons have no maximum width: Qt's default is already its
// largest widget size, and a max-width of that size plus padding only draws
// warnings.

const QString CLIENTS_STYLE_TEMPLATE = QStringLiteral(
    "QWidget#clients_view { background: #ffffff; color: #333333; }\n"
    "QWidget#clients_view QLabel { color: #333333; }\n"
    "QLabel#clients_header_title { color: #333333; font-size: 24px; font-weight: 700; background: transparent; }\n"
    "QLabel#clients_section_title { color: #333333; font-size: 15px; font-weight: 600; }\n"
    "#clients_info_box { border: 1px solid $border; border-radius: 8px; background: #ffffff; color: #333333;"
    " padding: 10px; }\n"
    "#clients_status_ok { background: #d1e7dd; color: #333333; border-radius: 8px; padding: 10px; }\n"
    "#clients_status_error { background: #f8d7da; color: #333333; border-radius: 8px; padding: 10px; }\n"
    "QListWidget { background: #ffffff; border: 1px solid $border; border-radius: 8px; padding: 4px;"
    " outline: none; }\n"
    "QListWidget::item { border: 1px solid $item_border; border-radius: 6px; padding: 6px 8px; margin: 2px 0;"
    " color: #333333; }\n"
    "QListWidget::item:selected { background: $soft; border-color: $second; color: #333333; }\n"
    "QLineEdit, QTextEdit, QDateEdit { border: 1px solid $border; border-radius: 8px; background: #ffffff;"
    " color: #333333; padding: 6px; min-width: 0; }\n"
    "QPushButton { background: $second; color: $button_text; border: 1px solid $second; border-radius: 6px;"
    " padding: 6px 12px; min-width: 0; }\n"
    "QPushButton:hover { background: $soft_hover; color: #333333; }\n"
    "QPushButton#clients_edit_button, QPushButton#clients_export_button, QPushButton#clients_erase_button,"
    " QPushButton#dob_clear { padding: "
    "4px 10px; border: 1px solid $border; border-radius: 6px;"
    " background: $soft; color: #333333; font-size: 12px; }\n"
    "QPushButton#clients_edit_button:hover, QPushButton#clients_export_button:hover,"
    " QPushButton#clients_erase_button:hover, QPushButton#dob_clear:hover { border: 1px solid $second; background: "
    "$soft_hover; }\n"
    "QPushButton#setup_dropdown { min-height: 38px; padding: 0 38px 0 12px; border: 1px solid $border;"
    " border-radius: 10px; background: $soft; color: #333333; font-size: 14px; text-align: left;"
    " min-width: 0; }\n"
    "QPushButton#setup_dropdown:hover { border: 1px solid $second; }\n"
    "QPushButton#setup_dropdown:pressed { background: $soft_hover; }\n"
    "QFrame#visit_card { border: 1px solid $item_border; border-radius: 6px; background: #ffffff; }\n"
    "QPushButton#visit_icon_button { min-width: 32px; max-width: 32px; min-height: 32px; max-height: 32px;"
    " padding: 0; border: 1px solid $border; border-radius: 16px; background: $soft; color: $second;"
    " font-size: 16px; font-weight: 700; }\n"
    "QPushButton#visit_icon_button:hover { border: 1px solid $second; background: $soft_hover; }\n");

}  // namespace orvenna
