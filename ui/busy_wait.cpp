/*
 * Runs work on a second thread while a local event loop lets the calling thread go on handling
 * paint and timer events. run_with_busy_box adds only the notice, a dialog that the timer's
 * callback builds.
 */
#include "ui/busy_wait.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <memory>
#include <thread>

namespace orvenna {

void run_while_waiting(const std::function<void()>& work, const std::function<void()>& on_slow,
                       std::chrono::milliseconds notice_after)
{
    QEventLoop waiting;
    std::thread worker([&] {
        work();
        // Queued, so a quit posted before exec starts still ends the loop once it runs.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer notice;
    notice.setSingleShot(true);
    if (on_slow) {
        QObject::connect(&notice, &QTimer::timeout, &waiting, on_slow);
        notice.start(notice_after);
    }
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The thread refers to the local loop, so it must end before the loop is destroyed.
    worker.join();
}

void run_with_busy_box(QWidget* parent, const QString& title, const QString& text, const std::function<void()>& work)
{
    // Stays empty when the work ends before the notice is due; otherwise leaving this function
    // destroys the box.
    std::unique_ptr<QProgressDialog> box;
    run_while_waiting(work, [&] {
        box = std::make_unique<QProgressDialog>(text, QString(), 0, 0, parent);
        box->setObjectName(QStringLiteral("busy_box"));
        box->setWindowTitle(title);
        box->setWindowModality(Qt::WindowModal);
        box->setCancelButton(nullptr);
        box->setMinimumDuration(0);
        box->show();
    });
}

}  // namespace orvenna
