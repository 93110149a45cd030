// Built only by the layers_* tests, which expect it to fail: one screen must
// not reach into another screen's folder.
#include "ui/setup_header.h"
#include "screens/examination/ekran_glowny.h"
