#include "ui/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

namespace orvenna {

// Qt's font database takes its own lock around every use: the GUI thread,
// when it needs a font sooner, waits for the list instead of building it a
// second time.
FontWarmUp::FontWarmUp() : thread_([] { QFontDatabase::families(); })
{
}

FontWarmUp::~FontWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace orvenna
