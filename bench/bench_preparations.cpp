/*
 * Measures how fast the preparations screen answers typing, against a database it fills with
 * generated rows first. The whole measurement runs as a callback of in_temporary_directory, so the
 * database lives in a folder of its own. keystroke_samples then drives the search field and calls
 * back into the steps given here to paint, check and settle. The widgets are found by object name,
 * so those names must stay in step with the screen.
 */
#include "bench/bench_preparations.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QtTest>

#include <random>

#include "bench/bench_setup.h"
#include "db/baza.h"
#include "screens/preparations/zavrin_suplements_view.h"

namespace orvenna::bench {

namespace {

constexpr int PREPARATIONS = 10000;

// Names as a supplement line has them: a brand, a substance, a strength or
// a form, many words shared.
void fill_preparations(baza& db)
{
    const QStringList brands{"Zavrin", "ZAVRIN", "Zavrin Bio", "Zavrin Forte", "Zavrin Kids", "Zavrin Max"};
    const QStringList substances{"Magnez",    "Witamina C",  "Witamina D3",  "Cynk",      "Selen",
                                 "Omega-3",   "Żelazo",      "Kwas foliowy", "Probiotyk", "Koenzym Q10",
                                 "Kurkuma",   "Ashwagandha", "Żeń-szeń",     "Kolagen",   "Witamina B12",
                                 "Chrom",     "Jod",         "Potas",        "Lecytyna",  "Melatonina",
                                 "Spirulina", "Chlorella",   "Ostropest",    "Głóg",      "Melisa"};
    const QStringList forms{"kapsułki", "tabletki", "krople", "proszek", "syrop", "saszetki", "żelki", "płyn"};

    // A fixed seed repeats the same sequence, so runs of one build search the same rows and their
    // times can be compared.
    std::mt19937 random(20240615);
    for (int i = 0; i < PREPARATIONS; ++i) {
        // The two-string arg call fills %1 and %2 together, and the later calls fill %3 and %4.
        // Strengths run from 50 to 2000 in steps of 50: a remainder of 9 gives 50 * 10 = 500.
        const QString nazwa =
            QStringLiteral("%1 %2 %3 mg %4")
                .arg(brands.at(int(random() % brands.size())), substances.at(int(random() % substances.size())))
                .arg(50 * (1 + int(random() % 40)))
                .arg(forms.at(int(random() % forms.size())));
        // About one row in three, where the remainder is 0, gets a null description; the others
        // carry their row number, which makes them distinct.
        const QString opis = random() % 3 ? QStringLiteral("1 porcja dziennie, %1").arg(i) : QString();
        db.query(QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES (?, ?)"), {nazwa, opis});
    }
    if (!db.conn.commit())
        fail("the preparations could not be stored");
}

}  // namespace

QList<double> preparations_search_10k_samples(int passes)
{
    return in_temporary_directory([passes] {
        baza db(ProgressCallback{}, empty_catalogue());
        fill_preparations(db);

        ZavrinSuplementsView view(Translations{}, screen_config(), db);
        view.resize(1100, 800);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            fail("the preparations screen was not shown");
        auto* search = view.findChild<QLineEdit*>(QStringLiteral("search_input"));
        auto* list = view.findChild<QListWidget*>(QStringLiteral("preparaty_list"));
        auto* header = view.findChild<QLabel*>(QStringLiteral("zavrin_header_title"));
        if (!search || !list || !header)
            fail("the preparations screen lacks its search field or list");
        search->setFocus();

        // A common word, a rare one, letters outside ASCII, LIKE wildcards,
        // and no match at all.
        const QStringList phrases{QStringLiteral("magnez"), QStringLiteral("zavrin kids"), QStringLiteral("Żeń-szeń"),
                                  QStringLiteral("q10 5_0 %kaps"), QStringLiteral("xqzwv")};
        TypingSteps steps;
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // it outside the timing.
        steps.paint = [list] { list->viewport()->repaint(); };
        steps.check = [list, header, &view] {
            if (list->count() > view.page_size() || !header->text().endsWith(QLatin1Char(')')))
                fail("the preparations list was not refilled as it should be");
        };
        steps.settle = [] { QCoreApplication::processEvents(); };
        // The phrases have 43 characters together, so 6 passes give 5 * 43 = 215 times.
        const QList<double> samples = keystroke_samples(search, phrases, passes, steps);
        // This relies on the last phrase matching nothing: an empty list then shows that the final
        // keystroke was searched. A new phrase belongs before it.
        if (search->text() != phrases.last() || list->count() != 0)
            fail("the search field did not take the keystrokes");
        return samples;
    });
}

}  // namespace orvenna::bench
