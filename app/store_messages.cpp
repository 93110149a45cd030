/*
 * Turns a failure to reach the records into one critical message box. The functions pick a
 * translated sentence with a Polish fallback, fill in the server, database or reason, and show it
 * through the critical helper; only the local-file case of show_store_open_error goes straight to
 * show_message_box. None of them ends the program itself: what follows is up to the caller.
 */
#include "app/store_messages.h"

#include <QMessageBox>

#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// The details given to this helper pass through without_secrets, so callers can hand in the raw
// error.
void critical(QWidget* parent, const QString& text, const QString& details)
{
    show_message_box(parent, QMessageBox::Critical, QStringLiteral("Orvenna 2.0"), text, QMessageBox::Ok,
                     QMessageBox::NoButton, QString(), without_secrets(details));
}

}  // namespace

// Maps the kind of failure to a sentence the user can act on and adds that the program will close.
// The switch has no default, so a new Kind would leave what empty until it has a case.
void show_database_open_error(QWidget* parent, const Translations& jl, const DbError& error)
{
    QString what;
    switch (error.kind) {
    case DbError::Kind::ReadOnlyFile:
        what = jl.text(QStringLiteral("baza_tylko_do_odczytu"),
                       QStringLiteral("Plik bazy danych data/orvenna.db jest tylko do odczytu. Zezwól na zapis do "
                                      "niego i uruchom program ponownie."));
        break;
    case DbError::Kind::ReadOnlyFolder:
        what = jl.text(QStringLiteral("baza_folder_tylko_do_odczytu"),
                       QStringLiteral("Folder data nie pozwala na zapis, więc bazy danych data/orvenna.db nie można "
                                      "zmieniać. Zezwól na zapis w tym folderze i uruchom program ponownie."));
        break;
    case DbError::Kind::NotADatabase:
        what = jl.text(QStringLiteral("baza_nie_jest_baza"),
                       QStringLiteral("Plik data/orvenna.db nie jest bazą danych. Przywróć go z kopii zapasowej w "
                                      "folderze data/backup."));
        break;
    case DbError::Kind::Other:
        // A message carried by the error is shown as it is, with no translation; the general
        // sentence is used only when it is empty.
        what = error.message.isEmpty() ? jl.text(QStringLiteral("baza_nie_mozna_otworzyc"),
                                                 QStringLiteral("Nie można otworzyć bazy danych data/orvenna.db."))
                                       : error.message;
        break;
    }
    critical(parent,
             what + QLatin1Char('\n')
                 + jl.text(QStringLiteral("program_zostanie_zamkniety"), QStringLiteral("Program zostanie zamknięty.")),
             error.text);
}

// The reason is filled in after the translation is looked up, so a translated sentence must keep
// its %1 or the reason is left to the details alone.
void show_store_config_error(QWidget* parent, const Translations& jl, const QString& reason)
{
    critical(parent,
             jl.text(QStringLiteral("baza_konfiguracja_bledna"),
                     QStringLiteral("Wpis \"baza\" w pliku data/setup.json jest błędny:\n%1"))
                 .arg(reason),
             reason);
}

// For a server the text of error decides the sentence, through classify_connect_error, and the
// same text goes into the details.
void show_store_open_error(QWidget* parent, const Translations& jl, const StoreOptions& store, const QString& error)
{
    // A local file has no server to name or classify, so the error stands in the text itself,
    // without details.
    if (!store.is_postgres()) {
        show_message_box(parent, QMessageBox::Critical, QStringLiteral("Orvenna 2.0"),
                         QStringLiteral("Nie można otworzyć bazy danych data/orvenna.db:\n%1").arg(error));
        return;
    }
    const QString server = store.server_label();
    QString text;
    switch (classify_connect_error(error)) {
    case ConnectFailure::Unreachable:
        text = jl.text(QStringLiteral("baza_serwer_nieosiagalny"),
                       QStringLiteral("Nie można połączyć się z serwerem bazy danych %1: serwer nie odpowiada.\n"
                                      "Sprawdź, czy serwer działa i czy ten komputer ma do niego dostęp."))
                   .arg(server);
        break;
    case ConnectFailure::Access:
        text = jl.text(QStringLiteral("baza_serwer_odmowa"),
                       QStringLiteral("Serwer bazy danych %1 odmówił dostępu: złe hasło lub nazwa użytkownika.\n"
                                      "Hasło podaje się w pliku haseł PostgreSQL (~/.pgpass), nigdy w "
                                      "data/setup.json."))
                   .arg(server);
        break;
    case ConnectFailure::MissingDatabase:
        // %2 occurs twice and one arg() call fills both: for a database named gabinet the hint
        // reads createdb gabinet.
        text = jl.text(QStringLiteral("baza_serwer_brak_bazy"),
                       QStringLiteral("Na serwerze %1 nie ma bazy danych \"%2\".\n"
                                      "Załóż ją (createdb %2) albo popraw nazwę w pliku data/setup.json."))
                   .arg(server, store.name);
        break;
    case ConnectFailure::Insecure:
        text =
            jl.text(QStringLiteral("baza_serwer_niebezpieczny"),
                    QStringLiteral("Program nie połączył się z serwerem bazy danych %1, bo połączenie nie byłoby "
                                   "bezpieczne: serwer nie szyfruje połączeń albo jego certyfikat nie jest podpisany "
                                   "certyfikatem głównym podanym w \"sslrootcert\" lub nie jest wystawiony na tę "
                                   "nazwę.\nSprawdź certyfikat serwera i wpis \"baza\" w pliku data/setup.json."))
                .arg(server);
        break;
    case ConnectFailure::Other:
        // Here the error is part of the sentence, outside what critical filters, so it passes
        // through without_secrets on its own.
        text = jl.text(QStringLiteral("baza_serwer_blad"),
                       QStringLiteral("Nie można otworzyć bazy danych na serwerze %1:\n%2"))
                   .arg(server, without_secrets(error));
        break;
    }
    critical(parent, text, error);
}

}  // namespace orvenna
