#pragma once
// Work that takes a while (a copy written to a stick, a passphrase's key
// derived) runs on a thread of its own while the window keeps painting and
// holds back the user's input; when it takes more than a moment, a box
// without buttons says what the program is waiting for.

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace orvenna {

// Runs work on a thread and returns when it is done. on_slow, when set, is
// called once if the work is still running after notice_after.
void run_while_waiting(const std::function<void()>& work, const std::function<void()>& on_slow = {},
                       std::chrono::milliseconds notice_after = std::chrono::milliseconds(300));

// The same, with a small modal box over parent (title and text) as the notice.
void run_with_busy_box(QWidget* parent, const QString& title, const QString& text, const std::function<void()>& work);

}  // namespace orvenna
