#pragma once
// The main window's parts, found by their object names: the stack of
// screens, the loading screen, the menu and its actions, the background.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>

#include "app/ekran_ladowania.h"
#include "app/index.h"
#include "common/named_child.h"

namespace orvenna::test::win {

inline QStackedWidget* stack(const index& w)
{
    return one<QStackedWidget>(w, "stack");
}
inline QLabel* bg(const index& w)
{
    return one<QLabel>(w, "bg");
}

// The loading screen, made only when it is shown: null until then.
inline ekran_ladowania* loading_screen(const index& w)
{
    return w.findChild<ekran_ladowania*>();
}
inline ekran_ladowania& shown_loading_screen(const index& w)
{
    ekran_ladowania* screen = loading_screen(w);
    if (!screen)
        qFatal("no loading screen");
    return *screen;
}
inline QLabel* loading_title(const index& w)
{
    return one<QLabel>(shown_loading_screen(w), "main_title");
}
inline QLabel* loading_info(const index& w)
{
    return one<QLabel>(shown_loading_screen(w), "label_info");
}
inline QProgressBar* loading_bar(const index& w)
{
    return one<QProgressBar>(shown_loading_screen(w), "loading_bar");
}

inline QMenu* program_menu(const index& w)
{
    return one<QMenu>(w, "program_menu");
}
inline QAction* settings_action(const index& w)
{
    return one<QAction>(w, "settings_action");
}
inline QAction* import_action(const index& w)
{
    return one<QAction>(w, "import_action");
}
inline QAction* export_action(const index& w)
{
    return one<QAction>(w, "export_action");
}
inline QAction* exit_action(const index& w)
{
    return one<QAction>(w, "exit_action");
}
inline QAction* main_page_action(const index& w)
{
    return one<QAction>(w, "main_page_action");
}
inline QAction* clients_action(const index& w)
{
    return one<QAction>(w, "clients_action");
}
inline QAction* zavrin_suplements_action(const index& w)
{
    return one<QAction>(w, "zavrin_suplements_action");
}

}  // namespace orvenna::test::win
