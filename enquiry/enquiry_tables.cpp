/*
 * Holds the enquiry answer's tables and per-contract sets, and the guarded routines that fill
 * them. ClientEnquiryTables builds each table with a fixed name; recreateAll swaps in fresh empty
 * tables under the same names, cleanAll empties them, and clearSumDicts empties only the sets. The
 * Act_Add routines and AddCCYBalanceToRS append one decoded record to its table. The Act_Sort
 * routines then fill the matching ContractSet, which the views walk through each table's index by
 * contract.
 */
#include "enquiry/enquiry_tables.h"

#include "protocol/field_codec.h"
#include "shell/error_report.h"

namespace qv {

namespace {

// Adds the distinct contracts of the table, in table order, to the set.
template <typename Table>
void addContracts(const Table& table, ContractSet& set) {
    // Rows are visited in table order and add rejects repeats, so rows of A, B, A give the set A,
    // B.
    for (const auto& row : table)
        set.add(contractKey(row.ContractFx()));
}

// Each table is built with its name, both here and in recreateAll, so a recreated table keeps its
// name.
const char kCCYBalance[] = "CCYBalanceTable";
const char kDayTrade[] = "DayTradeTable";
const char kDailyLiquidation[] = "DailyLiquidationTable";
const char kOutstandingPosition[] = "OutstandingPositionTable";
const char kDepositInOut[] = "DepositInOutTable";

}  // namespace

// Both addContracts and ContractOfRow go through this, so a set's codes match the keys of the
// table's index that rowsOf looks up.
std::string contractKey(std::string_view contractFx) {
    return cleanText(contractFx);
}

// The hash set decides on duplicates; on a repeat nothing is pushed, so m_order holds each code
// once, at its first place.
bool ContractSet::add(std::string_view code) {
    std::string key(code);
    if (!m_known.insert(key).second)
        return false;
    m_order.push_back(std::move(key));
    return true;
}

// Both are emptied together so contains and codes keep agreeing.
void ContractSet::clear() {
    m_order.clear();
    m_known.clear();
}

ClientEnquiryTables::ClientEnquiryTables()
    : m_ccyBalance(kCCYBalance),
      m_dayTrade(kDayTrade),
      m_dailyLiquidation(kDailyLiquidation),
      m_outstandingPosition(kOutstandingPosition),
      m_depositInOut(kDepositInOut) {}

// Not guarded itself; Act_InitRS_ClientEnquiry wraps it.
void ClientEnquiryTables::recreateAll() {
    m_ccyBalance = CCYBalanceRows(kCCYBalance);
    m_dayTrade = DayTradeRows(kDayTrade);
    m_dailyLiquidation = LiquidationRows(kDailyLiquidation);
    m_outstandingPosition = OutstandingRows(kOutstandingPosition);
    m_depositInOut = DepositRows(kDepositInOut);
}

// A throw from one clear leaves the lambda, so the tables after it stay as they were.
void ClientEnquiryTables::cleanAll(ErrorReporter& errors) {
    errors.guard(ErrorScope::global(), [&] {
        m_ccyBalance.clear();
        m_dayTrade.clear();
        m_dailyLiquidation.clear();
        m_outstandingPosition.clear();
        m_depositInOut.clear();
    });
}

// Only the sets; the tables keep their rows.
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
                                 const CDayTradeRecord& record) {
    errors.guard(ErrorScope::ofCAction(), [&] { enquiry.DayTradeTable().append(record); });
}

void Act_AddDLToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDailyLiquidationRecord& record) {
    errors.guard(ErrorScope::ofCAction(), [&] { enquiry.DailyLiquidationTable().append(record); });
}

void Act_AddOPToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const COutstandingPosition& record) {
    errors.guard(ErrorScope::ofCAction(), [&] { enquiry.OutstandingPositionTable().append(record); });
}

void Act_AddIOToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDepositInOut& record) {
    errors.guard(ErrorScope::ofCAction(), [&] { enquiry.DepositInOutTable().append(record); });
}

// Cleared first, so the day-trade set holds only contracts now in the table.
void Act_SortDTList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        enquiry.DTSumDict().clear();
        qv::addContracts(enquiry.DayTradeTable(), enquiry.DTSumDict());
    });
}

// Not cleared, unlike DTSumDict, so contracts from earlier loads stay even without rows;
// forEachContract skips those.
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

// Faults go to the log under this tag instead of the CAction scope the other routines use.
void AddCCYBalanceToRS(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                       const CClientCCYBalance& record) {
    errors.guardToLog(QStringLiteral("CMsgHandler"), [&] { enquiry.CCYBalanceTable().append(record); });
}

}  // namespace CMsgHandler
