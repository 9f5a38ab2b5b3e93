// Emptying a record table the way the trading and enquiry tables do. Finding a list row by the
// number in its first cell needs a grid and lives in shell/grid_search.h.
#pragma once

#include <cstdint>

#include "shell/record_table.h"

namespace qv {

class ErrorReporter;

namespace Global {

// Empties the table row by row from its first row; an empty table is left untouched. Rows that a
// filter hides are removed too, so the table always ends empty. Faults show the standard box.
void G_CleanRS(ErrorReporter& errors, RecordTable& table);

}  // namespace Global

}  // namespace qv
