#pragma once
// The two pictures stored inside the program as base64 text.

#include <QImage>
#include <QStringList>
#include <QPixmap>

namespace orvenna {

// The pictures a first window shows: the main window's background at the
// window's first size and the examination screen's logo. The build makes them
// (orvenna_make_templates) and stores them in the program, so that no start
// decodes them; see cached_image in images.cpp.
inline constexpr QSize FIRST_WINDOW_SIZE{1100, 800};
inline constexpr int LOGO_WIDTH = 300;
inline constexpr qreal BACKGROUND_OPACITY = 0.2;

// The file names of those pictures in data/cache, as the build stores them.
QStringList first_window_picture_names();

// Decodes stored base64 text: white space is removed, the rest is standard
// base64. Returns empty bytes when the text is not valid base64.
QByteArray decode_stored_base64(const QByteArray& text);

// The logo wordmark (PNG, RGBA, transparent background): decoded once and
// then read from data/cache, where it is made anew when the stored picture
// changes. The pictures the build stores in the program come first.
QPixmap logo_pixmap();

// The logo scaled smoothly to the given width, cached like the logo itself.
QPixmap logo_pixmap(int width);

// The landscape photograph (JPEG), decoded at every call.
QImage background_image();

// The background in 8-bit greyscale, as hosts show it faded; cached in
// data/cache like the logo.
QImage faded_background_image();

// The faded background scaled smoothly to size, as a window of that size
// first shows it; cached like the full picture.
QImage faded_background_image(const QSize& size);

// The faded background at size with the given opacity already in its pixels
// (premultiplied alpha): painted over a window's own background it looks as
// the greyscale picture under an opacity effect does, without the effect's
// offscreen pass on every repaint. Cached like the picture it is made from.
QImage faded_background_overlay(const QSize& size, qreal opacity);

}  // namespace orvenna
