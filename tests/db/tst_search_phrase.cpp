// Search phrases are capped before they reach a statement.

#include <QtTest>

#include "db/search_phrase.h"

using namespace orvenna;

// Runs sample phrases through cap_search_phrase and compares each result exactly, which pins both
// limits, 200 characters and 20 words, and the state a cut leaves the end in.
class TestSearchPhrase : public QObject {
    Q_OBJECT
private slots:
    void caps_data();
    void caps();
};

void TestSearchPhrase::caps_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("capped");
    const QString astral = QString::fromUcs4(U"\U0001F600");
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QString::number(i);
    QTest::newRow("short") << "serce"
                           << "serce";
    QTest::newRow("200 characters") << QString(200, 'a') << QString(200, 'a');
    QTest::newRow("201 characters") << QString(201, 'a') << QString(200, 'a');
    QTest::newRow("1 MB") << QString(1000000, 'a') << QString(200, 'a');
    // The emoji takes two UTF-16 units but counts as character 200, so the kept text is 201 units
    // long and only "b" goes.
    QTest::newRow("pair not cut") << QString(199, 'a') + astral + "b" << QString(199, 'a') + astral;
    QTest::newRow("pair counts once") << astral.repeated(250) << astral.repeated(200);
    // The first 200 characters are "ab" and 198 spaces; the spaces must go as well.
    QTest::newRow("cut end tidied") << "ab" + QString(300, ' ') + "c"
                                    << "ab";
    // Exactly 20 words pass unaltered, double spaces included.
    QTest::newRow("20 words") << twenty.join("  ") << twenty.join("  ");
    QTest::newRow("21 words") << twenty.join(' ') + " 21 22" << twenty.join(' ');
    QTest::newRow("16,400 words") << QString("Ko ").repeated(16400) << QString("Ko ").repeated(20).trimmed();
}

void TestSearchPhrase::caps()
{
    QFETCH(QString, phrase);
    QFETCH(QString, capped);
    QCOMPARE(cap_search_phrase(phrase), capped);
}

QTEST_GUILESS_MAIN(TestSearchPhrase)
#include "tst_search_phrase.moc"
