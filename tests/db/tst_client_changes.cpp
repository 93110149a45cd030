// A client's record on request, on the database: correcting a client (and
// noticing another room's change since it was copied), erasing a client with
// every visit in one transaction, and a visit saved elsewhere for a client
// that is gone.

#include <QFile>
#include <QtTest>

#include "common/other_connection.h"
#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/client_erase.h"
#include "db/client_record.h"
#include "db/visit_history.h"
#include "db/visit_record.h"

using namespace orvenna;

// Runs corrections, erasures and late visits against real databases and checks the outcome
// returned, the rows left and, in most tests, that no transaction stays open. Qt Test calls a slot
// ending in _data first and then runs its namesake once for each row added there. The tests that
// need another room open a second connection to the same store and act through it before or after
// the call under test. Every test sets up its own working directory and database, so none depends
// on what another left behind.
class TestClientChanges : public QObject {
    Q_OBJECT
private slots:
    void correct_data();
    void correct();
    void correctionFailureRollsBack();
    void eraseTakesClientAndVisitsOnly();
    void eraseMissingClientChangesNothing();
    void eraseFailureKeepsEverything();
    void otherRoomsVisitForErasedClientRefused_data();
    void otherRoomsVisitForErasedClientRefused();
    void erasedClientLeavesNoBytesInTheFile();
};

namespace {

// The id is not set here: write_client() returns the one the store gave, and the tests use that.
Client sample_client()
{
    Client c;
    c.imie = QStringLiteral("Zofia");
    c.nazwisko = QStringLiteral("Łęcka");
    c.data_urodzenia = QStringLiteral("1990-04-05");
    c.adres = QStringLiteral("ul. Długa 1");
    c.telefon = QStringLiteral("600 100 200");
    c.email = QStringLiteral("z@example.org");
    c.plec = WOMAN;
    return c;
}

// Reads just the first column of the first row, which suits COUNT(*) queries because they give
// exactly one row.
int rows(baza& db, const QString& sql, const QVariantList& params = {})
{
    return db.query(sql, params).fetchone().value_or(Row())[0].toInt();
}

}  // namespace

void TestClientChanges::correct_data()
{
    QTest::addColumn<QString>("writer");  // who changes or erases the row after the copy; empty: nobody
    QTest::addColumn<QString>("elsewhere");  // "change" or "erase"
    QTest::addColumn<bool>("with_copy");  // false: "save anyway"
    QTest::addColumn<int>("outcome");
    // An empty value means more than a missing phone: correct() then expects no client row at all.
    QTest::addColumn<QString>("phone_after");

    const int updated = int(ClientWrite::Updated);
    QTest::newRow("unchanged since copied") << ""
                                            << "" << true << updated << "601 000 000";
    QTest::newRow("changed by a second program") << "second baza"
                                                 << "change" << true << int(ClientWrite::Changed) << "700 700 700";
    QTest::newRow("changed by a plain connection") << "sqlite3"
                                                   << "change" << true << int(ClientWrite::Changed) << "700 700 700";
    // With no copy to compare against, the outside change goes unnoticed and the corrected phone
    // 601 000 000 replaces 700 700 700.
    QTest::newRow("changed, saved anyway") << "second baza"
                                           << "change" << false << updated << "601 000 000";
    QTest::newRow("erased since copied") << "second baza"
                                         << "erase" << true << int(ClientWrite::Missing) << "";
    // Saving anyway skips the comparison but does not bring an erased client back; the outcome is
    // the same as with a copy.
    QTest::newRow("erased, saved anyway") << "second baza"
                                          << "erase" << false << int(ClientWrite::Missing) << "";
}

void TestClientChanges::correct()
{
    ORVENNA_FETCH_WRITER(writer);
    QFETCH(QString, elsewhere);
    QFETCH(bool, with_copy);
    QFETCH(int, outcome);
    QFETCH(QString, phone_after);

    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    const qint64 id = write_client(db, sample_client()).client_id;
    // Stored so that the end of the test can check that a correction keeps the client's id, by
    // which visits refer to their client.
    const qint64 visit = test::insert_visit(db, id, QStringLiteral("2024-01-02"), QStringLiteral("W"), QString());
    // Must be read before the other writer acts, since this is the state update_client() compares
    // with the stored row.
    const ReadResult<Client> copied = read_client(db, id);
    QVERIFY(copied);

    // The other connection lives only in this block, so its change is finished before the
    // correction starts.
    if (!writer.isEmpty()) {
        test::OtherConnection other(test::OtherConnection::kind_of(writer), test::small_catalogue());
        if (elsewhere == QLatin1String("change"))
            QVERIFY(other.write(QStringLiteral("UPDATE klienci SET telefon = '700 700 700' WHERE id = ?"), {id}));
        else
            QVERIFY(other.write(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {id}));
    }

    // Starts from the copy because update_client() takes no separate id: when saving anyway,
    // values is the only argument that can tell it which client to correct.
    Client values = *copied;
    values.imie = QStringLiteral("Zofia Maria");
    values.telefon = QStringLiteral("601 000 000");
    values.plec = MAN;
    const ClientWriteResult written = update_client(db, values, with_copy ? copied.optional() : std::nullopt);
    QCOMPARE(int(written.outcome), outcome);
    // A refused correction reports client id 0, so callers can't take the id as a sign of success
    // without looking at the outcome.
    QCOMPARE(written.client_id, written.outcome == ClientWrite::Updated ? id : 0);
    // Holds for the refused outcomes too; a transaction left open could keep other rooms from
    // writing.
    QVERIFY(!db.conn.in_transaction());

    const ReadResult<Client> now = read_client(db, id);
    QCOMPARE(now.is_found(), !phone_after.isEmpty());
    if (now) {
        QCOMPARE(now->telefon, phone_after);
        if (written.outcome == ClientWrite::Updated) {
            QCOMPARE(*now, values);
            // The visits stay the client's.
            QCOMPARE(read_visit(db, visit).value().client_id, id);
        } else {
            // The other writer touched only the phone, so the old first name shows that the
            // refused correction was not partly written.
            QCOMPARE(now->imie, copied->imie);
        }
    }
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM klienci")), now ? 1 : 0);
}

void TestClientChanges::correctionFailureRollsBack()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    QStringList reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });
    const qint64 id = write_client(db, sample_client()).client_id;
    QVERIFY(test::refuse_statements(db, "BEFORE UPDATE", "klienci", "refused"));
    // Committed before the correction, so that the rollback of the failed update cannot take the
    // refusal set up above with it.
    db.conn.commit();
    Client values = *read_client(db, id);
    values.telefon = QStringLiteral("1");
    // The copy is read afresh and matches the stored row, so the comparison passes and the refused
    // statement is what makes the write fail.
    QCOMPARE(update_client(db, values, read_client(db, id).optional()).outcome, ClientWrite::Failed);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(read_client(db, id)->telefon, sample_client().telefon);
}

void TestClientChanges::eraseTakesClientAndVisitsOnly()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    const qint64 gone = write_client(db, sample_client()).client_id;
    // A second client with a visit of its own would show a delete that reaches beyond the erased
    // client.
    const qint64 kept = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    for (int i = 0; i < 3; ++i)
        test::insert_visit(db, gone, QStringLiteral("2024-01-0%1").arg(i + 1), QStringLiteral("W%1").arg(i), "r");
    const qint64 kept_visit = test::insert_visit(db, kept, QStringLiteral("2024-02-01"), QStringLiteral("K"), "r");
    QCOMPARE(*count_client_visits(db, gone), 3);

    const ClientEraseResult erased = erase_client(db, gone);
    QCOMPARE(erased.outcome, ClientErase::Erased);
    // Counts the erased client's visits, dated 2024-01-01 to 2024-01-03, and not the one belonging
    // to the client who stays.
    QCOMPARE(erased.visits_erased, 3);
    QVERIFY(!db.conn.in_transaction());

    // Committed: another connection sees them gone.
    baza other({}, test::small_catalogue());
    QVERIFY(!read_client(other, gone));
    QCOMPARE(rows(other, QStringLiteral("SELECT COUNT(*) FROM wizyty WHERE klient = ?"), {gone}), 0);
    QVERIFY(read_client(other, kept));
    QVERIFY(read_visit(other, kept_visit));
    QCOMPARE(*count_client_visits(other, gone), 0);
    // The file overwrites what it frees; the server has no such setting.
    QCOMPARE(overwrites_freed_space(db), !test::on_server(db));
    // Checked on the second connection as well, which opened a database that already existed.
    QCOMPARE(overwrites_freed_space(other), !test::on_server(db));
}

void TestClientChanges::eraseMissingClientChangesNothing()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    const qint64 id = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    // A visit whose client row is already gone is no reason to delete anything.
    test::insert_visit(db, id + 1, QStringLiteral("2024-01-01"), QStringLiteral("W"), QString());
    // No client has id + 1, so the erase must stop at the missing client row and leave the visit
    // stored under that id, which the count below still finds.
    QCOMPARE(erase_client(db, id + 1).outcome, ClientErase::Missing);
    QVERIFY(!db.conn.in_transaction());
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM wizyty")), 1);
    QVERIFY(read_client(db, id));
}

void TestClientChanges::eraseFailureKeepsEverything()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    QStringList reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });
    const qint64 id = write_client(db, sample_client()).client_id;
    test::insert_visit(db, id, QStringLiteral("2024-01-01"), QStringLiteral("W"), QString());
    // The visits' delete fails after the client row's went: both stay.
    QVERIFY(test::refuse_statements(db, "BEFORE DELETE", "wizyty", "refused"));
    // Keeps the client, the visit and the refusal out of the transaction that the failed erase
    // rolls back.
    db.conn.commit();
    QCOMPARE(erase_client(db, id).outcome, ClientErase::Failed);
    // One failed erase reaches the handler once, although two tables were involved.
    QCOMPARE(reported.size(), 1);
    QVERIFY(read_client(db, id));
    QCOMPARE(*count_client_visits(db, id), 1);
}

void TestClientChanges::otherRoomsVisitForErasedClientRefused_data()
{
    QTest::addColumn<bool>("editing");
    // False passes no visit id, so a new row is asked for; true passes the id of a visit that was
    // erased along with its client.
    QTest::newRow("a new visit") << false;
    QTest::newRow("a stored visit reopened") << true;
}

void TestClientChanges::otherRoomsVisitForErasedClientRefused()
{
    QFETCH(bool, editing);
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    // Opened before the erase, like a room that is still working with the client when it
    // disappears.
    baza other_room({}, test::small_catalogue());
    const qint64 id = write_client(db, sample_client()).client_id;
    const qint64 visit = test::insert_visit(db, id, QStringLiteral("2024-01-01"), QStringLiteral("W"), QString());
    QCOMPARE(erase_client(db, id).outcome, ClientErase::Erased);

    const VisitWriteResult written =
        write_visit(other_room, id, {QStringLiteral("Finding")}, QStringLiteral("rec"),
                    editing ? std::optional<qint64>(visit) : std::nullopt, QDate(2024, 5, 6));
    // Both rows expect the same answer: for a reopened visit the missing client is reported, not
    // the missing visit.
    QCOMPARE(written.outcome, VisitWrite::ClientMissing);
    QCOMPARE(written.visit_id, 0);
    QVERIFY(!other_room.conn.in_transaction());
    // Neither case may leave a visit without a client, whether by inserting one or by restoring
    // the erased one.
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM wizyty")), 0);
    // A client that exists still gets the visit.
    const qint64 kept = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    QCOMPARE(write_visit(other_room, kept, {QStringLiteral("F")}, QString(), std::nullopt, QDate(2024, 5, 6)).outcome,
             VisitWrite::Inserted);
}

// The erased client's texts are in no byte of the database file, nor of a
// journal or WAL beside it, once the database is closed.
void TestClientChanges::erasedClientLeavesNoBytesInTheFile()
{
    if (test::suite_store() == QLatin1String("postgres"))
        QSKIP("the server keeps its own files; VACUUM reclaims deleted rows there");
    test::WorkDir wd;
    // Positions matter: 0 to 4 fill the client, 5 replaces the phone in 4, and 6 and 7 go into the
    // visits. The first six characters of each text are searched for as well, so they must not
    // occur in anything else the database stores.
    const QStringList distinctive{
        "Qwyxzabela",      "Brzęczyszczykiewiczówna", "Zaułek Kwiecisty 77",      "qwyx.secret@example.org",
        "+48 555 123 987", "+48 555 000 111",         "Odczyn Xyloqua nietypowy", "Zalecenie Vrombakowe"};
    {
        // The inner block closes the connection before the files are read.
        baza db({}, test::small_catalogue());
        const qint64 kept = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
        Client c;
        c.imie = distinctive[0];
        c.nazwisko = distinctive[1];
        c.adres = distinctive[2];
        c.email = distinctive[3];
        c.telefon = distinctive[4];
        const qint64 id = write_client(db, c).client_id;
        // The two clients' visits alternate and the recommendation is passed with 0 to 1,950
        // trailing spaces (39 * 50), so the erase has to clear rows lying among others that stay.
        for (int i = 0; i < 40; ++i) {
            write_visit(db, id, {distinctive[6], QStringLiteral("n%1").arg(i)},
                        distinctive[7] + QStringLiteral(" ").repeated(i * 50), std::nullopt, QDate(2024, 1, 1));
            write_visit(db, kept, {QStringLiteral("keep %1").arg(i)}, QString(), std::nullopt, QDate(2024, 1, 1));
        }
        // A correction first: the old phone must go as well.
        Client corrected = *read_client(db, id);
        corrected.telefon = distinctive[5];
        QCOMPARE(update_client(db, corrected, read_client(db, id).optional()).outcome, ClientWrite::Updated);
        // The search fold has seen the names too.
        QVERIFY(!pick_clients(db, distinctive[0]).isEmpty());
        QCOMPARE(erase_client(db, id).outcome, ClientErase::Erased);
    }
    QByteArray bytes;
    // A journal or WAL that does not exist fails to open and is passed over. A missing main file
    // would be passed over too, which the size check below catches.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        QFile file(QStringLiteral("data/orvenna.db") + QLatin1String(suffix));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    // Without this and the next check, the search for leftovers would pass on empty or wrong data.
    QVERIFY(bytes.size() > 4096);
    QVERIFY(bytes.contains("keep 39"));  // the other client's rows are there to be found
    for (const QString& text : distinctive) {
        // The six-character form, such as "Qwyxza", also finds a text whose end has been
        // overwritten but whose beginning survives.
        for (const QByteArray& form : {text.toUtf8(), text.left(6).toUtf8()})
            QVERIFY2(!bytes.contains(form), qPrintable(text));
    }
}

// The class is declared in this .cpp with Q_OBJECT, so its moc file has to be included here, after
// the class.
QTEST_GUILESS_MAIN(TestClientChanges)
#include "tst_client_changes.moc"
