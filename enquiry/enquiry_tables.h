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
#include "shell/record_table.h"

namespace qv {

class CodePage;
class ErrorReporter;

// The columns of the enquiry tables: one per field of the record a row is made from, named as its
// column, in layout order. A column's number is its enumerator, so readers need no look-up by name.
enum class CCYBalanceField { QV_CCY_BALANCE_LAYOUT(QV_TABLE_COLUMN) };
enum class DayTradeField { QV_DAY_TRADE_LAYOUT(QV_TABLE_COLUMN) };
enum class LiquidationField { QV_DAILY_LIQUIDATION_LAYOUT(QV_TABLE_COLUMN) };
enum class OutstandingField { QV_OUTSTANDING_LAYOUT(QV_TABLE_COLUMN) };
enum class DepositField { QV_DEPOSIT_LAYOUT(QV_TABLE_COLUMN) };

constexpr int col(CCYBalanceField field) {
    return static_cast<int>(field);
}
constexpr int col(DayTradeField field) {
    return static_cast<int>(field);
}
constexpr int col(LiquidationField field) {
    return static_cast<int>(field);
}
constexpr int col(OutstandingField field) {
    return static_cast<int>(field);
}
constexpr int col(DepositField field) {
    return static_cast<int>(field);
}

// The three portfolio lists that are grouped by contract keep it in the same column.
inline constexpr int kContractColumn = col(DayTradeField::ContractFx);
static_assert(col(LiquidationField::ContractFx) == kContractColumn &&
              col(OutstandingField::ContractFx) == kContractColumn);

std::vector<ColumnDef> ccyBalanceTableColumns();
std::vector<ColumnDef> dayTradeTableColumns();
std::vector<ColumnDef> dailyLiquidationTableColumns();
std::vector<ColumnDef> outstandingPositionTableColumns();
std::vector<ColumnDef> depositInOutTableColumns();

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

    RecordTable& CCYBalanceTable() { return m_ccyBalance; }
    RecordTable& DayTradeTable() { return m_dayTrade; }
    RecordTable& DailyLiquidationTable() { return m_dailyLiquidation; }
    RecordTable& OutstandingPositionTable() { return m_outstandingPosition; }
    RecordTable& DepositInOutTable() { return m_depositInOut; }
    const RecordTable& CCYBalanceTable() const { return m_ccyBalance; }
    const RecordTable& DayTradeTable() const { return m_dayTrade; }
    const RecordTable& DailyLiquidationTable() const { return m_dailyLiquidation; }
    const RecordTable& OutstandingPositionTable() const { return m_outstandingPosition; }
    const RecordTable& DepositInOutTable() const { return m_depositInOut; }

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
    RecordTable m_ccyBalance;
    RecordTable m_dayTrade;
    RecordTable m_dailyLiquidation;
    RecordTable m_outstandingPosition;
    RecordTable m_depositInOut;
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
// kept as its bytes in the code page, as every table text is. Faults go to the error log.
void AddCCYBalanceToRS(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                       const CClientCCYBalance& record, const qv::CodePage& codePage);

}  // namespace CMsgHandler
