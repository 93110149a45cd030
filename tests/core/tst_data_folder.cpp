// Preparing a working data/ folder from the shipped data files.

#include <QtTest>

#include <QFile>

#include "common/work_dir.h"
#include "core/data_folder.h"

using namespace orvenna;

// Checks that prepare_data_folder() copies a source tree into data/ under the target folder,
// leaves a file already there untouched and reports a source it cannot find. The tests that copy
// build source and target as two separate WorkDir folders, then judge by the resulting files.
class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void copiesShippedFilesWritable();
    void keepsWhatIsAlreadyThere();
    void missingSourceIsNamed();
};

void TestDataFolder::copiesShippedFilesWritable()
{
    test::WorkDir wd(false);
    test::WorkDir source(false);
    source.write(QStringLiteral("setup.json"), "{}");
    source.write(QStringLiteral("language/polski/language.json"), "{\"a\":\"b\"}");
    source.write(QStringLiteral("language/english/language.json"), "{}");
    // A plain copy with QFile takes the permissions along, so a read-only source shows whether the
    // copy is made writable afterwards.
    QFile::setPermissions(source.file(QStringLiteral("setup.json")), QFile::ReadOwner);

    QVERIFY(prepare_data_folder(source.path(), wd.path()));
    QCOMPARE(wd.read(QStringLiteral("data/setup.json")), QByteArray("{}"));
    QCOMPARE(wd.read(QStringLiteral("data/language/polski/language.json")), QByteArray("{\"a\":\"b\"}"));
    QVERIFY(QFileInfo::exists(wd.file(QStringLiteral("data/language/english/language.json"))));
    QVERIFY(QFile::permissions(wd.file(QStringLiteral("data/setup.json"))) & QFile::WriteOwner);
}

void TestDataFolder::keepsWhatIsAlreadyThere()
{
    test::WorkDir wd(false);
    test::WorkDir source(false);
    source.write(QStringLiteral("setup.json"), "{\"shipped\":1}");
    // The two contents differ, so the final comparison tells which file survived.
    wd.write(QStringLiteral("data/setup.json"), "{\"changed\":1}");
    QVERIFY(prepare_data_folder(source.path(), wd.path()));
    QCOMPARE(wd.read(QStringLiteral("data/setup.json")), QByteArray("{\"changed\":1}"));
}

void TestDataFolder::missingSourceIsNamed()
{
    test::WorkDir wd(false);
    FileError error;
    QVERIFY(!prepare_data_folder(wd.file(QStringLiteral("nowhere")), wd.path(), &error));
    // The error names the file looked for inside the missing folder, not the folder.
    QVERIFY(error.file.endsWith(QStringLiteral("nowhere/setup.json")));
    QVERIFY(!error.reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
