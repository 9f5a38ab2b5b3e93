// Start-up creation of the trading tables. The terminal object calls Act_Init_AllRecordSet once,
// after RateTable; the subsystems above the trading layer create their own tables after it.
#pragma once

namespace qv {
class ErrorReporter;
class TradingTables;
}  // namespace qv

namespace CAction {

// Creates the trading tables empty (ActiveTradeTable, InactiveTradeTable, ActiveOrderTable,
// OpenPositionTable, InactiveOrderTable). RateTable, which comes first, is the market data's own.
// Faults show the standard box; returns false then, and the tables that follow are not created.
bool Act_Init_AllRecordSet(qv::ErrorReporter& errors, qv::TradingTables& trading);

}  // namespace CAction
