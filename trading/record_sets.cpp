/*
 * Recreates all trading tables inside the CAction error guard and returns whether that succeeded.
 */
#include "trading/record_sets.h"

#include "shell/error_report.h"
#include "trading/trading_tables.h"

namespace CAction {

bool Act_Init_AllRecordSet(qv::ErrorReporter& errors, qv::TradingTables& trading) {
    return errors.guard(qv::ErrorScope::ofCAction(), [&] { trading.recreateAll(); });
}

}  // namespace CAction
