// Odd input on the examination screen: findings holding characters that the
// stored form reads as line breaks, and search phrases far beyond what a
// practitioner types.

#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "common/examination_parts.h"
#include "common/testutil.h"
#include "db/baza.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;

class TestOddInput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findingsReopenUnchanged_data();
    void findingsReopenUnchanged();
    void hugeCatalogueSearch();
    void hugeClientFilter_data();
    void hugeClientFilter();

private:
    std::unique_ptr<test::WorkDir> dir;
    std::unique_ptr<baza> db;
    std::unique_ptr<test::BoxAnswers> boxes;
    ConfigMap config = ConfigMap::parse(R"({"jezyk": {"value": "polski"}})");
    QStringList db_errors;
};

void TestOddInput::init()
{
    dir = std::make_unique<test::WorkDir>(false);
    db = std::make_unique<baza>(ProgressCallback{}, test::small_catalogue("[\"Serce\", \"Wątroba\", \"Nerka\"]"));
    db_errors.clear();
    db->set_error_handler([this](const DbFailure& failure) { db_errors << failure.raw; });
    boxes = std::make_unique<test::BoxAnswers>();
}

void TestOddInput::cleanup()
{
    boxes.reset();
    db.reset();
    dir.reset();
}

void TestOddInput::findingsReopenUnchanged_data()
{
    QTest::addColumn<QString>("typed");  // what the manual input holds
    QTest::addColumn<QStringList>("findings");  // the list after "Zapisz wynik" for each typed text
    const QString bullet = QString::fromUtf8(" • ");
    for (const char16_t c : {u'\v', u'\f', u'\x1C', u'\x1D', u'\x1E', u'\x85', u'\x2028', u'\x2029'}) {
        const QString name = QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0'));
        QTest::newRow(qPrintable(name + " inside")) << "a" + QString(QChar(c)) + "b" << QStringList{"a" + bullet + "b"};
        QTest::newRow(qPrintable(name + " alone")) << QString(QChar(c)) << QStringList{};
    }
}

void TestOddInput::findingsReopenUnchanged()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, findings);
    ekran_glowny s(Translations{}, *db, config);
    const qint64 client = test::insert_client(*db, "Jan", "Kowal");
    s.set_current_client(client, "Jan", "Kowal");
    exam::manual_input(s)->setPlainText(typed);
    s.add_manual_result();
    QCOMPARE(s.selected_entries(), findings);
    if (findings.isEmpty())
        return;
    s.save_visit();
    QVERIFY(s.selected_entries().isEmpty());  // saved and cleared
    const qint64 id = db->query("SELECT max(id) FROM wizyty").fetchone().value_or(Row())[0].toLongLong();
    QVERIFY(s.load_visit_for_edit(id));
    QCOMPARE(s.selected_entries(), findings);
    QVERIFY(db_errors.isEmpty());
}

void TestOddInput::hugeCatalogueSearch()
{
    ekran_glowny s(Translations{}, *db, config);
    exam::search_input(s)->setText(QString(1000000, QLatin1Char('a')));
    QVERIFY2(db_errors.isEmpty(), qPrintable(db_errors.join('\n')));
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(exam::tree(s)->topLevelItemCount(), 1);  // the "no hits" row
    // A long phrase still finds what its first 200 characters hold.
    exam::search_input(s)->setText("Serce" + QString(300, QLatin1Char(' ')) + "x");
    QCOMPARE(exam::tree(s)->topLevelItemCount(), 1);
    QVERIFY(db_errors.isEmpty());
}

void TestOddInput::hugeClientFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("listed");
    QStringList words;
    for (int i = 0; i < 16400; ++i)
        words << "Ko";
    QTest::newRow("16,400 words") << words.join(' ') << 0;
    QTest::newRow("1 MB word") << QString(1000000, QLatin1Char('K')) << 0;
    // Blanks past the limit are cut, and what is left still finds the client.
    QTest::newRow("long tail of blanks") << "Kowal" + QString(300, QLatin1Char(' ')) + "x" << 1;
}

void TestOddInput::hugeClientFilter()
{
    QFETCH(QString, filter);
    QFETCH(int, listed);
    test::insert_client(*db, "Jan", "Kowal");
    SearchClientDialog d(Translations{}, *db);
    const std::size_t cached = db->cached_statement_count();
    exam::search_input(d)->setText(filter);
    QVERIFY2(db_errors.isEmpty(), qPrintable(db_errors.join('\n').left(300)));
    QCOMPARE(exam::clients_list(d)->count(), listed);
    // One statement for the search, and on a server one more for the capped
    // count that chooses its plan: never one per word of the filter.
    QVERIFY(db->cached_statement_count() <= cached + (test::on_server(*db) ? 2 : 1));
}

QTEST_MAIN(TestOddInput)
#include "tst_odd_input.moc"
