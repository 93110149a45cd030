// Built only by the layers_* tests, which expect it to fail: a database file
// that reaches up to a widget must not build.
#include "db/baza.h"
#include "ui/setup_dropdown.h"
