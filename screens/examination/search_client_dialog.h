#pragma once
// The pick-client dialog of the examination screen: a filter over the clients
// table and the list of the matching clients.

#include <QDialog>
#include <QString>
#include <QVariantMap>

#include "db/baza.h"
#include "db/client_record.h"
#include "core/config.h"
#include "core/palette.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvenna {

class SearchClientDialog : public QDialog {
    Q_OBJECT
public:
    SearchClientDialog(const Translations& jezyk_list, baza& db, const ConfigMap& setup_list = ConfigMap::object(),
                       QWidget* parent = nullptr);

    // At most this many clients are listed; the filter narrows the list.
    static constexpr int MAX_ROWS = PICK_CLIENT_LIMIT;

    // Item data roles of a list row.
    static constexpr int ID_ROLE = Qt::UserRole;
    static constexpr int IMIE_ROLE = Qt::UserRole + 1;
    static constexpr int NAZWISKO_ROLE = Qt::UserRole + 2;

    // The dialog's style; palette keys as $key.
    static const QString STYLE_TEMPLATE;

    const Palette& colors() const { return colors_; }
    // id, imie and nazwisko of the accepted client, under these keys; empty
    // until accepted.
    const QVariantMap& selected_client() const { return selected_client_; }
    static inline const QString ID_KEY = QStringLiteral("id");
    static inline const QString IMIE_KEY = QStringLiteral("imie");
    static inline const QString NAZWISKO_KEY = QStringLiteral("nazwisko");

public slots:
    // Refills the list from the filter; afterwards no row is current.
    void load_clients();
    // Enabled exactly when the list has a current row.
    void update_accept_button();
    // Takes the current row as the selected client and accepts.
    void accept_selected();

private:
    Translations jl;
    baza& db;
    Palette colors_;
    QVariantMap selected_client_;

    // Found by these object names: search_input, clients_list, accept_button.
    QLineEdit* search_input;
    QListWidget* clients_list;
    QPushButton* accept_button;
};

}  // namespace orvenna
