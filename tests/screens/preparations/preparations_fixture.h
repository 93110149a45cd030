/*
 * Runs one preparations view against a real database, and drives it through synthetic mouse and
 * key events. A test calls open_db() first, then show(), since the view is built on the open
 * database; the widget helpers look their targets up inside that view. Clicks and typing go in
 * through the widgets, while count_rows() and stored() read the table directly, so what the screen
 * shows can be checked against what was stored. close() takes everything down again in dependency
 * order.
 */
#pragma once
// What the preparations screen's suites share: a database with a chosen list
// of preparations (the built-in defaults unless given), the screen shown at a
// chosen size, and the user's actions on it.

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "common/testutil.h"
#include "db/baza.h"
#include "screens/preparations/zavrin_suplements_view.h"
#include "core/style.h"

namespace orvenna::test {

// Small enough that the list holds fewer than 13 rows: 13 rows a page.
inline const QSize SMALL_WINDOW(900, 520);

class PreparationsFixture {
public:
    // Without names the database is seeded with the built-in defaults.
    void open_db(std::optional<QStringList> names = std::nullopt)
    {
        // The directory is kept when one already exists, so resetting only db and calling
        // open_db() again reopens in the same place, as a restart would.
        if (!dir)
            dir = std::make_unique<WorkDir>(false);
        baza::Options options = small_catalogue();
        options.preparaty = std::move(names);
        db = std::make_unique<baza>(ProgressCallback{}, options);
        db_errors.clear();
        // The handler captures this, so the fixture must stay at the same address while the
        // database is open. It is set after construction, so db_errors starts empty for the test.
        db->set_error_handler([this](const DbFailure& failure) { db_errors << failure.raw; });
    }

    void close()
    {
        // The view is a child of host and dies with it, so the bare pointer is dropped first. The
        // host goes before db because the view was given *db, and the directory goes last.
        view = nullptr;
        host.reset();
        boxes.reset();
        db.reset();
        dir.reset();
    }

    ZavrinSuplementsView& show(const QSize& size = SMALL_WINDOW, const Translations& jl = Translations{})
    {
        // Inside a window with the base style, as in the program.
        host = std::make_unique<QWidget>();
        host->setStyleSheet(ORVENNA_CSS);
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZavrinSuplementsView(jl, config, *db, host.get());
        layout->addWidget(view);
        host->resize(size);
        host->show();
        // Mouse events need a window that is really on screen; a failure here aborts the whole run
        // instead of giving misleading results later.
        if (!QTest::qWaitForWindowExposed(host.get()))
            qFatal("the preparations screen was not shown");
        QCoreApplication::processEvents();
        return *view;
    }

    void resize(const QSize& size)
    {
        host->resize(size);
        QCoreApplication::processEvents();
    }

    template <typename T> T* child(const char* name) const
    {
        // Searches the view recursively by object name. A missing widget ends the run, so callers
        // can use the result without a null check, but show() must have run first.
        T* w = view->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }

    QListWidget* list() const { return child<QListWidget>("preparaty_list"); }
    QLineEdit* search() const { return child<QLineEdit>("search_input"); }
    QLineEdit* name() const { return child<QLineEdit>("name_input"); }
    QPlainTextEdit* description() const { return child<QPlainTextEdit>("description_input"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QString header() const { return child<QLabel>("zavrin_header_title")->text(); }
    QString page_label() const { return child<QLabel>("page_label")->text(); }
    bool ok_shown() const { return child<QLabel>("zavrin_status_ok")->isVisible(); }
    bool error_shown() const { return child<QLabel>("zavrin_status_error")->isVisible(); }

    QStringList names() const
    {
        // Covers the rows of the page on display, not the whole table.
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }

    void click(const char* button_name) const { QTest::mouseClick(button(button_name), Qt::LeftButton); }

    void click_row(int row) const
    {
        QListWidgetItem* item = list()->item(row);
        QVERIFY(item);
        // The row has to be scrolled into sight first, as visualItemRect() gives viewport
        // coordinates and a click outside the visible area would miss.
        list()->scrollToItem(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, list()->visualItemRect(item).center());
    }

    // Gives -1 when the text is not on the current page.
    int row_of(const QString& text) const { return names().indexOf(text); }

    // Key by key, letters outside ASCII too.
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(w, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
        }
    }

    void type_search(const QString& text) const
    {
        search()->clear();
        type(search(), text);
    }

    void fill_form(const QString& nazwa, const QString& opis) const
    {
        name()->clear();
        type(name(), nazwa);
        description()->clear();
        type(description(), opis);
    }

    int count_rows()
    {
        return db->query(QStringLiteral("SELECT COUNT(*) FROM preparaty")).fetchone().value_or(Row())[0].toInt();
    }

    std::optional<Row> stored(qint64 id)
    {
        // Empty when no row has this id; otherwise column 0 is nazwa and column 1 is opis.
        return db->query(QStringLiteral("SELECT nazwa, opis FROM preparaty WHERE id = ?"), {id}).fetchone();
    }

    std::unique_ptr<WorkDir> dir;
    std::unique_ptr<baza> db;
    std::unique_ptr<BoxAnswers> boxes;
    std::unique_ptr<QWidget> host;
    ZavrinSuplementsView* view = nullptr;
    QStringList db_errors;
    ConfigMap config = ConfigMap::parse(R"({"jezyk": {"value": "polski"}, "kolor": "primary",
        "primary": {"first": "#df00ff63", "second": "#ff66ef"}})");
};

// SQLite's NOCASE order: ASCII letters folded to lower case, everything else
// by code point.
inline QStringList nocase_sorted(QStringList names)
{
    const auto fold = [](const QString& s) {
        QString out = s;
        for (QChar& c : out) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        }
        // Code points are compared because UTF-16 units order differently: U+1F600 begins with the
        // unit D83D, which is below FF01, although the character itself is above U+FF01.
        return out.toUcs4();
    };
    // Names equal after folding keep their input order. "B" becomes 98 and sorts after "a" at 97,
    // while "Ż" is left alone and lands after "z".
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return fold(a) < fold(b); });
    return names;
}

}  // namespace orvenna::test
