// Renders each screen of the program into a PNG, offscreen, from a working
// directory seeded with a few clients, visits and findings:
//   orvenna_screenshots <shipped data folder> <output folder>
// The README's pictures are made with it (docs/screenshots).

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include "app/index.h"
#include "core/offsite_settings.h"
#include "core/secret_bytes.h"
#include "db/offsite_copy.h"
#include "db/baza.h"
#include "db/client_record.h"
#include "db/visit_record.h"
#include "screens/clients/clients_view.h"
#include "screens/settings/setup_view.h"
#include "screens/examination/ekran_glowny.h"
#include "core/data_folder.h"

using namespace orvenna;

namespace {

// One visit as seed() passes it to write_visit(), with the findings in the order given.
struct SeedVisit {
    QDate date;
    QStringList findings;
    QString recommendations;
};

// A client with its visits in the order they are written; an empty list gives a client without
// any.
struct SeedClient {
    Client client;
    QList<SeedVisit> visits;
};

// The order counts: stage_examination() opens visit 1, which is the first visit written here. The
// fixed dates keep the data the same whatever the day the pictures are made.
QList<SeedClient> seed_clients()
{
    // Names and addresses hold Polish letters, which take two bytes in UTF-8, so they need
    // fromUtf8(); fromLatin1() would turn each such letter into two characters. The other fields
    // are plain ASCII.
    auto person = [](const char* imie, const char* nazwisko, const char* dob, const char* phone, const char* email,
                     const char* address, int plec) {
        Client c;
        c.imie = QString::fromUtf8(imie);
        c.nazwisko = QString::fromUtf8(nazwisko);
        c.data_urodzenia = QString::fromLatin1(dob);
        c.telefon = QString::fromLatin1(phone);
        c.email = QString::fromLatin1(email);
        c.adres = QString::fromUtf8(address);
        c.plec = plec;
        return c;
    };
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    return {
        {person("Maria", "Adamska", "1978-04-12", "601 222 333", "maria.adamska@example.com",
                "ul. Lipowa 7, 30-001 Kraków", 2),
         {{QDate(2026, 3, 2),
           {u("Strach • Płat prawy wątroby"), u("Metale ciężkie • Rtęć"), u("zmęczenie po południu")},
           u("Magnez wieczorem, dużo wody.\nKontrola za sześć tygodni.")},
          {QDate(2026, 5, 14), {u("Smutek • Serce"), u("Pyłki traw")}, u("Spacer codziennie, mniej kawy.")},
          {QDate(2026, 9, 21), {u("Gniew • Wątroba (LR)"), u("Mykotoksyny")}, u("Dieta lekkostrawna.")}}},
        {person("Jan", "Kowalski", "1965-11-30", "502 444 555", "jan.kowalski@example.com",
                "ul. Polna 3, 00-950 Warszawa", 1),
         {{QDate(2026, 6, 8), {u("Troska • Żołądek")}, u("Odpoczynek.")}}},
        {person("Ewa", "Nowak", "1990-07-05", "733 666 777", "ewa.nowak@example.com", "ul. Krótka 12, Gdańsk", 2), {}},
        {person("Piotr", "Zieliński", "1983-02-19", "604 888 999", "piotr.z@example.com", "ul. Długa 1, Poznań", 1),
         {}},
    };
}

// Stops at the first record that is not newly inserted, since the screens would then show
// something other than the list above. Nothing is undone on failure, as main() ends and its
// temporary directory goes. A DbError thrown on the way becomes the error text.
bool seed(QString* error)
{
    try {
        // Lives only inside the try block, so it is destroyed before main() creates the window.
        baza db;
        for (const SeedClient& s : seed_clients()) {
            const ClientWriteResult client = write_client(db, s.client);
            if (client.outcome != ClientWrite::Inserted) {
                *error = QStringLiteral("client not written");
                return false;
            }
            // The client is written first because its visits need the client_id that came back.
            for (const SeedVisit& v : s.visits) {
                if (write_visit(db, client.client_id, v.findings, v.recommendations, std::nullopt, v.date).outcome
                    != VisitWrite::Inserted) {
                    *error = QStringLiteral("visit not written");
                    return false;
                }
            }
        }
    } catch (const DbError& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// The path is relative, so main() must have changed to the working directory before this call.
bool clear_website(QString* error)
{
    const QString path = QStringLiteral("data/setup.json");
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + in.errorString();
        return false;
    }
    QJsonObject config = QJsonDocument::fromJson(in.readAll()).object();
    in.close();
    // insert() replaces the whole entry with an object holding an empty value and leaves the other
    // settings as they were read.
    config.insert(QStringLiteral("website"), QJsonObject{{QStringLiteral("value"), QString()}});
    QSaveFile out(path);
    // The new file takes the place of the old one only on commit(), so a failed write leaves the
    // settings as they were.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(config).toJson()) < 0 || !out.flush()
        || out.error() != QFileDevice::NoError || !out.commit()) {
        *error = path + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

// processEvents() does not deliver the deletions that deleteLater() asked for at this level of
// event loop, so they are sent by hand; otherwise a widget already replaced could still be in the
// picture. Handling events can post new ones, such as layout requests, hence the repeated rounds.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Settles first, so that the picture shows finished layouts. grab() draws the widget into a
// pixmap, which needs no visible window. "clients" becomes clients.png in the folder; the path
// goes to standard output, a failure to standard error.
bool save(QWidget* widget, const QString& folder, const char* name)
{
    settle();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!widget->grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The examination screen in the middle of a visit: a group opened, two
// labels gathered, the findings and recommendations of a stored visit.
bool stage_examination(orvenna::index& w)
{
    ekran_glowny& s = *w.examination_view();
    // Found by object name, so renaming either widget in the examination screen makes this step
    // fail.
    auto* tree = s.findChild<QTreeWidget*>(QStringLiteral("badania_tree"));
    auto* manual_input = s.findChild<QTextEdit*>(QStringLiteral("left_manual_input"));
    if (!tree || !manual_input) {
        std::fprintf(stderr, "the examination screen has no catalogue list or manual input\n");
        return false;
    }
    // The database is new, so 1 is the first visit that seed() wrote.
    s.load_visit_for_edit(1);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        // Compared without the surrounding spaces that a label may carry. The loop ends with the
        // first match, since activation may change the very list it walks. Without a match no
        // group is opened and the picture is still taken.
        if (item->data(0, ekran_glowny::TREE_LABEL_ROLE).toString().trimmed() == QStringLiteral("EMOCJE")) {
            s.handle_tree_activation(item);
            break;
        }
    }
    // The fourth top-level row, looked up only now because the activation above may have changed
    // the rows; it is null when there are fewer. Its label is put into the manual input as the
    // second one gathered.
    if (QTreeWidgetItem* first = tree->topLevelItem(3)) {
        tree->setCurrentItem(first);
        manual_input->setPlainText(first->data(0, ekran_glowny::TREE_LABEL_ROLE).toString().trimmed());
    }
    return true;
}

// Copies kept outside the computer set up on a folder standing in for a
// stick, with one copy made: the settings screen shows their section filled.
bool stage_offsite(orvenna::index& w, const QString& work)
{
    const QString folder = work + QStringLiteral("/PENDRIVE/orvenna");
    const QByteArray passphrase = QByteArrayLiteral("Mglisty poranek nad Wartą 1987");
    // The buffer is given room for the longest passphrase allowed, and takes the bytes of the
    // UTF-8 text.
    SecretBytes secret(OFFSITE_MAX_PASSPHRASE_BYTES);
    secret.append(passphrase.constData(), std::size_t(passphrase.size()));
    OffsiteKey key;
    FileError error;
    // The key is derived only once the folder exists, as the second test is skipped when the first
    // fails.
    if (!QDir().mkpath(folder) || !make_offsite_key(secret, moderate_kdf_limits(), &key)) {
        std::fprintf(stderr, "no folder or no key for the copies outside the computer\n");
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The database and the data folder are named relative to the working directory, so this too
    // depends on main() having changed to it, and on seed() having filled the database.
    const OffsiteCopyResult made = make_offsite_copy(QStringLiteral("data/orvenna.db"), QStringLiteral("data"), folder,
                                                     key, now, OFFSITE_DEFAULT_KEEP);
    // The settings are saved only after a copy was made, because they record its path and size.
    if (made.status != OffsiteCopyResult::Status::Made
        || !save_offsite_settings(
            SETUP_PATH,
            [&](OffsiteSettings& s) {
                s.folder = folder;
                s.key = key;
                // Set a minute back so that the key is older than the copy: for a copy at 12:00:00
                // it dates from 11:59:00.
                s.key_set = now.addSecs(-60);
                s.last = {now, QDir(folder).relativeFilePath(made.path), made.bytes, folder};
            },
            nullptr, &error)) {
        std::fprintf(stderr, "the copy outside the computer failed: %s\n", qPrintable(made.error + error.reason));
        return false;
    }
    // The window was created before these settings were written, so it has to read them again.
    w.przeladuj_ustawienia();
    return true;
}

}  // namespace

// The order is fixed: the data folder is prepared, made current, changed and seeded before the
// window is created. The exit code is 2 for wrong arguments, the window's own code if its start-up
// fails, and 1 for any other failure.
int main(int argc, char** argv)
{
    // QApplication picks its platform plugin when it is constructed, so the variable has to be set
    // before. A value already set is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: orvenna_screenshots <shipped data folder> <output folder>\n");
        return 2;
    }
    // Both paths are made absolute before the current directory changes; a relative output folder
    // would otherwise end up inside the temporary one and be deleted with it.
    const QString shipped = QDir(args.at(1)).absolutePath();
    const QString out = QDir(args.at(2)).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }

    QString error_text;
    // Declared before the window, so it is destroyed after it and the files are not removed while
    // the window is still using them.
    QTemporaryDir work;
    FileError file_error;
    if (!work.isValid() || !prepare_data_folder(shipped, work.path(), &file_error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file_error.file), qPrintable(file_error.reason));
        return 1;
    }
    QDir::setCurrent(work.path());
    // Without a website address the settings screen shows its offline note at
    // once, so the pictures never depend on the network.
    if (!clear_website(&error_text)) {
        std::fprintf(stderr, "%s\n", qPrintable(error_text));
        return 1;
    }
    QString error;
    if (!seed(&error)) {
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(error));
        return 1;
    }

    orvenna::index w;
    if (w.startup_exit_code() != 0)
        return w.startup_exit_code();
    // Failures are gathered with &= rather than ending the run, so that the remaining pictures are
    // still made and the exit code tells at the end.
    bool ok = true;

    ok &= stage_examination(w);
    ok &= save(&w, out, "examination");

    w.pokaz_klientow();
    ok &= save(&w, out, "clients");

    // The report preview of the newest visit, opened from its card.
    bool previewed = false;
    const QList<QPushButton*> icons = w.clients_view()->findChildren<QPushButton*>(QStringLiteral("visit_icon_button"));
    // With fewer than two such buttons nothing is clicked, previewed stays false and the run
    // counts as failed.
    if (icons.size() >= 2) {
        // click() opens a modal dialog and does not return until it is closed. The callback is
        // therefore queued beforehand and runs inside the dialog's own event loop, where it takes
        // the picture and closes it; queued after the click it would come too late.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            previewed = save(dialog, out, "report_preview");
            dialog->accept();
        });
        icons.at(1)->click();
    }
    ok &= previewed;

    w.pokaz_zavrin_suplements();
    ok &= save(&w, out, "preparations");

    // The offsite settings must be in place before the settings screen is shown and its picture
    // taken.
    ok &= stage_offsite(w, work.path());
    w.pokaz_ustawienia();
    ok &= save(&w, out, "settings");
    // The section as it stands on the screen, on the screen's background.
    if (QWidget* section = w.setup_view()->findChild<QWidget*>(QStringLiteral("kopia_pk_sekcja"))) {
        // The section's rectangle is grown by 8 pixels on each side: one at (20, 100) of 400 by
        // 200 is cut out at (12, 92) as 416 by 216.
        const QString path = QDir(out).filePath(QStringLiteral("settings_offsite.png"));
        ok &= w.setup_view()->grab(section->geometry().adjusted(-8, -8, 8, 8)).save(path, "PNG");
        std::printf("%s\n", qPrintable(path));
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}
