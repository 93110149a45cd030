// The program's command line, tried on the built program itself with no
// display at all: what needs no window must answer without one, and a
// mistyped option must say so rather than open the window.

#include <QtTest>

#include "common/pg_server.h"
#include "common/testutil.h"
#include "db/baza.h"

using namespace orvenna;

namespace {

struct Ran {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program in dir with no display and no platform chosen, so that
// anything that makes a GUI object fails.
Ran run_program(const QStringList& arguments, const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(ORVENNA_PROGRAM), arguments);
    Ran ran;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return ran;
    ran.code = process.exitCode();
    ran.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    ran.err = QString::fromLocal8Bit(process.readAllStandardError());
    return ran;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void qtOptionsReachTheWindow();
    void migratesWithoutDisplay();
};

void TestCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // a regular expression the whole output matches
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral(
        "Usage: \\S*orvenna \\[options\\]\\n(.|\\n)*--migrate-to-postgres(.|\\n)*--exit-after-first-paint(.|\\n)*");
    const QString version = QStringLiteral("orvenna %1\\n").arg(QRegularExpression::escape(ORVENNA_VERSION));
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
    // Qt's own options are taken, not refused.
    QTest::newRow("Qt's option, then --version")
        << QStringList{"-platform", "xcb", "-style=fusion", "--version"} << 0 << version << QString();
    QTest::newRow("unknown option") << QStringList{"--exit-after-first-pain"} << 2 << QString()
                                    << QStringLiteral("orvenna: Unknown option 'exit-after-first-pain'.\\n\\n") + usage;
    QTest::newRow("unknown option after --help") << QStringList{"--help", "--colour"} << 2 << QString()
                                                 << QStringLiteral("orvenna: Unknown option 'colour'.\\n\\n") + usage;
    QTest::newRow("an argument") << QStringList{"data/orvenna.db"} << 2 << QString()
                                 << QStringLiteral("orvenna: Unexpected argument 'data/orvenna.db'.\\n\\n") + usage;
}

void TestCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    test::WorkDir dir(false);
    const Ran ran = run_program(arguments, dir.path());
    QVERIFY2(ran.code == code, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(ran.code).arg(ran.err)));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(out)).match(ran.out).hasMatch(),
             qPrintable(ran.out));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(err)).match(ran.err).hasMatch(),
             qPrintable(ran.err));
    // Nothing is written where it ran.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A window start still hands Qt its options: -platform picks the platform
// here, with none in the environment.
void TestCommandLine::qtOptionsReachTheWindow()
{
    test::WorkDir dir;
    const Ran ran = run_program({"-platform", "offscreen", "--exit-after-first-paint"}, dir.path());
    QVERIFY2(ran.code == 0, qPrintable(ran.err));
    QCOMPARE(ran.out, QStringLiteral("first-paint\n"));
    QVERIFY(QFileInfo::exists(dir.file("data/orvenna.db")));
}

void TestCommandLine::migratesWithoutDisplay()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue(QByteArrayLiteral(R"(["A", "B"])"), {QStringLiteral("P1")}));
        test::insert_client(db, "Anna", "Kowalska");
        QVERIFY(db.conn.commit());
    }
    const StoreOptions target = test::PgServer::instance().create_database();
    test::point_setup_at(dir, target);

    const Ran ran = run_program({"--migrate-to-postgres"}, dir.path());
    QVERIFY2(ran.code == 0, qPrintable(ran.err));
    QVERIFY2(ran.out.contains(QStringLiteral("klienci: 1 rows")), qPrintable(ran.out));
    QCOMPARE(test::PgServer::instance().scalar(target.name, "SELECT count(*) FROM klienci").toInt(), 1);
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
