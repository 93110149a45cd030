#include "ui/font_warm_up.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>
#include <QStringList>

#ifdef ORVENNA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace orvenna {

FontWarmUp::FontWarmUp() : thread_([this] { run(); })
{
}

FontWarmUp::~FontWarmUp()
{
    finish();
}

void FontWarmUp::list_fonts()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    list_ = true;
    asked_.notify_one();
}

void FontWarmUp::finish()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        asked_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
}

void FontWarmUp::run()
{
#ifdef ORVENNA_HAVE_FONTCONFIG
    // fontconfig is thread-safe; Qt finds the configuration made here and
    // uses it instead of making its own.
    FcInit();
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    asked_.wait(lock, [this] { return list_ || stop_; });
    if (!list_)
        return;
    lock.unlock();
    // Qt's font database takes its own lock around every use: the GUI
    // thread, when it needs a font sooner, waits for the list instead of
    // building it a second time.
    QFontDatabase::families();
    // Which installed fonts stand in for the interface font's missing
    // characters is worked out once per family, style and script and kept for
    // every thread; the engines made here are this thread's own and go with it.
    for (const QFont::Style style : {QFont::StyleNormal, QFont::StyleItalic}) {
        QFont font = QGuiApplication::font();
        font.setStyle(style);
        QTextLayout layout(QStringLiteral("Aą"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QFontMetrics(font).height();
    }
}

}  // namespace orvenna
