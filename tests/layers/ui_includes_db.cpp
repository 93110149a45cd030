// Built only by the layers_* tests, which expect it to fail: the shared
// widgets know the configuration and the palette, never the database.
#include "ui/setup_dropdown.h"
#include "db/baza.h"
