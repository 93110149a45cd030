/*
 * Runs the restore as one sequence in which a failed check prints its reason to standard error and
 * ends with 1; an unreadable language file is passed over. The header, passphrase, decryption and
 * a check of the decrypted file come before the present database is opened, and restore_daily_copy
 * is reached only after a yes. Standard input is read without buffering, so passphrase and answer
 * can come through the same pipe.
 */
#include "app/restore_copy_command.h"

#include <QDateTime>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

#include "core/config.h"
#include "core/offsite_crypto.h"
#include "core/secret_bytes.h"
#include "db/baza.h"
#include "db/offsite_copy.h"
#include "db/backup.h"
#include "db/restore.h"
#include "db/store_options.h"
#include "db/table_stream.h"
#include "screens/settings/offsite_texts.h"

namespace orvenna {

namespace {

// The terminal as it was before echo was turned off, put back by a signal
// that ends the program meanwhile too.
termios saved_terminal;
// Nonzero only while saved_terminal holds settings that still have to be put back. The signal
// handler reads it, hence the volatile sig_atomic_t.
volatile std::sig_atomic_t echo_off = 0;

// The flag makes a repeated call do nothing. TCSAFLUSH also drops keys typed but not yet read, so
// they cannot become the answer to the later question.
void put_echo_back()
{
    if (echo_off) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
        echo_off = 0;
    }
}

// Puts the terminal right, then raises the same signal again with its default action, so the
// program still ends by that signal.
extern "C" void on_signal(int number)
{
    put_echo_back();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void say(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// Reads one line from standard input, byte by byte into guarded memory (no
// buffer of the C library ever holds it); echo is off while it is typed at
// a terminal. False at the end of input before anything was read.
bool read_secret_line(SecretBytes& out)
{
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved_terminal) == 0) {
        termios quiet = saved_terminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        std::signal(SIGINT, on_signal);
        std::signal(SIGTERM, on_signal);
        std::signal(SIGHUP, on_signal);
        // Set once saved_terminal is filled and the handlers are in place, but before echo goes
        // off, so a signal in between still restores the terminal.
        echo_off = 1;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    bool any = false;
    unsigned char c = 0;
    ssize_t n;
    while ((n = ::read(STDIN_FILENO, &c, 1)) == 1 || (n < 0 && errno == EINTR)) {
        if (n != 1)
            continue;
        // Set before the newline test, so an empty line returns true with nothing in out; the
        // caller refuses that itself.
        any = true;
        if (c == '\n')
            break;
        // Dropped so that a piped line ending in CR LF gives the same passphrase as one ending in
        // LF.
        if (c != '\r')
            out.append(&c, 1);
    }
    c = 0;
    if (terminal) {
        put_echo_back();
        say(QStringLiteral("\n"));
    }
    return any;
}

// Reads single bytes too, so it starts right after the passphrase's newline. At the end of input
// it returns an empty string.
QString read_plain_line()
{
    QByteArray line;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line.append(c);
    return QString::fromLocal8Bit(line).trimmed();
}

}  // namespace

int run_restore_copy_command(const QString& file)
{
    ConfigMap setup;
    FileError file_error;
    if (!read_config(SETUP_PATH, setup, &file_error)) {
        say(QStringLiteral("Cannot read %1: %2\n").arg(file_error.file, file_error.reason));
        return 1;
    }
    Translations jl;
    if (!read_language_file(language_code(setup), jl, &file_error))
        jl = Translations();
    const auto t = [&jl](const char* key, const char* fallback) {
        return jl.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
    };
    StoreOptions store;
    if (QString reason; !read_store_options(setup, store, &reason)) {
        say(QStringLiteral("data/setup.json: %1\n").arg(reason));
        return 1;
    }
    if (store.is_postgres()) {
        say(t("kopia_pk_cli_serwer", "Dane są na serwerze PostgreSQL: przywróć je z kopii zapasowej serwera.")
            + QLatin1Char('\n'));
        return 1;
    }
    const auto refuse = [&](const QString& text, const QString& detail) {
        say(text + QLatin1Char('\n') + file + QStringLiteral(": ") + detail + QLatin1Char('\n'));
        return 1;
    };

    OffsiteRestore copy(file);
    QString detail;
    // Done before the passphrase is asked for: a refused file costs no typing, and the prompt can
    // show the key's fingerprint.
    if (const CopyFault fault = copy.read_header(&detail); fault != CopyFault::None)
        return refuse(copy_refused_text(jl, fault), detail);
    CopyFault fault = CopyFault::None;
    {
        // The block ends the passphrase's life right after decryption, before the question is
        // asked.
        SecretBytes passphrase(OFFSITE_MAX_PASSPHRASE_BYTES);
        say(t("kopia_pk_haslo_wpisz", "Wpisz hasło, którym zaszyfrowano tę kopię (klucz %1).")
                .arg(key_fingerprint(copy.header().public_key))
            + QLatin1Char('\n') + t("kopia_pk_cli_haslo", "Hasło kopii: "));
        if (!read_secret_line(passphrase) || passphrase.empty()) {
            say(t("kopia_pk_cli_anulowano", "Nie przywrócono kopii. Nic nie zostało zmienione.") + QLatin1Char('\n'));
            return 1;
        }
        fault = copy.decrypt(passphrase, QStringLiteral("data"), &detail);
    }
    if (fault != CopyFault::None)
        return refuse(copy_refused_text(jl, fault), detail);
    if (const RestoreOutcome check = check_daily_copy(copy.decrypted_path()); !check.ok())
        return refuse(decrypted_refused_text(jl, check.refusal), check.detail);

    std::unique_ptr<baza> db;
    try {
        baza::Options options;
        options.store = store;
        options.template_path = QStringLiteral(":/first_start/orvenna.db");
        db = std::make_unique<baza>(ProgressCallback(), std::move(options));
    } catch (const DbError& e) {
        say(QStringLiteral("data/orvenna.db: %1\n").arg(e.text));
        return 1;
    }
    // The date in the file name counts first; without one, the file's modification time is used.
    QDateTime when = offsite_copy_time(QFileInfo(file).fileName());
    if (!when.isValid())
        when = QFileInfo(file).lastModified();
    const QString date = when.date().toString(Qt::ISODate);
    const RecordCounts in_copy = count_records(copy.decrypted_path());
    // A negative count means that it could not be had: n(-1) gives "?", n(0) gives "0".
    const auto n = [](qint64 v) { return v < 0 ? QStringLiteral("?") : QString::number(v); };
    say(t("kopie_pytanie",
          "Przywrócić kopię z dnia %1 (klientów: %2, wizyt: %3)? Obecne dane (klientów: %4, wizyt: %5) zostaną "
          "nią zastąpione: wszystko, co zapisano po %1, zniknie z programu. Obecna baza zostanie zachowana w "
          "folderze data/backup.")
            .arg(date, n(in_copy.clients), n(in_copy.visits),
                 n(count_record_rows(*db, RecordTable::Klienci).value_or(-1)),
                 n(count_record_rows(*db, RecordTable::Wizyty).value_or(-1)))
        + QLatin1Char('\n') + t("kopia_pk_cli_potwierdz", "Wpisz „tak”, aby przywrócić: "));
    // Case and outer spaces do not matter: with the Polish word, " TAK " confirms and "t" does
    // not.
    if (read_plain_line().toLower() != t("kopia_pk_cli_tak", "tak").toLower()) {
        say(t("kopia_pk_cli_anulowano", "Nie przywrócono kopii. Nic nie zostało zmienione.") + QLatin1Char('\n'));
        return 1;
    }
    const RestoreOutcome outcome =
        restore_daily_copy(*db, copy.decrypted_path(), daily_copies_folder(), QDateTime::currentDateTime());
    if (!outcome.ok())
        return refuse(decrypted_refused_text(jl, outcome.refusal), outcome.detail);
    say(t("kopie_przywrocono", "Przywrócono kopię z dnia %1. Dane sprzed przywrócenia są w pliku %2.")
            .arg(date, outcome.kept_path)
        + QLatin1Char('\n'));
    return 0;
}

}  // namespace orvenna
