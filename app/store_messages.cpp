#include "app/store_messages.h"

#include <QMessageBox>

#include "ui/message_boxes.h"

namespace orvenna {

namespace {

void critical(QWidget* parent, const QString& text, const QString& details)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvenna 2.0"), text, QMessageBox::Ok, parent);
    box.setDetailedText(without_secrets(details));
    exec_message_box(box);
}

}  // namespace

void show_store_config_error(QWidget* parent, const Translations& jl, const QString& reason)
{
    critical(parent,
             jl.text(QStringLiteral("baza_konfiguracja_bledna"),
                     QStringLiteral("Wpis \"baza\" w pliku data/setup.json jest błędny:\n%1"))
                 .arg(reason),
             reason);
}

void show_store_open_error(QWidget* parent, const Translations& jl, const StoreOptions& store, const QString& error)
{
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
        text = jl.text(QStringLiteral("baza_serwer_brak_bazy"),
                       QStringLiteral("Na serwerze %1 nie ma bazy danych \"%2\".\n"
                                      "Załóż ją (createdb %2) albo popraw nazwę w pliku data/setup.json."))
                   .arg(server, store.name);
        break;
    case ConnectFailure::Other:
        text = jl.text(QStringLiteral("baza_serwer_blad"),
                       QStringLiteral("Nie można otworzyć bazy danych na serwerze %1:\n%2"))
                   .arg(server, without_secrets(error));
        break;
    }
    critical(parent, text, error);
}

}  // namespace orvenna
