/*
 * Turns text keys and the import's problem codes into sentences for the user. import_text is the
 * base: it asks the translations for a key and hands over the Polish sentence from a built-in
 * table as the fallback. file_problem_text, row_problem_text and likeness_text choose a key from
 * an enum value and go through import_text, so a translation reaches their sentences as well. The
 * table is built once and never changed, and the functions keep no other state. Placeholders left
 * in a text by import_text are for its caller to fill.
 */
#include "app/import_texts.h"

#include <QFileInfo>
#include <QHash>

#include "core/config.h"
#include "documents/import_read.h"

namespace orvenna {

namespace {

// Fallback sentences by key. The placeholder numbers are a contract with the code that fills them:
// in most file problems %1 is the file name and %2 the line, while "import_blad_duzy" takes a size
// in MB as %2. A translation has to keep the same numbers, because arg fills the lowest one first:
// if %1 were dropped, the file name would land in the place of %2.
const QHash<QString, QString>& polish_texts()
{
    // A local static is built on the first call, and C++ guarantees that this happens once even if
    // threads race for it. Sentences go through fromUtf8 because they hold Polish letters, so the
    // source must stay UTF-8. A new key used with import_text needs an entry here, or the fallback
    // is the key itself.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("import_danych"), QString::fromUtf8("Importuj dane")},
        {QStringLiteral("import_wybierz_plik"),
         QString::fromUtf8("Wybierz plik do importu: CSV z arkusza albo plik eksportu (klienci.csv, wizyty.csv, "
                           "orvenna-export.json)")},
        {QStringLiteral("import_filtr"), QString::fromUtf8("Pliki CSV i JSON")},
        {QStringLiteral("import_mapowanie"), QString::fromUtf8("Kolumny pliku %1")},
        {QStringLiteral("import_mapowanie_info"),
         QString::fromUtf8("Pierwsze wiersze pliku. Wybierz nad każdą kolumną, co zawiera.")},
        {QStringLiteral("import_kodowanie"), QString::fromUtf8("Kodowanie znaków:")},
        {QStringLiteral("import_separator"), QString::fromUtf8("Separator:")},
        {QStringLiteral("import_separator_przecinek"), QString::fromUtf8("przecinek")},
        {QStringLiteral("import_separator_srednik"), QString::fromUtf8("średnik")},
        {QStringLiteral("import_separator_tab"), QString::fromUtf8("tabulator")},
        {QStringLiteral("import_naglowek"), QString::fromUtf8("Pierwszy wiersz to nagłówki")},
        {QStringLiteral("import_plec_domyslna"), QString::fromUtf8("Płeć, gdy nie podano:")},
        {QStringLiteral("import_pomin"), QString::fromUtf8("pomiń")},
        {QStringLiteral("import_kolumna"), QString::fromUtf8("Kolumna %1")},
        {QStringLiteral("import_wzor"), QString::fromUtf8("Pobierz wzór")},
        {QStringLiteral("import_wzor_zapisz"), QString::fromUtf8("Zapisz wzór pliku klientów")},
        {QStringLiteral("import_wzor_zapisany"),
         QString::fromUtf8("Zapisano wzór w pliku %1. Wpisz klientów pod nagłówkami i zapisz plik jako CSV.")},
        {QStringLiteral("import_wzor_blad"), QString::fromUtf8("Nie udało się zapisać wzoru w pliku %1.")},
        {QStringLiteral("import_dalej"), QString::fromUtf8("Dalej")},
        {QStringLiteral("import_brak_nazwisk"),
         QString::fromUtf8("Wybierz kolumnę z imieniem i kolumnę z nazwiskiem.")},
        {QStringLiteral("import_czytanie"), QString::fromUtf8("Trwa czytanie pliku...")},
        {QStringLiteral("import_zapisywanie"), QString::fromUtf8("Trwa import danych...")},
        {QStringLiteral("import_podsumowanie"), QString::fromUtf8("Podsumowanie importu")},
        {QStringLiteral("import_nowi_klienci"), QString::fromUtf8("Nowi klienci: %1")},
        {QStringLiteral("import_liczba_wizyt"), QString::fromUtf8("Wizyty: %1")},
        {QStringLiteral("import_liczba_preparatow"), QString::fromUtf8("Preparaty: %1 (już zapisane: %2)")},
        {QStringLiteral("import_liczba_odrzuconych"), QString::fromUtf8("Odrzucone wiersze: %1")},
        {QStringLiteral("import_zapisz_liste"), QString::fromUtf8("Zapisz listę")},
        {QStringLiteral("import_zapisz_liste_tytul"), QString::fromUtf8("Zapisz listę odrzuconych wierszy")},
        {QStringLiteral("import_podobni"), QString::fromUtf8("Wyglądają na klientów już zapisanych: %1")},
        {QStringLiteral("import_podobni_pomin"), QString::fromUtf8("Pomiń ich")},
        {QStringLiteral("import_podobni_dodaj"), QString::fromUtf8("Dodaj mimo to")},
        {QStringLiteral("import_plec_nie_podana"),
         QString::fromUtf8("Wiersze bez rozpoznanej płci (przyjęta płeć domyślna): %1")},
        {QStringLiteral("import_zapisz"), QString::fromUtf8("Importuj")},
        {QStringLiteral("import_nic_do_zapisania"), QString::fromUtf8("W pliku nie ma nic do zaimportowania.")},
        {QStringLiteral("import_gotowe"), QString::fromUtf8("Zaimportowano klientów: %1, wizyt: %2, preparatów: %3.")},
        {QStringLiteral("import_przerwany"), QString::fromUtf8("Import przerwany. Baza danych jest bez zmian.")},
        {QStringLiteral("import_nic"), QString::fromUtf8("Nic nie zostało zaimportowane, baza danych jest bez zmian.")},
        {QStringLiteral("import_blad_brak"), QString::fromUtf8("Nie ma takiego pliku: %1.")},
        {QStringLiteral("import_blad_odczyt"), QString::fromUtf8("Nie można odczytać pliku %1.")},
        {QStringLiteral("import_blad_pusty"), QString::fromUtf8("Plik %1 jest pusty.")},
        {QStringLiteral("import_blad_binarny"), QString::fromUtf8("Plik %1 nie jest plikiem tekstowym CSV.")},
        {QStringLiteral("import_blad_skoroszyt"),
         QString::fromUtf8(
             "Plik %1 to skoroszyt arkusza kalkulacyjnego. Zapisz go w arkuszu jako CSV i zaimportuj plik CSV.")},
        {QStringLiteral("import_blad_duzy"), QString::fromUtf8("Plik %1 jest za duży (najwyżej %2 MB).")},
        {QStringLiteral("import_blad_zero"),
         QString::fromUtf8("Plik %1 zawiera bajt zerowy (wiersz %2), więc nie jest zwykłym plikiem tekstowym.")},
        {QStringLiteral("import_blad_kodowanie"),
         QString::fromUtf8("Plik %1 nie jest zapisany w kodowaniu %3 (wiersz %2). Wybierz inne kodowanie.")},
        {QStringLiteral("import_blad_cudzyslow"),
         QString::fromUtf8("W pliku %1 cudzysłów otwarty w wierszu %2 nie został zamknięty.")},
        {QStringLiteral("import_blad_kolumny"), QString::fromUtf8("Wiersz %2 pliku %1 ma za dużo kolumn.")},
        {QStringLiteral("import_blad_dlugi"), QString::fromUtf8("Wiersz %2 pliku %1 jest za długi.")},
        {QStringLiteral("import_blad_brak_wierszy"),
         QString::fromUtf8("Plik %1 nie zawiera żadnych danych poza nagłówkiem.")},
        {QStringLiteral("import_blad_nowsza"),
         QString::fromUtf8("Plik %1 pochodzi z nowszej wersji programu albo z innego programu: ma kolumnę, której ta "
                           "wersja nie zna.")},
        {QStringLiteral("import_blad_brak_kolumny"), QString::fromUtf8("W pliku %1 brakuje kolumny eksportu.")},
        {QStringLiteral("import_blad_json"),
         QString::fromUtf8("Plik %1 nie jest poprawnym plikiem JSON albo jest urwany.")},
        {QStringLiteral("import_blad_nie_eksport"), QString::fromUtf8("Plik %1 nie jest eksportem tego programu.")},
        {QStringLiteral("import_wiersz"), QString::fromUtf8("%1, wiersz %2: %3")},
        {QStringLiteral("import_powod_imie"), QString::fromUtf8("imię krótsze niż 2 znaki")},
        {QStringLiteral("import_powod_nazwisko"), QString::fromUtf8("nazwisko krótsze niż 2 znaki")},
        {QStringLiteral("import_powod_data"), QString::fromUtf8("nieczytelna data urodzenia")},
        {QStringLiteral("import_powod_plec"), QString::fromUtf8("nieznana płeć")},
        {QStringLiteral("import_powod_id"), QString::fromUtf8("niepoprawny identyfikator")},
        {QStringLiteral("import_powod_id_powtorzony"), QString::fromUtf8("identyfikator powtórzony")},
        {QStringLiteral("import_powod_brak_klienta"),
         QString::fromUtf8("wizyta klienta, którego nie ma w pliku klientów")},
        {QStringLiteral("import_powod_klient_odrzucony"), QString::fromUtf8("wizyta klienta odrzuconego wyżej")},
        {QStringLiteral("import_powod_data_wizyty"), QString::fromUtf8("niepoprawna data wizyty")},
        {QStringLiteral("import_powod_preparat"), QString::fromUtf8("preparat bez nazwy")},
        {QStringLiteral("import_powod_kolumny"), QString::fromUtf8("inna liczba kolumn niż w nagłówku")},
        {QStringLiteral("import_podobny"), QString::fromUtf8("wiersz %1: %2 – %3 (%4)")},
        {QStringLiteral("import_podobny_dane"), QString::fromUtf8("to samo nazwisko, imię i data urodzenia")},
        {QStringLiteral("import_podobny_email"), QString::fromUtf8("ten sam e-mail")},
        {QStringLiteral("import_podobny_telefon"), QString::fromUtf8("ten sam telefon")},
        {QStringLiteral("import_podobny_w_pliku"), QString::fromUtf8("powtórzony w pliku, jak w wierszu")},
        {QStringLiteral("import_start_info"),
         QString::fromUtf8(
             "Import dodaje klientów z arkusza kalkulacyjnego zapisanego jako CSV albo wszystkie dane z eksportu innej "
             "instalacji programu (folder z plikami klienci.csv, wizyty.csv, preparaty.csv albo plik "
             "orvenna-export.json). Przed zapisem zobaczysz podsumowanie; plik jest tylko czytany.")},
        {QStringLiteral("import_plik"), QString::fromUtf8("Wybierz plik...")},
        {QStringLiteral("import_folder"), QString::fromUtf8("Wybierz folder eksportu...")},
        {QStringLiteral("import_folder_tytul"), QString::fromUtf8("Wybierz folder z eksportem danych")},
    };
    // The reference stays valid until the program ends, so callers need no copy of the table.
    return texts;
}

}  // namespace

// Returns the text with its placeholders unfilled; "import_kolumna" falls back to "Kolumna %1",
// and the caller supplies the number.
QString import_text(const Translations& jl, const QString& key)
{
    // The key doubles as the default of the lookup, so a key absent from the table gives a visible
    // name such as "import_xyz" as the fallback instead of an empty label.
    return jl.text(key, polish_texts().value(key, key));
}

// Makes one full sentence from a fault. The encoding is used only for InvalidText, so for other
// problems its value does not matter.
QString file_problem_text(const Translations& jl, const FileFault& fault, const QString& encoding)
{
    // Only the last part of the path goes into the sentence: "/dane/eksport/klienci.csv" is shown
    // as "klienci.csv".
    const QString name = QFileInfo(fault.file).fileName();
    // Formatted up front as a string, so it can share one arg call with the name; sentences
    // without a line simply leave it unused.
    const QString line = QString::number(fault.line);
    // There is no default label, which lets compilers that check enum switches point out a newly
    // added problem that has no case here.
    switch (fault.problem) {
    // None has no sentence of its own; it leaves the switch and gets the general "cannot be read"
    // text at the end, so callers should test for a problem before asking for a text.
    case FileProblem::None:
        break;
    case FileProblem::Missing:
        return import_text(jl, QStringLiteral("import_blad_brak")).arg(name);
    case FileProblem::Unreadable:
        return import_text(jl, QStringLiteral("import_blad_odczyt")).arg(name);
    case FileProblem::Empty:
        return import_text(jl, QStringLiteral("import_blad_pusty")).arg(name);
    case FileProblem::Binary:
        return import_text(jl, QStringLiteral("import_blad_binarny")).arg(name);
    // Kept apart from Binary because the user can act on it: the sentence says to save the
    // workbook as CSV and import that file.
    case FileProblem::Workbook:
        return import_text(jl, QStringLiteral("import_blad_skoroszyt")).arg(name);
    case FileProblem::TooLarge: {
        // The limit depends on the kind of file, which is told here by the name alone;
        // "EXPORT.JSON" counts as JSON because case is ignored.
        const bool json = name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
        // The constants are in bytes and the sentence speaks of MB. The integer division drops any
        // remainder: a limit of 10485760 bytes gives 10, and one of 1.5 MB would be shown as 1, so
        // the limits should be whole multiples of 1024 * 1024.
        const qint64 limit = (json ? MAX_JSON_IMPORT_BYTES : MAX_CLIENT_FILE_BYTES) / (1024 * 1024);
        return import_text(jl, QStringLiteral("import_blad_duzy")).arg(name).arg(limit);
    }
    case FileProblem::Nul:
        // Name and line are passed in one arg call, which replaces in a single pass: a file called
        // "a%2.csv" keeps its name, where two chained calls would put the line number inside it.
        return import_text(jl, QStringLiteral("import_blad_zero")).arg(name, line);
    case FileProblem::InvalidText:
        // The order of the arguments follows the placeholder numbers, not their places in the
        // sentence: the Polish text names the encoding, %3, before the line, %2.
        return import_text(jl, QStringLiteral("import_blad_kodowanie")).arg(name, line, encoding);
    case FileProblem::UnbalancedQuote:
        return import_text(jl, QStringLiteral("import_blad_cudzyslow")).arg(name, line);
    case FileProblem::TooManyFields:
        // The Polish sentence starts with the line, "Wiersz %2 pliku %1", yet the name is still
        // passed first because it is %1.
        return import_text(jl, QStringLiteral("import_blad_kolumny")).arg(name, line);
    case FileProblem::RecordTooLong:
        return import_text(jl, QStringLiteral("import_blad_dlugi")).arg(name, line);
    case FileProblem::NoRows:
        return import_text(jl, QStringLiteral("import_blad_brak_wierszy")).arg(name);
    case FileProblem::UnknownColumn:
        // The wording blames a newer or a different program, since the column found is one this
        // version does not know; MissingColumn below is the opposite case.
        return import_text(jl, QStringLiteral("import_blad_nowsza")).arg(name);
    case FileProblem::MissingColumn:
        return import_text(jl, QStringLiteral("import_blad_brak_kolumny")).arg(name);
    case FileProblem::NotJson:
        return import_text(jl, QStringLiteral("import_blad_json")).arg(name);
    case FileProblem::NotExport:
        return import_text(jl, QStringLiteral("import_blad_nie_eksport")).arg(name);
    }
    // Reached for None and for a value outside the enum, so the function returns a sentence in
    // those cases too.
    return import_text(jl, QStringLiteral("import_blad_odczyt")).arg(name);
}

// Gives only the reason, without file or line; the summary dialog puts it into "import_wiersz" as
// %3, after the file name and the line number.
QString row_problem_text(const Translations& jl, RowProblem problem, const QString& detail)
{
    QString key;
    // Each case only picks a key, so the lookup and the handling of the detail are written once,
    // after the switch. A new RowProblem needs a case here and a sentence in the table; without a
    // case the key stays empty and no reason is found.
    switch (problem) {
    case RowProblem::ShortFirstName:
        key = QStringLiteral("import_powod_imie");
        break;
    case RowProblem::ShortLastName:
        key = QStringLiteral("import_powod_nazwisko");
        break;
    case RowProblem::BadBirthDate:
        key = QStringLiteral("import_powod_data");
        break;
    case RowProblem::BadGender:
        key = QStringLiteral("import_powod_plec");
        break;
    case RowProblem::BadId:
        key = QStringLiteral("import_powod_id");
        break;
    case RowProblem::RepeatedId:
        key = QStringLiteral("import_powod_id_powtorzony");
        break;
    // Two different reasons for a visit without its client: here the client is not in the clients
    // file at all, while ClientNotImported means that the client was there but was refused.
    case RowProblem::NoSuchClient:
        key = QStringLiteral("import_powod_brak_klienta");
        break;
    case RowProblem::ClientNotImported:
        // The Polish wording says the client was refused "above", so it reads correctly only while
        // refused clients are listed before the visits that depend on them.
        key = QStringLiteral("import_powod_klient_odrzucony");
        break;
    case RowProblem::BadVisitDate:
        key = QStringLiteral("import_powod_data_wizyty");
        break;
    case RowProblem::NoPreparationName:
        key = QStringLiteral("import_powod_preparat");
        break;
    case RowProblem::WrongFieldCount:
        key = QStringLiteral("import_powod_kolumny");
        break;
    }
    const QString text = import_text(jl, key);
    // The detail is joined on and not passed through arg, so percent signs in it stay as they are.
    // With the detail "31.02.1990" a bad birth date reads "nieczytelna data urodzenia
    // (31.02.1990)"; with an empty detail the brackets are left out.
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

// Returns a fragment and not a sentence: the summary dialog sets it as %3 of "import_podobny",
// followed in brackets by whom the client is like.
QString likeness_text(const Translations& jl, Likeness likeness)
{
    switch (likeness) {
    case Likeness::NameAndBirth:
        return import_text(jl, QStringLiteral("import_podobny_dane"));
    case Likeness::Email:
        return import_text(jl, QStringLiteral("import_podobny_email"));
    case Likeness::Phone:
        return import_text(jl, QStringLiteral("import_podobny_telefon"));
    // Leaves the switch for the shared return below, which also gives a value outside the enum a
    // text.
    case Likeness::EarlierInFile:
        break;
    }
    // This Polish fragment ends with "jak w wierszu" ("as in line"), so it is complete only with
    // what the caller puts after it; a translation has to leave the same opening at its end.
    return import_text(jl, QStringLiteral("import_podobny_w_pliku"));
}

}  // namespace orvenna
