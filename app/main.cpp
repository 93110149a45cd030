#include <QApplication>
#include <QStandardPaths>

#include "app/command_line.h"
#include "app/first_paint_exit.h"
#include "app/index.h"
#include "app/working_directory.h"
#include "screens/examination/ekran_glowny.h"
#include "ui/font_warm_up.h"
#include "ui/program_style.h"

int main(int argc, char* argv[])
{
    // --help, --version, --migrate-to-postgres and a mistyped option are settled
    // before any GUI object exists, so that they need no display.
    orvenna::WindowOptions options;
    if (!orvenna::wants_window(argc, argv, &options))
        return orvenna::run_without_window(argc, argv);

    // The fonts are read on their own thread from the first moment: the font
    // configuration needs nothing of Qt, and the window's first text waits
    // for both it and Qt's font list.
    orvenna::FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.list_fonts();
    orvenna::install_program_style();
    QApplication::setApplicationName(QStringLiteral("orvenna"));

    const int code = [&app, &options] {
        orvenna::choose_working_directory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                          orvenna::installed_shipped_data());
        orvenna::index window;
        if (window.startup_exit_code() != 0)
            return window.startup_exit_code();
        // --exit-after-first-paint: ends once the examination screen is painted (start-up timing).
        if (options.exit_after_first_paint)
            new orvenna::FirstPaintExit(window.examination_view());
        return app.exec();
    }();
    // The font thread is done before the application object goes.
    fonts.finish();
    return code;
}
