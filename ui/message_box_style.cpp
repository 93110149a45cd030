/*
 * Holds one style sheet whose greys are fixed, while $button_text, $second and $soft_hover must be
 * filled in before Qt can use it.
 */
#include "ui/message_box_style.h"

namespace orvenna {

const QString MESSAGE_BOX_STYLE_TEMPLATE = QStringLiteral(R"(
QMessageBox { background: #d3d3d3; color: #333333; }
QMessageBox QLabel { color: #333333; }
QMessageBox QPushButton {
    color: $button_text; background: $second; border: 1px solid $second; border-radius: 6px;
    padding: 4px 12px; min-width: 72px;
}
QMessageBox QPushButton:hover { background: $soft_hover; color: #333333; }
)");

}  // namespace orvenna
