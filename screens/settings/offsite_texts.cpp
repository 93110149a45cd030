/*
 * Words every message about offsite copies from a result code, a folder or a number, and keeps no
 * state between calls. Each text is asked of Translations by a fixed key, with the Polish wording
 * passed beside it. The enum switches only choose a reason; the frame around it, such as the
 * closing sentence that nothing was changed, is added afterwards. copy_refused_text builds on
 * copy_fault_sentence, while the refusals by the restore check and the failed copies put a
 * lower-case reason into a longer sentence.
 */
#include "screens/settings/offsite_texts.h"

namespace orvenna {

QString offsite_title(const Translations& jl)
{
    return jl.text(QStringLiteral("kopia_pk_tytul"), QStringLiteral("Kopia poza komputerem"));
}

// Each specific fault returns its own sentence from inside the switch; whatever leaves the switch
// gets the general read error at the end. There is no default label, so a compiler that checks
// switches over enums can point out an enumerator added later without a sentence.
QString copy_fault_sentence(const Translations& jl, CopyFault fault)
{
    switch (fault) {
    case CopyFault::WrongPassphrase:
        return jl.text(QStringLiteral("kopia_pk_zle_haslo"), QStringLiteral("Hasło nie pasuje do tej kopii"));
    case CopyFault::Damaged:
        return jl.text(QStringLiteral("kopia_pk_uszkodzona"),
                       QStringLiteral("Kopia jest uszkodzona: co najmniej jeden jej bajt został zmieniony"));
    case CopyFault::CutShort:
        return jl.text(QStringLiteral("kopia_pk_niepelna"),
                       QStringLiteral("Kopia jest niepełna: plik urywa się przed końcem"));
    case CopyFault::NewerFormat:
        return jl.text(QStringLiteral("kopia_pk_nowszy_format"),
                       QStringLiteral("Kopię zapisała nowsza wersja programu, której ta wersja nie umie odczytać"));
    case CopyFault::NotACopy:
        return jl.text(QStringLiteral("kopia_pk_nie_kopia"),
                       QStringLiteral("Ten plik nie jest kopią poza komputerem programu Orvenna"));
    case CopyFault::WriteFailed:
        return jl.text(QStringLiteral("kopia_pk_blad_rozpakowania"),
                       QStringLiteral("Nie można zapisać odszyfrowanej kopii w folderze data"));
    // None is listed only to complete the switch. Calling this without a fault still gives the
    // read error, so callers must test for None first.
    case CopyFault::ReadFailed:
    case CopyFault::None:
        break;
    }
    return jl.text(QStringLiteral("kopia_pk_blad_odczytu"), QStringLiteral("Nie można odczytać pliku kopii"));
}

// Adds the full stop that copy_fault_sentence leaves out. With the Polish wordings, CutShort gives
// "Kopia jest niepełna: plik urywa się przed końcem. Nic nie zostało zmienione."
QString copy_refused_text(const Translations& jl, CopyFault fault)
{
    return copy_fault_sentence(jl, fault) + QStringLiteral(". ")
        + jl.text(QStringLiteral("kopia_pk_nic_nie_zmieniono"), QStringLiteral("Nic nie zostało zmienione."));
}

QString decrypted_refused_text(const Translations& jl, RestoreRefusal refusal)
{
    // The reasons of a daily copy refused (the settings screen's daily copies).
    QString why;
    // The reasons are clauses, not sentences: lower case and without a full stop, because they
    // follow the colon of the frame below. A new enumerator needs a case here, or the frame would
    // end at its colon with no reason.
    switch (refusal) {
    case RestoreRefusal::NotADatabase:
        why = jl.text(QStringLiteral("kopie_nie_baza"), QStringLiteral("plik nie jest bazą danych"));
        break;
    case RestoreRefusal::Damaged:
        why = jl.text(QStringLiteral("kopie_uszkodzona"), QStringLiteral("kopia jest uszkodzona albo niepełna"));
        break;
    case RestoreRefusal::MissingTables:
        why = jl.text(QStringLiteral("kopie_brak_tabel"), QStringLiteral("w kopii brakuje tabel programu"));
        break;
    case RestoreRefusal::NewerSchema:
        why = jl.text(QStringLiteral("kopie_nowsza"), QStringLiteral("kopię zapisała nowsza wersja programu"));
        break;
    case RestoreRefusal::Locked:
        why = jl.text(QStringLiteral("kopie_zablokowana"), QStringLiteral("inny program blokuje plik"));
        break;
    case RestoreRefusal::Failed:
    case RestoreRefusal::None:
        why = jl.text(QStringLiteral("kopie_blad"), QStringLiteral("nie udało się jej zapisać"));
        break;
    }
    // The reason replaces %1 in the frame alone, before the full stop and the last sentence are
    // joined on. A translation of this key has to keep %1, otherwise the reason is lost.
    return jl.text(QStringLiteral("kopia_pk_baza_odmowa"),
                   QStringLiteral("Odszyfrowana kopia nie nadaje się do przywrócenia: %1"))
               .arg(why)
        + QStringLiteral(". ")
        + jl.text(QStringLiteral("kopia_pk_nic_nie_zmieniono"), QStringLiteral("Nic nie zostało zmienione."));
}

// Reads only result.failure. As in decrypted_refused_text, the reason is a clause that has to fit
// in the middle of a sentence, here before the full stop that the frame supplies itself.
QString copy_failed_text(const Translations& jl, const OffsiteCopyResult& result, const QString& folder)
{
    using Failure = OffsiteCopyResult::Failure;
    QString why;
    switch (result.failure) {
    case Failure::NoSpace:
        why = jl.text(QStringLiteral("kopia_pk_brak_miejsca"), QStringLiteral("brakuje miejsca na nośniku"));
        break;
    case Failure::NotWritable:
        why = jl.text(QStringLiteral("kopia_pk_tylko_odczyt"),
                      QStringLiteral("folder nie przyjmuje nowych plików (jest tylko do odczytu albo brak uprawnień)"));
        break;
    case Failure::FolderGone:
        why = jl.text(QStringLiteral("kopia_pk_zniknal"),
                      QStringLiteral("folder zniknął w trakcie zapisu (czy nośnik odłączono?)"));
        break;
    case Failure::Database:
        why = jl.text(QStringLiteral("kopia_pk_blad_bazy"),
                      QStringLiteral("bazy danych nie udało się skopiować albo nie przeszła sprawdzenia"));
        break;
    case Failure::CheckFailed:
        why = jl.text(QStringLiteral("kopia_pk_blad_sprawdzenia"),
                      QStringLiteral("kopia odczytana z folderu nie zgadza się z zapisaną"));
        break;
    // None shares the general write error, so a result without a failure would still be worded as
    // a failed copy; call this only after a failure.
    case Failure::Write:
    case Failure::None:
        why = jl.text(QStringLiteral("kopia_pk_blad_zapisu"), QStringLiteral("zapis się nie powiódł"));
        break;
    }
    // Both values go into one arg call, which replaces %1 and %2 in a single pass. Chained calls
    // would search the folder's name as well: a folder called "kopie%2" would then receive the
    // reason inside its own name.
    return jl
        .text(QStringLiteral("kopia_pk_nieudana"),
              QStringLiteral("Nie udało się zrobić kopii poza komputerem w folderze %1: %2. Dane w programie "
                             "nie zostały zmienione."))
        .arg(folder, why);
}

// Counts decimal megabytes of 1,000,000 bytes and rounds to one decimal place: 12,345,678 bytes
// give "12.3 MB", and 40,000 bytes give "0.0 MB". The plain %1 marker ignores the locale, so the
// separator is a point in every interface language.
QString size_text(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
}

// The number is made a string first because the arg overload that fills several markers at once
// takes strings. That single pass leaves percent signs in the folder's name alone.
QString overdue_text(const Translations& jl, int days, const QString& folder)
{
    return jl
        .text(QStringLiteral("kopia_pk_ostrzezenie"),
              QStringLiteral("Od ostatniej kopii poza komputerem minęło %1 dni. Podłącz nośnik z folderem %2, "
                             "a program zrobi kopię sam."))
        .arg(QString::number(days), folder);
}

}  // namespace orvenna
