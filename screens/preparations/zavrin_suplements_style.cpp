#include "screens/preparations/zavrin_suplements_style.h"

namespace orvenna {

// Maximum widths are content widths: with the padding and border of each
// widget added they come to 16777215 px, the largest a widget may have, which
// also lifts the base style's fixed width of line edits and the minimum width
// of push buttons.
const QString ZAVRIN_STYLE_TEMPLATE = QStringLiteral(R"(
#zavrin_view { background: #ffffff; color: #333333; }
#zavrin_view QLabel { color: #333333; }
#zavrin_view QLabel#zavrin_header_title {
    color: #333333; font-size: 24px; font-weight: 700; background: transparent;
}
#zavrin_view QLabel#zavrin_section_title { color: #333333; font-size: 15px; font-weight: 600; }
#zavrin_view QLabel#zavrin_status_ok {
    background: #d1e7dd; color: #333333; border-radius: 8px; padding: 10px;
}
#zavrin_view QLabel#zavrin_status_error {
    background: #f8d7da; color: #333333; border-radius: 8px; padding: 10px;
}
#zavrin_view QListWidget {
    background: #ffffff; border: 1px solid $border; border-radius: 8px; padding: 4px; outline: none;
}
#zavrin_view QListWidget::item {
    border: 1px solid $item_border; border-radius: 6px; padding: 6px 8px; margin: 2px 0px; color: #333333;
}
#zavrin_view QListWidget::item:selected { background: $soft; border-color: $second; color: #333333; }
#zavrin_view QLineEdit, #zavrin_view QPlainTextEdit {
    border: 1px solid $border; border-radius: 8px; background: #ffffff; color: #333333; padding: 6px;
    min-width: 0px; max-width: 16777201px;
}
#zavrin_view QPushButton {
    background: $second; color: $button_text; border: 1px solid $second; border-radius: 6px;
    padding: 6px 12px; min-width: 0px; max-width: 16777189px;
}
#zavrin_view QPushButton:hover { background: $soft_hover; color: #333333; }
)");

}  // namespace orvenna
