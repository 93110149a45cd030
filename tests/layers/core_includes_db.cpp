// Built only by the layers_* tests, which expect it to fail: the core knows
// no database.
#include "core/config.h"
#include "db/baza.h"
