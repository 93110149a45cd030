// The examination screen's part in clients corrected or erased elsewhere in
// the program.

#include <QLabel>

#include "db/client_record.h"
#include "screens/examination/ekran_glowny.h"
#include "ui/client_events.h"

namespace orvenna {

void ekran_glowny::follow_client_events()
{
    connect(&ClientEvents::instance(), &ClientEvents::client_changed, this, [this](const baza* store, qint64 id) {
        // Ids are unique only within a store, so both must match. An empty current_client_id_
        // differs from any id, so nothing happens without a client on screen.
        if (store != &db || current_client_id_ != id)
            return;
        // When the read gives no client, the label keeps its old text.
        if (const ReadResult<Client> client = read_client(db, id))
            client_info_label->setText(client_label_head() + QLatin1Char(' ') + client->imie + QLatin1Char(' ')
                                       + client->nazwisko);
    });
    connect(&ClientEvents::instance(), &ClientEvents::client_erased, this, [this](const baza* store, qint64 id) {
        if (store != &db || current_client_id_ != id)
            return;
        clear_all();
        // Written after clear_all, so that the note is the last text put in the label.
        client_info_label->setText(client_label_head() + QLatin1Char(' ')
                                   + t(QStringLiteral("klient_usuniety"), QString::fromUtf8("(klient usunięty)")));
    });
}

}  // namespace orvenna
