// The themed header band: layout, colour normalisation and painting.

#include <QtTest>

#include <QLabel>
#include <QLayout>

#include "ui/setup_header.h"

using namespace orvenna;

namespace {

// Grabbing renders the widget into an image without showing it on screen. The resize must come
// first because the grab takes the widget's current size, and the 64 minimum height would override
// a smaller one.
QImage painted(SetupHeader& header, const QSize& size)
{
    header.resize(size);
    return header.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// QColor::name() gives lower-case "#rrggbb", so expected values compared with it must be lower
// case too.
QString pixel_name(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y)).name();
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row.
class TestSetupHeader : public QObject {
    Q_OBJECT

private slots:
    void constructionKeepsColoursAsPassed();
    void bandLayout();
    void solidColor_data();
    void solidColor();
    void updateColorsNormalises();
    void bandPixels_data();
    void bandPixels();
    void colourNamingNothingPaintsBlack();
};

void TestSetupHeader::constructionKeepsColoursAsPassed()
{
    // The leading space, the capitals and the non-colour must all come back untouched:
    // construction does not normalise, unlike update_colors().
    const SetupHeader header("Title", " #DF00FF63", "bogus");
    QCOMPARE(header.first_color(), QStringLiteral(" #DF00FF63"));
    QCOMPARE(header.second_color(), QStringLiteral("bogus"));
}

void TestSetupHeader::bandLayout()
{
    const SetupHeader header("Klienci", "#df00ff63", "#ff66ef");
    QLabel* title = header.title_label();
    // QVERIFY returns from the test on failure, so the dereferences below never see a null label.
    QVERIFY(title);
    QCOMPARE(title->parentWidget(), &header);
    QCOMPARE(title->objectName(), QStringLiteral("setup_header_title"));
    QCOMPARE(title->text(), QStringLiteral("Klienci"));
    QCOMPARE(title->alignment(), Qt::AlignCenter);
    QCOMPARE(header.layout()->contentsMargins(), QMargins(18, 0, 18, 0));
    QCOMPARE(header.layout()->count(), 1);
    QCOMPARE(header.minimumHeight(), 64);
    QCOMPARE(header.maximumHeight(), QWIDGETSIZE_MAX);
}

void TestSetupHeader::solidColor_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Qt reads nine characters as #AARRGGBB, so uncut this would be alpha df with colour #00ff63.
    // Dropping the last two digits keeps #df00ff.
    QTest::newRow("#rrggbbaa cut to #rrggbb") << "#df00ff63"
                                              << "#df00ff";
    // Trimming leaves nine characters and the cut leaves seven, with the capitals kept; the
    // seven-character value in the next row comes out in lower case.
    QTest::newRow("nine characters kept as written") << " #DF00FF63 "
                                                     << "#DF00FF";
    QTest::newRow("upper case hex") << "#FF66EF"
                                    << "#ff66ef";
    QTest::newRow("colour name") << "red"
                                 << "#ff0000";
    QTest::newRow("short hex") << "#abc"
                               << "#aabbcc";
    QTest::newRow("word naming no colour") << "banana"
                                           << "#000000";
    QTest::newRow("empty") << ""
                           << "#000000";
}

void TestSetupHeader::solidColor()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(SetupHeader::_solid_color(value), expected);
}

void TestSetupHeader::updateColorsNormalises()
{
    // Neither placeholder matches an expected value, so only update_colors() can make the
    // comparisons pass.
    SetupHeader header("", "x", "y");
    header.update_colors("#df00ff63", "#FF66EF");
    QCOMPARE(header.first_color(), QStringLiteral("#df00ff"));
    QCOMPARE(header.second_color(), QStringLiteral("#ff66ef"));
}

void TestSetupHeader::bandPixels_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("expected");

    // 1000 x 64: split 600, block corners (632,0) (999,0) (999,63) (568,63).
    // The aliased fill covers the pixels whose centres lie inside the block,
    // so the last column and the last row, on the inclusive edges, keep the
    // first colour.
    const QString first = "#df00ff";
    const QString second = "#ff66ef";
    // Worked example for row 62: its centre is y = 62.5, where the slant lies at 632 - 64 * 62.5 /
    // 63, about 568.5. Pixel 569 has its centre at 569.5, inside the block; pixel 567, at 567.5,
    // is outside.
    QTest::newRow("top cut") << QPoint(632, 0) << second;
    QTest::newRow("left of the top cut") << QPoint(630, 0) << first;
    QTest::newRow("top, next to the right edge") << QPoint(998, 0) << second;
    QTest::newRow("bottom, next to the right edge") << QPoint(998, 62) << second;
    QTest::newRow("bottom cut, row above") << QPoint(569, 62) << second;
    QTest::newRow("left of the bottom cut") << QPoint(567, 62) << first;
    QTest::newRow("middle of the slant") << QPoint(601, 32) << second;
    QTest::newRow("left of the slant's middle") << QPoint(598, 32) << first;
    QTest::newRow("right edge column") << QPoint(999, 0) << first;
    QTest::newRow("right edge, bottom") << QPoint(999, 63) << first;
    QTest::newRow("bottom edge row") << QPoint(800, 63) << first;
    QTest::newRow("top left") << QPoint(0, 0) << first;
    QTest::newRow("bottom left") << QPoint(0, 63) << first;
}

void TestSetupHeader::bandPixels()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, expected);
    // The empty title leaves no glyphs over the sampled pixels.
    SetupHeader header("", "#df00ff63", "#ff66ef");
    header.update_colors("#df00ff63", "#ff66ef");
    const QImage image = painted(header, QSize(1000, 64));
    // The table assumes one image pixel per widget unit; a device pixel ratio of 2 would give 2000
    // x 128 and shift every sample.
    QCOMPARE(image.size(), QSize(1000, 64));
    QCOMPARE(pixel_name(image, pixel.x(), pixel.y()), expected);
}

void TestSetupHeader::colourNamingNothingPaintsBlack()
{
    SetupHeader header("", "#df00ff63", "#ff66ef");
    header.update_colors("no such colour", "#ff66ef");
    const QImage image = painted(header, QSize(400, 64));
    // Both samples sit near the ends of the band, well away from the slant. The second shows that
    // a bad first colour leaves the other intact.
    QCOMPARE(pixel_name(image, 10, 10), QStringLiteral("#000000"));
    QCOMPARE(pixel_name(image, 390, 10), QStringLiteral("#ff66ef"));
}

// Supplies a main() that creates the application object, which must exist before any widget is
// built.
QTEST_MAIN(TestSetupHeader)
#include "tst_setup_header.moc"
