#pragma once
// The 86 translation keys of the system, grouped by the screen that shows
// them. Every complete language file, shipped or served by the language site,
// holds exactly these.

#include <QStringList>

namespace orvenna::test {

inline const QStringList TRANSLATION_KEYS = {
    // main window
    "loading_title", "loading_info", "menu_program", "menu_setting", "menu_exit", "menu_main_page", "menu_clients",
    "menu_zavrin_suplements", "okno_glowne", "okno_ustawienia", "klienci", "preparaty", "exit_confirm",
    "db_progress_checking", "db_progress_structure", "db_progress_preparations", "db_progress_ready",
    // examination screen
    "accept", "badanie_zapisano", "blad", "brak_wynikow", "cancel", "click", "klient_nie_znaleziony",
    "najpierw_wybierz_klienta", "nie_zapisano_wynikow_badania", "ok", "start_klient", "start_pole_aktywne",
    "start_pozycja", "start_szukaj", "start_wyczysc", "start_wyszukaj_klienta", "start_zapisz",
    "start_zapisz_wyczysc_pole", "start_zapisz_wynik", "usun", "usun_wynik",
    // examination and clients screens
    "klienci_adres", "klienci_dodaj", "klienci_email", "klienci_imie", "klienci_men", "klienci_nazwisko",
    "klienci_plec", "klienci_telefon", "klienci_women", "start_zalecenia", "wizyta_nie_znaleziona",
    "klienci_blad_dodania",
    // clients screen
    "data_badania", "dokument_zapisany", "download", "edit", "informacje_klienci", "klienci_dob",
    "klienci_szukaj_nazwiska", "klienci_wizyty", "lista_klienci", "obsluga_klienci", "podsumowanie_konsultacji",
    "print", "usun_wizyte", "wyniki", "zamknij", "zapisz_dokument", "clear_form", "klienci_dodano",
    // preparations screen
    "lista_preparatow", "obsluga_preparaty", "preparat_dodaj", "preparat_nazwa", "preparat_opis", "szukaj_preparat",
    "usun_preparat", "usun_preparat1", "zapisz_zmiany",
    // settings screen
    "aktualna_kolorystyka", "aktualnie_jezyki", "aktualny_jezyk", "network_error", "nowe_jezyki", "nowe_jezyki_info",
    "ustawienia", "uwaga", "zainstaluj"};

// Texts of the program's own additions: the daily backup, what a screen
// reader reads for the examination screen's lists and rows, the start-up
// boxes about the database, the warning about a language file's values, why a
// language could not be installed, and what the main window says when the
// database fails or was mended at start.
inline const QStringList ADDED_TRANSLATION_KEYS = {
    "kopia_nieudana", "kopia_trwa", "start_katalog", "start_wyniki", "start_grupa_opis", "start_informacja",
    // start-up
    "baza_tylko_do_odczytu", "baza_folder_tylko_do_odczytu", "baza_nie_jest_baza", "baza_nie_mozna_otworzyc",
    "program_zostanie_zamkniety", "jezyk_wartosci_nie_teksty",
    // language download
    "jezyk_brak_adresu", "jezyk_strona_nieosiagalna", "jezyk_strona_milczy", "jezyk_zla_odpowiedz",
    "jezyk_kod_odpowiedzi", "jezyk_plik_za_duzy", "jezyk_plik_nie_utf8", "jezyk_plik_nie_json", "jezyk_plik_za_gleboki",
    "jezyk_plik_nie_obiekt", "jezyk_plik_nie_teksty", "jezyk_zla_nazwa", "jezyk_nie_zapisano", "brak_miejsca",
    "brak_uprawnien", "jezyk_blad_zapisu",
    // database failures
    "blad_bazy_pelny_dysk", "blad_bazy_pelny_dysk_wizyta", "blad_bazy_pelny_dysk_serwer", "blad_bazy_zajeta",
    "blad_bazy_tylko_odczyt", "blad_bazy_uszkodzona", "blad_bazy_uszkodzona_serwer", "blad_bazy_dysk",
    "blad_bazy_ograniczenie", "blad_bazy_struktura", "blad_bazy_polaczenie", "blad_bazy_inny", "baza_brak_kolumn",
    "katalog_odtworzony",
    // a client's course: the details' button, the grid's words and its paging
    "klienci_przebieg", "przebieg_zmiana", "przebieg_obecny", "przebieg_nieobecny", "przebieg_nowy", "przebieg_ustapil",
    "przebieg_liczba_wizyt", "przebieg_okres", "przebieg_okno", "przebieg_wczesniej", "przebieg_pozniej",
    // a client's record on request: correcting, exporting and erasing a client
    "klienci_zapisz_zmiany", "klienci_zapisano_zmiany", "klient_zmieniony_tytul", "klient_zmieniony",
    "klienci_dodaj_jako_nowego", "klienci_eksport", "klienci_eksport_blad", "klienci_eksport_zapisano", "klienci_usun",
    "klienci_usun_pytanie", "klienci_usun_kopie", "klienci_usun_kopie_serwera", "klienci_usun_wpisz", "klient_usuniety",
    // a client without a date of birth, and a date taken away again
    "klienci_dob_brak", "klienci_dob_usun",
    // the draft of the visit in progress
    "szkic_tytul", "szkic_pytanie", "szkic_klient_czas", "szkic_bez_klienta", "szkic_blad_zapisu", "szkic_nie_szkic",
    "szkic_uszkodzony", "szkic_inna_baza", "szkic_brak_klienta", "szkic_brak_wizyty",
    // everything exported into a folder (Program menu)
    "eksport_wszystko", "eksport_wszystko_folder", "eksport_wszystko_zastap", "eksport_wszystko_postep",
    "eksport_wszystko_anuluj", "eksport_wszystko_gotowe", "eksport_wszystko_blad",
    // records brought in (Program menu): the file, its columns, the summary, the reasons
    "import_danych", "import_wybierz_plik", "import_filtr", "import_mapowanie", "import_mapowanie_info",
    "import_kodowanie", "import_separator", "import_separator_przecinek", "import_separator_srednik",
    "import_separator_tab", "import_naglowek", "import_plec_domyslna", "import_pomin", "import_kolumna",
    "import_wzor", "import_wzor_zapisz", "import_wzor_zapisany", "import_wzor_blad", "import_dalej",
    "import_brak_nazwisk", "import_czytanie", "import_zapisywanie", "import_podsumowanie", "import_nowi_klienci",
    "import_liczba_wizyt", "import_liczba_preparatow", "import_liczba_odrzuconych", "import_zapisz_liste",
    "import_zapisz_liste_tytul", "import_podobni", "import_podobni_pomin", "import_podobni_dodaj",
    "import_plec_nie_podana", "import_zapisz", "import_nic_do_zapisania", "import_gotowe", "import_przerwany",
    "import_nic", "import_blad_brak", "import_blad_odczyt", "import_blad_pusty", "import_blad_binarny",
    "import_blad_skoroszyt", "import_blad_duzy", "import_blad_zero", "import_blad_kodowanie", "import_blad_cudzyslow",
    "import_blad_kolumny", "import_blad_dlugi", "import_blad_brak_wierszy", "import_blad_nowsza",
    "import_blad_brak_kolumny", "import_blad_json", "import_blad_nie_eksport", "import_wiersz", "import_powod_imie",
    "import_powod_nazwisko", "import_powod_data", "import_powod_plec", "import_powod_id",
    "import_powod_id_powtorzony", "import_powod_brak_klienta", "import_powod_klient_odrzucony",
    "import_powod_data_wizyty", "import_powod_preparat", "import_powod_kolumny", "import_podobny",
    "import_podobny_dane", "import_podobny_email", "import_podobny_telefon", "import_podobny_w_pliku",
    "import_start_info", "import_plik", "import_folder", "import_folder_tytul",
    // the daily copies on the settings screen, and their restore
    "kopie_tytul", "kopie_serwer", "kopie_przywroc", "kopie_wiersz", "kopie_brak", "kopie_nie_baza", "kopie_uszkodzona",
    "kopie_brak_tabel", "kopie_nowsza", "kopie_zablokowana", "kopie_blad", "kopie_odmowa", "kopie_pytanie",
    "kopie_przywrocono",
    // client records kept private: files others can read, a connection in the clear
    "pliki_niechronione", "polaczenie_niechronione", "baza_serwer_niebezpieczny",
    // why the database server cannot be used, documents not saved or printed,
    // a visit changed at another workstation, the pagers' and visit cards' buttons
    "baza_konfiguracja_bledna", "baza_serwer_nieosiagalny", "baza_serwer_odmowa", "baza_serwer_brak_bazy",
    "baza_serwer_blad", "dokument_zastapic", "dokument_blad_zapisu", "drukowanie_blad", "klienci_usun_wizyte",
    "poprzednia_strona", "nastepna_strona", "wizyta_zmieniona_tytul", "wizyta_zmieniona", "zapisz_mimo_to",
    "zapisz_jako_nowa",
    // copies kept outside the computer: the settings section, the passphrase,
    // a copy made or refused, a restore, the command line
    "kopia_pk_tytul", "kopia_pk_serwer", "kopia_pk_wybierz_folder", "kopia_pk_folder_tytul", "kopia_pk_ustaw_haslo",
    "kopia_pk_zmien_haslo", "kopia_pk_teraz", "kopia_pk_przywroc", "kopia_pk_stan_folder", "kopia_pk_stan_bez_folderu",
    "kopia_pk_stan_dostepny", "kopia_pk_stan_niedostepny", "kopia_pk_stan_bez_hasla", "kopia_pk_stan_klucz",
    "kopia_pk_stan_ostatnia", "kopia_pk_stan_brak_kopii", "kopia_pk_wiersz", "kopia_pk_klucz_obecny",
    "kopia_pk_klucz_inny", "kopia_pk_nieczytelna", "kopia_pk_lista_pusta", "kopia_pk_haslo_tytul",
    "kopia_pk_haslo_info", "kopia_pk_haslo_zmiana", "kopia_pk_haslo", "kopia_pk_haslo_powtorz",
    "kopia_pk_haslo_za_krotkie", "kopia_pk_haslo_rozne", "kopia_pk_haslo_wpisz", "kopia_pk_haslo_trwa",
    "kopia_pk_haslo_ustawione", "kopia_pk_blad_klucza", "kopia_pk_trwa", "kopia_pk_zrobiona", "kopia_pk_nieudana",
    "kopia_pk_brak_miejsca", "kopia_pk_tylko_odczyt", "kopia_pk_zniknal", "kopia_pk_blad_bazy", "kopia_pk_blad_zapisu",
    "kopia_pk_blad_sprawdzenia", "kopia_pk_niedostepny", "kopia_pk_ostrzezenie", "kopia_pk_zle_haslo",
    "kopia_pk_uszkodzona", "kopia_pk_niepelna", "kopia_pk_nowszy_format", "kopia_pk_nie_kopia", "kopia_pk_blad_odczytu",
    "kopia_pk_blad_rozpakowania", "kopia_pk_baza_odmowa", "kopia_pk_nic_nie_zmieniono", "kopia_pk_odszyfrowywanie",
    "kopia_pk_wybierz_plik", "kopia_pk_filtr", "kopia_pk_cli_haslo", "kopia_pk_cli_potwierdz", "kopia_pk_cli_tak",
    "kopia_pk_cli_serwer", "kopia_pk_cli_anulowano"};

}  // namespace orvenna::test
