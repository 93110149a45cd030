#include "core/style.h"

namespace orvenna {

// The screens' buttons are at least 200 px wide; the buttons of message boxes
// and dialog button boxes keep their natural width, so that a box's one OK or
// its Yes and No do not stretch into wide blocks.
const QString ORVENNA_CSS = QStringLiteral(R"(
QMainWindow { background: white; }
QLabel#main_title { color: #222222; font-size: 28px; font-weight: bold; }
QProgressBar#loading_bar {
    min-height: 18px; border: 1px solid #d8d8d8; border-radius: 9px;
    background: #f2f2f2; text-align: center;
}
QProgressBar#loading_bar::chunk { background: #ff66cc; border-radius: 9px; }
QLineEdit {
    color: gray; padding: 10px; border: 1px solid #ff66cc; border-radius: 4px;
    min-width: 400px; max-width: 400px; background: #ececec;
}
QPushButton {
    background: #ff66cc; color: black; border-radius: 5px;
    padding: 10px 20px; font-weight: bold; min-width: 200px;
}
QPushButton:hover { background: #ff7dd4; }
QDialogButtonBox QPushButton { min-width: 0px; }
QLabel#label_info { color: #6c757d; font-style: italic; font-size: 11px; }
)");

const QString MENU_STYLE_TEMPLATE = QStringLiteral(R"(
QMenuBar { font-size: 15px; min-height: 27px; background: #4a4a4a; border: none; }
QMenuBar::item {
    padding: 6px 12px; spacing: 10px; background: transparent; border: none; color: #ffffff;
}
QMenuBar::item:selected { background: $soft; color: $second; }
QMenuBar::item:pressed { background: $second; color: $button_text; }
QMenu { font-size: 15px; background: #ffffff; border: 1px solid #f0d2e8; }
QMenu::item { padding: 7px 16px; color: #222222; }
QMenu::item:selected { background: $soft; color: $second; }
)");

QString disabled_buttons_rule(const QStringList& object_names)
{
    QStringList selectors{QStringLiteral("QPushButton:disabled")};
    for (const QString& name : object_names)
        selectors << QStringLiteral("QPushButton#%1:disabled").arg(name);
    return selectors.join(QStringLiteral(", "))
        + QStringLiteral(" { background: #e4e4e4; color: #8a8a8a; border: 1px solid #d0d0d0; }\n");
}

}  // namespace orvenna
