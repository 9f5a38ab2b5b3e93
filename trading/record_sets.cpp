#include "trading/record_sets.h"

#include "shell/error_report.h"
#include "shell/table_helpers.h"
#include "trading/trading_tables.h"

namespace qv {

std::vector<ColumnDef> ccyBalanceTableColumns() {
    std::vector<ColumnDef> columns{ColumnDef::text("CCY", 5)};
    for (const char* name : {"Opening", "Deposit", "ExchLevy", "Interest", "Comm", "RealizedPL", "Closing",
                             "ForwPL", "FltPL", "Equity", "InitMargin", "MainMargin", "MarginStatus"})
        columns.push_back(ColumnDef::number(name));
    return columns;
}

std::vector<ColumnDef> dayTradeTableColumns() {
    return {ColumnDef::text("ContractFx", 7), ColumnDef::text("BOCode", 7), ColumnDef::number("Rate"),
            ColumnDef::number("Lots")};
}

std::vector<ColumnDef> dailyLiquidationTableColumns() {
    return {ColumnDef::text("ContractFx", 7), ColumnDef::number("Rate"), ColumnDef::number("Lots"),
            ColumnDef::number("Reveal"), ColumnDef::number("ProfitLoss")};
}

std::vector<ColumnDef> outstandingPositionTableColumns() {
    return {ColumnDef::text("ContractFx", 7), ColumnDef::text("BOCode", 7), ColumnDef::number("Lots"),
            ColumnDef::number("Rate"),        ColumnDef::number("Reveal"),  ColumnDef::number("ProfitLoss"),
            ColumnDef::text("RecordDate", 10)};
}

std::vector<ColumnDef> depositInOutTableColumns() {
    return {ColumnDef::text("DateInput", 10), ColumnDef::text("BORef", 10), ColumnDef::text("Cheque", 10),
            ColumnDef::text("CCY", 5),        ColumnDef::number("Amount"),  ColumnDef::text("ValueDate", 10)};
}

ClientEnquiryTables::ClientEnquiryTables()
    : m_ccyBalance("CCYBalanceTable", ccyBalanceTableColumns()),
      m_dayTrade("DayTradeTable", dayTradeTableColumns()),
      m_dailyLiquidation("DailyLiquidationTable", dailyLiquidationTableColumns()),
      m_outstandingPosition("OutstandingPositionTable", outstandingPositionTableColumns()),
      m_depositInOut("DepositInOutTable", depositInOutTableColumns()) {}

void ClientEnquiryTables::recreateAll() {
    *this = ClientEnquiryTables();
}

void ClientEnquiryTables::cleanAll(ErrorReporter& errors) {
    for (RecordTable* table :
         {&m_ccyBalance, &m_dayTrade, &m_dailyLiquidation, &m_outstandingPosition, &m_depositInOut})
        Global::G_CleanRS(errors, *table);
}

}  // namespace qv

namespace CAction {

void Act_InitRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(qv::ErrorScope::ofCAction(),
                 QStringLiteral("Act_InitRS_ClientEnquiry"), [&] { enquiry.recreateAll(); });
}

void Act_Init_AllRecordSet(qv::ErrorReporter& errors, qv::TradingTables& trading,
                           qv::ClientEnquiryTables& enquiry) {
    const bool ok = errors.guard(qv::ErrorScope::ofCAction(),
                                 QStringLiteral("Act_Init_AllRecordSet"), [&] { trading.recreateAll(); });
    if (ok)
        Act_InitRS_ClientEnquiry(errors, enquiry);
}

}  // namespace CAction
