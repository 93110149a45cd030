// The program's application style looks like the platform's own, but a menu
// bar no longer loads every image plugin just to be built.

#include <QtTest>

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>

#include "ui/program_style.h"

using namespace orvenna;

class TestProgramStyle : public QObject {
    Q_OBJECT
private slots:
    void menuBarLoadsNoImagePlugin();
    void extensionIconsLookAsBefore_data();
    void extensionIconsLookAsBefore();
};

namespace {

QByteArray loaded_libraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

}  // namespace

// Runs first, before anything in this process has read a picture.
void TestProgramStyle::menuBarLoadsNoImagePlugin()
{
    install_program_style();
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Program"));
    window.menuBar()->addAction(QStringLiteral("Klienci"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QByteArray maps = loaded_libraries();
    QVERIFY(maps.contains("libQt6Widgets"));  // the check reads what it should
    QVERIFY2(!maps.contains("/imageformats/"), "an image plugin was loaded for the menu bar");
}

void TestProgramStyle::extensionIconsLookAsBefore_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton);
    QTest::newRow("other icons untouched") << int(QStyle::SP_DialogOkButton);
}

// The icon is read when it is first drawn, and is then the base style's.
void TestProgramStyle::extensionIconsLookAsBefore()
{
    QFETCH(int, which);
    const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
    ProgramStyle style;
    const QImage ours = style.standardIcon(pixmap).pixmap(16, 16).toImage();
    const QImage base = style.baseStyle()->standardIcon(pixmap).pixmap(16, 16).toImage();
    QVERIFY(!base.isNull());
    QCOMPARE(ours, base);
}

QTEST_MAIN(TestProgramStyle)
#include "tst_program_style.moc"
