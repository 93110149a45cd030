// Program → "Eksportuj wszystkie dane" as the user meets it: the folder
// question, the note when it is done, the warning when it cannot be written.

#include <QAction>
#include <QDir>
#include <QtTest>

#include "app/index.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "documents/export_all.h"
#include "ui/file_dialogs.h"

using namespace orvenna;
namespace win = orvenna::test::win;

namespace {

// Answers the folder dialog while it lives.
class FolderAnswer {
public:
    // The lambda keeps `this`, so the object has to stay where it was built for as long as the
    // answerer is set. Each call records the caption, which lets a test check both the wording and
    // how often the folder was asked for.
    explicit FolderAnswer(const QString& folder)
    {
        set_directory_answerer([this, folder](const QString& caption, const QString&) {
            captions << caption;
            return folder;
        });
    }
    // An empty answerer replaces the lambda, which would otherwise outlive the object it points
    // to.
    ~FolderAnswer() { set_directory_answerer({}); }
    QStringList captions;
};

// Hidden files are listed too, so a leftover dot-file would fail the comparison. Sorting by name
// lets callers compare with a fixed list.
QStringList files_in(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

class TestExportEverything : public QObject {
    Q_OBJECT
private slots:
    void writtenWithANote()
    {
        test::WorkDir dir;
        orvenna::index w;
        test::insert_client(*w.database(), QStringLiteral("Anna"), QStringLiteral("Zawadzka"));
        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        FolderAnswer folder(dir.file(QStringLiteral("out")));
        test::BoxAnswers boxes;
        QCOMPARE(win::export_action(w)->text(), QStringLiteral("Eksportuj wszystkie dane"));
        win::export_action(w)->trigger();

        // A list of exactly one caption also proves the folder was asked for once.
        QCOMPARE(folder.captions, QStringList{"Wybierz folder na eksport danych"});
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        QVERIFY2(boxes.last().text.contains(QDir::toNativeSeparators(dir.file(QStringLiteral("out")))),
                 qPrintable(boxes.last().text));
        QCOMPARE(files_in(QStringLiteral("out")),
                 (QStringList{"klienci.csv", "orvenna-export.json", "preparaty.csv", "wizyty.csv"}));
        QVERIFY(dir.read(QStringLiteral("out/klienci.csv")).contains("Zawadzka"));

        // Again into the same folder: asked first; No keeps the files as they are.
        test::insert_client(*w.database(), QStringLiteral("Ewa"), QStringLiteral("Nowicka"));
        // Forgets the first run's note, so the count below covers this run alone.
        boxes.clear();
        boxes.push(QMessageBox::No);
        win::export_action(w)->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Question);
        QCOMPARE(boxes.last().default_button, QMessageBox::No);
        // Nowicka is already in the database, so her absence here shows that the old file was
        // kept.
        QVERIFY(!dir.read(QStringLiteral("out/klienci.csv")).contains("Nowicka"));
        boxes.clear();
        boxes.push(QMessageBox::Yes);
        win::export_action(w)->trigger();
        // Two boxes this time: the question answered Yes, then the note.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        QVERIFY(dir.read(QStringLiteral("out/klienci.csv")).contains("Nowicka"));
    }

    // A folder that cannot take the files, and a disk that fills half-way:
    // the warning in the interface language with the reason in its details,
    // no note of success, no file.
    void failureWarnsWithTheReason_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("not a folder") << false;
        QTest::newRow("disk fills") << true;
    }
    void failureWarnsWithTheReason()
    {
        QFETCH(bool, full);
        test::WorkDir dir;
        orvenna::index w;
        // 400 surnames of 400 characters make at least 160,000 bytes, well over the 65,536 allowed
        // below, so the limit is hit in the middle of writing.
        for (int i = 0; i < 400; ++i)
            test::insert_client(*w.database(), QStringLiteral("Jan %1").arg(i), QString(400, QLatin1Char('x')));
        QVERIFY(QDir().mkpath(QStringLiteral("out")));
        // A regular file in the folder's place: no path below it can be created.
        dir.write(QStringLiteral("plain"), "x");
        FolderAnswer folder(dir.file(full ? QStringLiteral("out") : QStringLiteral("plain")));
        test::BoxAnswers boxes;
        {
            // Set after the inserts and lifted at the end of the block, so the cap covers only the
            // export. The "not a folder" row runs without a cap.
            test::FileSizeLimit limit(full ? 64 * 1024 : RLIM_INFINITY);
            win::export_action(w)->trigger();
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Nie udało się zapisać eksportu")),
                 qPrintable(boxes.last().text));
        QVERIFY(boxes.last().details.contains(full ? QStringLiteral("out/") : QStringLiteral("plain/")));
        // With ": " at index 10, the text must be at least 13 characters long, so some reason
        // follows the separator.
        QVERIFY(boxes.last().details.size() > boxes.last().details.indexOf(QStringLiteral(": ")) + 2);
        // When the disk fills, this shows that the partly written files were removed. In the other
        // row `out` was never chosen and stays empty.
        QCOMPARE(files_in(QStringLiteral("out")), QStringList());
    }
};

QTEST_MAIN(TestExportEverything)
#include "tst_export_everything.moc"
