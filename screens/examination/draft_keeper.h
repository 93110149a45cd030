#pragma once
// Keeps the draft of the visit on the examination screen in a file: written
// one second after the last change (a single-shot timer that every change
// starts again, so typing never waits for the disk), removed at once when the
// screen holds nothing of a visit any more (after a save, "Wyczyść"), and
// offered back at the next start.

#include <QObject>
#include <QString>
#include <QTimer>

#include "core/config.h"

namespace orvenna {

class ekran_glowny;

class DraftKeeper : public QObject {
    Q_OBJECT
public:
    // How long after the last change the draft is written.
    static constexpr int DELAY_MS = 1000;

    // path: the draft file; store: draft_store_name() of the screen's store;
    // warned: shared by every keeper of one run of the program, so that a
    // disk that refuses the draft is reported once, not at every key.
    DraftKeeper(ekran_glowny& screen, const Translations& jezyk_list, QString path, QString store, bool* warned);
    // A change still waiting for its timer is written at once when the
    // screen closes or the program quits.

    // At start-up, once the window is shown: a draft left by an earlier run
    // is offered back with one question (Yes restores it, No deletes it); a
    // file that is not a draft is put aside as <path>.bad with a note.
    void offer_restore();

    // Writes the screen's visit now (or removes the draft when the screen is
    // empty); false when the disk refused it.
    bool write_now();

private:
    void on_visit_changed();
    void warn_once(const QString& reason);
    void show_note(const QStringList& lines, const QString& details = QString());
    QString t(const QString& key, const QString& fallback) const { return jl_.text(key, fallback); }

    ekran_glowny& screen_;
    Translations jl_;
    QString path_;
    QString store_;
    bool* warned_;
    QTimer* timer_;
};

}  // namespace orvenna
