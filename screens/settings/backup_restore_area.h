#pragma once
// The settings screen's section of daily copies: the copies in data/backup
// with their date and counts, newest first, and "Przywróć", which checks the
// chosen copy, asks, keeps the database as it is and brings the copy back
// (db/restore.h). With the records on a server the section only says that
// the server keeps its own backups.

#include <QWidget>

#include <functional>

#include "core/config.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace orvenna {

class baza;

class BackupRestoreArea : public QWidget {
    Q_OBJECT
public:
    // `restored` is called after a copy has been brought back: every screen
    // is built anew from the database.
    BackupRestoreArea(const Translations& jl, baza& db, std::function<void()> restored, QWidget* parent = nullptr);

    // Reads the list of copies again.
    void refresh();

private:
    QString t(const QString& key, const QString& fallback) const { return jl_.text(key, fallback); }
    void restore_selected();

    Translations jl_;
    baza& db_;
    std::function<void()> restored_;
    QListWidget* list_ = nullptr;
    QPushButton* restore_button_ = nullptr;
};

}  // namespace orvenna
