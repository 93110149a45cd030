/*
 * Holds the style sheet texts of the examination screen. The large template carries $ placeholders
 * for the palette colours, which must be replaced before Qt can parse the text, while the three
 * short sheets use fixed colours and need no filling in. The template's rules are tied to object
 * names, so renaming a widget silently drops its styling.
 */
#include "screens/examination/ekran_glowny_style.h"

namespace orvenna {

// Nearly every rule starts with #ekran_glowny, which keeps it to this screen and makes it more
// specific than a plain type rule. Where two rules are equally specific the later one wins, so
// item:selected must stay after item:hover for a selected row to keep its look under the pointer.
// The switch measures 34 + 2 * 6 + 2 * 1 = 48 px across and 18 + 2 * 1 + 2 * 1 = 22 px down, and
// its radius of 11 px is half that height, giving round ends; change these numbers together.
const QString EKRAN_GLOWNY_STYLE_TEMPLATE = QStringLiteral(R"(
QWidget#ekran_glowny { font-size: 11pt; }
#ekran_glowny QPushButton, #ekran_glowny QLineEdit, #ekran_glowny QLabel,
#ekran_glowny QTreeWidget, #ekran_glowny QListWidget, #ekran_glowny QTextEdit { font-size: 11pt; }

#ekran_glowny QGroupBox {
    border: none; border-radius: 8px; margin-top: 10px; background: transparent;
    font-weight: 600; font-size: 12pt; color: #444444;
}
#ekran_glowny QGroupBox#left_panel_box { margin-top: 0px; }
#ekran_glowny QGroupBox#recommendations_group { margin-top: 18px; }
#ekran_glowny QGroupBox::title {
    subcontrol-origin: margin; left: 12px; padding: 0px 6px; color: $second;
}

#ekran_glowny QTreeWidget {
    background: #ffffff; border: 1px solid $border; border-radius: 8px;
    padding: 4px; outline: none; show-decoration-selected: 0;
}
#ekran_glowny QTreeWidget::item {
    border: 1px solid $item_border; border-radius: 6px; padding: 4px 5px; margin: 2px 0px;
    background: #ffffff; color: #333333; font-size: 10pt;
}
#ekran_glowny QTreeWidget::item:hover { background: $soft_hover; border-color: $border; }
#ekran_glowny QTreeWidget::item:selected { background: $soft; border-color: $second; color: $second; }
#ekran_glowny QTreeWidget::branch { background: transparent; }

#ekran_glowny QLabel#active_info_label { font-size: 8pt; color: #6c757d; font-style: italic; }
#ekran_glowny QLabel#label_info_ {
    font-size: 12pt; font-weight: 600; color: $second; padding: 0px 6px;
}
#ekran_glowny QLabel#client_info_box {
    border: 1px solid $border; border-radius: 8px; background: #ffffff; padding: 6px; color: #495057;
}

#ekran_glowny QListWidget {
    background: #ffffff; border: 1px solid $border; border-radius: 8px; padding: 4px; outline: none;
}
#ekran_glowny QListWidget::item {
    border: 1px solid $item_border; border-radius: 6px; padding: 2px 6px; margin: 2px 0px;
    background: #ffffff; color: #6c757d; font-size: 8pt;
}
#ekran_glowny QListWidget::item:selected { background: $soft; border-color: $second; color: $second; }

#ekran_glowny QTextEdit {
    border: 1px solid $border; border-radius: 8px; background: #ffffff; padding: 6px;
}
#ekran_glowny QTextEdit#recommendations_box { color: #495057; }
/* Sizes are content sizes: with 6 px padding and a 1 px border on each side
   16777201 px make the widget's maximum width the largest a widget may have,
   16777215 px, which lifts the base style's fixed width, and 30 px make the
   manual input at least 44 px high. */
#ekran_glowny QTextEdit#left_manual_input {
    min-width: 0px; max-width: 16777201px; min-height: 30px; color: #6c757d; font-size: 8pt;
}

#ekran_glowny QPushButton {
    background: $second; color: $button_text; border: 1px solid $second; border-radius: 6px;
    padding: 8px 12px;
}
#ekran_glowny QPushButton:hover { background: $soft_hover; color: #333333; }
/* Sizes are content sizes: with the padding and the 1 px border the switch
   is exactly 48 x 22 px. */
#ekran_glowny QPushButton#active_field_switch {
    min-width: 34px; max-width: 34px; min-height: 18px; max-height: 18px;
    padding: 1px 6px; border-radius: 11px; font-size: 8pt;
}
#ekran_glowny QPushButton#ghost_action_button {
    background: transparent; border: 1px solid $border; border-radius: 8px; color: $second;
    min-width: 0px; padding: 8px 12px;
}
#ekran_glowny QPushButton#ghost_action_button:hover { background: $soft; border-color: $second; }

#ekran_glowny QLineEdit#left_search_input {
    border: 1px solid $border; border-radius: 8px; background: #ffffff; color: #495057;
    padding: 6px; min-width: 0px; max-width: 16777201px;
}
)");

// Both states name the same colours, so the button does not change under the pointer.
const QString CLEAR_BUTTON_STYLE = QStringLiteral(R"(
QPushButton { background: #6c757d; color: #ffffff; }
QPushButton:hover { background: #6c757d; color: #ffffff; }
)");

// Sets only background, text colour and border; the corner radius, padding and sizes are left to
// the other rules that reach the widget.
const QString MANUAL_INPUT_LOCKED_STYLE = QStringLiteral(R"(
QTextEdit { background: #f8d7da; color: #842029; border: 1px solid #dc3545; }
)");

// The same grey and 8pt as the QListWidget::item rule of the template; change both together to
// keep them alike.
const QString RESULT_LABEL_STYLE = QStringLiteral(R"(
QLabel { color: #6c757d; font-size: 8pt; }
)");

}  // namespace orvenna
