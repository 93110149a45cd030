#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

#include "app/index.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    orvenna::index window;
    if (window.startup_exit_code() != 0)
        return window.startup_exit_code();
    return app.exec();
}
