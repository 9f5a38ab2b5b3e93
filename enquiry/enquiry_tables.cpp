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

// Adds the distinct codes of the table's contract column, in table order, to the set.
void addContracts(RecordTable& table, ContractSet& set) {
    table.clearFilter();
    const size_t count = table.recordCount();
    for (size_t i = 0; i < count; ++i)
        set.add(groupCode(table.valueAt(i, kContractColumn)));
}

// A field's cell in a table of a record with a double-byte text: that text goes back into the code
// page, as every table text is kept. It came off the wire as at most its width in bytes, so without
// the blanks that padded it it fits again.
template <WireKind K, typename T>
FieldValue cellIn(const CodePage& codePage, int width, const T& value) {
    if constexpr (K == WireKind::WideText) {
        QString text = value;
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        const QByteArray bytes = codePage.encode(text).left(width);
        return FieldValue(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } else {
        return record::cellOf(K, value);
    }
}

}  // namespace

std::vector<ColumnDef> ccyBalanceTableColumns() {
    return {QV_CCY_BALANCE_LAYOUT(QV_COLUMN_DEF)};
}

std::vector<ColumnDef> dayTradeTableColumns() {
    return {QV_DAY_TRADE_LAYOUT(QV_COLUMN_DEF)};
}

std::vector<ColumnDef> dailyLiquidationTableColumns() {
    return {QV_DAILY_LIQUIDATION_LAYOUT(QV_COLUMN_DEF)};
}

std::vector<ColumnDef> outstandingPositionTableColumns() {
    return {QV_OUTSTANDING_LAYOUT(QV_COLUMN_DEF)};
}

std::vector<ColumnDef> depositInOutTableColumns() {
    return {QV_DEPOSIT_LAYOUT(QV_COLUMN_DEF)};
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

// A row holds every field of its record, in column order.
#define QV_CELL(Name, Column, Kind, Offset, Width) qv::record::cellOf(qv::WireKind::Kind, r.Name()),

void Act_InitRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry) {
    errors.guard(ErrorScope::ofCAction(), [&] { enquiry.recreateAll(); });
}

void Act_AddDTToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDayTradeRecord& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        qv::RecordTable& table = enquiry.DayTradeTable();
        table.appendRow({QV_DAY_TRADE_LAYOUT(QV_CELL)});
    });
}

void Act_AddDLToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDailyLiquidationRecord& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        qv::RecordTable& table = enquiry.DailyLiquidationTable();
        table.appendRow({QV_DAILY_LIQUIDATION_LAYOUT(QV_CELL)});
    });
}

void Act_AddOPToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const COutstandingPosition& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        qv::RecordTable& table = enquiry.OutstandingPositionTable();
        table.appendRow({QV_OUTSTANDING_LAYOUT(QV_CELL)});
    });
}

void Act_AddIOToRS_ClientEnquiry(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                                 const CDepositInOut& r) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        qv::RecordTable& table = enquiry.DepositInOutTable();
        table.appendRow({QV_DEPOSIT_LAYOUT(QV_CELL)});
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

#undef QV_CELL

}  // namespace CAction

namespace CMsgHandler {

#define QV_BALANCE_CELL(Name, Column, Kind, Offset, Width) \
    qv::cellIn<qv::WireKind::Kind>(codePage, Width, r.Name()),

void AddCCYBalanceToRS(qv::ErrorReporter& errors, qv::ClientEnquiryTables& enquiry,
                       const CClientCCYBalance& r, const qv::CodePage& codePage) {
    errors.guardToLog(QStringLiteral("CMsgHandler"), [&] {
        // The currency goes back into the code page, as every table text is kept.
        enquiry.CCYBalanceTable().appendRow({QV_CCY_BALANCE_LAYOUT(QV_BALANCE_CELL)});
    });
}

#undef QV_BALANCE_CELL

}  // namespace CMsgHandler
