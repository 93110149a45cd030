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
    // May be empty: the statements the store has been sent so far
    // (baza::round_trips), read before and after each keystroke.
    std::function<quint64()> round_trips;
};

// Keystroke times, in milliseconds, of typing each of `phrases` into `field`
// a key at a time, the field cleared before each phrase. The first of
// `passes` passes warms up and is not counted. When `typed` is given, the
// field's text after each counted keystroke is appended to it, one beside
// each time; so are the statements each keystroke sent to `trips` when given
// (with steps.round_trips).
QList<double> keystroke_samples(QLineEdit* field, const QStringList& phrases, int passes, const TypingSteps& steps,
                                QStringList* typed = nullptr, QList<double>* trips = nullptr);

// Keystroke times beside the phrase each one searched for: phrases[i] is the
// field's text after the keystroke timed in ms[i].
struct PhraseSamples {
    QList<double> ms;
    QStringList phrases;
    QList<double> trips;  // statements sent by each keystroke; empty when not counted
};

// The passes over a search's phrases behind its worst-phrase figure: each
// phrase is searched this many times after a pass that warms up.
constexpr int PHRASE_RUNS = 5;

// The slowest phrase: the one whose median time is the largest, with all its
// times. Noise is left out by the median of each phrase; a slow phrase is not.
struct WorstPhrase {
    QString phrase;
    QList<double> ms;
    QList<double> trips;  // its keystrokes' statements, when counted
};
WorstPhrase worst_phrase(const PhraseSamples& samples);

using FigureSink = std::function<void(const QString& name, const QList<double>& samples_ms)>;

// Hands `name` (all keystrokes) and `name` with "_worst_phrase_ms" in place of
// its "_ms" (the slowest phrase's times) to `print`, and names that phrase on
// stderr. With `round_trips`, also the slowest phrase's statements sent
// ("_worst_phrase_round_trips").
void print_search_figures(const QString& name, const PhraseSamples& samples, const FigureSink& print,
                          bool round_trips = false);

}  // namespace orvenna::bench
