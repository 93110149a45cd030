/*
 * Turns a database failure, or a finding about the schema or catalogues, into text for the user.
 * db_failure_text picks one sentence by the kind of failure and, where the remedy differs, by
 * whether the database is on a server; db_failure_details builds the technical part from the same
 * DbFailure. The functions keep no state and touch no database. Each sentence is looked up in
 * Translations by a key, with the Polish wording passed beside it.
 */
#include "app/db_failure_text.h"

namespace orvenna {

namespace {

// Tells a statement that writes from one that reads, by its first word in either letter case. The
// four words have six letters each, which is why six are compared: "  insert into wizyty" gives
// INSERT and true, "SELECT * FROM wizyty" gives SELECT and false. A new word of another length
// needs a different comparison. COMMIT belongs here because a change may fail only when its
// transaction is closed.
bool is_change(const QString& sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head == QLatin1String("INSERT") || head == QLatin1String("UPDATE") || head == QLatin1String("DELETE")
        || head == QLatin1String("COMMIT");
}

}  // namespace

QString db_failure_text(const Translations& jl, const DbFailure& f)
{
    // There is no default label, so a compiler that checks switches can point out a newly added
    // kind. A kind that leaves the switch gets the general sentence at the end.
    switch (f.kind) {
    case DbFailureKind::Full:
        // Asked first, because freeing space on this computer would not help a full server.
        if (f.server)
            return jl.text(QStringLiteral("blad_bazy_pelny_dysk_serwer"),
                           QStringLiteral("Na serwerze bazy danych zabrakło miejsca: powiadom jego administratora i "
                                          "zapisz ponownie później; zmiana nie została zapisana."));
        // Only a failed write to wizyty gets the promise that the visit stays on the screen. A
        // failed read of that table, or a write to another one, falls to the general disk
        // sentence.
        if (f.table == QLatin1String("wizyty") && is_change(f.statement))
            return jl.text(QStringLiteral("blad_bazy_pelny_dysk_wizyta"),
                           QStringLiteral("Brak miejsca na dysku: zwolnij miejsce i zapisz ponownie; wizyta pozostaje "
                                          "na ekranie."));
        return jl.text(QStringLiteral("blad_bazy_pelny_dysk"),
                       QStringLiteral("Brak miejsca na dysku: zwolnij miejsce i zapisz ponownie; zmiana nie została "
                                      "zapisana."));
    case DbFailureKind::Busy:
        return jl.text(QStringLiteral("blad_bazy_zajeta"),
                       QStringLiteral("Baza danych jest zajęta przez inny program: poczekaj chwilę albo zamknij tamten "
                                      "program i spróbuj ponownie; nic nie zostało zapisane."));
    case DbFailureKind::ReadOnly:
        return jl.text(QStringLiteral("blad_bazy_tylko_odczyt"),
                       QStringLiteral("Bazy danych nie można zmieniać (jest tylko do odczytu albo brak uprawnień): "
                                      "przywróć prawo zapisu i uruchom program ponownie; nic nie zostało zapisane."));
    case DbFailureKind::Corrupt:
        // The local advice is to restore a copy from data/backup, which applies to a database file
        // and not to a server, so the server has its own sentence.
        if (f.server)
            return jl.text(QStringLiteral("blad_bazy_uszkodzona_serwer"),
                           QStringLiteral("Dane na serwerze bazy danych są uszkodzone: powiadom administratora "
                                          "serwera; nic nie zostało zapisane."));
        return jl.text(QStringLiteral("blad_bazy_uszkodzona"),
                       QStringLiteral("Plik bazy danych jest uszkodzony: zamknij program i przywróć kopię z folderu "
                                      "data/backup; nic nie zostało zapisane."));
    case DbFailureKind::Io:
        return jl.text(
            QStringLiteral("blad_bazy_dysk"),
            QStringLiteral("Dysk nie dał się odczytać albo zapisać: sprawdź dysk i spróbuj ponownie; nic nie "
                           "zostało zapisane."));
    case DbFailureKind::Constraint:
        return jl.text(QStringLiteral("blad_bazy_ograniczenie"),
                       QStringLiteral("Baza danych odrzuciła zmianę, bo łamie ona jej reguły: sprawdź wpisane dane i "
                                      "spróbuj ponownie; nic nie zostało zapisane."));
    case DbFailureKind::Schema:
        return jl.text(QStringLiteral("blad_bazy_struktura"),
                       QStringLiteral("W bazie danych brakuje tabeli albo kolumny, której program potrzebuje: przywróć "
                                      "kopię zapasową bazy danych; nic nie zostało zapisane."));
    case DbFailureKind::ConnectionLost:
        return jl.text(QStringLiteral("blad_bazy_polaczenie"),
                       QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane: sprawdź sieć i spróbuj "
                                      "ponownie, program połączy się sam; nic nie zostało zapisane."));
    case DbFailureKind::Other:
        break;
    }
    return jl.text(QStringLiteral("blad_bazy_inny"),
                   QStringLiteral("Baza danych zgłosiła błąd; nic nie zostało zapisane. Szczegóły są poniżej."));
}

// With raw text "disk full", table "wizyty" and statement "INSERT ...", the result is "disk full",
// an empty line, then "wizyty: INSERT ...". The table is named only in front of a statement;
// without a statement the raw text stands alone.
QString db_failure_details(const DbFailure& f)
{
    QString details = f.raw;
    if (!f.statement.isEmpty()) {
        details += QStringLiteral("\n\n");
        if (!f.table.isEmpty())
            details += f.table + QStringLiteral(": ");
        details += f.statement;
    }
    return details;
}

// Expects at least one gap, since the sentence states that columns are missing whatever the list
// holds. Two gaps read like "wizyty.a, klienci.b".
QString schema_gaps_text(const Translations& jl, const QList<SchemaGap>& gaps)
{
    QStringList named;
    for (const SchemaGap& gap : gaps)
        named << gap.table + QLatin1Char('.') + gap.column;
    // The names are put in after the lookup, so a translation may place %1 wherever its grammar
    // needs it, but must contain it.
    return jl
        .text(QStringLiteral("baza_brak_kolumn"),
              QStringLiteral("W bazie danych brakuje kolumn: %1. Baza danych jest uszkodzona: przywróć kopię "
                             "zapasową bazy danych. Do tego czasu zapisy w tych tabelach się nie udadzą."))
        .arg(named.join(QStringLiteral(", ")));
}

QString refilled_catalogues_text(const Translations& jl, const QStringList& tables)
{
    return jl
        .text(QStringLiteral("katalog_odtworzony"),
              QStringLiteral("Katalogu badań (%1) brakowało albo był pusty: wczytano go ponownie z danych "
                             "programu. Dane klientów i wizyt nie zostały zmienione."))
        .arg(tables.join(QStringLiteral(", ")));
}

}  // namespace orvenna
