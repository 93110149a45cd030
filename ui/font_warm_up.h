#pragma once
// Reads the system's fonts on a thread of its own while the program starts:
// first the font configuration (fontconfig's set-up, which needs nothing of
// Qt and so begins before the application object), then, once that object
// exists, Qt's list of every installed font. The first text a window lays
// out needs both, and together they are one of the largest single costs of a
// start; meanwhile the GUI thread reads its files and opens the database.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvenna {

class FontWarmUp {
public:
    // Starts reading the font configuration at once.
    FontWarmUp();
    // Waits for the thread.
    ~FontWarmUp();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Has the thread go on to Qt's font list; the application object must
    // exist and outlive finish().
    void list_fonts();
    // Waits until the thread is done; call before the application object
    // goes. Without list_fonts() the thread stops after the configuration.
    void finish();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable asked_;
    bool list_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace orvenna
