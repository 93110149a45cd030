// Program → "Importuj dane" as the user meets it: the first dialog, the
// columns of a spreadsheet mapped over its first rows, the summary, and the
// clients on the clients screen at once; another installation's export read
// in; clients that look known skipped or added; a file that is no CSV refused
// with a sentence that says what to do.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

#include "app/import_data.h"
#include "app/index.h"
#include "common/named_child.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "db/table_stream.h"
#include "documents/export_all.h"
#include "screens/clients/clients_view.h"
#include "ui/file_dialogs.h"

using namespace orvenna;
namespace win = orvenna::test::win;

namespace {

// The dialogs of one import, answered in turn: each step names the dialog
// it expects (by object name) and what the user does in it. A step runs
// once its dialog is the active modal one.
class DialogSteps {
public:
    using Step = std::function<void(QDialog&)>;
    void add(const QString& name, Step step) { steps_.push_back({name, std::move(step)}); }
    // Arms the steps; the trigger that follows opens the first dialog.
    void arm()
    {
        QTimer::singleShot(0, [this] { next(); });
    }
    QStringList seen;
    bool done() const { return steps_.empty(); }

private:
    void next()
    {
        if (steps_.empty())
            return;
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != steps_.front().first || dialog->property("answered").toBool()) {
            // Not open yet: the previous step's dialog is still closing.
            if (++waits_ < MAX_WAITS) {
                QTimer::singleShot(0, [this] { next(); });
            } else if (dialog) {
                seen << QStringLiteral("unexpected: ") + dialog->objectName();
                dialog->reject();
            }
            return;
        }
        waits_ = 0;
        dialog->setProperty("answered", true);
        seen << dialog->objectName();
        const Step step = steps_.front().second;
        steps_.pop_front();
        // Armed before the step, whose click may open the next dialog.
        QTimer::singleShot(0, [this] { next(); });
        step(*dialog);
        // A check that failed inside the step leaves the dialog open: it and
        // the steps after it are given up, so the test ends with its failure.
        if (QTest::currentTestFailed()) {
            steps_.clear();
            dialog->reject();
        }
    }

    static constexpr int MAX_WAITS = 100000;
    std::deque<std::pair<QString, Step>> steps_;
    int waits_ = 0;
};

template <typename T> T* part(const QDialog& dialog, const char* name)
{
    return test::one<T>(dialog, name);
}

void click(const QDialog& dialog, const char* name)
{
    QPushButton* button = part<QPushButton>(dialog, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the open-file and folder dialogs while it lives.
class PathAnswers {
public:
    explicit PathAnswers(const QString& path)
    {
        set_open_file_answerer([path](const QString&, const QString&, const QString&) { return path; });
        set_directory_answerer([path](const QString&, const QString&) { return path; });
        set_save_file_answerer([path](const QString&, const QString&, const QString&) { return path; });
    }
    ~PathAnswers()
    {
        set_open_file_answerer({});
        set_directory_answerer({});
        set_save_file_answerer({});
    }
    PathAnswers(const PathAnswers&) = delete;
    PathAnswers& operator=(const PathAnswers&) = delete;
};

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QStringList list_texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

qint64 clients_in(baza& db)
{
    return count_record_rows(db, RecordTable::Klienci).value_or(-1);
}

const QString CLIENTS = QStringLiteral("Nazwisko;Imię;Urodzony;Płeć;Tel.;Uwagi\r\n"
                                       "Łęcka;Zofia;05.04.1990;K;600 100 200;stała klientka\r\n"
                                       "Ślązak;Jerzy;;M;;\r\n"
                                       "X;Krótki;;;;\r\n");

}  // namespace

class TestImportData : public QObject {
    Q_OBJECT
private slots:
    // A Windows-1250 file of a Polish spreadsheet, through every dialog, and
    // the clients on the clients screen at once.
    void spreadsheetThroughTheDialogs()
    {
        test::WorkDir dir;
        orvenna::index w;
        w.pokaz_klientow();
        QStringEncoder windows("windows-1250");
        write_file(dir.file(QStringLiteral("klienci.txt")), windows.encode(CLIENTS));
        PathAnswers answers(dir.file(QStringLiteral("klienci.txt")));
        test::BoxAnswers boxes;
        DialogSteps steps;
        steps.add(QStringLiteral("import_start"), [](QDialog& d) { click(d, "import_plik"); });
        steps.add(QStringLiteral("import_mapowanie"), [](QDialog& d) {
            // What was guessed: the encoding, the separator, the header, each column's field.
            QCOMPARE(part<QComboBox>(d, "import_kodowanie")->currentText(), QStringLiteral("Windows-1250"));
            QCOMPARE(part<QComboBox>(d, "import_separator")->currentIndex(), 1);
            QVERIFY(part<QCheckBox>(d, "import_naglowek")->isChecked());
            const QTableWidget* table = part<QTableWidget>(d, "import_podglad");
            QCOMPARE(table->item(2, 0)->text(), QStringLiteral("Łęcka"));
            QCOMPARE(part<QComboBox>(d, "import_pole_1")->currentText(), QStringLiteral("Nazwisko"));
            QCOMPARE(part<QComboBox>(d, "import_pole_2")->currentText(), QStringLiteral("Imię"));
            QCOMPARE(part<QComboBox>(d, "import_pole_3")->currentText(), QStringLiteral("Data urodzenia"));
            QCOMPARE(part<QComboBox>(d, "import_pole_4")->currentText(), QStringLiteral("Płeć"));
            QCOMPARE(part<QComboBox>(d, "import_pole_5")->currentText(), QStringLiteral("Telefon"));
            QCOMPARE(part<QComboBox>(d, "import_pole_6")->currentText(), QStringLiteral("pomiń"));
            // Read as UTF-8 the file says it is not UTF-8, and nothing can go on.
            part<QComboBox>(d, "import_kodowanie")->setCurrentIndex(0);
            QVERIFY2(part<QLabel>(d, "import_problem")->text().contains(QStringLiteral("UTF-8")),
                     qPrintable(part<QLabel>(d, "import_problem")->text()));
            QVERIFY(!part<QPushButton>(d, "import_dalej")->isEnabled());
            part<QComboBox>(d, "import_kodowanie")->setCurrentIndex(1);
            QCOMPARE(table->item(2, 0)->text(), QStringLiteral("Łęcka"));
            // Without a surname column nothing can go on either.
            QComboBox* surname = part<QComboBox>(d, "import_pole_1");
            surname->setCurrentIndex(0);
            QVERIFY(!part<QPushButton>(d, "import_dalej")->isEnabled());
            surname->setCurrentText(QStringLiteral("Nazwisko"));
            click(d, "import_dalej");
        });
        steps.add(QStringLiteral("import_podsumowanie"), [](QDialog& d) {
            QCOMPARE(part<QLabel>(d, "import_liczba_klientow")->text(), QStringLiteral("Nowi klienci: 2"));
            QCOMPARE(part<QLabel>(d, "import_liczba_odrzuconych")->text(), QStringLiteral("Odrzucone wiersze: 1"));
            QCOMPARE(part<QPlainTextEdit>(d, "import_odrzucone")->toPlainText(),
                     QStringLiteral("klienci.txt, wiersz 4: nazwisko krótsze niż 2 znaki"));
            // The list saved as a text file, private as every file the program writes.
            const QString list = QDir::current().filePath(QStringLiteral("odrzucone.txt"));
            set_save_file_answerer([list](const QString&, const QString&, const QString&) { return list; });
            click(d, "import_zapisz_liste");
            QFile saved(list);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(),
                     QStringLiteral("klienci.txt, wiersz 4: nazwisko krótsze niż 2 znaki\r\n").toUtf8());
            QVERIFY(!(saved.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
            click(d, "import_zapisz");
        });
        steps.arm();
        win::import_action(w)->trigger();
        QVERIFY(steps.done());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Zaimportowano klientów: 2, wizyt: 0, preparatów: 0."));

        // On the clients screen at once, and in the store as read.
        const QStringList shown = list_texts(test::one<QListWidget>(*w.clients_view(), "clients_list"));
        QVERIFY2(shown.join(QLatin1Char('|')).contains(QStringLiteral("Łęcka")), qPrintable(shown.join('|')));
        QVERIFY2(shown.join(QLatin1Char('|')).contains(QStringLiteral("Ślązak")), qPrintable(shown.join('|')));
        const QList<Row> rows = w.database()
                                    ->query(QStringLiteral("SELECT data_urodzenia, plec, telefon FROM klienci WHERE "
                                                           "nazwisko = ?"),
                                            {QString::fromUtf8("Łęcka")})
                                    .fetchall();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0)[0].toString(), QStringLiteral("1990-04-05"));
        QCOMPARE(rows.at(0)[1].toInt(), 2);
        QCOMPARE(rows.at(0)[2].toString(), QStringLiteral("600 100 200"));
        // The file is only read.
        QCOMPARE(dir.read(QStringLiteral("klienci.txt")), QByteArray(windows.encode(CLIENTS)));
    }

    // Clients that look like ones in the register: skipped by default, added when asked.
    void likelyKnownClients_data()
    {
        QTest::addColumn<bool>("add_anyway");
        QTest::addColumn<qint64>("clients_after");
        QTest::newRow("skipped") << false << qint64(2);
        QTest::newRow("added anyway") << true << qint64(3);
    }
    void likelyKnownClients()
    {
        QFETCH(bool, add_anyway);
        QFETCH(qint64, clients_after);
        test::WorkDir dir;
        orvenna::index w;
        test::insert_client(*w.database(), QStringLiteral("Zofia"), QStringLiteral("Łęcka"),
                            QStringLiteral("1990-04-05"), 2);
        write_file(dir.file(QStringLiteral("lista.csv")), CLIENTS.toUtf8());
        PathAnswers answers(dir.file(QStringLiteral("lista.csv")));
        test::BoxAnswers boxes;
        DialogSteps steps;
        steps.add(QStringLiteral("import_start"), [](QDialog& d) { click(d, "import_plik"); });
        steps.add(QStringLiteral("import_mapowanie"), [](QDialog& d) { click(d, "import_dalej"); });
        steps.add(QStringLiteral("import_podsumowanie"), [add_anyway](QDialog& d) {
            QCOMPARE(part<QLabel>(d, "import_podobni")->text(),
                     QStringLiteral("Wyglądają na klientów już zapisanych: 1"));
            QCOMPARE(list_texts(part<QListWidget>(d, "import_lista_podobnych")),
                     QStringList{QStringLiteral("wiersz 2: Łęcka Zofia – to samo nazwisko, imię i data urodzenia "
                                                "(Łęcka Zofia)")});
            QVERIFY(part<QRadioButton>(d, "import_podobni_pomin")->isChecked());
            QCOMPARE(part<QLabel>(d, "import_liczba_klientow")->text(), QStringLiteral("Nowi klienci: 1"));
            if (add_anyway) {
                QRadioButton* add = part<QRadioButton>(d, "import_podobni_dodaj");
                add->setFocus();
                QTest::keyClick(add, Qt::Key_Space);
                QCOMPARE(part<QLabel>(d, "import_liczba_klientow")->text(), QStringLiteral("Nowi klienci: 2"));
            }
            click(d, "import_zapisz");
        });
        steps.arm();
        win::import_action(w)->trigger();
        QVERIFY(steps.done());
        QCOMPARE(clients_in(*w.database()), clients_after);
    }

    // Another installation's export, chosen as a folder, with its visits.
    void anotherInstallationsExport()
    {
        QTemporaryDir files;
        const QString out = files.filePath(QStringLiteral("out"));
        {
            test::WorkDir dir;
            baza db({}, test::small_catalogue());
            const qint64 a = test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Zawadzka"));
            test::insert_visit(db, a, QStringLiteral("2024-01-02"), QStringLiteral("Serce"), QStringLiteral("Woda"));
            test::insert_visit(db, a, QStringLiteral("2024-02-03"), QStringLiteral("Nerki"), QString());
            QVERIFY(QDir().mkpath(out));
            FileError error;
            QCOMPARE(export_all(db, out, {}, &error), ExportOutcome::Written);
        }
        test::WorkDir dir;
        orvenna::index w;
        PathAnswers answers(out);
        test::BoxAnswers boxes;
        DialogSteps steps;
        steps.add(QStringLiteral("import_start"), [](QDialog& d) { click(d, "import_folder"); });
        steps.add(QStringLiteral("import_podsumowanie"), [](QDialog& d) {
            QCOMPARE(part<QLabel>(d, "import_liczba_klientow")->text(), QStringLiteral("Nowi klienci: 1"));
            QCOMPARE(part<QLabel>(d, "import_liczba_wizyt")->text(), QStringLiteral("Wizyty: 2"));
            click(d, "import_zapisz");
        });
        steps.arm();
        win::import_action(w)->trigger();
        QVERIFY(steps.done());
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Zaimportowano klientów: 1, wizyt: 2")),
                 qPrintable(boxes.last().text));
        const QList<Row> visits = w.database()
                                      ->query(QStringLiteral("SELECT w.wynik FROM wizyty w JOIN klienci k ON k.id = "
                                                             "w.klient WHERE k.nazwisko = ? ORDER BY w.id"),
                                              {QStringLiteral("Zawadzka")})
                                      .fetchall();
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits.at(1)[0].toString(), QStringLiteral("Nerki"));
    }

    // Cancel pressed in the progress dialog once part of the file was read,
    // or part of the rows written: nothing is in the store, the screen shows
    // what it showed, and the user is told.
    void cancelledPartWay_data()
    {
        QTest::addColumn<bool>("while_writing");
        QTest::newRow("while reading") << false;
        QTest::newRow("while writing") << true;
    }
    void cancelledPartWay()
    {
        QFETCH(bool, while_writing);
        test::WorkDir dir;
        orvenna::index w;
        test::insert_client(*w.database(), QStringLiteral("Zofia"), QStringLiteral("Łęcka"));
        w.pokaz_klientow();
        // More rows than one batch of the writing, read in many reports of progress.
        QByteArray bytes = "Nazwisko;Imię\r\n";
        for (int i = 1; i <= 12000; ++i)
            bytes += "Nowak;Jan" + QByteArray::number(i) + "\r\n";
        write_file(dir.file(QStringLiteral("duzo.csv")), bytes);
        PathAnswers answers(dir.file(QStringLiteral("duzo.csv")));
        test::BoxAnswers boxes;
        set_import_progress_delay(0);
        DialogSteps steps;
        steps.add(QStringLiteral("import_start"), [](QDialog& d) { click(d, "import_plik"); });
        steps.add(QStringLiteral("import_mapowanie"), [](QDialog& d) { click(d, "import_dalej"); });
        if (while_writing) {
            steps.add(QStringLiteral("import_podsumowanie"), [](QDialog& d) {
                QCOMPARE(part<QLabel>(d, "import_liczba_klientow")->text(), QStringLiteral("Nowi klienci: 12000"));
                click(d, "import_zapisz");
            });
        }
        int value_when_cancelled = -1;
        steps.add(QStringLiteral("import_postep"), [&value_when_cancelled](QDialog& d) {
            // Pressed once the work has gone part of the way.
            auto* progress = qobject_cast<QProgressDialog*>(&d);
            QVERIFY(progress);
            auto* poll = new QTimer(progress);
            QObject::connect(poll, &QTimer::timeout, progress, [progress, poll, &value_when_cancelled] {
                if (progress->value() <= 0)
                    return;
                poll->stop();
                value_when_cancelled = progress->value();
                QTest::mouseClick(test::one<QPushButton>(*progress, nullptr), Qt::LeftButton);
            });
            poll->start(0);
        });
        steps.arm();
        win::import_action(w)->trigger();
        set_import_progress_delay(400);
        QVERIFY(steps.done());
        QVERIFY2(value_when_cancelled > 0 && value_when_cancelled < 100,
                 qPrintable(QString::number(value_when_cancelled)));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Import przerwany. Baza danych jest bez zmian."));
        QCOMPARE(clients_in(*w.database()), qint64(1));
        QCOMPARE(list_texts(test::one<QListWidget>(*w.clients_view(), "clients_list")).size(), 1);
    }

    // A workbook saved without converting, and the template with no rows:
    // each refused with a sentence, nothing written.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("xlsx") << "klienci.xlsx" << QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10)
                              << "Plik klienci.xlsx to skoroszyt arkusza kalkulacyjnego. Zapisz go w arkuszu jako "
                                 "CSV i zaimportuj plik CSV. Nic nie zostało zaimportowane, baza danych jest bez "
                                 "zmian.";
        QTest::newRow("empty") << "pusty.csv" << QByteArray()
                               << "Plik pusty.csv jest pusty. Nic nie zostało zaimportowane, baza danych jest bez "
                                  "zmian.";
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sentence);
        test::WorkDir dir;
        orvenna::index w;
        write_file(dir.file(name), bytes);
        PathAnswers answers(dir.file(name));
        test::BoxAnswers boxes;
        DialogSteps steps;
        steps.add(QStringLiteral("import_start"), [](QDialog& d) { click(d, "import_plik"); });
        steps.arm();
        win::import_action(w)->trigger();
        QVERIFY(steps.done());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().text, sentence);
        QVERIFY(boxes.last().details.contains(name));
        QCOMPARE(clients_in(*w.database()), 0);
    }

    // "Pobierz wzór" saves the headers the import knows; read back, it says it holds no rows.
    void templateFromTheFirstDialog()
    {
        test::WorkDir dir;
        orvenna::index w;
        PathAnswers answers(dir.file(QStringLiteral("wzor.csv")));
        test::BoxAnswers boxes;
        DialogSteps steps;
        steps.add(QStringLiteral("import_start"), [](QDialog& d) {
            click(d, "import_wzor");
            click(d, "import_anuluj");
        });
        steps.arm();
        win::import_action(w)->trigger();
        QVERIFY(steps.done());
        QCOMPARE(dir.read(QStringLiteral("wzor.csv")),
                 QByteArray("\xEF\xBB\xBF")
                     + QStringLiteral("Imię;Nazwisko;Data urodzenia;Adres;Telefon;E-mail;Płeć\r\n").toUtf8());
        // Private, as every file the program writes.
        QVERIFY(
            !(QFile::permissions(dir.file(QStringLiteral("wzor.csv")))
              & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));

        boxes.clear();
        DialogSteps again;
        again.add(QStringLiteral("import_start"), [](QDialog& d) { click(d, "import_plik"); });
        again.add(QStringLiteral("import_mapowanie"), [](QDialog& d) {
            QCOMPARE(part<QComboBox>(d, "import_pole_7")->currentText(), QStringLiteral("Płeć"));
            click(d, "import_dalej");
        });
        again.arm();
        win::import_action(w)->trigger();
        QVERIFY(again.done());
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Plik wzor.csv nie zawiera żadnych danych")),
                 qPrintable(boxes.last().text));
    }
};

QTEST_MAIN(TestImportData)
#include "tst_import_data.moc"
