// The font list read on a thread of its own while the GUI thread already lays
// out text: the text comes out as it would without the thread.

#include <QtTest>

#include <QFontDatabase>
#include <QLabel>

#include "ui/font_warm_up.h"

using namespace orvenna;

class TestFontWarmUp : public QObject {
    Q_OBJECT
private slots:
    void textWhileTheListIsRead();
    void endsWithoutTheList();
};

void TestFontWarmUp::textWhileTheListIsRead()
{
    const QString text = QStringLiteral("Zażółć gęślą jaźń");
    QFont font = QApplication::font();
    font.setPixelSize(28);
    font.setBold(true);
    QSize during;
    {
        FontWarmUp warm;
        warm.list_fonts();
        QLabel label(text);
        label.setFont(font);
        during = label.sizeHint();
        warm.finish();
    }
    QVERIFY(!QFontDatabase::families().isEmpty());
    QLabel after(text);
    after.setFont(font);
    QVERIFY(during.width() > 0);
    QCOMPARE(during, after.sizeHint());
}

// A start that ends before the window (a configuration error) never asks
// for the list: the thread stops after the configuration, and finishing
// twice is harmless.
void TestFontWarmUp::endsWithoutTheList()
{
    FontWarmUp warm;
    warm.finish();
    warm.finish();
    QVERIFY(!QFontDatabase::families().isEmpty());
}

QTEST_MAIN(TestFontWarmUp)
#include "tst_font_warm_up.moc"
