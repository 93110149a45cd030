/*
 * Writes one generated language file into a temporary folder and times read_language_file() on it
 * repeatedly, stopping the program if a reading falls short.
 */
#include "bench/bench_language.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/config.h"

namespace orvenna::bench {

QList<double> language_parse_100k_samples(int runs)
{
    QTemporaryDir dir;
    const QString languages = dir.filePath(QStringLiteral("language"));
    QDir().mkpath(languages + QStringLiteral("/duzy"));
    QByteArray text = "{";
    for (int i = 0; i < 100000; ++i) {
        if (i > 0)
            text += ", ";
        // About 2.5 MB in all: under the size limit of a language file.
        text += "\"klucz_" + QByteArray::number(i) + "\": \"Tekst " + QByteArray::number(i) + "\"";
    }
    text += "}";
    QFile file(languages + QStringLiteral("/duzy/language.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the language file");
    // Closed before the first reading, so that no text is still waiting in the buffer.
    file.close();

    QList<double> samples;
    // With runs = 3 this makes four readings and keeps three samples. Each fills a new map, so the
    // size check counts that reading's keys alone; the numbered keys are all different.
    for (int run = 0; run <= runs; ++run) {
        Translations map;
        QElapsedTimer timer;
        timer.start();
        if (!read_language_file(QStringLiteral("duzy"), map, nullptr, languages) || map.size() != 100000)
            qFatal("the language file was not read whole");
        const double ms = timer.nsecsElapsed() / 1e6;
        if (run > 0)
            samples << ms;
    }
    return samples;
}

}  // namespace orvenna::bench
