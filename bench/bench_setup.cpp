/*
 * Provides the isolated settings the scenarios run with, times single keystrokes and condenses the
 * times into figures. keystroke_samples fills parallel lists in which one index means one
 * keystroke; print_search_figures takes them as PhraseSamples and has worst_phrase group them by
 * text and compare medians. Broken expectations go to fail, which does not return, so callers need
 * no error path.
 */
#include "bench/bench_setup.h"

#include "bench/bench_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace orvenna::bench {

// std::exit does not unwind the stack, so the destructors of the callers' local objects do not
// run.
void fail(const char* what)
{
    std::fprintf(stderr, "orvenna_bench: %s\n", what);
    std::exit(1);
}

baza::Options empty_catalogue()
{
    baza::Options options;
    options.seed_loader = [] {
        return SeedDocument::parse("{\"lista_badan_polski\": [{\"file_name\": \"pl.json\", \"tree\": []}],"
                                   " \"lista_badan_english\": [{\"file_name\": \"en.json\", \"tree\": []}]}");
    };
    options.preparaty = QStringList{};
    return options;
}

ConfigMap screen_config()
{
    return ConfigMap::parse(R"({"jezyk": {"value": "polski"}, "kolor": "primary",
        "primary": {"first": "#df00ff63", "second": "#ff66ef"}})");
}

QList<double> in_temporary_directory(const std::function<QList<double>()>& measure)
{
    const QString previous = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QList<double> samples = measure();
    // The folder is left before `dir` is destroyed, because its destructor deletes it and some
    // systems refuse to delete the current directory. Whatever `measure` holds locally, such as an
    // open database, is already gone by then.
    QDir::setCurrent(previous);
    return samples;
}

// `paint` and `settle` must be set, since calling an empty std::function throws; `check` and
// `round_trips` are tested first. Typing "jod" in 6 passes gives 5 * 3 = 15 times, for the texts
// "j", "jo" and "jod", 5 of each.
QList<double> keystroke_samples(QLineEdit* field, const QStringList& phrases, int passes, const TypingSteps& steps,
                                QStringList* typed, QList<double>* trips)
{
    QList<double> samples;
    for (int pass = 0; pass < passes; ++pass) {
        for (const QString& phrase : phrases) {
            field->clear();
            steps.settle();
            for (const QChar c : phrase) {
                const quint64 sent_before = steps.round_trips ? steps.round_trips() : 0;
                QElapsedTimer timer;
                timer.start();
                // The event is delivered directly, not queued, so slots connected to the text
                // change directly have run when this returns. The field inserts the character from
                // the event's text, which is why the key code can stay unknown.
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, c, Qt::NoModifier);
                steps.paint();
                const double ms = timer.nsecsElapsed() / 1e6;
                const quint64 sent = steps.round_trips ? steps.round_trips() - sent_before : 0;
                if (steps.check)
                    steps.check();
                if (pass > 0) {
                    samples << ms;
                    if (typed)
                        *typed << field->text();
                    if (trips && steps.round_trips)
                        *trips << double(sent);
                }
                steps.settle();
            }
        }
    }
    return samples;
}

// If one phrase took 10, 11 and 90 ms and another 12, 12 and 13 ms, the second wins with a median
// of 12 against 11; the single 90 does not count. Without samples the result is empty, which
// print_search_figures treats as a failure.
WorstPhrase worst_phrase(const PhraseSamples& samples)
{
    QHash<QString, QList<double>> by_phrase;
    QHash<QString, QList<double>> trips_by_phrase;
    for (qsizetype i = 0; i < samples.ms.size() && i < samples.phrases.size(); ++i) {
        by_phrase[samples.phrases.at(i)] << samples.ms.at(i);
        if (i < samples.trips.size())
            trips_by_phrase[samples.phrases.at(i)] << samples.trips.at(i);
    }
    WorstPhrase worst;
    // Below any possible time, so the first phrase looked at is always taken.
    double worst_median = -1;
    for (auto it = by_phrase.cbegin(); it != by_phrase.cend(); ++it) {
        const double m = median(it.value());
        // Equal medians: the phrase first in text order, so the choice does
        // not depend on the hash's order.
        if (m > worst_median || (m == worst_median && it.key() < worst.phrase)) {
            worst_median = m;
            worst = {it.key(), it.value(), trips_by_phrase.value(it.key())};
        }
    }
    return worst;
}

void print_search_figures(const QString& name, const PhraseSamples& samples, const FigureSink& print, bool round_trips)
{
    print(name, samples.ms);
    const WorstPhrase worst = worst_phrase(samples);
    if (worst.ms.isEmpty())
        fail("a search was measured without phrases");
    QString worst_name = name;
    // "x_ms" becomes "x_worst_phrase_ms"; further down the same three characters are cut again to
    // make "x_worst_phrase_round_trips".
    if (worst_name.endsWith(QLatin1String("_ms")))
        worst_name.chop(3);
    worst_name += QStringLiteral("_worst_phrase_ms");
    std::fprintf(stderr, "%s: phrase \"%s\"\n", worst_name.toUtf8().constData(), worst.phrase.toUtf8().constData());
    // The next slowest beside it, so that a change which mends one phrase
    // shows what stands behind it.
    QHash<QString, QList<double>> by_phrase;
    for (qsizetype i = 0; i < samples.ms.size() && i < samples.phrases.size(); ++i)
        by_phrase[samples.phrases.at(i)] << samples.ms.at(i);
    QList<QPair<double, QString>> medians;
    for (auto it = by_phrase.cbegin(); it != by_phrase.cend(); ++it)
        medians.append({median(it.value()), it.key()});
    // The same order as in worst_phrase, largest median first and ties by text, so the first line
    // printed is the phrase named above.
    std::sort(medians.begin(), medians.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    for (qsizetype i = 0; i < medians.size() && i < 8; ++i)
        std::fprintf(stderr, "  %8.2f ms  \"%s\"\n", medians.at(i).first, medians.at(i).second.toUtf8().constData());
    print(worst_name, worst.ms);
    if (round_trips) {
        if (worst.trips.isEmpty())
            fail("a search's statements were not counted");
        worst_name.chop(3);
        print(worst_name + QStringLiteral("_round_trips"), worst.trips);
    }
}

}  // namespace orvenna::bench
