// A visit in progress survives the program being killed: the real main
// window runs in a child process that builds a visit by clicks and keys and
// is killed with SIGKILL; the next start in the same working directory offers
// the visit back, or asks nothing where nothing was unsaved.

#include <QtTest>

#include <QProcess>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <csignal>
#include <cstdio>

#include "app/index.h"
#include "common/examination_parts.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "db/visit_draft.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;
namespace win = orvenna::test::win;
using MainWindow = orvenna::index;

namespace {

// Where the child is killed.
enum Moment { AfterClient, AfterFinding, WhileTyping, AfterSave, AfterClear };

const QString WAITED = QString::fromUtf8("Pić dużo wody");

// Runs the event loop until the draft on disk satisfies `want`, at most 20 s.
template <typename Want> bool wait_for_draft(Want want)
{
    for (int i = 0; i < 400; ++i) {
        VisitDraft d;
        if (read_draft(DRAFT_PATH, d, nullptr) == DraftRead::Whole && want(d))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Types text as keys, letters beyond Latin-1 too (QTest::keyClicks takes Latin-1 only).
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

bool wait_for_no_draft()
{
    for (int i = 0; i < 400 && QFile::exists(DRAFT_PATH); ++i)
        QTest::qWait(50);
    return !QFile::exists(DRAFT_PATH);
}

// The child: the program's main window in the working directory it was
// started in, driven to `moment`; prints "ready" and waits to be killed.
int run_child(int argc, char** argv, Moment moment)
{
    QApplication app(argc, argv);
    test::BoxAnswers boxes;  // the "saved" box
    MainWindow w;
    if (w.startup_exit_code() != 0 || !QTest::qWaitForWindowExposed(&w))
        return 2;
    ekran_glowny& s = *w.examination_view();
    const auto ready = [&app](bool reached) {
        std::puts(reached ? "ready" : "failed");
        std::fflush(stdout);
        return reached ? app.exec() : 3;
    };

    test::insert_client(*w.database(), QString::fromUtf8("Zofia"), QString::fromUtf8("Wójcik"));
    s.set_run_dialog([](QDialog& d) {
        auto& pick = static_cast<SearchClientDialog&>(d);
        type(exam::search_input(pick), QString::fromUtf8("Wójcik"));
        exam::clients_list(pick)->setCurrentRow(0);
        QTest::mouseClick(exam::accept_button(pick), Qt::LeftButton);
        return pick.result();
    });
    QTest::mouseClick(exam::search_client_button(s), Qt::LeftButton);
    if (moment == AfterClient)
        return ready(wait_for_draft([](const VisitDraft& d) { return d.client_id.has_value(); }));

    // A catalogue row into the manual input, then Insert makes it a finding.
    QTreeWidget* tree = exam::tree(s);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    QTest::keyClick(tree, Qt::Key_Insert);
    if (moment == AfterFinding)
        return ready(wait_for_draft([](const VisitDraft& d) { return d.findings.size() == 1; }));

    QTextEdit* rec = exam::recommendations(s);
    rec->setFocus();
    type(rec, WAITED);
    const bool written = wait_for_draft([](const VisitDraft& d) { return d.recommendations == WAITED; });
    if (moment == WhileTyping) {
        // Killed in the middle of the next words, before their draft.
        type(rec, QString::fromUtf8(" i spać"));
        return ready(written);
    }
    QTest::mouseClick(moment == AfterSave ? exam::save_button(s) : exam::clear_button(s), Qt::LeftButton);
    return ready(written && wait_for_no_draft());
}

}  // namespace

class TestDraftCrash : public QObject {
    Q_OBJECT
private slots:
    void killedAndStartedAgain_data();
    void killedAndStartedAgain();
};

void TestDraftCrash::killedAndStartedAgain_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("findings");
    QTest::addColumn<QString>("recommendations");
    QTest::newRow("after the client") << int(AfterClient) << true << 0 << QString();
    QTest::newRow("after the first finding") << int(AfterFinding) << true << 1 << QString();
    QTest::newRow("while typing recommendations") << int(WhileTyping) << true << 1 << WAITED;
    QTest::newRow("after a save") << int(AfterSave) << false << 0 << QString();
    QTest::newRow("after Wyczyść") << int(AfterClear) << false << 0 << QString();
}

void TestDraftCrash::killedAndStartedAgain()
{
    QFETCH(int, moment);
    QFETCH(bool, asked);
    QFETCH(int, findings);
    QFETCH(QString, recommendations);
    test::WorkDir dir;

    QProcess child;
    child.setWorkingDirectory(dir.path());
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--draft-child"), QString::number(moment)});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains('\n') && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        said += child.readAllStandardOutput();
    }
    QVERIFY2(said.startsWith("ready"), (said + child.readAllStandardError().right(2000)).constData());
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The program started again in the same working directory.
    test::BoxAnswers boxes;
    boxes.push(QMessageBox::Yes);
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The question comes once the other screens are built after the first paint.
    QTRY_VERIFY_WITH_TIMEOUT(win::stack(w)->count() >= 4, 20000);
    QTest::qWait(100);
    ekran_glowny& s = *w.examination_view();
    if (!asked) {
        QCOMPARE(boxes.count(), 0);
        QVERIFY(s.visit_is_empty());
        return;
    }
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().text.startsWith(QString::fromUtf8("Przywrócić niezapisaną wizytę?\nKlient: Zofia Wójcik.")));
    QVERIFY(s.current_client_id().has_value());
    QCOMPARE(exam::client_info_label(s)->text(), QString::fromUtf8("klient: Zofia Wójcik"));
    QCOMPARE(s.selected_entries().size(), findings);
    // At most the last second is lost.
    const QString rec = exam::recommendations(s)->toPlainText();
    QVERIFY2(rec.startsWith(recommendations) && QString(WAITED + " i spać").startsWith(rec), qPrintable(rec));

    if (findings == 0)
        return;
    // Saved now, the visit is stored once.
    const qint64 client = *s.current_client_id();
    QTest::mouseClick(exam::save_button(s), Qt::LeftButton);
    QCOMPARE(boxes.last().text, QStringLiteral("Wyniki badania zapisano."));
    const Row row =
        w.database()
            ->query(QStringLiteral("SELECT COUNT(*), MAX(zalecenia) FROM wizyty WHERE klient = ?"), {client})
            .fetchone()
            .value_or(Row());
    QVERIFY(!QFile::exists(DRAFT_PATH));
    QCOMPARE(row[0].toInt(), 1);
    QCOMPARE(row[1].toString(), rec);
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--draft-child") == 0)
        return run_child(argc, argv, Moment(QByteArray(argv[2]).toInt()));
    QApplication app(argc, argv);
    TestDraftCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_draft_crash.moc"
