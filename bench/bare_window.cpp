// A bare Qt window of the main window's size that ends after its first paint:
// the yardstick against which the program's start-up is measured.

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include "app/first_paint_exit.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    window.resize(1100, 800);
    window.show();
    new orvenna::FirstPaintExit(central);
    return app.exec();
}
