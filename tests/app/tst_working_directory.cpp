// Where the program keeps its data when it is started from a folder without
// a data folder of its own (an installed program started from anywhere).

#include <QtTest>

#include <QDir>
#include <QFile>

#include "app/working_directory.h"
#include "common/testutil.h"

using namespace orvenna;

// Each test starts in a temporary folder, passes choose_working_directory a user folder that does
// not exist yet and a source of shipped data, then checks both the returned path and the process's
// current directory. That directory is shared by the whole process, and relative paths such as
// data/setup.json resolve against it. Tests that end up in the user folder therefore step back out
// before they finish.
class TestWorkingDirectory : public QObject {
    Q_OBJECT
private slots:
    void dataFolderHereIsUsedAsItIs();
    void userDirectoryFilledOnFirstStart();
    void userDirectoryKeptOnLaterStarts();
    void nothingShippedChangesNothing();
};

void TestWorkingDirectory::dataFolderHereIsUsedAsItIs()
{
    test::WorkDir dir;
    QTemporaryDir user;
    QCOMPARE(choose_working_directory(user.path() + "/orvenna", test::shipped("")), dir.path());
    QCOMPARE(QDir::currentPath(), dir.path());
    QVERIFY(!QDir(user.path() + "/orvenna").exists());
}

void TestWorkingDirectory::userDirectoryFilledOnFirstStart()
{
    test::WorkDir elsewhere(false);
    QTemporaryDir user;
    // Neither deep nor orvenna exists yet, so the missing parent has to be created too.
    const QString home = user.path() + "/deep/orvenna";
    QCOMPARE(choose_working_directory(home, test::shipped("")), home);
    QCOMPARE(QDir::currentPath(), home);
    QVERIFY(!QDir(elsewhere.path() + "/data").exists());
    for (const QString& f :
         QStringList{"data/setup.json", "data/language/polski/language.json", "data/language/english/language.json"}) {
        QFile copy(f);
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(f));
        // mid(5) drops "data/", so data/setup.json is compared with setup.json in the shipped
        // folder.
        QFile original(test::shipped(QString(f).mid(5)));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
        QVERIFY(copy.permissions() & QFile::WriteOwner);
    }
    QVERIFY(!QFileInfo::exists(home + "/data.part"));
    // Locals are destroyed in reverse order, so user is removed before elsewhere, and some systems
    // refuse to delete the current directory.
    QDir::setCurrent(elsewhere.path());
}

void TestWorkingDirectory::userDirectoryKeptOnLaterStarts()
{
    test::WorkDir elsewhere(false);
    QTemporaryDir user;
    const QString home = user.path() + "/orvenna";
    choose_working_directory(home, test::shipped(""));
    // The user's own changes stay; nothing is copied over them.
    QFile setup("data/setup.json");
    QVERIFY(setup.open(QIODevice::WriteOnly));
    setup.write("{\"jezyk\": {\"value\": \"english\"}}");
    setup.close();
    // Staying in home would let the second call find a data folder right here and skip the user
    // directory case.
    QDir::setCurrent(elsewhere.path());
    QCOMPARE(choose_working_directory(home, test::shipped("")), home);
    QFile again("data/setup.json");
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("{\"jezyk\": {\"value\": \"english\"}}"));
    QDir::setCurrent(elsewhere.path());
}

void TestWorkingDirectory::nothingShippedChangesNothing()
{
    test::WorkDir elsewhere(false);
    QTemporaryDir user;
    QTemporaryDir empty;
    QCOMPARE(choose_working_directory(user.path() + "/orvenna", empty.path()), elsewhere.path());
    QCOMPARE(QDir::currentPath(), elsewhere.path());
    QVERIFY(!QDir(user.path() + "/orvenna").exists());
}

QTEST_MAIN(TestWorkingDirectory)
#include "tst_working_directory.moc"
