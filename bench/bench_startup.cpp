#include "bench/bench_startup.h"

#include "core/data_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace orvenna::bench {

namespace {

// A working directory holding a copy of the shipped data, with the web site
// pointed at a refused local port so that the settings screen's list request
// answers at once.
void prepare(const QString& work, const QString& data_dir)
{
    if (!prepare_data_folder(data_dir, work)) {
        std::fprintf(stderr, "orvenna_bench: the data folder cannot be prepared\n");
        std::exit(1);
    }
    const QString setup = work + QStringLiteral("/data/setup.json");
    QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(setup);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes = file.readAll();
    const int at = bytes.indexOf("\"website\"");
    if (at < 0)
        return;
    const int start = bytes.indexOf("\"value\"", at);
    const int open = bytes.indexOf('"', bytes.indexOf(':', start) + 1);
    const int close = bytes.indexOf('"', open + 1);
    bytes.replace(open + 1, close - open - 1, "http://127.0.0.1:9");
    file.resize(0);
    file.write(bytes);
}

double run_ms(const QString& program, const QStringList& args, const QString& work)
{
    QProcess process;
    process.setWorkingDirectory(work);
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    // With a display (a real one or Xvfb) both start as on a desktop, where
    // the window system's own start-up is part of what the user waits for.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
    }
    QElapsedTimer timer;
    timer.start();
    process.start();
    // The clock stops when the first paint is reported, not when the process
    // has wound down.
    double painted = -1;
    QByteArray said;
    while (painted < 0 && process.waitForReadyRead(60000)) {
        said += process.readAllStandardOutput();
        if (said.contains("first-paint\n"))
            painted = timer.nsecsElapsed() / 1e6;
    }
    if (painted < 0 || !process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "orvenna_bench: %s did not start and end cleanly\n", qPrintable(program));
        std::exit(1);
    }
    return painted;
}

}  // namespace

StartupSamples startup_samples(const QString& data_dir, bool first_start, int runs)
{
    const QString program = QStringLiteral(ORVENNA_PROGRAM);
    const QString bare = QStringLiteral(ORVENNA_BARE_WINDOW);
    const QStringList args{QStringLiteral("--exit-after-first-paint")};
    QTemporaryDir shared;
    prepare(shared.path(), data_dir);
    if (!first_start)
        run_ms(program, args, shared.path());

    StartupSamples out;
    // One unmeasured pair first, so both start from warm file caches.
    for (int run = -1; run < runs; ++run) {
        QTemporaryDir fresh;
        QString work = shared.path();
        if (first_start) {
            prepare(fresh.path(), data_dir);
            work = fresh.path();
        }
        const double p = run_ms(program, args, work);
        const double b = run_ms(bare, {}, work);
        if (run < 0)
            continue;
        out.program_ms << p;
        out.bare_ms << b;
        out.ratio << p / b;
    }
    return out;
}

}  // namespace orvenna::bench
