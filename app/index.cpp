#include "app/index.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>

#include <thread>

#include "app/db_failure_text.h"
#include "app/ekran_ladowania.h"
#include "app/privacy_messages.h"
#include "app/store_messages.h"
#include "app/export_everything.h"
#include "app/import_data.h"
#include "db/backup.h"
#include "db/database_file.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/draft_keeper.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/preparations/zavrin_suplements_view.h"
#include "screens/settings/setup_view.h"
#include "core/images.h"
#include "core/palette.h"
#include "core/qt_translations.h"
#include "core/style.h"
#include "ui/message_boxes.h"
#include "ui/client_events.h"

namespace orvenna {

namespace {

// The daily copies, and how many of them are kept.
constexpr int KEPT_BACKUPS = 14;

}  // namespace

index::index()
{
    // Qt's own texts (the boxes' buttons) in Polish, as the program's own
    // texts are until a language file says otherwise: a box shown before the
    // configuration is read is Polish throughout.
    install_qt_translations(QStringLiteral("polski"));

    // The window's size and the smallest it may be made.
    resize(FIRST_WINDOW_SIZE);
    setMinimumSize(1080, 720);

    // Faded background photograph beneath everything, under the menu bar too,
    // at opacity 0.2. The opacity is in the picture's own pixels: an opacity
    // effect would paint the whole picture offscreen at every repaint, which
    // was a fifth of the work of a start.
    bg = new QLabel(this);
    bg->setObjectName(QStringLiteral("bg"));
    // Already at the window's first size, so the first paint does not scale it.
    bg->setPixmap(QPixmap::fromImage(faded_background_overlay(size(), BACKGROUND_OPACITY)));
    bg->setScaledContents(true);
    bg->setGeometry(0, 0, width(), height());
    bg->lower();

    // The stack of screens under the program's fixed title. Nothing with text
    // is made before the database is open: meanwhile the font list is read
    // on its own thread (FontWarmUp), and the first text waits for it.
    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stack"));
    setCentralWidget(stack);
    setWindowTitle(QStringLiteral("Orvenna 2.0"));
    setStyleSheet(ORVENNA_CSS);
    bg->lower();

    // The configuration and the translations it names.
    if (!wczytaj_konfig()) {
        startup_exit_code_ = 1;
        return;
    }

    // What the program keeps under data/ is its owner's alone: a folder or
    // file there left open to other accounts is tightened at each start,
    // without a question; one that belongs to another account is named.
    warn_unprotected_files(this, jezyk_list, tighten_private_folder(QStringLiteral("data")));

    // Where the records live: data/orvenna.db, or a server named in setup.json.
    StoreOptions store;
    if (QString reason; !read_store_options(setup_list, store, &reason)) {
        show_store_config_error(this, jezyk_list, reason);
        startup_exit_code_ = 1;
        return;
    }
    draft_store_ = draft_store_name(store);

    // A start that has a server to reach shows the loading screen and its
    // progress at once; a first start shows it once the catalogues have to be
    // seeded (aktualizuj_postep_bazy), which is only when the database stored
    // in the program could not be copied. Otherwise the window appears when
    // the examination screen is ready, once and finished, rather than
    // flashing the loading screen.
    const QString db_path = baza::Options().path;
    if (store.is_postgres()) {
        show_loading_screen();
        QApplication::processEvents();
    }

    // Yesterday's work is copied before anything is written today (a
    // server's records are the server's to back up); a copy that failed is
    // reported once the database has opened, since a database that cannot
    // open has its own box and ends the start.
    BackupResult backup;
    if (!store.is_postgres())
        backup = make_todays_backup(db_path);

    // The database, reporting its progress on the loading screen.
    try {
        baza::Options options;
        options.store = store;
        // The database the build seeded, stored in the program.
        options.template_path = QStringLiteral(":/first_start/orvenna.db");
        // The daily copy has already waited for another program's lock: the
        // start waits once, not twice, before it says so.
        if (backup.locked)
            options.opening_lock_wait_ms = 0;
        db = std::make_unique<baza>(
            [this](int current, int total, const QString& message) { aktualizuj_postep_bazy(current, total, message); },
            std::move(options));
    } catch (const DbError& e) {
        // A start that fails leaves data/ as it found it.
        undo_daily_backup(backup, daily_copies_folder());
        if (store.is_postgres()) {
            show_store_open_error(this, jezyk_list, store, e.text);
        } else {
            show_database_open_error(this, jezyk_list, e);
        }
        startup_exit_code_ = 1;
        return;
    }
    db->set_error_handler([this](const DbFailure& failure) { show_db_error(failure); });
    if (backup.status == BackupResult::Status::Failed)
        warn_backup_failed(backup.error);
    else if (backup.status == BackupResult::Status::Made)
        remove_old_backups(daily_copies_folder(), KEPT_BACKUPS);
    report_database_repairs();
    warn_connection_in_the_clear(this, jezyk_list, store);
    if (!store.is_postgres())
        offsite_copy_at_start();

    // The menu and the examination screen, which is shown first. The other
    // screens are built right after its first paint, so that the practitioner
    // does not wait for screens that are not on view.
    zbuduj_menu();
    build_screens();
    stack->setCurrentWidget(widok_main);
    setWindowTitle(t(QStringLiteral("okno_glowne"), QStringLiteral("Okno główne")));
    widok_main->installEventFilter(this);
    show();
}

index::~index() = default;

void index::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (bg)
        bg->setGeometry(0, 0, width(), height());
}

bool index::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widok_main && event->type() == QEvent::Paint) {
        widok_main->removeEventFilter(this);
        // Queued, so that the paint in progress reaches the screen first;
        // then a visit left unsaved by an earlier run is offered back.
        QTimer::singleShot(0, this, [this] {
            build_remaining_screens();
            if (widok_main)
                if (auto* keeper = widok_main->findChild<DraftKeeper*>())
                    keeper->offer_restore();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void index::show_loading_screen()
{
    if (!widok_loading) {
        widok_loading = new ekran_ladowania(stack);
        widok_loading->set_title(t(QStringLiteral("loading_title"), QStringLiteral("Trwa tworzenie bazy danych")));
        widok_loading->set_info(
            t(QStringLiteral("loading_info"), QStringLiteral("Przygotowywanie plików aplikacji...")));
        stack->insertWidget(0, widok_loading);
    }
    stack->setCurrentWidget(widok_loading);
    if (!isVisible())
        show();
}

std::chrono::milliseconds index::backup_notice_delay_{300};

void index::set_backup_notice_delay(std::chrono::milliseconds delay)
{
    backup_notice_delay_ = delay;
}

BackupResult index::make_todays_backup(const QString& db_path)
{
    const QString backup_dir = daily_copies_folder();
    const QDate today = QDate::currentDate();
    // A first start (no file, or an empty one) has nothing to copy. The
    // older copies beyond the kept ones go only once the start has succeeded.
    if (is_first_start_file(db_path))
        return make_daily_backup(db_path, backup_dir, today, 0);

    // The copy runs on a thread of its own (with its own connection), and
    // when it takes more than a moment, as a large database does, the
    // loading screen says what the start is waiting for. The day's later
    // starts only check the copy there is, quietly.
    const bool only_checking = QFileInfo::exists(backup_dir + QLatin1Char('/') + daily_backup_name(today));
    BackupResult result;
    QEventLoop waiting;
    std::thread copier([&] {
        // Today's copy, when there is one, is checked and made again when
        // it is damaged.
        result = make_daily_backup(db_path, backup_dir, today, 0);
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer notice;
    notice.setSingleShot(true);
    connect(&notice, &QTimer::timeout, this, [this, backup_dir, today] {
        show_loading_screen();
        widok_loading->set_title(t(QStringLiteral("kopia_trwa"), QStringLiteral("Trwa kopia zapasowa bazy danych")));
        widok_loading->set_info(backup_dir + QLatin1Char('/') + daily_backup_name(today));
        widok_loading->set_busy();  // a copy has no steps to count
    });
    if (!only_checking)
        notice.start(backup_notice_delay_);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    copier.join();
    return result;
}

void index::aktualizuj_postep_bazy(int current, int total, const QString& message)
{
    // An ordinary opening reports its progress too, but is over before a
    // loading screen would be worth showing; seeding is not.
    const bool seeding = message == progress_messages::creating || message == progress_messages::preparations
        || message.startsWith(progress_messages::import_prefix);
    if (seeding && !widok_loading)
        show_loading_screen();
    if (!widok_loading)
        return;
    widok_loading->set_progress(current, total);
    QString text = message;
    if (message == progress_messages::checking)
        text = t(QStringLiteral("db_progress_checking"), message);
    else if (message == progress_messages::structure)
        text = t(QStringLiteral("db_progress_structure"), message);
    else if (message == progress_messages::preparations)
        text = t(QStringLiteral("db_progress_preparations"), message);
    else if (message == progress_messages::ready)
        text = t(QStringLiteral("db_progress_ready"), message);
    widok_loading->set_info(text);
    QApplication::processEvents();
}

bool index::wczytaj_konfig()
{
    ConfigMap config;
    FileError error;
    if (!read_config(SETUP_PATH, config, &error)) {
        show_message_box(this, QMessageBox::Critical, QStringLiteral("Orvenna 2.0"),
                         QStringLiteral("Nie można wczytać konfiguracji. %1").arg(error.message), QMessageBox::Ok,
                         QMessageBox::NoButton, QString(), error.reason);
        return false;
    }
    setup_list = std::move(config);

    Translations language;
    QStringList not_texts;
    if (read_language_file(language_code(setup_list), language, &error, LANGUAGE_DIR, &not_texts)) {
        jezyk_list = std::move(language);
        // Qt's standard buttons follow the interface language from here on.
        install_qt_translations(language_code(setup_list));
        if (!not_texts.isEmpty())
            warn_not_texts(not_texts);
    } else {
        // The built-in texts show in place of the missing translations, and
        // Qt's texts stay Polish beside them.
        jezyk_list = Translations();
        install_qt_translations(QStringLiteral("polski"));
        show_message_box(this, QMessageBox::Warning, QStringLiteral("Orvenna 2.0"),
                         QStringLiteral("Nie można wczytać pliku języka; teksty pokazują się w wersji domyślnej. %1")
                             .arg(error.message),
                         QMessageBox::Ok, QMessageBox::NoButton, QString(), error.reason);
    }
    return true;
}

void index::warn_not_texts(const QStringList& keys)
{
    // The keys come from the file: shown as they are, never as markup.
    MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = QStringLiteral("Orvenna 2.0");
    box.text = t(QStringLiteral("jezyk_wartosci_nie_teksty"),
                 QStringLiteral("W pliku języka wartości tych kluczy nie są tekstami, więc w ich miejscu "
                                "pokazują się teksty domyślne:"))
        + QLatin1Char(' ') + key_list(keys);
    box.text_format = Qt::PlainText;
    constexpr int MOST_IN_DETAILS = 200;
    QString details = QStringLiteral("%1: %2 values are not texts: %3")
                          .arg(language_file_path(language_code(setup_list)), QString::number(keys.size()),
                               keys.mid(0, MOST_IN_DETAILS).join(QStringLiteral(", ")));
    if (keys.size() > MOST_IN_DETAILS)
        details += QStringLiteral(", …");
    box.details = details;
    show_message_box(this, box);
}

void index::_apply_menu_style()
{
    if (menu_bar)
        menu_bar->setStyleSheet(fill_template(MENU_STYLE_TEMPLATE, theme_colors(setup_list)));
}

void index::zbuduj_menu()
{
    // The menu bar stays in the window, in the program's colours, also on
    // desktops that gather the menus of programs in a panel of their own.
    // Asking the desktop whether it does (over D-Bus) also held up every start.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    menu_bar = menuBar();
    _apply_menu_style();

    program_menu = menu_bar->addMenu(t(QStringLiteral("menu_program"), QStringLiteral("Program")));
    settings_action = program_menu->addAction(t(QStringLiteral("menu_setting"), QStringLiteral("Setting")));
    connect(settings_action, &QAction::triggered, this, &index::pokaz_ustawienia);
    export_action =
        program_menu->addAction(t(QStringLiteral("eksport_wszystko"), QStringLiteral("Eksportuj wszystkie dane")));
    connect(export_action, &QAction::triggered, this, [this] {
        if (db)
            export_everything(this, *db, jezyk_list);
    });
    import_action = program_menu->addAction(t(QStringLiteral("import_danych"), QStringLiteral("Importuj dane")));
    connect(import_action, &QAction::triggered, this, [this] {
        if (db && import_data(this, *db, jezyk_list))
            show_imported_records();
    });
    exit_action = program_menu->addAction(t(QStringLiteral("menu_exit"), QStringLiteral("Exit")));
    connect(exit_action, &QAction::triggered, this, &index::zamknij_program);

    main_page_action = menu_bar->addAction(t(QStringLiteral("menu_main_page"), QStringLiteral("Main Page")));
    connect(main_page_action, &QAction::triggered, this, &index::pokaz_ekran_glowny);
    clients_action = menu_bar->addAction(t(QStringLiteral("menu_clients"), QStringLiteral("Clients")));
    connect(clients_action, &QAction::triggered, this, &index::pokaz_klientow);
    zavrin_suplements_action =
        menu_bar->addAction(t(QStringLiteral("menu_zavrin_suplements"), QStringLiteral("Zavrin Suplements")));
    connect(zavrin_suplements_action, &QAction::triggered, this, &index::pokaz_zavrin_suplements);

    // The menu and its actions carry the names of the window's fields.
    program_menu->setObjectName(QStringLiteral("program_menu"));
    settings_action->setObjectName(QStringLiteral("settings_action"));
    export_action->setObjectName(QStringLiteral("export_action"));
    import_action->setObjectName(QStringLiteral("import_action"));
    exit_action->setObjectName(QStringLiteral("exit_action"));
    main_page_action->setObjectName(QStringLiteral("main_page_action"));
    clients_action->setObjectName(QStringLiteral("clients_action"));
    zavrin_suplements_action->setObjectName(QStringLiteral("zavrin_suplements_action"));
}

void index::_update_menu_translations()
{
    program_menu->setTitle(t(QStringLiteral("menu_program"), QStringLiteral("Program")));
    settings_action->setText(t(QStringLiteral("menu_setting"), QStringLiteral("Setting")));
    export_action->setText(t(QStringLiteral("eksport_wszystko"), QStringLiteral("Eksportuj wszystkie dane")));
    import_action->setText(t(QStringLiteral("import_danych"), QStringLiteral("Importuj dane")));
    exit_action->setText(t(QStringLiteral("menu_exit"), QStringLiteral("Exit")));
    main_page_action->setText(t(QStringLiteral("menu_main_page"), QStringLiteral("Main Page")));
    clients_action->setText(t(QStringLiteral("menu_clients"), QStringLiteral("Clients")));
    zavrin_suplements_action->setText(
        t(QStringLiteral("menu_zavrin_suplements"), QStringLiteral("Zavrin Supplements")));
}

void index::build_screens()
{
    // Made inside the stack: a screen made apart and moved into the styled
    // window afterwards has every one of its widgets styled a second time.
    widok_main = new ekran_glowny(jezyk_list, *db, setup_list, stack);
    new DraftKeeper(*widok_main, jezyk_list, DRAFT_PATH, draft_store_, &draft_warned_);
    stack->addWidget(widok_main);
}

void index::build_remaining_screens()
{
    if (widok_clients || !db)
        return;
    widok_clients = new ClientsView(
        jezyk_list, setup_list, *db, [this](qint64 id) { edytuj_wizyte(id); }, stack);
    widok_zavrin_suplements = new ZavrinSuplementsView(jezyk_list, setup_list, *db, stack);
    widok_setup = new SetupView(
        jezyk_list, setup_list, *db, [this] { przeladuj_ustawienia(); }, stack);
    stack->addWidget(widok_clients);
    stack->addWidget(widok_zavrin_suplements);
    stack->addWidget(widok_setup);
}

ekran_glowny* index::examination_view() const
{
    return widok_main;
}

ClientsView* index::clients_view()
{
    build_remaining_screens();
    return widok_clients;
}

ZavrinSuplementsView* index::preparations_view()
{
    build_remaining_screens();
    return widok_zavrin_suplements;
}

SetupView* index::setup_view()
{
    build_remaining_screens();
    return widok_setup;
}

void index::pokaz_ekran_glowny()
{
    stack->setCurrentWidget(widok_main);
    setWindowTitle(t(QStringLiteral("okno_glowne"), QStringLiteral("Okno główne")));
}

void index::show_imported_records()
{
    // Screens built already read their lists again; an open pick dialog
    // follows the event; screens not built yet read them when they are.
    if (widok_clients)
        widok_clients->refresh();
    if (widok_zavrin_suplements)
        widok_zavrin_suplements->refresh();
    emit ClientEvents::instance().clients_added(db.get());
}

void index::pokaz_klientow()
{
    clients_view()->refresh();
    stack->setCurrentWidget(widok_clients);
    setWindowTitle(t(QStringLiteral("klienci"), QStringLiteral("Klienci")));
}

void index::pokaz_zavrin_suplements()
{
    preparations_view()->refresh();
    stack->setCurrentWidget(widok_zavrin_suplements);
    setWindowTitle(t(QStringLiteral("preparaty"), QStringLiteral("Preparaty")));
}

void index::pokaz_ustawienia()
{
    setup_view()->ask_for_new_languages();
    stack->setCurrentWidget(widok_setup);
    setWindowTitle(t(QStringLiteral("okno_ustawienia"), QStringLiteral("Ustawienia")));
}

void index::edytuj_wizyte(qint64 visit_id)
{
    if (!widok_main->load_visit_for_edit(visit_id))
        return;
    pokaz_ekran_glowny();
}

void index::przeladuj_ustawienia()
{
    // A configuration that cannot be read keeps the maps and screens in use.
    if (!wczytaj_konfig())
        return;
    _update_menu_translations();
    _apply_menu_style();

    // The visit in progress outlives the rebuild: the new examination screen
    // takes it over as a restored draft would, so a change of language or
    // colours (or a restored daily copy) never empties it.
    std::optional<VisitDraft> carried;
    if (widok_main)
        carried = widok_main->visit_draft();
    // The settings screen's save handler is still running: the old screens go
    // once control is back in the event loop.
    for (QWidget* old : {static_cast<QWidget*>(widok_main), static_cast<QWidget*>(widok_clients),
                         static_cast<QWidget*>(widok_zavrin_suplements), static_cast<QWidget*>(widok_setup)}) {
        if (!old)
            continue;
        stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    widok_main = nullptr;
    widok_clients = nullptr;
    widok_zavrin_suplements = nullptr;
    widok_setup = nullptr;
    build_screens();
    if (carried)
        widok_main->restore_visit_draft(*carried, true);
    build_remaining_screens();
    pokaz_ustawienia();
}

void index::zamknij_program()
{
    const auto answer =
        show_message_box(this, QMessageBox::Question, t(QStringLiteral("menu_exit"), QStringLiteral("Exit")),
                         t(QStringLiteral("exit_confirm"), QStringLiteral("Czy na pewno chcesz zamknąć program?")),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        close();
}

void index::warn_backup_failed(const QString& reason)
{
    show_message_box(this, QMessageBox::Warning, QStringLiteral("Orvenna 2.0"),
                     t(QStringLiteral("kopia_nieudana"),
                       QStringLiteral("Nie udało się zrobić dzisiejszej kopii zapasowej bazy danych w folderze "
                                      "data/backup. Baza danych nie została zmieniona.")),
                     QMessageBox::Ok, QMessageBox::NoButton, QString(), reason);
}

void index::show_db_error(const DbFailure& failure)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = stack->currentWidget() ? stack->currentWidget() : this;
    show_message_box(parent, QMessageBox::Warning, t(QStringLiteral("blad"), QStringLiteral("Błąd")),
                     db_failure_text(jezyk_list, failure), QMessageBox::Ok, QMessageBox::NoButton, QString(),
                     db_failure_details(failure));
}

void index::report_database_repairs()
{
    // Each once, at start: the opening found columns missing (later
    // statements that meet them are not reported again), or filled empty
    // catalogues from the program's own data.
    if (!db->schema_gaps().isEmpty())
        show_message_box(this, QMessageBox::Warning, QStringLiteral("Orvenna 2.0"),
                         schema_gaps_text(jezyk_list, db->schema_gaps()));
    if (!db->refilled_catalogues().isEmpty())
        show_message_box(this, QMessageBox::Information, QStringLiteral("Orvenna 2.0"),
                         refilled_catalogues_text(jezyk_list, db->refilled_catalogues()));
}

}  // namespace orvenna
