#pragma once
// The program's application style: the platform's own, except that the
// pictures it would read from files just to build a widget are read when they
// are first drawn.

#include <QProxyStyle>

namespace orvenna {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standard_icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes ProgramStyle the application's style; call right after the
// application object is made, before any widget exists.
void install_program_style();

}  // namespace orvenna
