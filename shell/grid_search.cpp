/*
 * Scans the data rows of a grid for the first one whose first cell, trimmed and read as a whole
 * number, equals the one asked for; the scan runs inside the reporter's global guard.
 */
#include "shell/grid_search.h"

#include "shell/error_report.h"
#include "shell/grid_model.h"

namespace qv::Global {

int G_SearchGrid_All(ErrorReporter& errors, int32_t number, const GridModel& grid) {
    int found = 0;
    errors.guard(ErrorScope::global(), [&] {
        const int rows = grid.rows();
        if (rows < 3)
            return;
        for (int i = 1; i <= rows - 2; ++i) {
            bool ok = false;
            const qlonglong value = grid.text(i, 0).trimmed().toLongLong(&ok);
            // A failing cell throws before any match is recorded, so found is still 0 when the
            // search ends this way.
            if (!ok)
                throw TerminalFault("Type mismatch: the first cell of row " + std::to_string(i) +
                                    " is not a whole number");
            if (value == number) {
                found = i;
                return;
            }
        }
    });
    return found;
}

}  // namespace qv::Global
