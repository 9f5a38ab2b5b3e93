#include "enquiry/enquiry_tables.h"

#include "market/fixed_text.h"
#include "shell/code_page.h"
#include "shell/error_report.h"
#include "shell/table_helpers.h"

namespace qv {

namespace {

// The code a list row is grouped under: NULs as blanks, trimmed.
std::string groupCode(const FieldValue& value) {
    return value.isText() ? cleanText(value.text()) : std::string();
}

// Adds the distinct codes of the table's ContractFx column, in table order, to the set.
void addContracts(RecordTable& table, ContractSet& set) {
    table.clearFilter();
    const int col = table.columnIndex("ContractFx");
    const size_t count = table.recordCount();
    for (size_t i = 0; i < count; ++i)
        set.add(groupCode(table.valueAt(i, col)));
}

}  // namespace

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

bool ContractSet::add(std::string_view code) {
    std::string key(code);
    if (!m_known.insert(key).second)
        return false;
    m_order.push_back(std::move(key));
    return true;
}

void ContractSet::clear() {
    m_order.clear();
    m_known.clear();
}

ClientEnquiryTables::ClientEnquiryTables()
    : m_ccyBalance("CCYBalanceTable", ccyBalanceTableColumns()),
      m_dayTrade("DayTradeTable", dayTradeTableColumns()),
      m_dailyLiquidation("DailyLiquidationTable", dailyLiquidationTableColumns()),
      m_outstandingPosition("OutstandingPositionTable", outstandingPositionTableColumns()),
      m_depositInOut("DepositInOutTable", depositInOutTableColumns()) {}

void ClientEnquiryTables::recreateAll() {
    m_ccyBalance = RecordTable("CCYBalanceTable", ccyBalanceTableColumns());
    m_dayTrade = RecordTable("DayTradeTable", dayTradeTableColumns());
    m_dailyLiquidation = RecordTable("DailyLiquidationTable", dailyLiquidationTableColumns());
    m_outstandingPosition = RecordTable("OutstandingPositionTable", outstandingPositionTableColumns());
    m_depositInOut = RecordTable("DepositInOutTable", depositInOutTableColumns());
}

void ClientEnquiryTables::cleanAll(ErrorReporter& errors) {
    for (RecordTable* table :
         {&m_ccyBalance, &m_dayTrade, &m_dailyLiquidation, &m_outstandingPosition, &m_depositInOut})
        Global::G_CleanRS(errors, *table);
}

void ClientEnquiryTables::clearSumDicts() {
    m_dtSum.clear();
    m_dlSum.clear();
    m_opSum.clear();
}

}  // namespace qv

namespace CAction {

using qv::ErrorScope;

void Act_InitRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(ErrorScope::ofCAction(), [&] { enquiry.recreateAll(); });
}

void Act_AddDTToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDayTradeRecord& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        enquiry.DayTradeTable().append({{"ContractFx", r.ContractFx()},
                                        {"BOCode", r.BackOfficeRef()},
                                        {"Rate", r.Rate()},
                                        {"Lots", r.Lots()}});
    });
}

void Act_AddDLToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDailyLiquidationRecord& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        enquiry.DailyLiquidationTable().append({{"ContractFx", r.ContractFx()},
                                                {"Rate", r.Rate()},
                                                {"Lots", r.Lots()},
                                                {"Reveal", r.Reveal()},
                                                {"ProfitLoss", r.ProfitLoss()}});
    });
}

void Act_AddOPToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const COutstandingPosition& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        enquiry.OutstandingPositionTable().append({{"ContractFx", r.ContractFx()},
                                                   {"BOCode", r.Ref()},
                                                   {"Lots", r.Lots()},
                                                   {"Rate", r.Rate()},
                                                   {"Reveal", r.Reveal()},
                                                   {"ProfitLoss", r.ProfitLoss()},
                                                   {"RecordDate", r.RecordDate()}});
    });
}

void Act_AddIOToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDepositInOut& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        enquiry.DepositInOutTable().append({{"DateInput", r.DateInput()},
                                            {"BORef", r.BORef()},
                                            {"Cheque", r.Cheque()},
                                            {"CCY", r.CCY()},
                                            {"Amount", r.Amount()},
                                            {"ValueDate", r.ValueDate()}});
    });
}

void Act_SortDTList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        enquiry.DTSumDict().clear();
        qv::addContracts(enquiry.DayTradeTable(), enquiry.DTSumDict());
    });
}

void Act_SortDLList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(ErrorScope::ofCAction(),
                 [&] { qv::addContracts(enquiry.DailyLiquidationTable(), enquiry.DLSumDict()); });
}

void Act_SortOPList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(ErrorScope::ofCAction(),
                 [&] { qv::addContracts(enquiry.OutstandingPositionTable(), enquiry.OPSumDict()); });
}

}  // namespace CAction

namespace CMsgHandler {

void AddCCYBalanceToRS(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                       const CClientCCYBalance& r, const qv::CodePage& codePage) {
    errors.guardToLog(QStringLiteral("CMsgHandler"), [&] {
        // The code came off the wire as at most five bytes; back in the code page it fits again.
        QString code = r.CCY();
        while (code.endsWith(QLatin1Char(' ')))
            code.chop(1);
        const QByteArray bytes = codePage.encode(code).left(5);
        enquiry.CCYBalanceTable().append({{"CCY", std::string_view(bytes.constData(), size_t(bytes.size()))},
                                          {"Opening", r.Opening()},
                                          {"Deposit", r.Deposit()},
                                          {"ExchLevy", r.ExchLevy()},
                                          {"Interest", r.Interest()},
                                          {"Comm", r.Comm()},
                                          {"RealizedPL", r.RealizedPL()},
                                          {"Closing", r.Closing()},
                                          {"ForwPL", r.ForwPL()},
                                          {"FltPL", r.FltPL()},
                                          {"Equity", r.Equity()},
                                          {"InitMargin", r.InitMargin()},
                                          {"MainMargin", r.MainMargin()},
                                          {"MarginStatus", r.MarginStatus()}});
    });
}

}  // namespace CMsgHandler
