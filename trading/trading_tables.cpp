/*
 * Holds the session's trading tables: four typed lists for active and inactive trades and orders,
 * and a record table of open positions keyed by RefNum. Message handlers call the add, update and
 * remove methods. Each one hands the change to a CAction routine that runs it under the error
 * guard and reports success. Only a successful change emits signals: first the row-level one for
 * list views, then the record-level one for notices.
 */
#include "trading/trading_tables.h"

#include "shell/error_report.h"
#include "shell/table_helpers.h"

#include <stdexcept>

namespace qv {

namespace {

// Copies a view out of a record, because the signals carry an owned string that must not point
// into the record.
std::string text(std::string_view value) {
    return std::string(value);
}

// Look-ups by reference are hash look-ups; the callers cannot tell.
RecordTable makePositionTable() {
    RecordTable table("OpenPositionTable", openPositionTableColumns());
    table.setKeyIndex("RefNum");
    return table;
}

}  // namespace

std::vector<ColumnDef> openPositionTableColumns() {
    // The layout's columns in order, followed by a one-character flag column that each appended
    // position row fills with Y.
    return {QV_OPEN_POSITION_LAYOUT(QV_COLUMN_DEF) ColumnDef::text("isNewOpenPosition", 1)};
}

FieldValue refNumKey(std::string_view reference) {
    return FieldValue(cleanText(reference));
}

TradingTables::TradingTables(QObject* parent) : QObject(parent), m_openPositions(makePositionTable()) {}

TradeList& TradingTables::tradeList(TradingList list) {
    switch (list) {
        case TradingList::ActiveTrades:
            return m_activeTrades;
        case TradingList::InactiveTrades:
            return m_inactiveTrades;
        // Only the two trade lists are valid here; OpenPositions or an order list throws
        // invalid_argument.
        default:
            throw std::invalid_argument("not a trade list");
    }
}

OrderList& TradingTables::orderList(TradingList list) {
    switch (list) {
        case TradingList::ActiveOrders:
            return m_activeOrders;
        case TradingList::InactiveOrders:
            return m_inactiveOrders;
        default:
            throw std::invalid_argument("not an order list");
    }
}

const TradeList& TradingTables::trades(TradingList list) const {
    return const_cast<TradingTables*>(this)->tradeList(list);
}

const OrderList& TradingTables::orders(TradingList list) const {
    return const_cast<TradingTables*>(this)->orderList(list);
}

void TradingTables::recreateAll() {
    m_activeTrades.clear();
    m_inactiveTrades.clear();
    m_activeOrders.clear();
    // Positions get a fresh table rather than a clear, which also sets the RefNum key index again.
    // No tableEmptied signals are emitted here.
    m_openPositions = makePositionTable();
    m_inactiveOrders.clear();
}

void TradingTables::clean(ErrorReporter& errors, TradingList list) {
    switch (list) {
        case TradingList::ActiveTrades:
        case TradingList::InactiveTrades:
            tradeList(list).clear();
            break;
        case TradingList::ActiveOrders:
        case TradingList::InactiveOrders:
            orderList(list).clear();
            break;
        case TradingList::OpenPositions:
            Global::G_CleanRS(errors, m_openPositions);
            break;
    }
    // Emitted after the switch for any list value, including a list that was already empty.
    emit tableEmptied(list);
}

// Clears only the three active tables; the inactive lists keep their rows.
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
    OrderList& rows = orderList(list);
    // A failed append has already been reported, so nothing is emitted.
    if (!CAction::Act_Add_OrderToRS(errors, record, rows))
        return;
    // append adds the row at the end, so its place is size minus one. For example, a list of 3
    // rows becomes 4 and the signal carries 3.
    emit rowAppended(list, static_cast<int>(rows.size() - 1));
    emit orderAdded(list, record, origin);
}

void TradingTables::addTrade(ErrorReporter& errors, const CSTTradeRecord& record, TradingList list,
                             RecordOrigin origin) {
    TradeList& rows = tradeList(list);
    if (!CAction::Act_Add_TradeToRS(errors, record, rows))
        return;
    emit rowAppended(list, static_cast<int>(rows.size() - 1));
    emit tradeAdded(list, record, origin);
}

void TradingTables::updateOrderStatus(ErrorReporter& errors, const CSTOrderRecord& update) {
    // Only active orders take status updates. An order number missing from that list, or a failed
    // update, emits nothing.
    const std::optional<size_t> row = CAction::Act_UpdateStatus_Order(errors, update, m_activeOrders);
    if (!row)
        return;
    emit rowChanged(TradingList::ActiveOrders, static_cast<int>(*row));
    emit orderStatusChanged(update.OrderNum(), text(update.OrderStatus()));
}

void TradingTables::updateTradeStatus(ErrorReporter& errors, const CSTTradeRecord& update) {
    const std::optional<size_t> row = CAction::Act_UpdateStatus_Trade(errors, update, m_activeTrades);
    if (!row)
        return;
    emit rowChanged(TradingList::ActiveTrades, static_cast<int>(*row));
    emit tradeStatusChanged(update.TradeNum(), text(update.TradeStatus()), update.ExecutedLots());
}

void TradingTables::addPosition(ErrorReporter& errors, const COpenPosition& record, RecordOrigin origin) {
    // A new position whose RefNum is already held is skipped, and so is one whose search failed.
    // Positions from the list are appended without this check.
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

// Runs at the start marker, so the list is emptied and views reset before its rows arrive.
void TradingTables::startInactiveList(ErrorReporter& errors, TradingList list) {
    clean(errors, list);
}

void TradingTables::endInactiveList(TradingList list) {
    emit inactiveListComplete(list);
}

}  // namespace qv

namespace CAction {

using qv::FieldValue;

bool Act_Add_TradeToRS(qv::ErrorReporter& errors, const CSTTradeRecord& r, qv::TradeList& table) {
    // The record is copied into the list. The guard's result is the success the caller checks
    // before emitting.
    return errors.guard(qv::ErrorScope::ofCAction(), [&] { table.append(r); });
}

bool Act_Add_OrderToRS(qv::ErrorReporter& errors, const CSTOrderRecord& r, qv::OrderList& table) {
    return errors.guard(qv::ErrorScope::ofCAction(), [&] { table.append(r); });
}

// A position row holds every field of its record, in column order, and the session's new-row flag.
#define QV_CELL(Name, Column, Kind, Offset, Width) qv::record::cellOf(qv::WireKind::Kind, r.Name()),

bool Act_Add_ViewAllOpenPosToRS(qv::ErrorReporter& errors, const COpenPosition& r, qv::RecordTable& table) {
    // The cells follow the layout order of openPositionTableColumns, so the trailing Y lands in
    // the flag column.
    return errors.guard(qv::ErrorScope::ofCAction(),
                        [&] { table.appendRow({QV_OPEN_POSITION_LAYOUT(QV_CELL) FieldValue("Y")}); });
}

#undef QV_CELL

std::optional<size_t> Act_UpdateStatus_Order(qv::ErrorReporter& errors, const CSTOrderRecord& update,
                                             qv::OrderList& table) {
    std::optional<size_t> row;
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        // indexOf gives the first row with this number, so if the number repeats only that row
        // changes. Only the status is written, which keeps the row's key unchanged as modify
        // requires.
        row = table.indexOf(update.OrderNum());
        if (row)
            table.modify(*row, [&](CSTOrderRecord& order) { order.setOrderStatus(update.OrderStatus()); });
    });
    return row;
}

std::optional<size_t> Act_UpdateStatus_Trade(qv::ErrorReporter& errors, const CSTTradeRecord& update,
                                             qv::TradeList& table) {
    std::optional<size_t> row;
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        row = table.indexOf(update.TradeNum());
        if (!row)
            return;
        // Only the status is kept: the executed lots of the update are shown by the list, while
        // the row keeps those it was listed with.
        table.modify(*row, [&](CSTTradeRecord& trade) { trade.setTradeStatus(update.TradeStatus()); });
    });
    return row;
}

bool Act_RemoveOpenPos_ViewAllOpenPos(qv::ErrorReporter& errors, std::string_view reference,
                                      qv::RecordTable& table) {
    bool removed = false;
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        // refNumKey cleans the raw reference before the hash look-up. An unknown reference leaves
        // removed false, so the caller emits no signal.
        const std::optional<size_t> slot = table.findKey(qv::refNumKey(reference));
        if (!slot)
            return;
        table.deleteSlot(*slot);
        removed = true;
    });
    return removed;
}

}  // namespace CAction
