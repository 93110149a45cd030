// Palette builder, colour functions, template substitution and the stored images.

#include <QtTest>

#include "ui/core/config.h"
#include "ui/core/images.h"
#include "ui/core/palette.h"

using namespace orvenna;

namespace {

// Takes a C string so that the JSON text of a data row can be passed straight from its QByteArray
// through constData().
ConfigMap config(const char* json)
{
    return ConfigMap::parse(json);
}

}  // namespace

// QtTest runs the private slots in the order declared here. A slot ending in _data fills a table
// first, and its namesake then runs once per row, so a column name in QFETCH must match the one
// given to addColumn.
class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void palette_values_data();
    void palette_values();
    void palette_key_order();
    void scheme_selection_data();
    void scheme_selection();
    void solid_color_cases_data();
    void solid_color_cases();
    void contrast_text_cases_data();
    void contrast_text_cases();
    void mix_ties_go_to_even();
    void mix_clamps_amount_data();
    void mix_clamps_amount();
    void fill_template_takes_longest_key();
    void decode_ignores_white_space();
    void decode_rejects_invalid_text();
    void logo_is_rgba_wordmark();
    void background_is_rgb_photograph();
    void faded_background_is_greyscale();
};

// Adds one row per palette key, so a failure names the key that is wrong. The derived colours can
// be followed by hand: soft is the second colour mixed 0.88 towards white, so #ff66ef gives green
// 102 * 0.12 + 255 * 0.88 = 236.64, which is ed, and blue 253.08, which is fd.
void TestPalette::palette_values_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // An empty object names no scheme and holds none, so both base colours come from the built-in
    // defaults.
    const QByteArray defaults = "{}";
    const QList<QPair<const char*, const char*>> standard = {
        {"first", "#df00ff"},      {"second", "#ff66ef"}, {"button_text", "#000000"}, {"soft", "#ffedfd"},
        {"soft_hover", "#ffe0fc"}, {"border", "#ffbff8"}, {"item_border", "#ffd4fb"},
    };
    for (const auto& [key, value] : standard)
        QTest::addRow("default %s", key) << defaults << QString::fromLatin1(key) << QString::fromLatin1(value);

    // An invalid second colour falls back to #ff66cc for the whole derived palette.
    const QByteArray invalid = R"({"kolor": "primary", "primary": {"first": "#df00ff63", "second": "not a colour"}})";
    // First still comes from the setup, less its alpha pair. Only the bad colour is replaced, and
    // what derives from it follows: button_text turns from black to white, because #ff66cc is just
    // dark enough for white text.
    const QList<QPair<const char*, const char*>> fallback = {
        {"first", "#df00ff"},      {"second", "#ff66cc"}, {"button_text", "#ffffff"}, {"soft", "#ffedf9"},
        {"soft_hover", "#ffe0f5"}, {"border", "#ffbfea"}, {"item_border", "#ffd4f1"},
    };
    for (const auto& [key, value] : fallback)
        QTest::addRow("fallback %s", key) << invalid << QString::fromLatin1(key) << QString::fromLatin1(value);
}

void TestPalette::palette_values()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(theme_colors(config(setup.constData())).value(key), expected);
}

// Compares lists, so the order counts as well as the names. A container sorted by key would put
// border first and fail here.
void TestPalette::palette_key_order()
{
    const QStringList expected = {"first", "second", "button_text", "soft", "soft_hover", "border", "item_border"};
    QCOMPARE(theme_colors(ConfigMap::object()).keys(), expected);
}

// The rows walk the order of choice: the scheme named by kolor, then primary, then the built-in
// defaults.
void TestPalette::scheme_selection_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // The orvenna scheme is there too, but without kolor nothing selects it.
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
    // A scheme that is present but neither named nor called primary is not picked up as a
    // substitute.
    QTest::newRow("no primary either: defaults")
        << QByteArray(R"({"kolor": "gone", "orvenna": {"first": "#111111", "second": "#222222"}})") << "#df00ff"
        << "#ff66ef";
    // The named scheme is found but empty, so its missing colours are filled in from the defaults.
    QTest::newRow("scheme without colours: defaults")
        << QByteArray(R"({"kolor": "orvenna", "orvenna": {}})") << "#df00ff"
        << "#ff66ef";
}

void TestPalette::scheme_selection()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const Palette p = theme_colors(config(setup.constData()));
    QCOMPARE(p.value("first"), first);
    QCOMPARE(p.value("second"), second);
    // Shows that derived colours follow the chosen scheme. For #7fb8a4 the channels become 239.64,
    // 246.48 and 244.08, so soft is #f0f6f4.
    QCOMPARE(p.value("soft"), mix(second, "#ffffff", 0.88));
}

// Whatever the spelling of the input, the expected result is a lower-case #rrggbb string. Text
// that gives no colour becomes #ff66cc.
void TestPalette::solid_color_cases_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Qt itself reads eight digits as #AARRGGBB and would take df for the alpha, so this form has
    // to be cut to its first six digits before it is parsed.
    QTest::newRow("#rrggbbaa drops the alpha pair") << "#df00ff63"
                                                    << "#df00ff";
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

void TestPalette::solid_color_cases()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(solid_color(value), expected);
}

void TestPalette::contrast_text_cases_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("#ff66ef brightness 163.365") << "#ff66ef"
                                                << "#000000";
    QTest::newRow("#ff66cc brightness 159.375") << "#ff66cc"
                                                << "#ffffff";
    // For a grey the brightness equals the channel value, here a0 = 160, so this row and the next
    // pin the comparison as strictly greater.
    QTest::newRow("exactly 160 is white") << "#a0a0a0"
                                          << "#ffffff";
    QTest::newRow("161") << "#a1a1a1"
                         << "#000000";
    // The text becomes #ff66cc first, whose brightness of 159.375 calls for white.
    QTest::newRow("invalid uses the fallback") << "nonsense"
                                               << "#ffffff";
}

void TestPalette::contrast_text_cases()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(contrast_text(value), expected);
}

void TestPalette::mix_ties_go_to_even()
{
    // 130 and 230 at 0.58 against white land on .5: 202 and 244, not 203 and 245.
    QCOMPARE(mix("#82e682", "#ffffff", 0.58), QStringLiteral("#caf4ca"));
}

// The amount is the share of the second colour. Unclamped, -0.5 would give red 382.5 and blue
// -127.5, both outside the 0 to 255 range of a channel.
void TestPalette::mix_clamps_amount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("below 0 is 0") << -0.5 << "#ff0000";
    QTest::newRow("0") << 0.0 << "#ff0000";
    QTest::newRow("1") << 1.0 << "#0000ff";
    QTest::newRow("above 1 is 1") << 1.5 << "#0000ff";
}

void TestPalette::mix_clamps_amount()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(mix("#ff0000", "#0000ff", amount), expected);
}

// $soft is also the start of $soft_hover. Replacing the shorter key first would leave
// #ffedfd_hover behind. A name that is not in the palette, like $other, stays in the text as it
// is.
void TestPalette::fill_template_takes_longest_key()
{
    const Palette p = theme_colors(ConfigMap::object());
    QCOMPARE(fill_template("a{c:$soft_hover} b{c:$soft} t{c:$button_text} x{c:$other}", p),
             QStringLiteral("a{c:#ffe0fc} b{c:#ffedfd} t{c:#000000} x{c:$other}"));
}

// Line feeds, a carriage return and a space stand between the groups of four and after the
// padding, as in text wrapped over several lines.
void TestPalette::decode_ignores_white_space()
{
    QCOMPARE(decode_stored_base64("aGVs\nbG8g\r\nd29y bGQ=\n"), QByteArray("hello world"));
}

// By default Qt's decoder skips characters outside the alphabet and would return "hello" here. The
// test demands an empty result instead, so damaged text is not taken for data.
void TestPalette::decode_rejects_invalid_text()
{
    QVERIFY(decode_stored_base64("aGVs*bG8=").isEmpty());
}

void TestPalette::logo_is_rgba_wordmark()
{
    const QPixmap logo = logo_pixmap();
    QCOMPARE(logo.size(), QSize(2400, 650));
    QVERIFY(logo.hasAlphaChannel());
    const QImage image = logo.toImage();
    // Transparent around the wordmark, opaque where it is drawn.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    qint64 opaque = 0;
    // Reads every fifth pixel in both directions, which is 480 * 130 = 62400 samples instead of
    // 1.56 million pixels.
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    // More than a tenth of the samples, 6240, must be fully opaque, so an empty or nearly empty
    // picture fails even though its corners are transparent.
    QVERIFY(opaque > (image.width() / 5) * (image.height() / 5) / 10);
}

void TestPalette::background_is_rgb_photograph()
{
    const QImage background = background_image();
    QCOMPARE(background.size(), QSize(2048, 1365));
    QVERIFY(!background.hasAlphaChannel());
    // Tells this picture from the faded one, which has the same size.
    QVERIFY(!background.isGrayscale());
}

void TestPalette::faded_background_is_greyscale()
{
    const QImage faded = faded_background_image();
    // The format is checked, not just the look: one byte per pixel, where a grey picture stored as
    // RGB would fail.
    QCOMPARE(faded.format(), QImage::Format_Grayscale8);
    QCOMPARE(faded.size(), QSize(2048, 1365));
}

// QPixmap needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
