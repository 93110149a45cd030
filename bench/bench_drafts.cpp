/*
 * Measures what keeping a draft of an unfinished visit costs: the bare write of the draft file,
 * and the delay of a key typed in the recommendations with or without a DraftKeeper on the screen.
 * Both use the same bulky visit of 200 findings and 10,240 characters of recommendations. They run
 * in a temporary directory and create data/ first, since the paths they use are relative.
 */
#include "bench/bench_drafts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QtTest>

#include "bench/bench_setup.h"
#include "db/baza.h"
#include "db/visit_draft.h"
#include "screens/examination/draft_keeper.h"
#include "screens/examination/ekran_glowny.h"

namespace orvenna::bench {

namespace {

QStringList findings_200()
{
    QStringList out;
    for (int i = 0; i < 200; ++i)
        out << QString::fromUtf8("Narządy wewnętrzne • Wątroba • Przewód żółciowy %1 • Żółć").arg(i);
    return out;
}

QString recommendations_10k()
{
    // Whole sentences are added until the length is reached or passed, and the cut then makes it
    // exactly 10,240 characters.
    QString out;
    while (out.size() < 10 * 1024)
        out += QString::fromUtf8("Pić dużo wody, unikać cukru; spacer codziennie. ");
    return out.left(10 * 1024);
}

}  // namespace

QList<double> draft_write_samples(int runs)
{
    return in_temporary_directory([runs] {
        QDir().mkpath(QStringLiteral("data"));
        VisitDraft draft;
        draft.store = QStringLiteral("file:data/orvenna.db");
        draft.client_id = 12345;
        draft.client_name = QString::fromUtf8("Zofia Wójcik");
        draft.findings = findings_200();
        draft.recommendations = recommendations_10k();
        draft.visit_id = 678;
        // The stamp repeats the draft's own client, findings and recommendations. The findings are
        // joined by a control character that none of them contains, so the joined text keeps their
        // boundaries.
        draft.stamp = VisitStamp{12345, draft.findings.join(QChar(0x1f)), draft.recommendations};
        QList<double> samples;
        for (int run = 0; run < runs + 1; ++run) {
            // Renewed before the clock starts, so the contents differ from write to write.
            draft.written = QDateTime::currentDateTimeUtc();
            QElapsedTimer clock;
            clock.start();
            FileError error;
            if (!save_draft(DRAFT_PATH, draft, &error))
                fail(qPrintable(error.reason));
            const double ms = clock.nsecsElapsed() / 1e6;
            if (run > 0)
                samples << ms;
        }
        return samples;
    });
}

QList<double> typing_latency_samples(int keys, bool with_drafts)
{
    return in_temporary_directory([keys, with_drafts] {
        QDir().mkpath(QStringLiteral("data"));
        baza db(ProgressCallback{}, empty_catalogue());
        ConfigMap config = screen_config();
        ekran_glowny screen(Translations{}, db, config);
        bool warned = false;
        if (with_drafts)
            new DraftKeeper(screen, Translations{}, DRAFT_PATH, QStringLiteral("file:data/orvenna.db"), &warned);
        screen.resize(1280, 860);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            fail("the examination screen was not shown");
        // Filled in before the timing, so that even the first key meets a full visit.
        for (const QString& finding : findings_200())
            screen.add_result_entry(finding);
        auto* rec = screen.findChild<QTextEdit*>(QStringLiteral("recommendations_box"));
        rec->setPlainText(recommendations_10k());
        rec->setFocus();
        rec->moveCursor(QTextCursor::End);
        QTest::qWait(50);

        QList<double> samples;
        // The first five keys warm up and are not counted.
        for (int key = 0; key < keys + 5; ++key) {
            const int before = rec->document()->characterCount();
            QElapsedTimer clock;
            clock.start();
            // The letters run from A to Z and start again, so key 26 is A once more.
            QTest::keyClick(rec, Qt::Key(Qt::Key_A + key % 26), Qt::NoModifier);
            const double ms = clock.nsecsElapsed() / 1e6;
            // One letter must add exactly one character; a key that was lost, or that replaced a
            // selection, would show here.
            if (rec->document()->characterCount() != before + 1)
                fail("the key did not reach the recommendations");
            if (key >= 5)
                samples << ms;
            // The typist's pace, with a pause now and then in which the draft is written.
            QTest::qWait(key % 25 == 24 ? DraftKeeper::DELAY_MS + 100 : 5);
        }
        // The first long pause follows key 24, so at least 20 counted keys are needed to reach it.
        // The writing falls into the pauses, outside the clock.
        if (with_drafts && !QFile::exists(DRAFT_PATH))
            fail("no draft was written");
        return samples;
    });
}

}  // namespace orvenna::bench
