// What stands in data/ where a file belongs is read only when it is a
// regular file: a FIFO, a socket, a device or a folder at any name the
// start reads is refused with its reason as a damaged file is, and the start
// never waits on it.

#include <QtTest>

#include <QDir>
#include <QFileInfo>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/index.h"
#include "common/testutil.h"
#include "core/regular_file.h"
#include "db/backup.h"

using namespace orvenna;
using MainWindow = orvenna::index;

namespace {

enum class Special { Fifo, Socket, Device, Folder };

// Makes the special file at path; false when the system refuses.
bool make_special(const QString& path, Special kind)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Special::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Special::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);  // the socket file stays
        return bound;
    }
    case Special::Device:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Special::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

// What stands at path without following a link.
bool is_special(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

Q_DECLARE_METATYPE(Special)

class TestNonRegularFiles : public QObject {
    Q_OBJECT
private slots:
    void openRegularFileRefusesTheRest_data();
    void openRegularFileRefusesTheRest();
    void startRefusesWhatIsNoFile_data();
    void startRefusesWhatIsNoFile();
};

void TestNonRegularFiles::openRegularFileRefusesTheRest_data()
{
    QTest::addColumn<Special>("kind");
    QTest::addColumn<FileKind>("found");
    QTest::newRow("FIFO") << Special::Fifo << FileKind::Fifo;
    QTest::newRow("socket") << Special::Socket << FileKind::Socket;
    QTest::newRow("link to /dev/zero") << Special::Device << FileKind::Device;
    QTest::newRow("folder") << Special::Folder << FileKind::Folder;
}

void TestNonRegularFiles::openRegularFileRefusesTheRest()
{
    QFETCH(Special, kind);
    QFETCH(FileKind, found);
    test::WorkDir dir;
    QVERIFY(make_special(QStringLiteral("data/x"), kind));
    QFile file;
    QString reason;
    FileKind got = FileKind::Regular;
    QVERIFY(!open_regular_file(file, QStringLiteral("data/x"), &reason, &got));
    QCOMPARE(got, found);
    QVERIFY2(reason.endsWith(QStringLiteral("not a regular file")), qPrintable(reason));
    QVERIFY(!file.isOpen());
    QCOMPARE(file_kind(QStringLiteral("data/x")), found);

    // A regular file, and a link to one, are read; nothing there is Missing.
    dir.write(QStringLiteral("data/y"), "bytes");
    QVERIFY(open_regular_file(file, QStringLiteral("data/y"), &reason, &got));
    QCOMPARE(file.readAll(), QByteArray("bytes"));
    file.close();
    QVERIFY(!open_regular_file(file, QStringLiteral("data/none"), &reason, &got));
    QCOMPARE(got, FileKind::Missing);
}

void TestNonRegularFiles::startRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Special>("kind");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("box");  // the start's one box says this; empty: no box
    const QString today = QStringLiteral("data/backup/") + daily_backup_name(QDate::currentDate());
    const QList<std::pair<const char*, Special>> kinds = {{"FIFO", Special::Fifo},
                                                          {"socket", Special::Socket},
                                                          {"/dev/zero", Special::Device},
                                                          {"folder", Special::Folder}};
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("draft, %s", name) << "data/draft.json" << kind << 0
                                         << "Plik data/draft.json nie jest szkicem wizyty";
        QTest::addRow("setup.json, %s", name)
            << "data/setup.json" << kind << 1 << "Nie można otworzyć pliku data/setup.json.";
        QTest::addRow("language file, %s", name)
            << "data/language/polski/language.json" << kind << 0 << "data/language/polski/language.json";
        QTest::addRow("database, %s", name) << "data/orvenna.db" << kind << 1 << "data/orvenna.db";
        QTest::addRow("journal, %s", name) << "data/orvenna.db-journal" << kind << 1 << "data/orvenna.db";
        // A copy that is no file is made again, as a damaged one is; a
        // folder is not taken away, so that day goes without a copy.
        QTest::addRow("today's copy, %s", name)
            << today << kind << 0
            << (kind == Special::Folder ? QStringLiteral("Nie udało się zrobić dzisiejszej kopii") : QString());
    }
}

void TestNonRegularFiles::startRefusesWhatIsNoFile()
{
    QFETCH(QString, path);
    QFETCH(Special, kind);
    QFETCH(int, exit_code);
    QFETCH(QString, box);
    test::WorkDir dir;
    test::BoxAnswers boxes;
    if (path != QLatin1String("data/orvenna.db")) {
        MainWindow first;  // a database to start on, and nothing to copy yet
        QCOMPARE(first.startup_exit_code(), 0);
    }
    QFile::remove(path);
    QVERIFY(make_special(path, kind));

    MainWindow w;
    QCOMPARE(w.startup_exit_code(), exit_code);
    // The draft is offered (here: set aside) once the window has been painted.
    if (path == QLatin1String("data/draft.json"))
        QVERIFY(QTest::qWaitFor([&] { return boxes.count() > 0; }));
    if (box.isEmpty()) {
        QCOMPARE(boxes.count(), 0);
    } else {
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.last().text.contains(box), qPrintable(boxes.last().text));
        QVERIFY2(boxes.last().details.contains(QStringLiteral("not a regular file")), qPrintable(boxes.last().details));
    }
    if (path == QLatin1String("data/draft.json")) {
        // Set aside as a damaged draft is, so the next start asks nothing.
        QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
        QVERIFY(is_special(path + QStringLiteral(".bad")));
    } else if (path.startsWith(QLatin1String("data/backup/")) && kind != Special::Folder) {
        QVERIFY(!is_special(path));
        QVERIFY(QFileInfo(path).size() > 0);
    } else {
        QVERIFY(is_special(path));  // left where it is, for its owner to look at
    }
}

QTEST_MAIN(TestNonRegularFiles)
#include "tst_non_regular_files.moc"
