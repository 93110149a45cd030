#pragma once

#include <QStringList>

namespace orvenna {

// The preparations seeded into an empty preparations table, in their stored order.
extern const QStringList DEFAULT_PREPARATY;

}  // namespace orvenna
