// Finding a list grid's row by the number in its first cell.
#pragma once

#include <cstdint>

namespace qv {

class ErrorReporter;
class GridModel;

namespace Global {

// The first data row (1 to rows - 2: the header row and the blank bottom row are never looked at)
// whose first cell, read as a whole number, equals number; 0 when none, when the grid has fewer
// than 3 rows, or when a first cell is not a whole number (a fault, shown with the standard box).
int G_SearchGrid_All(ErrorReporter& errors, int32_t number, const GridModel& grid);

}  // namespace Global
}  // namespace qv
