/*
 * Fills a register database and times its complete export, which serves both the export figure and
 * the import benchmark's source folder. Both functions reach the database through the current
 * directory, so they change into the work folder before they construct it. Filling has to come
 * before exporting, and a step that does not succeed is handed to fail().
 */
#include "bench/bench_export.h"

#include <QDir>
#include <QElapsedTimer>

#include "bench/bench_setup.h"
#include "core/config.h"
#include "db/baza.h"
#include "documents/export_all.h"

namespace orvenna::bench {

namespace {

baza::Options export_options()
{
    baza::Options o;
    o.seed_loader = [] {
        return SeedDocument::parse(R"({"lista_badan_polski": [{"file_name": "pl.json", "tree": ["A"]}],
                                       "lista_badan_english": [{"file_name": "en.json", "tree": ["X"]}]})");
    };
    return o;
}

}  // namespace

void fill_export_database(const QString& work_dir)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work_dir);
    {
        // Visit i belongs to client 1 + i % 100000, so visit 99999 goes to client 100000 and visit
        // 100000 to client 1, ten visits each. This counts on a new database whose client ids run
        // from 1.
        baza db({}, export_options());
        // Each statement makes its rows on the database's side; the texts are
        // of the lengths a practice's records have.
        const bool stored =
            db.query(QStringLiteral(
                         "INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                         "SELECT 'Małgorzata', 'Wiśniewska-' || i, '1980-05-17', 'ul. Długa ' || i || ', 00-950 "
                         "Łódź', '+48 600 ' || i, 'klient' || i || '@example.pl', 1 + i % 2 FROM n"))
                .ok
            && db.query(
                     QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) "
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                                    "SELECT 1 + i % 100000, '2024-03-15', 'Serce • Nerki' || char(10) || "
                                    "'---ORVENNA_RESULT---' || char(10) || 'Wątroba, \"stan\" po ' || i, "
                                    "'Dużo wody, spacer' FROM n"))
                   .ok;
        if (!stored || !db.conn.commit())
            fail("the export database could not be filled");
    }
    QDir::setCurrent(previous);
}

double export_all_once(const QString& work_dir)
{
    // The current directory is left at work_dir on return.
    QDir::setCurrent(work_dir);
    QDir(QStringLiteral("out")).removeRecursively();
    if (!QDir().mkpath(QStringLiteral("out")))
        fail("no folder for the export");
    baza db({}, export_options());
    // Started once the database is open and the old out folder is gone, so the time covers
    // export_all() alone.
    QElapsedTimer timer;
    timer.start();
    FileError error;
    if (export_all(db, QStringLiteral("out"), {}, &error) != ExportOutcome::Written)
        fail(qPrintable(QStringLiteral("the export failed: ") + error.file + QStringLiteral(": ") + error.reason));
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace orvenna::bench
