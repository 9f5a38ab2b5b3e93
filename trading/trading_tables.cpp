#include "trading/trading_tables.h"

#include "shell/error_report.h"
#include "shell/table_helpers.h"

namespace qv {

namespace {


std::string text(std::string_view value) {
    return std::string(value);
}

RecordTable makeTable(TradingList list) {
    switch (list) {
        case TradingList::ActiveTrades:
            return RecordTable("ActiveTradeTable", tradeTableColumns());
        case TradingList::InactiveTrades:
            return RecordTable("InactiveTradeTable", tradeTableColumns());
        case TradingList::ActiveOrders:
            return RecordTable("ActiveOrderTable", orderTableColumns());
        case TradingList::InactiveOrders:
            return RecordTable("InactiveOrderTable", orderTableColumns());
        case TradingList::OpenPositions:
            return RecordTable("OpenPositionTable", openPositionTableColumns());
    }
    throw TableError("unknown trading table");
}

// Lookups by number and by reference are hash lookups; the callers cannot tell.
RecordTable makeIndexedTable(TradingList list) {
    RecordTable table = makeTable(list);
    switch (list) {
        case TradingList::ActiveTrades:
        case TradingList::InactiveTrades:
            table.setKeyIndex("TradeNum");
            break;
        case TradingList::ActiveOrders:
        case TradingList::InactiveOrders:
            table.setKeyIndex("OrderNum");
            break;
        case TradingList::OpenPositions:
            table.setKeyIndex("RefNum");
            break;
    }
    return table;
}

}  // namespace

std::vector<ColumnDef> tradeTableColumns() {
    return {
        ColumnDef::int64("TradeNum"),      ColumnDef::text("ClientCode", 15),
        ColumnDef::text("ContractFx", 10), ColumnDef::text("BuySellCode", 1),
        ColumnDef::number("Lots"),         ColumnDef::number("ExecuteLots"),
        ColumnDef::number("Rate"),         ColumnDef::number("ContractMargin"),
        ColumnDef::dateTime("EntryDate"),  ColumnDef::text("TradeStatus", 20),
        ColumnDef::text("isLockTrade", 1), ColumnDef::text("TradeType", 20),
        ColumnDef::number("ClientSpread"), ColumnDef::int64("RelatedOrderNum"),
        ColumnDef::dateTime("TradeDate"),  ColumnDef::dateTime("ValueDate"),
        ColumnDef::text("Remarks", 100),   ColumnDef::number("CCY1AMT"),
        ColumnDef::number("CCY2AMT"),      ColumnDef::number("ReferenceRate"),
        ColumnDef::text("AcceptedBy", 50), ColumnDef::text("OpenSquareIndicator", 10),
        ColumnDef::text("IsNewTrade", 1),
    };
}

std::vector<ColumnDef> orderTableColumns() {
    return {
        ColumnDef::int64("OrderNum"),
        ColumnDef::text("ClientCode", 15),
        ColumnDef::text("ContractFx", 10),
        ColumnDef::text("BuySellCode", 1),
        ColumnDef::number("Lots"),
        ColumnDef::number("Rate"),
        ColumnDef::number("ContractMargin"),
        ColumnDef::dateTime("OrderDate"),
        ColumnDef::text("OrderStatus", 20),
        ColumnDef::text("isLockTrade", 1),
        ColumnDef::text("ExpiryMode", 1),
        ColumnDef::dateTime("ExpiryDate", true),
        ColumnDef::text("OrderType", 20),
        ColumnDef::number("ClientSpread"),
        ColumnDef::text("Remarks", 100),
        ColumnDef::number("CCY1Amt"),
        ColumnDef::number("CCY2Amt"),
        ColumnDef::number("ReferenceRate"),
        ColumnDef::text("AcceptedBy", 50),
        ColumnDef::text("isNewOrder", 1),
        ColumnDef::dateTime("PriceHitDate", true),
        ColumnDef::text("Creator", 50),
        ColumnDef::number("ExecutionRate", true),
        ColumnDef::dateTime("LastModifiedDate"),
        ColumnDef::text("LastModifiedBy", 20),
        ColumnDef::text("ClosePositionRefNum", 10, true),
        ColumnDef::int64("OCOOrderNum", true),
        ColumnDef::int64("TriggerOrderNum", true),
    };
}

std::vector<ColumnDef> openPositionTableColumns() {
    return {
        ColumnDef::text("RefNum", 10),
        ColumnDef::text("ClientCode", 15),
        ColumnDef::text("ContractFx", 10),
        ColumnDef::text("BuySellCode", 1),
        ColumnDef::number("Lots"),
        ColumnDef::number("Rate"),
        ColumnDef::dateTime("TradeDate"),
        ColumnDef::dateTime("ValueDate"),
        ColumnDef::number("CurrentRate"),
        ColumnDef::number("FloatingPL"),
        ColumnDef::text("isNewOpenPosition", 1),
    };
}

std::string refNumCriterion(std::string_view reference) {
    const std::string ref = cleanText(reference);
    std::string criterion = "RefNum = '";
    for (char c : ref) {
        criterion.push_back(c);
        if (c == '\'')
            criterion.push_back('\'');
    }
    criterion.push_back('\'');
    return criterion;
}

TradingTables::TradingTables(QObject* parent)
    : QObject(parent),
      m_activeTrades(makeIndexedTable(TradingList::ActiveTrades)),
      m_inactiveTrades(makeIndexedTable(TradingList::InactiveTrades)),
      m_activeOrders(makeIndexedTable(TradingList::ActiveOrders)),
      m_inactiveOrders(makeIndexedTable(TradingList::InactiveOrders)),
      m_openPositions(makeIndexedTable(TradingList::OpenPositions)) {}

RecordTable& TradingTables::table(TradingList list) {
    switch (list) {
        case TradingList::ActiveTrades:
            return m_activeTrades;
        case TradingList::InactiveTrades:
            return m_inactiveTrades;
        case TradingList::ActiveOrders:
            return m_activeOrders;
        case TradingList::InactiveOrders:
            return m_inactiveOrders;
        case TradingList::OpenPositions:
            return m_openPositions;
    }
    throw TableError("unknown trading table");
}

void TradingTables::recreateAll() {
    // The order of creation is the order the tables were always made in.
    for (TradingList list :
         {TradingList::ActiveTrades, TradingList::InactiveTrades, TradingList::ActiveOrders,
          TradingList::OpenPositions, TradingList::InactiveOrders})
        table(list) = makeIndexedTable(list);
}

void TradingTables::clean(ErrorReporter& errors, TradingList list) {
    Global::G_CleanRS(errors, table(list));
    emit tableEmptied(list);
}

void TradingTables::cleanActive(ErrorReporter& errors) {
    clean(errors, TradingList::ActiveTrades);
    clean(errors, TradingList::ActiveOrders);
    clean(errors, TradingList::OpenPositions);
}

void TradingTables::cleanAll(ErrorReporter& errors) {
    clean(errors, TradingList::ActiveTrades);
    clean(errors, TradingList::InactiveTrades);
    clean(errors, TradingList::ActiveOrders);
    clean(errors, TradingList::OpenPositions);
    clean(errors, TradingList::InactiveOrders);
}

void TradingTables::addOrder(ErrorReporter& errors, const CSTOrderRecord& record, TradingList list,
                             RecordOrigin origin) {
    if (CAction::Act_Add_OrderToRS(errors, record, table(list)))
        emit orderAdded(list, record, origin);
}

void TradingTables::addTrade(ErrorReporter& errors, const CSTTradeRecord& record, TradingList list,
                             RecordOrigin origin) {
    if (CAction::Act_Add_TradeToRS(errors, record, table(list)))
        emit tradeAdded(list, record, origin);
}

void TradingTables::updateOrderStatus(ErrorReporter& errors, const CSTOrderRecord& update) {
    if (CAction::Act_UpdateStatus_Order(errors, update, m_activeOrders))
        emit orderStatusChanged(update.OrderNum(), text(update.OrderStatus()));
}

void TradingTables::updateTradeStatus(ErrorReporter& errors, const CSTTradeRecord& update) {
    if (CAction::Act_UpdateStatus_Trade(errors, update, m_activeTrades))
        emit tradeStatusChanged(update.TradeNum(), text(update.TradeStatus()), update.ExecutedLots());
}

void TradingTables::addPosition(ErrorReporter& errors, const COpenPosition& record, RecordOrigin origin) {
    if (origin == RecordOrigin::New) {
        bool held = false;
        const bool searched = errors.guard(ErrorScope::ofCAction(), [&] {
            m_openPositions.moveFirst();
            held = m_openPositions.find(refNumCriterion(record.ReferenceID()));
        });
        if (!searched || held)
            return;
    }
    if (CAction::Act_Add_ViewAllOpenPosToRS(errors, record, m_openPositions))
        emit positionAdded(record, origin);
}

void TradingTables::removePosition(ErrorReporter& errors, std::string_view reference) {
    if (CAction::Act_RemoveOpenPos_ViewAllOpenPos(errors, reference, m_openPositions))
        emit positionRemoved(cleanText(reference));
}

void TradingTables::startInactiveList(ErrorReporter& errors, TradingList list) {
    clean(errors, list);
}

void TradingTables::endInactiveList(TradingList list) {
    emit inactiveListComplete(list);
}

}  // namespace qv

namespace CAction {

using qv::FieldValue;
using qv::OleDate;

bool Act_Add_TradeToRS(qv::ErrorReporter& errors, const CSTTradeRecord& r, qv::RecordTable& table) {
    return errors.guard(qv::ErrorScope::ofCAction(), [&] {
        table.append({
            {"TradeNum", int64_t{r.TradeNum()}},
            {"ClientCode", r.ClientCode()},
            {"ContractFx", r.ContractFx()},
            {"BuySellCode", r.BSCode()},
            {"Lots", r.Lots()},
            {"ExecuteLots", r.ExecutedLots()},
            {"Rate", r.Rate()},
            {"ContractMargin", r.ContractMargin()},
            {"EntryDate", OleDate{r.EntryDate()}},
            {"TradeStatus", r.TradeStatus()},
            {"isLockTrade", r.isLockTrade()},
            {"TradeType", r.TradeType()},
            {"ClientSpread", r.ClientSpread()},
            {"RelatedOrderNum", int64_t{r.RelatedOrderNum()}},
            {"TradeDate", OleDate{r.TradeDate()}},
            {"ValueDate", OleDate{r.ValueDate()}},
            {"Remarks", r.Remarks()},
            {"CCY1AMT", r.CCY1Amt()},
            {"CCY2AMT", r.CCY2Amt()},
            {"ReferenceRate", r.ReferenceRate()},
            {"AcceptedBy", r.AcceptedBy()},
            {"OpenSquareIndicator", r.OpenSquareIndicator()},
            {"IsNewTrade", "Y"},
        });
    });
}

bool Act_Add_OrderToRS(qv::ErrorReporter& errors, const CSTOrderRecord& r, qv::RecordTable& table) {
    return errors.guard(qv::ErrorScope::ofCAction(), [&] {
        table.append({
            {"OrderNum", int64_t{r.OrderNum()}},
            {"ClientCode", r.ClientCode()},
            {"ContractFx", r.ContractFx()},
            {"BuySellCode", r.BSCode()},
            {"Lots", r.Lots()},
            {"Rate", r.Rate()},
            {"ContractMargin", r.ContractMargin()},
            {"OrderDate", OleDate{r.OrderDate()}},
            {"OrderStatus", r.OrderStatus()},
            {"isLockTrade", r.isLockTrade()},
            {"ExpiryMode", r.ExpiryMode()},
            {"ExpiryDate", OleDate{r.ExpiryDate()}},
            {"OrderType", r.OrderType()},
            {"ClientSpread", r.ClientSpread()},
            {"Remarks", r.Remarks()},
            {"CCY1Amt", r.CCY1Amt()},
            {"CCY2Amt", r.CCY2Amt()},
            {"ReferenceRate", r.ReferenceRate()},
            {"AcceptedBy", r.AcceptedBy()},
            {"isNewOrder", "Y"},
            {"PriceHitDate", OleDate{r.PriceHitDate()}},
            {"Creator", r.Creator()},
            {"ExecutionRate", r.ExecutionRate()},
            {"LastModifiedDate", OleDate{r.LastModifiedDate()}},
            {"LastModifiedBy", r.LastModifiedBy()},
            {"ClosePositionRefNum", r.ClosingPosition()},
            {"OCOOrderNum", int64_t{r.OCOOrderNum()}},
            {"TriggerOrderNum", int64_t{r.TriggerOrderNum()}},
        });
    });
}

bool Act_Add_ViewAllOpenPosToRS(qv::ErrorReporter& errors, const COpenPosition& r, qv::RecordTable& table) {
    return errors.guard(qv::ErrorScope::ofCAction(), [&] {
        table.append({
            {"RefNum", r.ReferenceID()},
            {"ClientCode", r.ClientCode()},
            {"ContractFx", r.ContractFx()},
            {"BuySellCode", r.BuySellCode()},
            {"Lots", r.Lots()},
            {"Rate", r.Rate()},
            {"TradeDate", OleDate{r.TradeDate()}},
            {"ValueDate", OleDate{r.ValueDate()}},
            {"CurrentRate", r.CurrentRate()},
            {"FloatingPL", r.FloatingPL()},
            {"isNewOpenPosition", "Y"},
        });
    });
}

namespace {

// Narrows the table to one number, rewrites the status column of the first row found, and shows
// every row again whatever happened in between. A fault is reported as the caller's.
bool rewriteStatus(qv::ErrorReporter& errors, qv::RecordTable& table, std::string_view numberColumn,
                   int32_t number, std::string_view statusColumn, std::string_view rawStatus,
                   qv::SourceLocation caller = qv::SourceLocation::current()) {
    bool found = false;
    const auto rewrite = [&] {
        struct ShowAllAfter {
            qv::RecordTable& table;
            ~ShowAllAfter() {
                try {
                    table.clearFilter();
                } catch (...) {
                }
            }
        } showAll{table};
        table.setFilter(std::string(numberColumn) + " =" + std::to_string(number));
        if (table.bof() && table.eof())
            return;
        table.setValue(statusColumn, FieldValue(rawStatus));
        table.update();
        found = true;
    };
    const bool ok = errors.guard(qv::ErrorScope::ofCAction(), rewrite, caller);
    return ok && found;
}

}  // namespace

bool Act_UpdateStatus_Order(qv::ErrorReporter& errors, const CSTOrderRecord& update, qv::RecordTable& table) {
    return rewriteStatus(errors, table, "OrderNum", update.OrderNum(), "OrderStatus", update.OrderStatus());
}

bool Act_UpdateStatus_Trade(qv::ErrorReporter& errors, const CSTTradeRecord& update, qv::RecordTable& table) {
    return rewriteStatus(errors, table, "TradeNum", update.TradeNum(), "TradeStatus", update.TradeStatus());
}

bool Act_RemoveOpenPos_ViewAllOpenPos(qv::ErrorReporter& errors, std::string_view reference,
                                      qv::RecordTable& table) {
    bool removed = false;
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        struct ShowAllAfter {
            qv::RecordTable& table;
            ~ShowAllAfter() {
                try {
                    table.clearFilter();
                } catch (...) {
                }
            }
        } showAll{table};
        // Quoted, so that a reference holding a blank or a quote still names exactly one value.
        table.setFilter(qv::refNumCriterion(reference));
        if (table.bof() && table.eof())
            return;
        table.deleteCurrent();
        table.update();
        removed = true;
    });
    return removed;
}

}  // namespace CAction
