/*
 * Builds the default list from entries included at compile time.
 */
#include "db/default_preparaty.h"

namespace orvenna {

const QStringList DEFAULT_PREPARATY = {
#include "db/seed/default_preparaty.inc"
};

}  // namespace orvenna
