#include <QApplication>
#include <QStandardPaths>

#include "app/first_paint_exit.h"
#include "app/index.h"
#include "app/migrate_command.h"
#include "app/working_directory.h"
#include "screens/examination/ekran_glowny.h"
#include "ui/font_warm_up.h"
#include "ui/program_style.h"

int main(int argc, char* argv[])
{
    // The fonts are read on their own thread from the first moment: the font
    // configuration needs nothing of Qt, and the window's first text waits
    // for both it and Qt's font list.
    orvenna::FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.list_fonts();
    orvenna::install_program_style();
    QApplication::setApplicationName(QStringLiteral("orvenna"));

    const int code = [&app] {
        orvenna::choose_working_directory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                          orvenna::installed_shipped_data());
        // Moving a practice to a server needs no window.
        if (app.arguments().contains(QLatin1String(orvenna::kMigrateOption)))
            return orvenna::run_migrate_command();
        orvenna::index window;
        if (window.startup_exit_code() != 0)
            return window.startup_exit_code();
        // --exit-after-first-paint: ends once the examination screen is painted (start-up timing).
        if (app.arguments().contains(QStringLiteral("--exit-after-first-paint")))
            new orvenna::FirstPaintExit(window.examination_view());
        return app.exec();
    }();
    // The font thread is done before the application object goes.
    fonts.finish();
    return code;
}
