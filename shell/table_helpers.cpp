/*
 * Empties a RecordTable inside the global error guard: rows are deleted and updated one by one
 * from the first, then whatever remains is cleared.
 */
#include "shell/table_helpers.h"

#include "shell/error_report.h"

namespace qv::Global {

void G_CleanRS(ErrorReporter& errors, RecordTable& table) {
    errors.guard(ErrorScope::global(), [&] {
        if (table.empty())
            return;
        table.moveFirst();
        while (!table.bof() && !table.eof()) {
            table.deleteCurrent();
            table.update();
            table.moveNext();
        }
        if (!table.empty())
            table.clearRows();
    });
}

}  // namespace qv::Global
