#include "bench/bench_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace orvenna::bench {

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
    QDir::setCurrent(previous);
    return samples;
}

QList<double> keystroke_samples(QLineEdit* field, const QStringList& phrases, int passes, const TypingSteps& steps)
{
    QList<double> samples;
    for (int pass = 0; pass < passes; ++pass) {
        for (const QString& phrase : phrases) {
            field->clear();
            steps.settle();
            for (const QChar c : phrase) {
                QElapsedTimer timer;
                timer.start();
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, c, Qt::NoModifier);
                steps.paint();
                const double ms = timer.nsecsElapsed() / 1e6;
                if (steps.check)
                    steps.check();
                if (pass > 0)
                    samples << ms;
                steps.settle();
            }
        }
    }
    return samples;
}

}  // namespace orvenna::bench
