/*
 * Decides between opening the window and doing a task in the terminal, with one option table for
 * both. wants_window parses argv before any application object exists and answers whether the GUI
 * is to start. When it says no, run_without_window parses the same words again on a
 * QCoreApplication and carries out one request. Both fill their parser through describe, so an
 * option added there is known to both, but it also needs a test in wants_window if it must keep
 * the window closed.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

#include "app/migrate_command.h"
#include "app/restore_copy_command.h"
#include "app/working_directory.h"

namespace orvenna {
namespace {

const QString HELP = QStringLiteral("help");
const QString VERSION = QStringLiteral("version");
const QString MIGRATE = QStringLiteral("migrate-to-postgres");
const QString EXIT_AFTER_FIRST_PAINT = QStringLiteral("exit-after-first-paint");
const QString RESTORE_COPY = QStringLiteral("restore-copy");

// The options QGuiApplication and QApplication take out of argv themselves
// (and session managers pass on a restore). They are known to the parser so
// that they are not refused, and left out of the help.
void add_qt_options(QCommandLineParser& parser)
{
    // These take the next word as their value. Declared as plain flags, they would leave the xcb
    // of "-platform xcb" over as a positional argument, and wants_window would then refuse the
    // start.
    const char* const with_value[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",      "style",
        "stylesheet"};
    const char* const flags[] = {"reverse", "widgetcount"};
    for (const char* name : with_value) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Orvenna %1: records visits against the test catalogue, keeps the client register and the\n"
                       "list of preparations. Without options it opens its window. Its data lives in data/ of the\n"
                       "working directory or, when there is none, in ~/.local/share/orvenna/data (see orvenna(1)).")
            .arg(QStringLiteral(ORVENNA_VERSION)));
    // Qt's own options are single-dash words (-platform xcb), so every
    // single-dash word is read as a long option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), HELP}, QStringLiteral("Shows this help and ends.")));
    parser.addOption(
        QCommandLineOption({QStringLiteral("v"), VERSION}, QStringLiteral("Shows the program's version and ends.")));
    parser.addOption(
        QCommandLineOption(MIGRATE,
                           QStringLiteral("Copies data/orvenna.db into the empty PostgreSQL database named by the "
                                          "\"baza\" member of data/setup.json, prints the rows copied per table, "
                                          "and ends. Needs no display.")));
    // Naming the value makes it required: --restore-copy with nothing after it fails to parse and
    // ends with the usage and exit code 2.
    parser.addOption(
        QCommandLineOption(RESTORE_COPY,
                           QStringLiteral("Brings the copy kept outside the computer in <FILE> back into "
                                          "data/orvenna.db: asks for its passphrase (typed without echo) and for a "
                                          "\"yes\" before the records are replaced, keeps the database as it was "
                                          "in data/backup, and ends. Needs no display."),
                           QStringLiteral("FILE")));
    parser.addOption(
        QCommandLineOption(EXIT_AFTER_FIRST_PAINT,
                           QStringLiteral("Opens the window, prints \"first-paint\" once the examination screen "
                                          "has been painted, and ends (for timing the start).")));
    add_qt_options(parser);
}

QStringList arguments_of(int argc, char* argv[])
{
    // Decoded by hand because QCoreApplication::arguments() needs an application object. The
    // program's name stays in front, since the parser skips the first word.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

// A command line that fails to parse also gives false, so that the mistake is reported without a
// display. options is written only when the answer is true.
bool wants_window(int argc, char* argv[], WindowOptions* options)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments_of(argc, argv)) || !parser.positionalArguments().isEmpty() || parser.isSet(HELP)
        || parser.isSet(VERSION) || parser.isSet(MIGRATE) || parser.isSet(RESTORE_COPY))
        return false;
    options->exit_after_first_paint = parser.isSet(EXIT_AFTER_FIRST_PAINT);
    return true;
}

// argc is a reference because QCoreApplication holds on to it for as long as app lives. Call this
// only after wants_window has returned false: with no option set at all, control would fall
// through to the migration on the last line.
int run_without_window(int& argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Must come before the AppDataLocation lookup below, which builds the folder from the
    // application's name.
    QCoreApplication::setApplicationName(QStringLiteral("orvenna"));
    QCommandLineParser parser;
    describe(parser);
    // parse() only reports success or failure. process() would print the error and end the program
    // by itself, without the text and exit code chosen here.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString mistake = parsed
            ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
            : parser.errorText();
        // Both places are filled by one arg() call, so a "%2" typed by the user inside the mistake
        // stays as typed and is not replaced by the help.
        print(stderr, QStringLiteral("orvenna: %1\n\n%2").arg(mistake, parser.helpText()));
        return 2;
    }
    // The order of these tests settles combinations: --help with --version prints the help alone,
    // and either of them wins over a restore or a migration.
    if (parser.isSet(HELP)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(VERSION)) {
        print(stdout, QStringLiteral("orvenna %1\n").arg(QStringLiteral(ORVENNA_VERSION)));
        return 0;
    }
    // --migrate-to-postgres and --restore-copy: in the same data folder a start of the window would use.
    choose_working_directory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             installed_shipped_data());
    // Given together with --migrate-to-postgres, the restore is the one that runs.
    if (parser.isSet(RESTORE_COPY))
        return run_restore_copy_command(parser.value(RESTORE_COPY));
    return run_migrate_command();
}

}  // namespace orvenna
