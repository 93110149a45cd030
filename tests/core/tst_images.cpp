// The decoded pictures kept in data/cache: the same pixels as a fresh
// decode, made anew when missing, stale or damaged, and never written
// outside a working directory with a data folder.

#include <QtTest>

#include <QDir>
#include <QFile>

#include "common/work_dir.h"
#include "core/images.h"

using namespace orvenna;

namespace {

// What the pictures decode to with no cache at all.
struct Fresh {
    QImage logo, logo300, faded, faded_small;
};

const Fresh& fresh()
{
    static const Fresh f = [] {
        test::WorkDir outside(false);
        return Fresh{logo_pixmap().toImage(), logo_pixmap(300).toImage(), faded_background_image(),
                     faded_background_image(QSize(110, 80))};
    }();
    return f;
}

void expect_fresh_pictures()
{
    QCOMPARE(logo_pixmap().toImage(), fresh().logo);
    QCOMPARE(logo_pixmap(300).toImage(), fresh().logo300);
    QCOMPARE(faded_background_image(), fresh().faded);
    QCOMPARE(faded_background_image(QSize(110, 80)), fresh().faded_small);
}

}  // namespace

class TestImages : public QObject {
    Q_OBJECT
private slots:
    void freshDecodeLooksRight();
    void storedPicturesMatchADecode();
    void nothingCachedWithoutDataFolder();
    void cacheHoldsTheSamePixels();
    void damagedCacheIsMadeAnew_data();
    void damagedCacheIsMadeAnew();
};

void TestImages::freshDecodeLooksRight()
{
    QCOMPARE(fresh().logo300.width(), 300);
    QVERIFY(fresh().logo.width() > 300);
    QCOMPARE(fresh().faded.format(), QImage::Format_Grayscale8);
    QCOMPARE(fresh().faded_small.size(), QSize(110, 80));
    QCOMPARE(fresh().faded_small.format(), QImage::Format_Grayscale8);
}

// The pictures the build stored are what decoding the stored text gives.
void TestImages::storedPicturesMatchADecode()
{
    QVERIFY(QFile::exists(":/first_start/" + first_window_picture_names().last()));
    QFile text(":/images/logo.png.b64");
    QVERIFY(text.open(QIODevice::ReadOnly));
    QImage decoded;
    QVERIFY(decoded.loadFromData(decode_stored_base64(text.readAll()), "PNG"));
    decoded = decoded.scaledToWidth(LOGO_WIDTH, Qt::SmoothTransformation);
    QCOMPARE(logo_pixmap(LOGO_WIDTH).toImage(), QPixmap::fromImage(decoded).toImage());
}

void TestImages::nothingCachedWithoutDataFolder()
{
    test::WorkDir dir(false);
    expect_fresh_pictures();
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestImages::cacheHoldsTheSamePixels()
{
    test::WorkDir dir;
    expect_fresh_pictures();
    const QStringList files = QDir("data/cache").entryList(QDir::Files, QDir::Name);
    // The first window's pictures come from the program itself, never the cache.
    QCOMPARE(files, (QStringList{"background-grey-110x80.img", "background-grey.img", "logo.img"}));
    const QByteArray before = dir.read("data/cache/logo.img");
    expect_fresh_pictures();  // now read back from the cache
    QCOMPARE(dir.read("data/cache/logo.img"), before);
}

void TestImages::damagedCacheIsMadeAnew_data()
{
    QTest::addColumn<int>("cut");  // bytes kept of the file; -1 changes the stored checksum instead
    QTest::newRow("stale") << -1;
    QTest::newRow("empty") << 0;
    QTest::newRow("header only") << 20;
    QTest::newRow("pixels cut short") << 4000;
}

void TestImages::damagedCacheIsMadeAnew()
{
    QFETCH(int, cut);
    test::WorkDir dir;
    expect_fresh_pictures();
    const QStringList files = QDir("data/cache").entryList(QDir::Files);
    QHash<QString, QByteArray> good;
    for (const QString& name : files) {
        const QString path = "data/cache/" + name;
        QByteArray bytes = dir.read(path);
        good.insert(name, bytes);
        if (cut < 0)
            bytes[8] = char(bytes[8] ^ 0x5a);  // first byte of the source checksum
        else
            bytes.truncate(cut);
        dir.write(path, bytes);
    }
    expect_fresh_pictures();
    for (const QString& name : files)
        QCOMPARE(dir.read("data/cache/" + name), good.value(name));
}

QTEST_MAIN(TestImages)
#include "tst_images.moc"
