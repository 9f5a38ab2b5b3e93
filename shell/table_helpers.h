// Shared routines of the trading tables and their list grids: emptying a table and finding a list
// row by the number in its first cell. The trading tables, the list windows and the enquiry window
// use them.
#pragma once

#include <cstdint>

#include "shell/record_table.h"

namespace qv {

class ErrorReporter;
class GridModel;

namespace Global {

// Empties the table row by row from its first row; an empty table is left untouched. Rows that a
// filter hides are removed too, so the table always ends empty. Faults show the standard box.
void G_CleanRS(ErrorReporter& errors, RecordTable& table);

// The first data row (1 to rows - 2: the header row and the blank bottom row are never looked at)
// whose first cell, read as a whole number, equals number; 0 when none, when the grid has fewer
// than 3 rows, or when a first cell is not a whole number (a fault, shown with the standard box).
int G_SearchGrid_All(ErrorReporter& errors, int32_t number, const GridModel& grid);

}  // namespace Global

}  // namespace qv
