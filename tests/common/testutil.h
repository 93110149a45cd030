#pragma once
// Everything the screen and program suites share: a working directory of
// the test's own, databases on the suite's store, and message boxes answered
// from the test. The core, data and document suites include only what their
// floor links (common/work_dir.h, common/db_fixtures.h).

#include "common/box_answers.h"
#include "common/db_fixtures.h"
#include "common/work_dir.h"
