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
    return {QV_TRADE_LAYOUT(QV_COLUMN_DEF) ColumnDef::text("IsNewTrade", 1)};
}

std::vector<ColumnDef> orderTableColumns() {
    return {QV_ORDER_LAYOUT(QV_COLUMN_DEF) ColumnDef::text("isNewOrder", 1)};
}

std::vector<ColumnDef> openPositionTableColumns() {
    return {QV_OPEN_POSITION_LAYOUT(QV_COLUMN_DEF) ColumnDef::text("isNewOpenPosition", 1)};
}

FieldValue refNumKey(std::string_view reference) {
    return FieldValue(cleanText(reference));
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
            held = m_openPositions.findKey(refNumKey(record.ReferenceID())).has_value();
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

// A row holds every field of its record, in column order, and the session's new-row flag.
#define QV_CELL(Name, Column, Kind, Offset, Width) qv::record::cellOf(qv::WireKind::Kind, r.Name()),

bool Act_Add_TradeToRS(qv::ErrorReporter& errors, const CSTTradeRecord& r, qv::RecordTable& table) {
    return errors.guard(qv::ErrorScope::ofCAction(),
                        [&] { table.appendRow({QV_TRADE_LAYOUT(QV_CELL) FieldValue("Y")}); });
}

bool Act_Add_OrderToRS(qv::ErrorReporter& errors, const CSTOrderRecord& r, qv::RecordTable& table) {
    return errors.guard(qv::ErrorScope::ofCAction(),
                        [&] { table.appendRow({QV_ORDER_LAYOUT(QV_CELL) FieldValue("Y")}); });
}

bool Act_Add_ViewAllOpenPosToRS(qv::ErrorReporter& errors, const COpenPosition& r, qv::RecordTable& table) {
    return errors.guard(qv::ErrorScope::ofCAction(),
                        [&] { table.appendRow({QV_OPEN_POSITION_LAYOUT(QV_CELL) FieldValue("Y")}); });
}

#undef QV_CELL

namespace {

// Rewrites the status of the first row holding the number (the table's key), if any. A fault is
// reported as the caller's.
bool rewriteStatus(qv::ErrorReporter& errors, qv::RecordTable& table, int32_t number, int statusColumn,
                   std::string_view rawStatus, qv::SourceLocation caller = qv::SourceLocation::current()) {
    bool found = false;
    const auto rewrite = [&] {
        const std::optional<size_t> slot = table.findKey(FieldValue(int64_t{number}));
        if (!slot)
            return;
        table.setValueOfSlot(*slot, statusColumn, FieldValue(rawStatus));
        found = true;
    };
    const bool ok = errors.guard(qv::ErrorScope::ofCAction(), rewrite, caller);
    return ok && found;
}

}  // namespace

bool Act_UpdateStatus_Order(qv::ErrorReporter& errors, const CSTOrderRecord& update, qv::RecordTable& table) {
    return rewriteStatus(errors, table, update.OrderNum(), qv::col(qv::OrderField::OrderStatus),
                         update.OrderStatus());
}

bool Act_UpdateStatus_Trade(qv::ErrorReporter& errors, const CSTTradeRecord& update, qv::RecordTable& table) {
    return rewriteStatus(errors, table, update.TradeNum(), qv::col(qv::TradeField::TradeStatus),
                         update.TradeStatus());
}

bool Act_RemoveOpenPos_ViewAllOpenPos(qv::ErrorReporter& errors, std::string_view reference,
                                      qv::RecordTable& table) {
    bool removed = false;
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        const std::optional<size_t> slot = table.findKey(qv::refNumKey(reference));
        if (!slot)
            return;
        table.deleteSlot(*slot);
        removed = true;
    });
    return removed;
}

}  // namespace CAction
