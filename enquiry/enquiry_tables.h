// The owner of the client enquiry's state: the five tables the answer fills (currency balances, day
// trades, daily liquidations, outstanding positions, deposits and withdrawals), the three
// per-contract sets the summaries walk, and the enquiry-in-progress flag. The enquiry message
// handlers add to it and announce the answer's markers through its signals; the enquiry window
// draws from it.
#pragma once

#include <QObject>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "enquiry/enquiry_records.h"
#include "shell/typed_table.h"

namespace qv {

class ErrorReporter;

// The contract a portfolio list row is grouped under: its code with NULs as blanks, trimmed.
std::string contractKey(std::string_view contractFx);

template <typename Record>
struct ContractOfRow {
    std::string operator()(const Record& row) const { return contractKey(row.ContractFx()); }
};

// The five tables: each row is the record as it arrived, in arrival order; the three lists that the
// window groups by contract are indexed by it.
using CCYBalanceRows = TypedTable<CClientCCYBalance>;
using DayTradeRows = KeyedTable<CDayTradeRecord, ContractOfRow<CDayTradeRecord>>;
using LiquidationRows = KeyedTable<CDailyLiquidationRecord, ContractOfRow<CDailyLiquidationRecord>>;
using OutstandingRows = KeyedTable<COutstandingPosition, ContractOfRow<COutstandingPosition>>;
using DepositRows = TypedTable<CDepositInOut>;

// The distinct contract codes of a table in the order each first occurred; keys are exact,
// case-sensitive texts.
class ContractSet {
public:
    // False when the code is there already (it keeps its place).
    bool add(std::string_view code);
    bool contains(std::string_view code) const { return m_known.count(std::string(code)) != 0; }
    int count() const { return static_cast<int>(m_order.size()); }
    const std::string& at(int i) const { return m_order.at(static_cast<size_t>(i)); }
    const std::vector<std::string>& codes() const { return m_order; }
    void clear();

private:
    std::vector<std::string> m_order;
    std::unordered_set<std::string> m_known;
};

class ClientEnquiryTables : public QObject {
    Q_OBJECT
public:
    ClientEnquiryTables();

    CCYBalanceRows& CCYBalanceTable() { return m_ccyBalance; }
    DayTradeRows& DayTradeTable() { return m_dayTrade; }
    LiquidationRows& DailyLiquidationTable() { return m_dailyLiquidation; }
    OutstandingRows& OutstandingPositionTable() { return m_outstandingPosition; }
    DepositRows& DepositInOutTable() { return m_depositInOut; }
    const CCYBalanceRows& CCYBalanceTable() const { return m_ccyBalance; }
    const DayTradeRows& DayTradeTable() const { return m_dayTrade; }
    const LiquidationRows& DailyLiquidationTable() const { return m_dailyLiquidation; }
    const OutstandingRows& OutstandingPositionTable() const { return m_outstandingPosition; }
    const DepositRows& DepositInOutTable() const { return m_depositInOut; }

    ContractSet& DTSumDict() { return m_dtSum; }
    ContractSet& DLSumDict() { return m_dlSum; }
    ContractSet& OPSumDict() { return m_opSum; }
    const ContractSet& DTSumDict() const { return m_dtSum; }
    const ContractSet& DLSumDict() const { return m_dlSum; }
    const ContractSet& OPSumDict() const { return m_opSum; }

    // True from the moment the enquiry window sends its request until the answer's end (139).
    bool EnquiryInProgress = false;

    // The five tables made again, empty (start-up).
    void recreateAll();
    // G_CleanRS on the five tables (refresh, window unload, disconnect, reconnect clean-up).
    void cleanAll(ErrorReporter& errors);
    // Empties the three per-contract sets (disconnect, reconnect clean-up before a complete load).
    void clearSumDicts();

signals:
    // The answer as it arrives; the tables already hold what came before each marker.
    void accountRecordArrived(const CClientRecord& record);
    void currencyBalancesEnded();
    // After the list's per-contract set was brought up to date.
    void dayTradesEnded();
    void dailyLiquidationsEnded();
    void outstandingPositionsEnded();
    void depositsEnded();
    // EnquiryInProgress is already false.
    void enquiryEnded();

private:
    CCYBalanceRows m_ccyBalance;
    DayTradeRows m_dayTrade;
    LiquidationRows m_dailyLiquidation;
    OutstandingRows m_outstandingPosition;
    DepositRows m_depositInOut;
    ContractSet m_dtSum;
    ContractSet m_dlSum;
    ContractSet m_opSum;
};

}  // namespace qv

namespace CAction {

// Creates the five client-enquiry tables empty, in their order. Faults show the standard box.
void Act_InitRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry);

// Each appends one row to its table from the record; rows are never merged. Faults show the
// standard box naming the routine; a failed add leaves no row.
void Act_AddDTToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDayTradeRecord& record);
void Act_AddDLToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDailyLiquidationRecord& record);
void Act_AddOPToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const COutstandingPosition& record);
void Act_AddIOToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDepositInOut& record);

// The per-contract sets from their tables. DTSumDict is built afresh each time; DLSumDict and
// OPSumDict only gain the contracts they lack, so a contract keeps the place it first had in this
// log-on. Codes are taken with NULs as blanks, trimmed.
void Act_SortDTList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry);
void Act_SortDLList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry);
void Act_SortOPList_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry);

}  // namespace CAction

namespace CMsgHandler {

// Appends one row to CCYBalanceTable; two records of one currency give two rows. The currency is
// kept as decoded on arrival. Faults go to the error log.
void AddCCYBalanceToRS(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                       const CClientCCYBalance& record);

}  // namespace CMsgHandler
