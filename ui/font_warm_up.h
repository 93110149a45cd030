#pragma once
// Reads the system's font list on a thread of its own while start-up reads
// its files and opens the database. The first text a window lays out needs
// that list, and building it (fontconfig's set-up and every installed font)
// is one of the largest single costs of a start.

#include <thread>

namespace orvenna {

class FontWarmUp {
public:
    // Starts at once; the application object must exist.
    FontWarmUp();
    // Waits for the list, so that no thread outlives the application object.
    ~FontWarmUp();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace orvenna
