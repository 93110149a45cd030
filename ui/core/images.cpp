#include "ui/core/images.h"

#include <QFile>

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

QByteArray stored_bytes(const QString& resource)
{
    static const bool registered = (register_stored_images(), true);
    Q_UNUSED(registered);
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode_stored_base64(file.readAll());
}

}  // namespace

QPixmap logo_pixmap()
{
    QPixmap pixmap;
    pixmap.loadFromData(stored_bytes(QStringLiteral(":/images/logo.png.b64")), "PNG");
    return pixmap;
}

QImage background_image()
{
    QImage image;
    image.loadFromData(stored_bytes(QStringLiteral(":/images/background.jpg.b64")), "JPG");
    return image;
}

QImage faded_background_image()
{
    return background_image().convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace orvenna
