#pragma once
// The program's command line, read by Qt's parser before any application
// object exists. What needs no window (the help, the version, moving the
// records to a server, a mistyped option) runs without a display; only a start
// of the window goes on to make the GUI application.

namespace orvenna {

// What a start of the window takes from the command line.
struct WindowOptions {
    // --exit-after-first-paint: end once the examination screen is painted.
    bool exit_after_first_paint = false;
};

// True when the command line asks for the window: no options but
// --exit-after-first-paint and Qt's own (-platform, -style, ...), which the
// GUI application takes from argv itself. Reads argv only.
bool wants_window(int argc, char* argv[], WindowOptions* options);

// Everything else, on a plain (non-GUI) application object: --help and
// --version print on standard output and return 0; --migrate-to-postgres
// copies the records and returns its result; a mistake prints what was wrong
// and the usage on standard error and returns 2.
int run_without_window(int& argc, char* argv[]);

}  // namespace orvenna
