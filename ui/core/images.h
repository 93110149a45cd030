#pragma once
// The two pictures stored inside the program as base64 text.

#include <QImage>
#include <QPixmap>

namespace orvenna {

// Decodes stored base64 text: white space is removed, the rest is standard
// base64. Returns empty bytes when the text is not valid base64.
QByteArray decode_stored_base64(const QByteArray& text);

// The logo wordmark (PNG, RGBA, transparent background), decoded at every call.
QPixmap logo_pixmap();

// The landscape photograph (JPEG), decoded at every call.
QImage background_image();

// The background in 8-bit greyscale, as hosts show it faded.
QImage faded_background_image();

}  // namespace orvenna
