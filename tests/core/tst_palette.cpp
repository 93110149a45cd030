// Palette builder, colour functions, template substitution and the stored images.

#include <QtTest>

#include "core/config.h"
#include "core/images.h"
#include "core/palette.h"

using namespace orvenna;

namespace {

// Lets the rows give a setup as JSON text; a QByteArray's constData ends in a zero byte, as the
// parser needs.
ConfigMap config(const char* json)
{
    return ConfigMap::parse(json);
}

}  // namespace

// The colour tests work on plain strings and setups given as JSON. The last three load the stored
// images and check the size and pixel format that code drawing them can count on.
class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void paletteValues_data();
    void paletteValues();
    void paletteKeyOrder();
    void schemeSelection_data();
    void schemeSelection();
    void solidColorCases_data();
    void solidColorCases();
    void contrastTextCases_data();
    void contrastTextCases();
    void mixTiesGoToEven();
    void mixClampsAmount_data();
    void mixClampsAmount();
    void fillTemplateTakesLongestKey();
    void decodeIgnoresWhiteSpace();
    void decodeRejectsInvalidText();
    void logoIsRgbaWordmark();
    void backgroundIsRgbPhotograph();
    void fadedBackgroundIsGreyscale();
};

// The first set of rows is the palette of an empty setup, the second that of a setup with an
// unusable second colour. Expected values are written out in full, so a changed mixing share or
// rounding shows up here.
void TestPalette::paletteValues_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray defaults = "{}";
    const QList<QPair<const char*, const char*>> standard = {
        {"first", "#df00ff"},      {"second", "#ff66ef"}, {"button_text", "#000000"}, {"soft", "#ffedfd"},
        {"soft_hover", "#ffe0fc"}, {"border", "#ffbff8"}, {"item_border", "#ffd4fb"},
    };
    for (const auto& [key, value] : standard)
        QTest::addRow("default %s", key) << defaults << QString::fromLatin1(key) << QString::fromLatin1(value);

    // An invalid second colour falls back to #ff66cc for the whole derived palette.
    const QByteArray invalid = R"({"kolor": "primary", "primary": {"first": "#df00ff63", "second": "not a colour"}})";
    const QList<QPair<const char*, const char*>> fallback = {
        {"first", "#df00ff"},      {"second", "#ff66cc"}, {"button_text", "#ffffff"}, {"soft", "#ffedf9"},
        {"soft_hover", "#ffe0f5"}, {"border", "#ffbfea"}, {"item_border", "#ffd4f1"},
    };
    for (const auto& [key, value] : fallback)
        QTest::addRow("fallback %s", key) << invalid << QString::fromLatin1(key) << QString::fromLatin1(value);
}

void TestPalette::paletteValues()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(theme_colors(config(setup.constData())).value(key), expected);
}

// QCOMPARE on lists is sensitive to order, so the palette has to keep the order in which its
// colours are listed, not sort them by name.
void TestPalette::paletteKeyOrder()
{
    const QStringList expected = {"first", "second", "button_text", "soft", "soft_hover", "border", "item_border"};
    QCOMPARE(theme_colors(ConfigMap::object()).keys(), expected);
}

// The rows walk down the choice of scheme: the one "kolor" names, then "primary", then the
// built-in colours. Another scheme that happens to exist is not picked, as the row with only
// "orvenna" shows.
void TestPalette::schemeSelection_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("kolor missing: primary") << QByteArray(R"({"primary": {"first": "#2e7d6b", "second": "#7fb8a4"},
                          "orvenna": {"first": "#111111", "second": "#222222"}})")
                                            << "#2e7d6b"
                                            << "#7fb8a4";
    QTest::newRow("kolor names a scheme")
        << QByteArray(R"({"kolor": "orvenna", "primary": {"first": "#2e7d6b", "second": "#7fb8a4"},
                          "orvenna": {"first": "#111111", "second": "#222222"}})")
        << "#111111"
        << "#222222";
    QTest::newRow("kolor names a missing scheme: primary")
        << QByteArray(R"({"kolor": "gone", "primary": {"first": "#2e7d6b", "second": "#7fb8a4"}})") << "#2e7d6b"
        << "#7fb8a4";
    QTest::newRow("no primary either: defaults")
        << QByteArray(R"({"kolor": "gone", "orvenna": {"first": "#111111", "second": "#222222"}})") << "#df00ff"
        << "#ff66ef";
    // Absent colours give the default second colour #ff66ef, not the #ff66cc that stands in for a
    // colour that is present but unreadable.
    QTest::newRow("scheme without colours: defaults")
        << QByteArray(R"({"kolor": "orvenna", "orvenna": {}})") << "#df00ff"
        << "#ff66ef";
}

void TestPalette::schemeSelection()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const Palette p = theme_colors(config(setup.constData()));
    QCOMPARE(p.value("first"), first);
    QCOMPARE(p.value("second"), second);
    // Repeats the derivation from the expected second colour, which proves that the derived
    // colours follow the chosen scheme and not the defaults.
    QCOMPARE(p.value("soft"), mix(second, "#ffffff", 0.88));
}

// Whatever comes in, the result is a lower-case #rrggbb; text that cannot be read as a colour
// gives #ff66cc.
void TestPalette::solidColorCases_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Qt itself reads nine-character names as #AARRGGBB and would make #00ff63 of this text, so
    // the trailing pair has to be cut off before Qt sees it.
    QTest::newRow("#rrggbbaa drops the alpha pair") << "#df00ff63"
                                                    << "#df00ff";
    // Each digit is doubled: a, b, c become aa, bb, cc.
    QTest::newRow("short hex") << "#abc"
                               << "#aabbcc";
    QTest::newRow("colour name") << "red"
                                 << "#ff0000";
    QTest::newRow("upper case, white space") << "  #FF66EF\n"
                                             << "#ff66ef";
    QTest::newRow("bad digits") << "#zzzzzz"
                                << "#ff66cc";
    QTest::newRow("empty") << ""
                           << "#ff66cc";
    QTest::newRow("word naming no colour") << "banana"
                                           << "#ff66cc";
}

void TestPalette::solidColorCases()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(solid_color(value), expected);
}

void TestPalette::contrastTextCases_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("#ff66ef brightness 163.365") << "#ff66ef"
                                                << "#000000";
    QTest::newRow("#ff66cc brightness 159.375") << "#ff66cc"
                                                << "#ffffff";
    // The three weights add up to 1, so a grey has the brightness of its channel value: a0 is 160,
    // on the limit, and a1 is 161, just past it.
    QTest::newRow("exactly 160 is white") << "#a0a0a0"
                                          << "#ffffff";
    QTest::newRow("161") << "#a1a1a1"
                         << "#000000";
    // The unreadable value is judged as #ff66cc, whose 159.375 gives white.
    QTest::newRow("invalid uses the fallback") << "nonsense"
                                               << "#ffffff";
}

void TestPalette::contrastTextCases()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(contrast_text(value), expected);
}

// For 130 the sum is 130 + 125 * 0.58 = 202.5. Rounding halves upwards would shift such channels
// by one and change stored expectations elsewhere in the palette.
void TestPalette::mixTiesGoToEven()
{
    // 130 and 230 at 0.58 against white land on .5: 202 and 244, not 203 and 245.
    QCOMPARE(mix("#82e682", "#ffffff", 0.58), QStringLiteral("#caf4ca"));
}

// Without the clamp an amount of -0.5 would put red at 382.5 and blue at -127.5, outside what a
// channel can hold.
void TestPalette::mixClampsAmount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("below 0 is 0") << -0.5 << "#ff0000";
    QTest::newRow("0") << 0.0 << "#ff0000";
    QTest::newRow("1") << 1.0 << "#0000ff";
    QTest::newRow("above 1 is 1") << 1.5 << "#0000ff";
}

void TestPalette::mixClampsAmount()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(mix("#ff0000", "#0000ff", amount), expected);
}

// "$soft" is the beginning of "$soft_hover" and comes before it in the palette. Replacing in
// palette order would leave "#ffedfd_hover", so longer names must be matched first. A name the
// palette lacks, here "$other", stays in the text as it is.
void TestPalette::fillTemplateTakesLongestKey()
{
    const Palette p = theme_colors(ConfigMap::object());
    QCOMPARE(fill_template("a{c:$soft_hover} b{c:$soft} t{c:$button_text} x{c:$other}", p),
             QStringLiteral("a{c:#ffe0fc} b{c:#ffedfd} t{c:#000000} x{c:$other}"));
}

// Line feeds, carriage returns, spaces and a trailing newline may stand between any characters,
// even where they do not fall on a group of four.
void TestPalette::decodeIgnoresWhiteSpace()
{
    QCOMPARE(decode_stored_base64("aGVs\nbG8g\r\nd29y bGQ=\n"), QByteArray("hello world"));
}

// Qt's decoder skips foreign characters by default and would return "hello" here, so an empty
// result shows that the text is checked strictly.
void TestPalette::decodeRejectsInvalidText()
{
    QVERIFY(decode_stored_base64("aGVs*bG8=").isEmpty());
}

void TestPalette::logoIsRgbaWordmark()
{
    const QPixmap logo = logo_pixmap();
    QCOMPARE(logo.size(), QSize(2400, 650));
    QVERIFY(logo.hasAlphaChannel());
    const QImage image = logo.toImage();
    // Transparent around the wordmark, opaque where it is drawn.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    // Looks at every fifth pixel in both directions, 480 * 130 = 62400 samples, and asks for more
    // than a tenth of them, 6240, to be fully opaque. An empty or merely translucent picture would
    // pass the corner checks but not this one.
    qint64 opaque = 0;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    QVERIFY(opaque > (image.width() / 5) * (image.height() / 5) / 10);
}

void TestPalette::backgroundIsRgbPhotograph()
{
    const QImage background = background_image();
    QCOMPARE(background.size(), QSize(2048, 1365));
    QVERIFY(!background.hasAlphaChannel());
    // A picture counts as greyscale when every pixel has equal red, green and blue, so this holds
    // only if real colour has survived the decoding.
    QVERIFY(!background.isGrayscale());
}

// The format is compared, not just the look, because a grey picture stored as RGB would pass
// isGrayscale as well. The size must match that of background_image.
void TestPalette::fadedBackgroundIsGreyscale()
{
    const QImage faded = faded_background_image();
    QCOMPARE(faded.format(), QImage::Format_Grayscale8);
    QCOMPARE(faded.size(), QSize(2048, 1365));
}

// The logo is a QPixmap, which needs a GUI application to exist, so the main without GUI used for
// plain core tests would not do.
QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
