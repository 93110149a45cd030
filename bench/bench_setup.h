#pragma once
// What the benchmark scenarios share: the way out on a failure, a database
// of their own, and typing a phrase a keystroke at a time.

#include <QList>
#include <QStringList>

#include <functional>

#include "db/baza.h"
#include "core/config.h"

class QLineEdit;

namespace orvenna::bench {

// Prints the reason and ends the benchmark program with status 1.
[[noreturn]] void fail(const char* what);

// Options of a database of its own: an empty catalogue and no preparations.
baza::Options empty_catalogue();

// The configuration the screens are measured with: Polish, the primary colours.
ConfigMap screen_config();

// Runs `measure` with a new temporary directory as the working directory,
// where its database is made, and goes back to the previous one after.
QList<double> in_temporary_directory(const std::function<QList<double>()>& measure);

// What typing into a search field does around each keystroke.
struct TypingSteps {
    std::function<void()> paint;  // timed with the keystroke: brings the screen up to date
    std::function<void()> check;  // after the timing, may be empty: fails when the screen is not as it should be
    std::function<void()> settle;  // outside the timing, after the field is cleared and after each keystroke
};

// Keystroke times, in milliseconds, of typing each of `phrases` into `field`
// a key at a time, the field cleared before each phrase. The first of
// `passes` passes warms up and is not counted.
QList<double> keystroke_samples(QLineEdit* field, const QStringList& phrases, int passes, const TypingSteps& steps);

}  // namespace orvenna::bench
