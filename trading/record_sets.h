// Start-up creation of every in-memory table, and the owner of the client-enquiry tables (currency
// balances, day trades, daily liquidations, outstanding positions, deposits and withdrawals) that
// the enquiry answer fills. The terminal object calls Act_Init_AllRecordSet once, after RateTable.
#pragma once

#include <vector>

#include "shell/record_table.h"

namespace qv {

class ErrorReporter;
class TradingTables;

std::vector<ColumnDef> ccyBalanceTableColumns();
std::vector<ColumnDef> dayTradeTableColumns();
std::vector<ColumnDef> dailyLiquidationTableColumns();
std::vector<ColumnDef> outstandingPositionTableColumns();
std::vector<ColumnDef> depositInOutTableColumns();

class ClientEnquiryTables {
public:
    ClientEnquiryTables();

    RecordTable& CCYBalanceTable() { return m_ccyBalance; }
    RecordTable& DayTradeTable() { return m_dayTrade; }
    RecordTable& DailyLiquidationTable() { return m_dailyLiquidation; }
    RecordTable& OutstandingPositionTable() { return m_outstandingPosition; }
    RecordTable& DepositInOutTable() { return m_depositInOut; }

    void recreateAll();
    // G_CleanRS on all five (refresh, window unload, disconnect, reconnect clean-up).
    void cleanAll(ErrorReporter& errors);

private:
    RecordTable m_ccyBalance;
    RecordTable m_dayTrade;
    RecordTable m_dailyLiquidation;
    RecordTable m_outstandingPosition;
    RecordTable m_depositInOut;
};

}  // namespace qv

namespace CAction {

// Creates the five client-enquiry tables empty, in their order. Faults show the standard box.
void Act_InitRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry);
// Creates the trading tables empty (ActiveTradeTable, InactiveTradeTable, ActiveOrderTable,
// OpenPositionTable, InactiveOrderTable), then the client-enquiry tables. RateTable, which comes
// first, is the market data's own. Faults show the standard box.
void Act_Init_AllRecordSet(qv::ErrorReporter& errors, qv::TradingTables& trading,
                           qv::ClientEnquiryTables& enquiry);

}  // namespace CAction
