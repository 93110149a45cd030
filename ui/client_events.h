#pragma once
// Tells every screen of the program when one of them corrected or erased a
// client, or an import added many, so that lists, labels and open dialogs follow at once. Each event
// names the database object it happened on: a screen acts only on events of
// its own store.

#include <QObject>

namespace orvenna {

class baza;

class ClientEvents : public QObject {
    Q_OBJECT
public:
    // The program's one instance.
    static ClientEvents& instance();

signals:
    void client_changed(const orvenna::baza* store, qint64 client_id);
    void client_erased(const orvenna::baza* store, qint64 client_id);
    // Clients (with their visits) were added in bulk: lists read themselves again.
    void clients_added(const orvenna::baza* store);
};

}  // namespace orvenna
