// The visit cards of the clients screen and the report reached from them:
// preview, save as RTF, print to a PDF read back with pdftotext, and the edit
// path through the main window.

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

#include "app/index.h"
#include "common/examination_parts.h"
#include "common/filling_device.h"
#include "common/screen_fixture.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "db/baza.h"
#include "db/visit_record.h"
#include "screens/clients/clients_view.h"
#include "screens/clients/visit_preview_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "core/palette.h"
#include "documents/visit_report.h"
#include "ui/file_dialogs.h"
#include "ui/setup_header.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;
namespace win = orvenna::test::win;

namespace {

// Stands between two findings in the wynik column: "A" + SEP + "B" is one stored text that reads
// back as the two findings A and B.
const QString SEP = QStringLiteral("\n---ORVENNA_RESULT---\n");

}  // namespace

// Tests share the client and the config made in init(), add their visits, and only then build the
// view. Message boxes do not block: they are noted in the fixture's boxes, and an answer is pushed
// there before the click that asks for it.
class TestVisitCards : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clientWithoutVisitsShowsDash();
    void cardsNewestFirstTwoOnOneDate();
    void deleteAnswers_data();
    void deleteAnswers();
    void iconsFollowScheme();
    void previewOfVisitWithoutFindings();
    void previewOfMissingVisitWarns();
    void saveNames_data();
    void saveNames();
    void replaceQuestion_data();
    void replaceQuestion();
    void failedWriteKeepsOldFile();
    void printedPdfHoldsReport();
    void editPathThroughMainWindow();

private:
    // Set anew in init(), so a test may change it freely. A view gets it when it is built, so a
    // change has to come before the call to view().
    ConfigMap config;
    // Row id of the client made in init(); add_visit() hangs its visits on it.
    qint64 client = 0;

    std::unique_ptr<ClientsView> view();
    qint64 add_visit(const QString& date, const QString& wynik, const QString& zalecenia);
    static QList<QFrame*> cards(ClientsView& v);
    // Both indexes count from 0. The buttons of a card are 0 to edit, 1 to preview and 2 to
    // delete.
    static QPushButton* card_button(ClientsView& v, int card, int button);
    // Clicks the card's eye button and hands the open preview to `inspect`,
    // which may click in it; the preview is closed afterwards.
    static void with_preview(ClientsView& v, int card, const std::function<void(QDialog&)>& inspect);
};

void TestVisitCards::init()
{
    open_database();
    // The two schemes differ in their second colour, which iconsFollowScheme() relies on when it
    // switches "kolor".
    config = ConfigMap::parse(R"({"jezyk": {"value": "polski"}, "kolor": "primary",
        "primary": {"first": "#df00ff63", "second": "#ff66ef"},
        "orvenna": {"first": "#1a7f5a", "second": "#2255aa"}})");
    // The first name has two words on purpose: the space has to become an underscore in the file
    // name that saveNames() expects.
    client = test::insert_client(*db, QStringLiteral("Jan Maria"), QStringLiteral("Nowak"));
}

void TestVisitCards::cleanup()
{
    // These hooks outlive a test, while the lambdas in them refer to its local variables. Left in
    // place, they would be called in the next test with references to variables that are gone.
    set_save_file_answerer({});
    VisitReportActions::set_print_dialog_answerer({});
    set_report_device_wrapper({});
    close_database();
}

std::unique_ptr<ClientsView> TestVisitCards::view()
{
    auto v = std::make_unique<ClientsView>(Translations{}, config, *db, [](qint64) {});
    v->resize(1100, 800);
    v->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return v;
}

qint64 TestVisitCards::add_visit(const QString& date, const QString& wynik, const QString& zalecenia)
{
    return test::insert_visit(*db, client, date, wynik, zalecenia);
}

QList<QFrame*> TestVisitCards::cards(ClientsView& v)
{
    // Cards removed by a delete may still wait for their deferred deletion. Without this they
    // would be found as children and the counts after a delete would be too high.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return v.findChild<QWidget*>(QStringLiteral("visits_widget"))
        ->findChildren<QFrame*>(QStringLiteral("visit_card"), Qt::FindDirectChildrenOnly);
}

QPushButton* TestVisitCards::card_button(ClientsView& v, int card, int button)
{
    return cards(v).at(card)->findChildren<QPushButton*>(QStringLiteral("visit_icon_button")).at(button);
}

void TestVisitCards::with_preview(ClientsView& v, int card, const std::function<void(QDialog&)>& inspect)
{
    bool seen = false;
    // The click below returns only after the modal preview is closed, so the work on the dialog is
    // queued first and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed check leaves just this lambda, not the test. The flag then stays false and the
        // check after the click reports it.
        QVERIFY(dialog);
        seen = true;
        // A failed check in `inspect` returns to this point too, so the preview is still closed
        // and the click can return.
        inspect(*dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("visit_preview_close"))->click();
    });
    QTest::mouseClick(card_button(v, card, 1), Qt::LeftButton);
    // Catches a click that opened no preview, in which case the checks in `inspect` never ran.
    QVERIFY(seen);
}

void TestVisitCards::clientWithoutVisitsShowsDash()
{
    auto v = view();
    QVERIFY(cards(*v).isEmpty());
    const QList<QLabel*> labels = v->findChild<QWidget*>(QStringLiteral("visits_widget"))->findChildren<QLabel*>();
    // The dash must be the one label there, so no leftover of a card or heading goes unnoticed.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->text(), QStringLiteral("-"));
    QVERIFY(labels[0]->alignment() & Qt::AlignHCenter);
}

void TestVisitCards::cardsNewestFirstTwoOnOneDate()
{
    // Added out of order, so that the order of the cards cannot come from the order of the rows.
    // Two visits share a date and must still get a card each.
    add_visit(QStringLiteral("2023-01-10"), QStringLiteral("a"), QString());
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("b"), QString());
    add_visit(QStringLiteral("2021-07-01"), QStringLiteral("c"), QString());
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("d"), QString());
    auto v = view();
    QStringList texts;
    for (QFrame* card : cards(*v)) {
        texts << card->findChild<QLabel*>()->text();
        QCOMPARE(card->findChildren<QPushButton*>().size(), 3);
        for (QPushButton* b : card->findChildren<QPushButton*>()) {
            QVERIFY(!b->accessibleName().isEmpty());
            QVERIFY(!b->icon().isNull());
        }
    }
    // The label holds the date alone, so the test does not say which of the two visits of
    // 2024-03-05 comes first.
    QCOMPARE(texts,
             (QStringList{"Data badania 2024-03-05", "Data badania 2024-03-05", "Data badania 2023-01-10",
                          "Data badania 2021-07-01"}));
}

void TestVisitCards::deleteAnswers_data()
{
    QTest::addColumn<QString>("answer");  // "yes", "no" or "enter" (the default button)
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("no") << "no" << false;
    QTest::newRow("enter") << "enter" << false;
}

void TestVisitCards::deleteAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("a"), QString());
    auto v = view();
    ShownBox asked;
    // Takes the place of the real box: keeps what would have been shown for the checks below and
    // answers as the data row says.
    set_message_box_answerer([&](const ShownBox& box) {
        asked = box;
        if (answer == "yes")
            return QMessageBox::Yes;
        if (answer == "no")
            return QMessageBox::No;
        return box.default_button;  // what Enter answers
    });
    QTest::mouseClick(card_button(*v, 0, 2), Qt::LeftButton);
    // Taken out before the first check, because the lambda refers to local variables and a failed
    // check leaves the function at once.
    set_message_box_answerer({});
    QCOMPARE(asked.title, QStringLiteral("Wizyty"));
    QCOMPARE(asked.text, QStringLiteral("Usunac wizyte?"));
    QCOMPARE(asked.icon, QMessageBox::Question);
    QCOMPARE(asked.buttons.size(), 2);
    // This is why the "enter" row expects the visit to stay: the default is handed back as the
    // answer.
    QCOMPARE(asked.default_button, QMessageBox::No);
    // The table and the screen are checked apart, since a card could vanish with its row still
    // stored, or the other way round.
    QCOMPARE(db->query(QStringLiteral("SELECT COUNT(*) FROM wizyty")).fetchone().value()[0].toInt(), deleted ? 0 : 1);
    QCOMPARE(cards(*v).size(), deleted ? 0 : 1);
    if (deleted)
        QCOMPARE(v->findChild<QWidget*>(QStringLiteral("visits_widget"))->findChild<QLabel*>()->text(),
                 QStringLiteral("-"));
}

void TestVisitCards::iconsFollowScheme()
{
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("a"), QString());
    QStringList seen;
    for (const char* scheme : {"primary", "orvenna"}) {
        // The view is built inside the loop, after the change, so each round shows icons drawn for
        // its own scheme.
        config["kolor"] = scheme;
        const QColor expected(theme_colors(config).value(QStringLiteral("second")));
        auto v = view();
        for (int b = 0; b < 3; ++b) {
            const QImage image = card_button(*v, 0, b)->icon().pixmap(18, 18).toImage();
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Pixels on the smoothed edges are partly transparent and their colour may be
                    // rounded, so just the solid ones are compared.
                    if (c.alpha() == 255) {
                        QCOMPARE(c.rgb(), expected.rgb());
                        ++opaque;
                    }
                }
            // An empty picture would pass the loop above without a single comparison; the count
            // rules that out.
            QVERIFY2(opaque >= 5, "the drawing leaves almost no solid pixels");
        }
        seen << expected.name();
        const auto* header = v->findChild<SetupHeader*>();
        // Compared with the written-out colour and not with theme_colors(), so a mistake there
        // cannot hide by being on both sides.
        QCOMPARE(header->second_color(), QString(scheme == QLatin1String("primary") ? "#ff66ef" : "#2255aa"));
    }
    // Guards against both rounds having tested one and the same colour.
    QVERIFY(seen[0] != seen[1]);
}

void TestVisitCards::previewOfVisitWithoutFindings()
{
    // Empty findings must show as a dash; the recommendation has a line break and tags, to show
    // that the first is kept and the second stay plain text.
    add_visit(QStringLiteral("2024-03-05"), QString(), QStringLiteral("Pić wodę\n<b>spać</b>"));
    QWidget window;
    window.resize(1100, 800);
    // The view is a child of the window and is owned by the pointer as well. Declared after the
    // window, it is destroyed first and leaves the window's children, so it is not deleted twice.
    auto v = std::make_unique<ClientsView>(
        Translations{}, config, *db, [](qint64) {}, &window);
    window.show();
    with_preview(*v, 0, [](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Podsumowanie konsultacji"));
        // Nine tenths of the 1100 x 800 window on each side.
        QCOMPARE(d.size(), QSize(990, 720));
        // Equal limits mean that the dialog cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("visit_preview_client"))->text(),
                 QStringLiteral("Jan Maria Nowak"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("visit_preview_date"))->text(),
                 QStringLiteral("Data badania: 2024-03-05"));
        const QList<QLabel*> texts = d.findChildren<QLabel*>(QStringLiteral("visit_preview_text"));
        // The findings come first, then the recommendations.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0]->text(), QStringLiteral("-"));
        QCOMPARE(texts[1]->text(), QStringLiteral("Pić wodę\n<b>spać</b>"));
        QCOMPARE(texts[1]->textFormat(), Qt::PlainText);  // a finding is never read as markup
        QVERIFY(texts[1]->sizeHint().height() > texts[0]->sizeHint().height());  // two lines
    });
}

void TestVisitCards::previewOfMissingVisitWarns()
{
    const qint64 id = add_visit(QStringLiteral("2024-03-05"), QStringLiteral("a"), QString());
    auto v = view();
    // The row goes behind the view's back, so the card on the screen now points to a visit that no
    // longer exists.
    db->query(QStringLiteral("DELETE FROM wizyty WHERE id = ?"), {id});
    db->conn.commit();
    // Clicked directly and not through with_preview(), which would fail when no preview opens.
    QTest::mouseClick(card_button(*v, 0, 1), Qt::LeftButton);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono wizyty"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QVERIFY(!QApplication::activeModalWidget());
}

// The ending .doc is added unless the name has it already, in either case. Another ending is kept
// as part of the name: raport.rtf becomes raport.rtf.doc.
void TestVisitCards::saveNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "raport"
                                  << "raport.doc";
    QTest::newRow("upper case kept") << "RAPORT.DOC"
                                     << "RAPORT.DOC";
    QTest::newRow("other extension") << "raport.rtf"
                                     << "raport.rtf.doc";
}

void TestVisitCards::saveNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // One visit with all that needs care in RTF: Polish letters, braces, a backslash, two findings
    // and a line break in the recommendations.
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("Żółć {x}") + SEP + "b\\c", QStringLiteral("l1\nl2"));
    auto v = view();
    QStringList offered;
    // Stands in for the file dialog: notes what it was offered and returns the chosen name inside
    // the test's directory.
    set_save_file_answerer([&](const QString& caption, const QString& name, const QString& filter) {
        offered = QStringList{caption, name, filter};
        return dir->file(chosen);
    });
    with_preview(*v, 0,
                 [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("visit_preview_download"))->click(); });
    QCOMPARE(offered,
             (QStringList{"Zapisz dokument", "podsumowanie_konsultacji_Jan_Maria_Nowak_2024-03-05.doc",
                          "Word document (*.doc)"}));
    // The whole listing is compared, so a leftover temporary file or a second file without the
    // extension fails as well.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
    const QByteArray bytes = dir->read(written);
    // Letters outside ASCII must be written as RTF escapes, so no byte may reach 128.
    for (const char b : bytes)
        QVERIFY(static_cast<unsigned char>(b) < 128);
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.back(), '}');
    QVERIFY(bytes.contains("\\pard\\li360 \\u379?\\u243?\\u322?\\u263? \\{x\\}\\par\r\n\\pard\\li360 b\\\\c\\par"));
    // A line break inside the recommendations stays within one paragraph as \line. The empty group
    // ends that control word; without it the text after it would be read as part of the word.
    QVERIFY(bytes.contains("\\pard\\ql l1\\line{}l2\\par\r\n}"));
    // No file of that name was there, so the notice of success is the one box and nothing was
    // asked.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Zapisz dokument"));
    QCOMPARE(boxes->last().text, QStringLiteral("Dokument zapisany"));
    QCOMPARE(boxes->last().icon, QMessageBox::Information);
}

void TestVisitCards::replaceQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes replaces") << QMessageBox::Yes;
    QTest::newRow("no keeps") << QMessageBox::No;
}

void TestVisitCards::replaceQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("a"), QString());
    dir->write(QStringLiteral("raport.doc"), QByteArrayLiteral("old"));
    auto v = view();
    // The chosen name has no extension and no file "raport" exists. The clash with raport.doc
    // appears once the extension is added, and the question must be about that name.
    set_save_file_answerer([&](const QString&, const QString&, const QString&) { return dir->file("raport"); });
    // Queued before the click, because the question comes up while the preview is still open.
    boxes->push(answer);
    with_preview(*v, 0,
                 [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("visit_preview_download"))->click(); });
    QCOMPARE(boxes->shown().first().icon, QMessageBox::Question);
    QCOMPARE(boxes->shown().first().default_button, QMessageBox::No);
    QVERIFY(boxes->shown().first().text.contains(QStringLiteral("raport.doc")));
    if (answer == QMessageBox::Yes) {
        QVERIFY(dir->read(QStringLiteral("raport.doc")).startsWith("{\\rtf1"));
        QCOMPARE(boxes->last().text, QStringLiteral("Dokument zapisany"));
    } else {
        QCOMPARE(dir->read(QStringLiteral("raport.doc")), QByteArrayLiteral("old"));
        // After a "no" the question is the last word: no notice of success and no warning follow.
        QCOMPARE(boxes->count(), 1);
    }
}

void TestVisitCards::failedWriteKeepsOldFile()
{
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("a") + SEP + "b", QStringLiteral("rest"));
    dir->write(QStringLiteral("raport.doc"), QByteArrayLiteral("old report"));
    auto v = view();
    // The name has its extension already and stays as chosen. Unlike in replaceQuestion(), no
    // question is asked, so the warning below is the single box.
    set_save_file_answerer([&](const QString&, const QString&, const QString&) { return dir->file("raport.doc"); });
    // Puts a device that fails during the write between the report and its file.
    set_report_device_wrapper(
        [](QIODevice* file) { return std::unique_ptr<QIODevice>(new test::FillingDevice(file, 120)); });
    with_preview(*v, 0,
                 [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("visit_preview_download"))->click(); });
    // The old report must survive to the byte, so the new one may not be written straight over it.
    QCOMPARE(dir->read(QStringLiteral("raport.doc")), QByteArrayLiteral("old report"));
    // Nor may a half-written file be left beside it.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("raport.doc")});
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QVERIFY(boxes->last().text != QStringLiteral("Dokument zapisany"));
}

void TestVisitCards::printedPdfHoldsReport()
{
    add_visit(QStringLiteral("2024-03-05"), QStringLiteral("Serce") + SEP + QStringLiteral("Wątroba & <nerki>"),
              QStringLiteral("Dużo wody"));
    auto v = view();
    const QString pdf = dir->file(QStringLiteral("raport.pdf"));
    // Takes the place of the print dialog: sends the output to a PDF file and returns true, as if
    // the user had accepted.
    VisitReportActions::set_print_dialog_answerer([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    with_preview(*v, 0, [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("visit_preview_print"))->click(); });
    QCOMPARE(boxes->count(), 0);
    QProcess pdftotext;
    // The last "-" sends the text to standard output, and UTF-8 keeps the Polish letters for the
    // comparison.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Also false when the program could not be started at all.
    QVERIFY2(pdftotext.waitForFinished(30000), "pdftotext (poppler-utils) did not run");
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    qsizetype at = 0;
    for (const QString& piece :
         {QStringLiteral("Podsumowanie konsultacji"), QStringLiteral("Jan Maria Nowak"),
          QStringLiteral("Data badania: 2024-03-05"), QStringLiteral("Wyniki"), QStringLiteral("Serce"),
          QStringLiteral("Wątroba & <nerki>"), QStringLiteral("Rekomendacje"), QStringLiteral("Dużo wody")}) {
        // The search goes on from the end of the piece before, so the pieces must stand in this
        // order: "Serce" counts only after the heading "Wyniki".
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(found >= 0, qPrintable(piece + QStringLiteral(" missing or out of order in:\n") + text));
        at = found + piece.size();
    }

    // A printer that cannot write: a warning, no silence.
    VisitReportActions::set_print_dialog_answerer([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The directory does not exist, so the printer cannot open its output.
        printer.setOutputFileName(dir->file(QStringLiteral("no/such/dir/r.pdf")));
        return true;
    });
    with_preview(*v, 0, [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("visit_preview_print"))->click(); });
    // The first, successful print showed no box, so this one belongs to the failed print.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
}

void TestVisitCards::editPathThroughMainWindow()
{
    // Declared before the window, so it is destroyed after it.
    test::WorkDir data;
    orvenna::index w;
    // The window has its own database. Rows for this test go in here, as add_visit() would write
    // to the fixture's.
    baza& wdb = *w.database();
    const qint64 c = test::insert_client(wdb, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 id =
        wdb.query(
               QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, '2022-02-02', ?, 'r')"),
               {c, QStringLiteral("A") + SEP + "B"})
            .lastrowid;
    QVERIFY(wdb.conn.commit());
    w.pokaz_klientow();
    ClientsView& v = *w.clients_view();
    QCOMPARE(cards(v).size(), 1);

    QTest::mouseClick(card_button(v, 0, 0), Qt::LeftButton);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
    // The form remembers which row it was opened from; the save below needs this to update that
    // row and not add another.
    QCOMPARE(w.examination_view()->current_visit_id(), std::optional<qint64>(id));
    exam::recommendations(*w.examination_view())->setPlainText(QStringLiteral("changed"));
    QTest::mouseClick(exam::save_button(*w.examination_view()), Qt::LeftButton);
    const Row row = wdb.query(QStringLiteral("SELECT * FROM wizyty")).fetchone().value();
    QCOMPARE(row["id"].toLongLong(), id);  // saved over the same row
    QCOMPARE(row["zalecenia"].toString(), QStringLiteral("changed"));
    // Saving an edit keeps the day of the visit and does not replace it with today's date.
    QCOMPARE(row["data"].toString(), QStringLiteral("2022-02-02"));

    // Deleted on the clients screen while open for editing: stored anew.
    w.pokaz_klientow();
    QTest::mouseClick(card_button(*w.clients_view(), 0, 0), Qt::LeftButton);
    QCOMPARE(w.examination_view()->current_visit_id(), std::optional<qint64>(id));
    // Leaves the form with the visit still open in it, so that the row can be deleted from under
    // it.
    w.pokaz_klientow();
    // Answers the question that the delete button asks.
    boxes->push(QMessageBox::Yes);
    QTest::mouseClick(card_button(*w.clients_view(), 0, 2), Qt::LeftButton);
    QCOMPARE(cards(*w.clients_view()).size(), 0);
    // The form still holds its text after the delete, and this change shows which version gets
    // stored in the end.
    exam::recommendations(*w.examination_view())->setPlainText(QStringLiteral("again"));
    // Drops the delete question, so that the box looked at next comes from the save.
    boxes->clear();
    QTest::mouseClick(exam::save_button(*w.examination_view()),
                      Qt::LeftButton);  // told the visit is gone; findings kept
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono wizyty"));
    // The first save just tells the user; it must not bring a deleted visit back on its own.
    QCOMPARE(wdb.query(QStringLiteral("SELECT COUNT(*) FROM wizyty")).fetchone().value()[0].toInt(), 0);
    // The same button now adds a row, so after the warning the form no longer counts as an edit of
    // the lost visit.
    QTest::mouseClick(exam::save_button(*w.examination_view()), Qt::LeftButton);  // stored anew
    const QList<Row> rows = wdb.query(QStringLiteral("SELECT * FROM wizyty")).fetchall();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["zalecenia"].toString(), QStringLiteral("again"));
    // The findings were not typed again, so they came through the delete and the failed save
    // within the form.
    QCOMPARE(_parse_visit_results(rows[0]["wynik"]), (QStringList{"A", "B"}));
    w.pokaz_klientow();
    // The stored visit shows up as a card once the clients screen is opened again.
    QCOMPARE(cards(*w.clients_view()).size(), 1);
}

QTEST_MAIN(TestVisitCards)
#include "tst_visit_cards.moc"
