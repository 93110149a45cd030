#include "app/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace orvenna {

FirstPaintExit::FirstPaintExit(QWidget* watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !done_) {
        done_ = true;
        // Whoever times the start stops the clock at this line.
        std::fputs("first-paint\n", stdout);
        std::fflush(stdout);
        // The paint in progress finishes first; the loop ends right after it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvenna
