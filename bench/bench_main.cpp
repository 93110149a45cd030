// Benchmark: prints one line per figure,
//   <name> <median> <unit> min=<min> max=<max> n=<runs>
// measured on the real program (main window, shipped configuration and
// language files, the full seeded catalogue) in a temporary working directory.
//
// Usage: orvenna_bench [data-dir] [--runs N] [--baseline-runs N]
// data-dir defaults to the source tree's data/.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/index.h"
#include "screens/examination/ekran_glowny.h"

using namespace orvenna;

namespace {

struct Figure {
    QString name;
    QString unit;
    QList<double> samples;
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    if (n == 0)
        return 0;
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void print_figure(const QString& name, double med, double lo, double hi, qsizetype runs, const QString& unit,
                  int decimals = 2)
{
    std::printf("%s %.*f %s min=%.*f max=%.*f n=%lld\n", qPrintable(name), decimals, med, qPrintable(unit), decimals,
                lo, decimals, hi, static_cast<long long>(runs));
    std::fflush(stdout);
}

void print_figure(const Figure& f, int decimals = 2)
{
    const auto [lo, hi] = std::minmax_element(f.samples.begin(), f.samples.end());
    print_figure(f.name, median(f.samples), *lo, *hi, f.samples.size(), f.unit, decimals);
}

double time_ms(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void copy_data(const QString& from)
{
    QDir().mkpath(QStringLiteral("data/language"));
    QFile::copy(from + QStringLiteral("/setup.json"), QStringLiteral("data/setup.json"));
    QFile::setPermissions(QStringLiteral("data/setup.json"), QFile::ReadOwner | QFile::WriteOwner);
    const QDir languages(from + QStringLiteral("/language"));
    for (const QString& code : languages.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(QStringLiteral("data/language/") + code);
        QFile::copy(languages.filePath(code + QStringLiteral("/language.json")),
                    QStringLiteral("data/language/") + code + QStringLiteral("/language.json"));
    }
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Paints the list now, as the first paint after a change would.
void first_paint(QTreeWidget* tree)
{
    tree->viewport()->repaint();
}

QTreeWidgetItem* item_with_id(QTreeWidget* tree, qint64 id)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toMap().value(QStringLiteral("id")).toLongLong() == id)
            return item;
    }
    return nullptr;
}

void fail(const char* what)
{
    std::fprintf(stderr, "orvenna_bench: %s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString data_dir = QStringLiteral(ORVENNA_SOURCE_DIR "/data");
    int runs = 21;
    int baseline_runs = 3;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--baseline-runs") && i + 1 < args.size())
            baseline_runs = qMax(1, args[++i].toInt());
        else
            data_dir = QFileInfo(args[i]).absoluteFilePath();
    }

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    copy_data(data_dir);

    orvenna::index window;
    if (window.startup_exit_code() != 0 || !window.widok_main)
        fail("the main window did not start");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        fail("the main window was not shown");
    settle();
    ekran_glowny& screen = *window.widok_main;
    QTreeWidget* tree = screen.tree;

    // The largest level and the level holding its group row.
    const QString table = screen.table_name;
    const auto largest = screen.db
                             .query(QStringLiteral("SELECT nadrzedny, count(*) AS n FROM %1 GROUP BY nadrzedny "
                                                   "ORDER BY n DESC LIMIT 1")
                                        .arg(table))
                             .fetchone();
    if (!largest)
        fail("the catalogue is empty");
    const qint64 group_id = (*largest)[0].toLongLong();
    const int level_rows = (*largest)[1].toInt();
    const auto group_row =
        screen.db.query(QStringLiteral("SELECT nadrzedny FROM %1 WHERE id = ?").arg(table), {group_id}).fetchone();
    const qint64 outer_level = group_row ? (*group_row)[0].toLongLong() : 0;
    std::fprintf(stderr, "largest level: %d rows under row %lld of %s\n", level_rows,
                 static_cast<long long>(group_id), qPrintable(table));

    // --- opening the largest level and going back ---
    Figure open{QStringLiteral("level_open_largest_ms"), QStringLiteral("ms"), {}};
    Figure back{QStringLiteral("level_back_ms"), QStringLiteral("ms"), {}};
    screen.load_tree_level(outer_level);
    settle();
    const int warm_up = 2;
    for (int run = 0; run < warm_up + runs; ++run) {
        QTreeWidgetItem* group = item_with_id(tree, group_id);
        if (!group)
            fail("the group row of the largest level is not on show");
        const double t_open = time_ms([&] {
            screen.handle_tree_activation(group);
            first_paint(tree);
        });
        if (tree->topLevelItemCount() != level_rows || tree->currentItem() != tree->topLevelItem(0)
            || !tree->currentItem()->isSelected())
            fail("the largest level did not open with its first row current");
        settle();
        const double t_back = time_ms([&] {
            screen.go_back();
            first_paint(tree);
        });
        QTreeWidgetItem* current = tree->currentItem();
        if (!current || current != item_with_id(tree, group_id) || !current->isSelected())
            fail("going back did not make the opened row current");
        settle();
        if (run >= warm_up) {
            open.samples << t_open;
            back.samples << t_back;
        }
    }
    print_figure(open);
    print_figure(back);

    // --- a search keystroke (three characters and more) ---
    Figure keystroke{QStringLiteral("search_keystroke_ms"), QStringLiteral("ms"), {}};
    const QStringList phrases = {QStringLiteral("brzoza brodawkowata"), QStringLiteral("C30 – dawka"),
                                 QStringLiteral("krowie"), QStringLiteral("xqzwv"), QStringLiteral("ana")};
    QLineEdit* search = screen.search_input;
    search->setFocus();
    for (int pass = 0; pass < 1 + qMax(1, runs / 7); ++pass) {
        for (const QString& phrase : phrases) {
            search->clear();
            settle();
            for (int i = 0; i < phrase.size(); ++i) {
                const QString typed = phrase.left(i + 1);
                const double t = time_ms([&] {
                    QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, phrase.at(i), Qt::NoModifier);
                    first_paint(tree);
                });
                if (search->text() != typed)
                    fail("the search field did not take the keystroke");
                if (pass > 0 && typed.trimmed().size() >= 3)
                    keystroke.samples << t;
                settle();
            }
        }
    }
    search->clear();
    settle();
    print_figure(keystroke);

    // --- baseline: the same level as one widget per row, each set as its row is added ---
    Figure baseline{QStringLiteral("baseline_row_widgets_ms"), QStringLiteral("ms"), {}};
    const QList<Row> rows =
        screen.db
            .query(QStringLiteral("SELECT p.id, p.nazwa, EXISTS (SELECT 1 FROM %1 c WHERE c.nadrzedny = p.id) "
                                  "FROM %1 p WHERE p.nadrzedny = ? ORDER BY p.nazwa, p.id")
                       .arg(table),
                   {group_id})
            .fetchall();
    const QString row_widget_rules = QStringLiteral(
        "QWidget#tree_item_content { background: transparent; }"
        "QLabel#tree_item_label { color: #333333; font-size: 10pt; background: transparent; }"
        "QLabel#tree_item_arrow { min-width: 18px; max-width: 18px; min-height: 18px; max-height: 18px;"
        " border-radius: 9px; background: %1; color: %2; font-size: 10pt; font-weight: 700; padding: 0px; }")
        .arg(screen.colors.value(QStringLiteral("second")), screen.colors.value(QStringLiteral("button_text")));
    for (int run = 0; run < baseline_runs; ++run) {
        // Inside the screen, so that the screen's style sheet applies, in the list's place.
        auto* slow = new QTreeWidget(tree->parentWidget());
        slow->setObjectName(QStringLiteral("badania_tree"));
        slow->setStyleSheet(row_widget_rules);
        slow->setHeaderHidden(true);
        slow->setRootIsDecorated(false);
        slow->setIndentation(0);
        slow->setUniformRowHeights(true);
        slow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        slow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        slow->setGeometry(tree->geometry());
        slow->show();
        slow->raise();
        settle();
        const double t = time_ms([&] {
            for (const Row& r : rows) {
                auto* item = new QTreeWidgetItem(slow);
                item->setData(0, Qt::UserRole,
                              QVariantMap{{QStringLiteral("id"), r[0]}, {QStringLiteral("has_children"), r[2].toBool()}});
                item->setData(0, ekran_glowny::TREE_LABEL_ROLE, r[1]);
                item->setText(0, QString());
                auto* content = new QWidget();
                content->setObjectName(QStringLiteral("tree_item_content"));
                content->setMinimumWidth(0);
                content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                auto* layout = new QHBoxLayout(content);
                layout->setContentsMargins(6, 0, 6, 0);
                layout->setSpacing(6);
                auto* label = new QLabel(r[1].toString(), content);
                label->setObjectName(QStringLiteral("tree_item_label"));
                label->setMinimumWidth(0);
                label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                layout->addWidget(label, 1);
                if (r[2].toBool()) {
                    auto* arrow = new QLabel(QStringLiteral("\u203A"), content);
                    arrow->setObjectName(QStringLiteral("tree_item_arrow"));
                    arrow->setAlignment(Qt::AlignCenter);
                    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
                    layout->addWidget(arrow, 0, Qt::AlignRight);
                }
                slow->setItemWidget(item, 0, content);
            }
            slow->setCurrentItem(slow->topLevelItem(0));
            first_paint(slow);
        });
        baseline.samples << t;
        delete slow;
        settle();
    }
    print_figure(baseline);

    // --- speed-up of the painted rows over the widget per row ---
    const auto [open_lo, open_hi] = std::minmax_element(open.samples.begin(), open.samples.end());
    const auto [base_lo, base_hi] = std::minmax_element(baseline.samples.begin(), baseline.samples.end());
    print_figure(QStringLiteral("level_speedup_x"), median(baseline.samples) / median(open.samples),
                 *base_lo / *open_hi, *base_hi / *open_lo, baseline.samples.size(), QStringLiteral("x"), 1);
    return 0;
}
