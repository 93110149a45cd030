// The base style sheet: the screens' buttons keep their 200 px minimum, the
// buttons of message boxes and dialog button boxes their natural width.

#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/style.h"

using namespace orvenna;

// Each data row names a host for the buttons and the width range they must land in; one test body
// builds that host over a styled main window.
class TestBaseStyle : public QObject {
    Q_OBJECT
private slots:
    void buttonWidths_data();
    void buttonWidths();
};

void TestBaseStyle::buttonWidths_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("ownSheet");  // set on the box or dialog itself
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("maxWidth");

    // The ceiling of 199 is one pixel under the screens' 200 px minimum, so a button that still
    // obeys the screens' rule fails the row.
    QTest::newRow("message box") << "message box"
                                 << "" << 1 << 199;
    QTest::newRow("dialog button box") << "dialog"
                                       << "" << 1 << 199;
    // A box styled like the screens' boxes keeps its own minimum of 72 px.
    QTest::newRow("screen's message box") << "message box"
                                          << "QPushButton { min-width: 72px; padding: 4px 12px; }" << 72 << 199;
}

void TestBaseStyle::buttonWidths()
{
    QFETCH(QString, host);
    QFETCH(QString, ownSheet);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);

    QMainWindow window;
    // Set on the window, the sheet also reaches the box and the dialog, because both are made with
    // the window as their parent.
    window.setStyleSheet(ORVENNA_CSS);
    auto* central = new QWidget(&window);
    auto* screenButton = new QPushButton(QStringLiteral("OK"), central);
    (new QVBoxLayout(central))->addWidget(screenButton);
    window.setCentralWidget(central);
    window.resize(800, 600);
    window.show();
    // Widths are settled only once the window is laid out and shown, so measuring waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(screenButton->width() >= 200);

    QList<QAbstractButton*> buttons;
    QDialog* dialog = nullptr;
    if (host == QLatin1String("message box")) {
        auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Exit"), QStringLiteral("Close?"),
                                    QMessageBox::Yes | QMessageBox::No, &window);
        buttons << box->button(QMessageBox::Yes) << box->button(QMessageBox::No);
        dialog = box;
    } else {
        dialog = new QDialog(&window);
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        (new QVBoxLayout(dialog))->addWidget(box);
        buttons << box->button(QDialogButtonBox::Ok) << box->button(QDialogButtonBox::Cancel);
    }
    // An empty sheet leaves just the inherited rules; a non-empty one wins over the window's sheet
    // where both set the same property.
    dialog->setStyleSheet(ownSheet);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (QAbstractButton* b : buttons) {
        QVERIFY2(b->width() >= minWidth && b->width() <= maxWidth,
                 qPrintable(QStringLiteral("%1: %2 px").arg(b->text()).arg(b->width())));
        // A narrow button with clipped text would pass the range check, so the label must fit as
        // well.
        QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text()));
    }
    // The dialog's buttons did not take the screen button's look.
    QVERIFY(screenButton->width() >= 200);
    // Deleted ahead of the window on the stack; if a check returns early, the window deletes it as
    // its child.
    delete dialog;
}

QTEST_MAIN(TestBaseStyle)
#include "tst_base_style.moc"
