// The draft of the visit in progress: written a second after the last change,
// removed when the visit is saved or cleared, offered back at the next start,
// and what is kept of a draft that cannot be used in full.

#include <QtTest>

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "common/examination_parts.h"
#include "common/file_size_limit.h"
#include "common/screen_fixture.h"
#include "common/testutil.h"
#include "db/baza.h"
#include "db/visit_draft.h"
#include "db/visit_record.h"
#include "db/visit_stamp.h"
#include "screens/examination/draft_keeper.h"
#include "screens/examination/ekran_glowny.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;

Q_DECLARE_METATYPE(VisitDraft)

class TestVisitDrafts : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void restoredScreenEqualsDraftedOne_data();
    void restoredScreenEqualsDraftedOne();
    void restoredAndSavedIsSavedDirectly_data();
    void restoredAndSavedIsSavedDirectly();
    void restoredEditStillNoticesOtherRoom_data();
    void restoredEditStillNoticesOtherRoom();
    void writtenOnceChangesPause();
    void removedBy_data();
    void removedBy();
    void closedScreenKeepsLastChange();
    void questionNamesClientAndTime();
    void answerNoDeletesDraft();
    void noDraftNoQuestion_data();
    void noDraftNoQuestion();
    void partlyUsableDraft_data();
    void partlyUsableDraft();
    void notADraftPutAside_data();
    void notADraftPutAside();
    void fullDiskKeepsOldDraftAndWarnsOnce();

private:
    // The store name given to each keeper and written into the drafts made by hand here. It must
    // be the same in both places: a draft naming another store comes back without its client and
    // its edited visit.
    const QString STORE = QStringLiteral("file:data/orvenna.db");
    std::unique_ptr<ekran_glowny> screen()
    {
        auto s = std::make_unique<ekran_glowny>(Translations(), *db, config);
        // No pointer is kept, because the keeper hangs below the screen in the object tree, where
        // keeper() finds it. Destroying the screen therefore destroys the keeper too, which the
        // tests use to stand for a crash or an exit.
        new DraftKeeper(*s, Translations(), DRAFT_PATH, STORE, &warned);
        return s;
    }
    // Dereferences the search result unchecked, so it is only for screens made by screen().
    static DraftKeeper& keeper(ekran_glowny& s) { return *s.findChild<DraftKeeper*>(); }
    // Puts the draft's visit on a screen as a practitioner's actions would.
    void show(ekran_glowny& s, const VisitDraft& d);
    // Restores the draft on disk into a new screen, answering the question Yes.
    std::unique_ptr<ekran_glowny> restored();
    QByteArray draft_bytes() const { return dir->read(DRAFT_PATH); }

    ConfigMap config = test::polish_primary_config();
    // All keepers made in one test share this flag through its address, so it has to outlive every
    // screen. init() sets it back to false.
    bool warned = false;
};

// QtTest runs this before every data row, not just once for each test function, so rows cannot
// pass a draft or a set warning flag on to each other.
void TestVisitDrafts::init()
{
    open_database();
    // Drafts go to data/draft.json, relative to the current directory, so the folder is made
    // before any test writes there.
    QDir().mkpath(QStringLiteral("data"));
    warned = false;
}

// The screens are locals of the test functions and hold a reference to the database. They are gone
// by the time this runs, so closing it here leaves no screen behind with a dead reference.
void TestVisitDrafts::cleanup()
{
    close_database();
}

// A failed QVERIFY in here returns from this helper only; the calling test goes on to its next
// line.
void TestVisitDrafts::show(ekran_glowny& s, const VisitDraft& d)
{
    // The visit comes first because loading it also brings its client. Otherwise the name is split
    // at its first blank: "Zofia Wójcik-Łąka" gives "Zofia" and "Wójcik-Łąka", and a longer
    // surname with blanks stays whole in the second part.
    if (d.visit_id)
        QVERIFY(s.load_visit_for_edit(*d.visit_id));
    else if (d.client_id)
        s.set_current_client(*d.client_id, d.client_name.section(' ', 0, 0), d.client_name.section(' ', 1));
    // Loading a visit has already filled the list with its stored findings, such as "old". Without
    // this they would stand before the drafted ones.
    exam::selected_list(s)->clear_entries();
    for (const QString& f : d.findings)
        s.add_result_entry(f);
    exam::manual_input(s)->setPlainText(d.manual_text);
    exam::recommendations(s)->setPlainText(d.recommendations);
}

std::unique_ptr<ekran_glowny> TestVisitDrafts::restored()
{
    auto s = screen();
    // The answer has to be queued before the offer, since the question is asked and answered
    // inside offer_restore(). A test counting boxes afterwards finds this question as the first
    // one.
    boxes->push(QMessageBox::Yes);
    keeper(*s).offer_restore();
    return s;
}

void TestVisitDrafts::restoredScreenEqualsDraftedOne_data()
{
    QTest::addColumn<bool>("with_client");
    // A row may set editing only together with with_client, because the test dereferences the
    // client's id to create the visit.
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("recommendations");

    QStringList many;
    // Both numbers change from entry to entry, from "Wynik 0 • część 500" to "Wynik 499 • część
    // 1", so a lost, doubled or reordered finding shows up in the comparison.
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("Wynik %1 • część %2").arg(i).arg(500 - i);
    QTest::newRow("polish letters") << true << false
                                    << QStringList{QString::fromUtf8("Żółć • Wątroba"), QString::fromUtf8("Łękotka")}
                                    << QString::fromUtf8("Ząb\nŚledziona")
                                    << QString::fromUtf8("Pić wodę. Źródło: ćwiczenia, gęś.");
    // The first literal is split after \x01 because a hex escape takes every hex digit that
    // follows, and the "b" would become part of it. The second finding looks like the draft's own
    // JSON, so it survives only if quotes, backslashes and brackets are escaped.
    QTest::newRow("control characters in a finding")
        << true << false
        << QStringList{QStringLiteral("a\x01"
                                      "b\tc\x1b[31m"),
                       QStringLiteral("\\\"}]{\"orvenna_draft\":2}"), QString::fromUtf8("\u2028line\u202eRTL 😀")}
        << QStringLiteral("  blank lines kept  \n\n\nend") << QStringLiteral("<b>not markup</b> & \\u0000");
    QTest::newRow("500 findings") << true << false << many << QString() << QStringLiteral("x");
    QTest::newRow("empty recommendation")
        << true << false << QStringList{QStringLiteral("A")} << QString() << QString();
    QTest::newRow("no client yet") << false << false << QStringList{QStringLiteral("A")} << QStringLiteral("B")
                                   << QStringLiteral("C");
    QTest::newRow("edited visit") << true << true << QStringList{QStringLiteral("changed"), QStringLiteral("B")}
                                  << QString() << QStringLiteral("new advice");
}

void TestVisitDrafts::restoredScreenEqualsDraftedOne()
{
    QFETCH(bool, with_client);
    QFETCH(bool, editing);
    VisitDraft want;
    QFETCH(QStringList, findings);
    want.findings = findings;
    QFETCH(QString, manual);
    want.manual_text = manual;
    QFETCH(QString, recommendations);
    want.recommendations = recommendations;
    if (with_client) {
        want.client_id = test::insert_client(*db, QString::fromUtf8("Zofia"), QString::fromUtf8("Wójcik-Łąka"));
        want.client_name = QString::fromUtf8("Zofia Wójcik-Łąka");
    }
    if (editing)
        want.visit_id = test::insert_visit(*db, *want.client_id, "2026-01-02", "old", "old advice");

    auto first = screen();
    show(*first, want);
    // Writes at once instead of waiting for the timer.
    QVERIFY(keeper(*first).write_now());
    // Client data: readable by its owner only.
    QCOMPARE(QFileInfo(DRAFT_PATH).permissions(),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Taken from the screen, since it holds what the wanted draft lacks: for an edited visit, the
    // stamp set when the visit was loaded.
    const VisitDraft drafted = first->visit_draft();
    // The first screen goes before the second is made, so two keepers never work on the same draft
    // file.
    first.reset();

    auto second = restored();
    QCOMPARE(boxes->count(), 1);  // the question, and no note
    const VisitDraft got = second->visit_draft();
    QCOMPARE(got.client_id, drafted.client_id);
    QCOMPARE(got.client_name, drafted.client_name);
    QCOMPARE(got.findings, want.findings);
    QCOMPARE(got.manual_text, want.manual_text);
    QCOMPARE(got.recommendations, want.recommendations);
    QCOMPARE(got.visit_id, want.visit_id);
    QCOMPARE(got.stamp.has_value(), editing);
    // The stamp must still hold the visit as it was stored when opened, "old" and "old advice",
    // and not the changed text on the screen. A later save compares against it to notice another
    // room's change.
    if (editing) {
        QCOMPARE(got.stamp->wynik, QStringLiteral("old"));
        QCOMPARE(got.stamp->zalecenia, QStringLiteral("old advice"));
    }
    // Comes after the single comparisons, which tell which field differs; this one only says that
    // something does.
    QVERIFY(got == drafted);
    QCOMPARE(exam::selected_list(*second)->count(), want.findings.size());
    if (with_client)
        QVERIFY(exam::client_info_label(*second)->text().endsWith(want.client_name));
}

// A visit brought back from its draft and saved is, byte for byte, the
// visit saved without a crash: what no store keeps (a lone surrogate,
// U+0000) goes into the draft by the store's own rule, and control
// characters come back as they went.
void TestVisitDrafts::restoredAndSavedIsSavedDirectly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lone high surrogate") << QString(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00));
    QTest::newRow("U+0000") << QString(QStringLiteral("x") + QChar(0) + QStringLiteral("y"));
    // Each of these hex escapes ends at a character that is not a hex digit: "[", a backslash or
    // the closing quote.
    QTest::newRow("control characters") << QStringLiteral("\x01\x1b[31m\x7f\x1f");
    QTest::newRow("carriage return") << QStringLiteral("a\rb");
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c\u0085d");
    QTest::newRow("no-break space, byte-order mark") << QStringLiteral("\ufeffa\u00a0b");
}

void TestVisitDrafts::restoredAndSavedIsSavedDirectly()
{
    QFETCH(QString, text);
    const qint64 c = test::insert_client(*db, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    // Puts the text at the end of a finding, at the end of two manual lines and at the start of
    // the recommendations, so a character dropped at either edge of a field is noticed.
    const auto fill = [&](ekran_glowny& s) {
        s.set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
        s.add_result_entry(QStringLiteral("found ") + text);
        exam::manual_input(s)->setPlainText(QStringLiteral("typed ") + text + QStringLiteral("\nnext ") + text);
        exam::recommendations(s)->setPlainText(text + QStringLiteral(" advice"));
    };
    // The manual lines become a finding, then the visit is saved.
    const auto save = [&](ekran_glowny& s) {
        QTest::mouseClick(exam::save_result_button(s), Qt::LeftButton);
        QTest::mouseClick(exam::save_button(s), Qt::LeftButton);
        // The newest row is the visit just saved, which matters on the second call, when the
        // directly saved visit is in the table too. The id is left out of the columns, as it
        // differs between the two.
        const Row row = db->query(QStringLiteral("SELECT klient, wynik, zalecenia FROM wizyty ORDER BY id DESC"))
                            .fetchone()
                            .value_or(Row());
        return row.values();
    };
    QVariantList direct;
    {
        auto s = screen();
        fill(*s);
        direct = save(*s);
    }
    // A failed query would give an empty list, and two empty lists would compare equal at the end.
    // This makes sure there is a real row to compare with.
    QCOMPARE(direct.size(), 3);
    {
        auto s = screen();
        fill(*s);
        QVERIFY(keeper(*s).write_now());
    }  // the crash
    auto back = restored();
    QCOMPARE(save(*back), direct);
}

void TestVisitDrafts::restoredEditStillNoticesOtherRoom_data()
{
    QTest::addColumn<bool>("changed_elsewhere");
    QTest::newRow("saved in another room since") << true;
    QTest::newRow("unchanged") << false;
}

void TestVisitDrafts::restoredEditStillNoticesOtherRoom()
{
    QFETCH(bool, changed_elsewhere);
    const qint64 c = test::insert_client(*db, "Anna", "Nowak");
    const qint64 v = test::insert_visit(*db, c, "2026-01-02", "A", "");
    {
        auto s = screen();
        QVERIFY(s->load_visit_for_edit(v));
        // The draft written next carries both this text and the stamp of the visit as loaded, with
        // empty recommendations.
        exam::recommendations(*s)->setPlainText(QStringLiteral("mine"));
        QVERIFY(keeper(*s).write_now());
    }
    // The other room saves the same visit after this room opened it, before the crash.
    if (changed_elsewhere) {
        // The test's own connection plays the other room. Only the stored row changes; the draft
        // on disk keeps the older stamp.
        db->query(QStringLiteral("UPDATE wizyty SET zalecenia = ? WHERE id = ?"), {QStringLiteral("theirs"), v});
        QVERIFY(db->conn.commit());
    }
    auto s = restored();
    QCOMPARE(s->current_visit_id(), std::optional<qint64>(v));
    // Drops the restore question from the record, so the counts below cover the save alone. Cancel
    // is the answer to the conflict question, and it must leave "theirs" in the store.
    boxes->clear();
    boxes->push(QMessageBox::Cancel);
    s->save_visit();
    if (changed_elsewhere) {
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().title, QStringLiteral("Wizyta zmieniona"));
        QCOMPARE(db->query(QStringLiteral("SELECT zalecenia FROM wizyty")).fetchone().value_or(Row())[0].toString(),
                 QStringLiteral("theirs"));
    } else {
        QCOMPARE(boxes->last().text, QStringLiteral("Wyniki badania zapisano."));
        QCOMPARE(db->query(QStringLiteral("SELECT zalecenia FROM wizyty")).fetchone().value_or(Row())[0].toString(),
                 QStringLiteral("mine"));
    }
}

void TestVisitDrafts::writtenOnceChangesPause()
{
    auto s = screen();
    QTextEdit* rec = exam::recommendations(*s);
    auto* timer = keeper(*s).findChild<QTimer*>();
    QVERIFY(timer);
    rec->setFocus();
    QTest::keyClicks(rec, QStringLiteral("abc"));
    // Typing waits for nothing: the key is in the widget, the draft not yet written.
    QCOMPARE(rec->toPlainText(), QStringLiteral("abc"));
    QVERIFY(!QFile::exists(DRAFT_PATH));
    QVERIFY(timer->isActive());
    QTest::qWait(400);
    // With a delay of one second, 400 ms of waiting would leave at most 600 ms on the timer. More
    // than 600 ms left after this key proves that the wait began anew.
    QTest::keyClick(rec, 'd');
    // Each change starts the wait again.
    QVERIFY(timer->remainingTime() > 600);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DRAFT_PATH), 5000);
    VisitDraft d;
    QCOMPARE(read_draft(DRAFT_PATH, d, nullptr), DraftRead::Whole);
    QCOMPARE(d.recommendations, QStringLiteral("abcd"));
    QCOMPARE(d.store, STORE);
    // The time is kept in UTC, so it is compared with UTC. Ten minutes of tolerance are enough to
    // tell a fresh time from a missing one or one shifted by a time zone.
    QVERIFY(qAbs(d.written.secsTo(QDateTime::currentDateTimeUtc())) < 600);
}

void TestVisitDrafts::removedBy_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save") << "save";
    QTest::newRow("Wyczyść") << "clear";
    QTest::newRow("emptied by hand") << "by hand";
}

void TestVisitDrafts::removedBy()
{
    QFETCH(QString, action);
    auto s = screen();
    const qint64 c = test::insert_client(*db, "Anna", "Nowak");
    s->set_current_client(c, "Anna", "Nowak");
    s->add_result_entry(QStringLiteral("A"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("advice"));
    QVERIFY(keeper(*s).write_now());
    QVERIFY(QFile::exists(DRAFT_PATH));
    // Leaves a write pending when the visit is saved or cleared. That write must not bring the
    // removed draft back.
    exam::recommendations(*s)->setPlainText(QStringLiteral("advice 2"));  // the timer runs

    if (action == "save") {
        QTest::mouseClick(exam::save_button(*s), Qt::LeftButton);
        QCOMPARE(boxes->last().text, QStringLiteral("Wyniki badania zapisano."));
    } else if (action == "clear") {
        QTest::mouseClick(exam::clear_button(*s), Qt::LeftButton);
    } else {
        // Emptying one field is not enough to remove the draft; the visit has to be empty as a
        // whole, which clear_all() brings about.
        exam::recommendations(*s)->clear();
        QVERIFY(QFile::exists(DRAFT_PATH));  // a finding and the client still there
        s->clear_all();
    }
    // At once, not a second later: a crash right after must not bring it back.
    QVERIFY(!QFile::exists(DRAFT_PATH));
    // Waits past the full delay, so that a timer still running would have fired and written the
    // file again.
    QTest::qWait(DraftKeeper::DELAY_MS + 300);
    QVERIFY(!QFile::exists(DRAFT_PATH));
    // Closing a screen writes a change that is still waiting, so this also checks that nothing is
    // left to write.
    s.reset();
    QVERIFY(!QFile::exists(DRAFT_PATH));
}

void TestVisitDrafts::closedScreenKeepsLastChange()
{
    // A deliberate exit with a visit still on the screen keeps it for the next start.
    {
        auto s = screen();
        s->add_result_entry(QStringLiteral("A"));
        // The block ends long before the delay is over and nothing calls write_now(), so the file
        // read below can only come from closing the screen.
        exam::recommendations(*s)->setPlainText(QStringLiteral("typed just now"));
    }
    VisitDraft d;
    QCOMPARE(read_draft(DRAFT_PATH, d, nullptr), DraftRead::Whole);
    QCOMPARE(d.recommendations, QStringLiteral("typed just now"));
}

void TestVisitDrafts::questionNamesClientAndTime()
{
    VisitDraft d;
    d.store = STORE;
    // Built from local time and stored as UTC. The question turns it back into local time, so the
    // expected 15:42 holds in whatever time zone the test runs.
    d.written = QDateTime(QDate(2026, 3, 4), QTime(15, 42), Qt::LocalTime).toUTC();
    d.client_id = test::insert_client(*db, "Anna", "Nowak");
    d.client_name = QStringLiteral("Anna Nowak");
    d.findings = {QStringLiteral("A")};
    QVERIFY(save_draft(DRAFT_PATH, d, nullptr));
    auto s = restored();
    QCOMPARE(boxes->count(), 1);
    const ShownBox& q = boxes->last();
    QCOMPARE(
        q.text,
        QString::fromUtf8("Przywrócić niezapisaną wizytę?\nKlient: Anna Nowak. Ostatnia zmiana: 04.03.2026 15:42."));
    QCOMPARE(q.title, QStringLiteral("Niezapisana wizyta"));
    QCOMPARE(q.default_button, QMessageBox::Yes);
    QCOMPARE(q.buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
    // The client's name is part of the text, and plain format keeps any markup characters in it
    // from being interpreted.
    QCOMPARE(q.text_format, Qt::PlainText);
    QCOMPARE(s->current_client_id(), d.client_id);
}

void TestVisitDrafts::answerNoDeletesDraft()
{
    VisitDraft d;
    d.store = STORE;
    d.written = QDateTime::currentDateTimeUtc();
    d.findings = {QStringLiteral("A")};
    QVERIFY(save_draft(DRAFT_PATH, d, nullptr));
    auto s = screen();
    boxes->push(QMessageBox::No);
    keeper(*s).offer_restore();
    QCOMPARE(boxes->count(), 1);
    QVERIFY(!QFile::exists(DRAFT_PATH));
    QVERIFY(s->visit_is_empty());
    // With the file gone there is nothing left to offer, so the count stays at one.
    keeper(*s).offer_restore();
    QCOMPARE(boxes->count(), 1);
}

void TestVisitDrafts::noDraftNoQuestion_data()
{
    QTest::addColumn<bool>("empty_draft");
    QTest::newRow("no file") << false;
    QTest::newRow("a draft of an empty screen") << true;
}

void TestVisitDrafts::noDraftNoQuestion()
{
    QFETCH(bool, empty_draft);
    if (empty_draft) {
        // Only the store is filled in, so there is nothing worth restoring. The offer must remove
        // such a file without asking.
        VisitDraft d;
        d.store = STORE;
        QVERIFY(save_draft(DRAFT_PATH, d, nullptr));
    }
    auto s = screen();
    keeper(*s).offer_restore();
    QCOMPARE(boxes->count(), 0);
    QVERIFY(!QFile::exists(DRAFT_PATH));
}

void TestVisitDrafts::partlyUsableDraft_data()
{
    // Picks the branch that spoils the draft or the store in the test. Every row expects both
    // findings back, whatever else is lost.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("client_kept");
    QTest::addColumn<bool>("visit_kept");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QString>("note");
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    QTest::newRow("another store") << "store" << false << false << ab
                                   << QString::fromUtf8("Szkic powstał przy innej bazie danych: przywrócono wyniki i "
                                                        "zalecenia, bez klienta i bez edytowanej wizyty.");
    QTest::newRow("client erased since") << "client" << false << false << ab
                                         << QString::fromUtf8("Klienta Anna Nowak nie ma już w bazie danych: "
                                                              "przywrócono wyniki i zalecenia, bez klienta.");
    QTest::newRow("edited visit deleted since")
        << "visit" << true << false << ab
        << QString::fromUtf8("Edytowanej wizyty nie ma już w bazie danych: zostanie zapisana jako nowa wizyta.");
    QTest::newRow("a damaged member") << "member" << true << true << ab
                                      << QString::fromUtf8("Część szkicu była uszkodzona; przywrócono to, co dało "
                                                           "się odczytać.");
}

void TestVisitDrafts::partlyUsableDraft()
{
    QFETCH(QString, damage);
    QFETCH(bool, client_kept);
    QFETCH(bool, visit_kept);
    QFETCH(QStringList, findings);
    QFETCH(QString, note);
    const qint64 c = test::insert_client(*db, "Anna", "Nowak");
    const qint64 v = test::insert_visit(*db, c, "2026-01-02", "A", "");
    {
        auto s = screen();
        QVERIFY(s->load_visit_for_edit(v));
        // The stored visit has finding "A", so with this one the draft holds "A" and "B", along
        // with the client, the visit and the advice. Each kind of damage starts from that.
        s->add_result_entry(QStringLiteral("B"));
        exam::recommendations(*s)->setPlainText(QStringLiteral("advice"));
        QVERIFY(keeper(*s).write_now());
    }
    if (damage == "store") {
        // The file is changed only after its screen has closed, so no keeper can write over the
        // damage.
        dir->write(DRAFT_PATH, draft_bytes().replace(STORE.toUtf8(), "postgres:other-host:5432/orvenna"));
    } else if (damage == "client") {
        // The visits go before the client they refer to. The edited visit is lost as well, yet a
        // single note about the client is expected.
        db->query(QStringLiteral("DELETE FROM wizyty WHERE klient = ?"), {c});
        db->query(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {c});
        QVERIFY(db->conn.commit());
    } else if (damage == "visit") {
        db->query(QStringLiteral("DELETE FROM wizyty WHERE id = ?"), {v});
        QVERIFY(db->conn.commit());
    } else {
        // The list becomes [17,{"x":1},"A","B"]. The two members that are not text are skipped,
        // and those after them are still read, in order.
        dir->write(DRAFT_PATH, draft_bytes().replace("\"findings\":[", "\"findings\":[17,{\"x\":1},"));
    }

    auto s = restored();
    QCOMPARE(boxes->count(), 2);  // the question, then one note
    QCOMPARE(boxes->last().text, note);
    QCOMPARE(s->selected_entries(), findings);
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("advice"));
    QCOMPARE(s->current_client_id().has_value(), client_kept);
    QCOMPARE(s->current_visit_id().has_value(), visit_kept);
    // What is restored is the draft from now on: no note at the next start.
    auto again = restored();
    QCOMPARE(boxes->count(), 3);
    QCOMPARE(again->selected_entries(), findings);
}

void TestVisitDrafts::notADraftPutAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    // The length is given because the bytes include zeros: 8 before them, 2 zeros and 7 letters
    // make 17. Without it the array would end at the first zero.
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 17);
    QTest::newRow("cut short") << QByteArray("{\"orvenna_draft\":1,\"findings\":[\"A\"");
    QTest::newRow("a JSON array") << QByteArray("[1,2,3]");
    QTest::newRow("another program's JSON") << QByteArray("{\"findings\":[\"A\"]}");
    // The findings are readable here, but a draft with a higher version number is put aside whole
    // and not restored in part.
    QTest::newRow("a later version") << QByteArray("{\"orvenna_draft\":2,\"findings\":[\"A\"]}");
    QTest::newRow("nested deep") << QByteArray(100000, '[');
    // Well-formed and marked as version 1, with a text that alone reaches the limit. The few bytes
    // around it push the file over, so its size is what rules it out.
    QTest::newRow("oversized") << (QByteArray("{\"orvenna_draft\":1,\"manual\":\"") + QByteArray(MAX_DRAFT_BYTES, 'x')
                                   + QByteArray("\"}"));
}

void TestVisitDrafts::notADraftPutAside()
{
    QFETCH(QByteArray, bytes);
    dir->write(DRAFT_PATH, bytes);
    auto s = screen();
    keeper(*s).offer_restore();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text,
             QString::fromUtf8("Plik data/draft.json nie jest szkicem wizyty, więc nie można go "
                               "przywrócić. Zachowano go jako data/draft.json.bad."));
    QVERIFY(!boxes->last().details.isEmpty());
    QVERIFY(!QFile::exists(DRAFT_PATH));
    // The file is moved aside byte for byte, so whatever it held can still be recovered by hand.
    QCOMPARE(dir->read(DRAFT_PATH + QStringLiteral(".bad")), bytes);
    QVERIFY(s->visit_is_empty());
    // Asked once, not at every start.
    keeper(*s).offer_restore();
    QCOMPARE(boxes->count(), 1);
}

void TestVisitDrafts::fullDiskKeepsOldDraftAndWarnsOnce()
{
    auto s = screen();
    exam::recommendations(*s)->setPlainText(QStringLiteral("first"));
    QVERIFY(keeper(*s).write_now());
    const QByteArray before = draft_bytes();
    {
        // The draft on disk fits with 20 bytes to spare, but the phrase typed below adds 36
        // characters, so every new draft is too long to be written.
        test::FileSizeLimit full(before.size() + 20);
        QVERIFY(full.ok());
        QTextEdit* rec = exam::recommendations(*s);
        // Setting the text leaves the cursor at the start. From the end, typing appends, and the
        // last check relies on that when it looks for a final "z".
        rec->moveCursor(QTextCursor::End);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(rec, QStringLiteral("more text than the disk has room for"));
            // The first round waits for the warning. Later rounds pass here at once and then wait
            // out the delay below, giving each further failed write time to show a second warning,
            // which must not come.
            QTRY_VERIFY_WITH_TIMEOUT(boxes->count() == 1 || i > 0, 5000);
            QTest::qWait(DraftKeeper::DELAY_MS + 200);
        }
        QVERIFY(!keeper(*s).write_now());
    }
    // A failed write must leave the earlier draft whole, neither cut short nor emptied.
    QCOMPARE(draft_bytes(), before);
    QCOMPARE(boxes->count(), 1);
    QVERIFY(boxes->last().text.startsWith(QStringLiteral("Nie można zapisać szkicu wizyty w pliku data/draft.json.")));
    QVERIFY(!boxes->last().details.isEmpty());
    // Lists whatever a failed write could have left beside the draft under a name starting with
    // "draft".
    QStringList leftovers = QDir(QStringLiteral("data")).entryList({QStringLiteral("draft*")}, QDir::Files);
    QCOMPARE(leftovers, QStringList{QStringLiteral("draft.json")});
    // The disk has room again: the next change is written.
    QTest::keyClick(exam::recommendations(*s), 'z');
    // The limit ended with the block above, so the same keeper can write again: earlier failures
    // must not have switched it off.
    QVERIFY(keeper(*s).write_now());
    VisitDraft d;
    QCOMPARE(read_draft(DRAFT_PATH, d, nullptr), DraftRead::Whole);
    QVERIFY(d.recommendations.endsWith('z'));
}

QTEST_MAIN(TestVisitDrafts)
#include "tst_visit_drafts.moc"
