#include "core/images.h"
#include "core/regular_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QResource>
#include "core/private_files.h"
#include "core/save_file.h"

#include <zlib.h>

#include <cstring>
#include <functional>

// images.qrc is compiled into the static core library; nothing else refers to
// its object file, so the linker would drop it and the resources with it
// unless they are registered explicitly. Q_INIT_RESOURCE has to be used
// outside any namespace.
static void register_stored_images()
{
    Q_INIT_RESOURCE(images);
}

namespace orvenna {

QByteArray decode_stored_base64(const QByteArray& text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const char c : text)
        if (!QChar::isSpace(static_cast<unsigned char>(c)))
            compact += c;
    const auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

namespace {

QByteArray stored_text(const QString& resource)
{
    static const bool registered = (register_stored_images(), true);
    Q_UNUSED(registered);
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Decoding the stored pictures (and turning the photograph grey) was a third
// of the work of a start, so the decoded pixels are kept in data/cache. A
// cache file names the checksum of the stored text it was made from and is
// made anew whenever that no longer matches; a cache that cannot be read or
// written only costs the decoding.
constexpr char CACHE_MAGIC[8] = {'O', 'R', 'V', 'I', 'M', 'G', '1', '\0'};
constexpr int MAX_CACHED_SIDE = 8192;

quint32 checksum(const QByteArray& bytes)
{
    return static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                                      static_cast<uInt>(bytes.size())));
}

QString cache_path(const QString& name)
{
    if (!QDir(QStringLiteral("data")).exists())
        return {};
    return QStringLiteral("data/cache/") + name + QStringLiteral(".img");
}

int line_bytes(const QImage& image)
{
    return (image.width() * image.depth() + 7) / 8;
}

struct CachedHeader {
    quint32 sum = 0;
    qint32 width = 0, height = 0, format = 0, line = 0;
};

// Reads and checks a cache file's header; the pixels follow it.
bool read_header(QDataStream& in, CachedHeader& header)
{
    char magic[8];
    if (in.readRawData(magic, 8) != 8 || memcmp(magic, CACHE_MAGIC, 8) != 0)
        return false;
    in >> header.sum >> header.width >> header.height >> header.format >> header.line;
    return in.status() == QDataStream::Ok && header.width > 0 && header.height > 0 && header.width <= MAX_CACHED_SIDE
        && header.height <= MAX_CACHED_SIDE && header.format > QImage::Format_Invalid
        && header.format < QImage::NImageFormats;
}

// An empty image of the header's size and format, or a null one when the
// header does not describe what this Qt would make of it.
QImage image_for(const CachedHeader& header)
{
    QImage image(header.width, header.height, static_cast<QImage::Format>(header.format));
    if (image.isNull() || image.bytesPerLine() != header.line)
        return {};
    return image;
}

QImage read_cached(const QString& path, quint32 source_sum)
{
    QFile file;
    if (path.isEmpty() || !open_regular_file(file, path, nullptr))
        return {};
    QDataStream in(&file);
    CachedHeader header;
    if (!read_header(in, header) || header.sum != source_sum)
        return {};
    QImage image = image_for(header);
    if (image.isNull())
        return {};
    const int used = line_bytes(image);
    if (file.size() - file.pos() != qint64(used) * header.height)
        return {};
    for (int y = 0; y < header.height; ++y) {
        if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), used) != used)
            return {};
    }
    return image;
}

// A picture the build stored in the program (:/first_start/). It was made
// from the very pictures this program holds, so there is no checksum to
// compare, and its pixels are read straight from the program's memory.
QImage read_built_in(const QString& name)
{
    const QResource resource(QStringLiteral(":/first_start/") + name + QStringLiteral(".img"));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                     static_cast<qsizetype>(resource.size()));
    QDataStream in(bytes);
    CachedHeader header;
    if (!read_header(in, header))
        return {};
    const qsizetype start = in.device()->pos();
    if (bytes.size() - start != qsizetype(header.line) * header.height)
        return {};
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.constData() + start);
    const QImage image(pixels, header.width, header.height, header.line, static_cast<QImage::Format>(header.format));
    if (image.isNull() || line_bytes(image) != header.line)
        return {};
    // Pixels that start on a 32-bit boundary, as QImage needs them, are used
    // where they lie (read-only there, copied only if changed); others are
    // copied once to where QImage wants them.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
        return image;
    return image.copy();
}

void write_cached(const QString& path, quint32 source_sum, const QImage& image)
{
    if (path.isEmpty() || image.isNull() || !make_private_folder(QFileInfo(path).path()))
        return;
    save_file(
        path,
        [&](QIODevice* file) {
            QDataStream out(file);
            out.writeRawData(CACHE_MAGIC, 8);
            out << source_sum << qint32(image.width()) << qint32(image.height()) << qint32(image.format())
                << qint32(image.bytesPerLine());
            // Only the pixels of each line: the padding at a line's end is never set.
            const int used = line_bytes(image);
            for (int y = 0; y < image.height(); ++y)
                out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), used);
            return out.status() == QDataStream::Ok;
        },
        nullptr);
}

// The picture stored under resource, decoded by decode when the cache does
// not hold it.
QImage cached_image(const QString& resource, const QString& name,
                    const std::function<QImage(const QByteArray&)>& decode)
{
    // The pictures of a first window were made while the program was built.
    QImage image = read_built_in(name);
    if (!image.isNull())
        return image;
    const QByteArray text = stored_text(resource);
    const quint32 sum = checksum(text);
    const QString path = cache_path(name);
    image = read_cached(path, sum);
    if (!image.isNull())
        return image;
    image = decode(decode_stored_base64(text));
    write_cached(path, sum, image);
    return image;
}

}  // namespace

QPixmap logo_pixmap()
{
    return QPixmap::fromImage(
        cached_image(QStringLiteral(":/images/logo.png.b64"), QStringLiteral("logo"), [](const QByteArray& bytes) {
            QImage image;
            image.loadFromData(bytes, "PNG");
            return image;
        }));
}

namespace {

QString logo_name(int width)
{
    return QStringLiteral("logo-w%1").arg(width);
}

QString overlay_name(const QSize& size, int alpha)
{
    return QStringLiteral("background-overlay-%1x%2-a%3").arg(size.width()).arg(size.height()).arg(alpha);
}

int alpha_of(qreal opacity)
{
    return qBound(0, qRound(opacity * 255), 255);
}

}  // namespace

QStringList first_window_picture_names()
{
    return {overlay_name(FIRST_WINDOW_SIZE, alpha_of(BACKGROUND_OPACITY)) + QStringLiteral(".img"),
            logo_name(LOGO_WIDTH) + QStringLiteral(".img")};
}

QPixmap logo_pixmap(int width)
{
    const QString name = logo_name(width);
    return QPixmap::fromImage(
        cached_image(QStringLiteral(":/images/logo.png.b64"), name, [width](const QByteArray& bytes) {
            QImage image;
            image.loadFromData(bytes, "PNG");
            return image.scaledToWidth(width, Qt::SmoothTransformation);
        }));
}

QImage background_image()
{
    QImage image;
    image.loadFromData(decode_stored_base64(stored_text(QStringLiteral(":/images/background.jpg.b64"))), "JPG");
    return image;
}

QImage faded_background_image()
{
    return cached_image(QStringLiteral(":/images/background.jpg.b64"), QStringLiteral("background-grey"),
                        [](const QByteArray& bytes) {
                            QImage image;
                            image.loadFromData(bytes, "JPG");
                            return image.convertToFormat(QImage::Format_Grayscale8);
                        });
}

}  // namespace orvenna

namespace orvenna {

QImage faded_background_image(const QSize& size)
{
    const QString name = QStringLiteral("background-grey-%1x%2").arg(size.width()).arg(size.height());
    return cached_image(QStringLiteral(":/images/background.jpg.b64"), name, [size](QByteArray bytes) {
        // The JPEG decoder scales while it decodes, far cheaper than decoding
        // the whole photograph and scaling it afterwards.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "JPG");
        reader.setScaledSize(size);
        reader.setQuality(100);  // smooth scaling after the decoder's own
        return reader.read().convertToFormat(QImage::Format_Grayscale8);
    });
}

QImage faded_background_overlay(const QSize& size, qreal opacity)
{
    const int alpha = alpha_of(opacity);
    return cached_image(QStringLiteral(":/images/background.jpg.b64"), overlay_name(size, alpha),
                        [size, alpha](const QByteArray&) {
                            const QImage grey = faded_background_image(size);
                            QImage overlay(grey.size(), QImage::Format_ARGB32_Premultiplied);
                            for (int y = 0; y < grey.height(); ++y) {
                                const uchar* in = grey.constScanLine(y);
                                auto* out = reinterpret_cast<QRgb*>(overlay.scanLine(y));
                                for (int x = 0; x < grey.width(); ++x) {
                                    const int v = (in[x] * alpha + 127) / 255;
                                    out[x] = qRgba(v, v, v, alpha);
                                }
                            }
                            return overlay;
                        });
}

}  // namespace orvenna
