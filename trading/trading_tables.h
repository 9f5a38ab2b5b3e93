// The owner of the five trading tables (active and inactive trades and orders, open positions) and
// the operations that change them. The message handlers call these operations; the list models,
// the notices, the deal and liquidation windows read the tables and subscribe to the announcements
// below. The trade and order tables are typed lists of their records (RecordList); the open
// positions are still a RecordTable.
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/record_table.h"
#include "trading/record_list.h"
#include "trading/trading_records.h"

namespace qv {

class ErrorReporter;

enum class TradingList { ActiveTrades, InactiveTrades, ActiveOrders, InactiveOrders, OpenPositions };

// Whether a record came with a list (log-on recovery 1422/1432/1582, inactive search 1452/1472) or
// is new in the session (510, 515, 584).
enum class RecordOrigin { List, New };

// The columns of the open position table: one per declared record field, named as its column, in
// layout order, then the table's own flag of a row added in this session. A column's number is its
// enumerator, so readers need no look-up by name.
enum class PositionField { QV_OPEN_POSITION_LAYOUT(QV_TABLE_COLUMN) isNewOpenPosition };

constexpr int col(PositionField field) {
    return static_cast<int>(field);
}

std::vector<ColumnDef> openPositionTableColumns();

// The trade and order tables: the records as they came, found by their number.
inline int32_t orderNumberOf(const CSTOrderRecord& record) {
    return record.OrderNum();
}
inline int32_t tradeNumberOf(const CSTTradeRecord& record) {
    return record.TradeNum();
}
using OrderList = RecordList<CSTOrderRecord, int32_t, &orderNumberOf>;
using TradeList = RecordList<CSTTradeRecord, int32_t, &tradeNumberOf>;

class TradingTables : public QObject {
    Q_OBJECT
public:
    explicit TradingTables(QObject* parent = nullptr);

    const TradeList& ActiveTradeTable() const { return m_activeTrades; }
    const TradeList& InactiveTradeTable() const { return m_inactiveTrades; }
    const OrderList& ActiveOrderTable() const { return m_activeOrders; }
    const OrderList& InactiveOrderTable() const { return m_inactiveOrders; }
    RecordTable& OpenPositionTable() { return m_openPositions; }
    // The trade list or order list behind a list; throws std::invalid_argument for another list.
    const TradeList& trades(TradingList list) const;
    const OrderList& orders(TradingList list) const;

    // Replaces every table with a new, empty one of its columns (start-up).
    void recreateAll();

    // Empties one table, then tableEmptied.
    void clean(ErrorReporter& errors, TradingList list);
    // The reconnect clean-up after an established session: the active tables and the positions.
    void cleanActive(ErrorReporter& errors);
    // Disconnect, or a reconnect before the session was established: all five tables.
    void cleanAll(ErrorReporter& errors);

    // The handling of each trading message on the tables; each announces what it changed.
    void addOrder(ErrorReporter& errors, const CSTOrderRecord& record, TradingList list, RecordOrigin origin);
    void addTrade(ErrorReporter& errors, const CSTTradeRecord& record, TradingList list, RecordOrigin origin);
    void updateOrderStatus(ErrorReporter& errors, const CSTOrderRecord& update);
    void updateTradeStatus(ErrorReporter& errors, const CSTTradeRecord& update);
    // 1582: appended without a check. 584: appended only when its reference is not yet held.
    void addPosition(ErrorReporter& errors, const COpenPosition& record, RecordOrigin origin);
    // 585, with the 10 raw characters of the reference.
    void removePosition(ErrorReporter& errors, std::string_view reference);
    // 1451 / 1471 and 1453 / 1473.
    void startInactiveList(ErrorReporter& errors, TradingList list);
    void endInactiveList(TradingList list);

signals:
    // Before a new trade (515) is decoded: the open position window comes forward.
    void newTradeArriving();
    // A row was appended to a trade or order table, at place `index`; announced before the
    // record-level announcement below.
    void rowAppended(qv::TradingList list, int index);
    // A row of a trade or order table was rewritten in place (a status update).
    void rowChanged(qv::TradingList list, int index);
    void tradeAdded(qv::TradingList list, const CSTTradeRecord& record, qv::RecordOrigin origin);
    void orderAdded(qv::TradingList list, const CSTOrderRecord& record, qv::RecordOrigin origin);
    // Only when the active row was found and rewritten. rawStatus is the 20 raw characters.
    void orderStatusChanged(int32_t orderNum, const std::string& rawStatus);
    void tradeStatusChanged(int32_t tradeNum, const std::string& rawStatus, double executedLots);
    void positionAdded(const COpenPosition& record, qv::RecordOrigin origin);
    // Only when a row left OpenPositionTable; reference is trimmed (NULs as blanks).
    void positionRemoved(const std::string& reference);
    void tableEmptied(qv::TradingList list);
    // The inactive list of a search is complete: its grid is redrawn from the table.
    void inactiveListComplete(qv::TradingList list);
    // A floating P&L pass rewrote OpenPositionTable: the position grid copies the new figures.
    void floatingPLRecalculated();

private:
    TradeList& tradeList(TradingList list);
    OrderList& orderList(TradingList list);

    TradeList m_activeTrades;
    TradeList m_inactiveTrades;
    OrderList m_activeOrders;
    OrderList m_inactiveOrders;
    RecordTable m_openPositions;
};

// The key that finds a position by reference (RecordTable::findKey on the positions' RefNum index):
// the reference with NULs as blanks, trimmed.
FieldValue refNumKey(std::string_view reference);

}  // namespace qv

namespace CAction {

// Append the record to its table. A failure shows the standard box naming the routine; the row is
// then lost. Returns whether the row was added (it is then the table's last).
bool Act_Add_TradeToRS(qv::ErrorReporter& errors, const CSTTradeRecord& record, qv::TradeList& table);
bool Act_Add_OrderToRS(qv::ErrorReporter& errors, const CSTOrderRecord& record, qv::OrderList& table);

// The table side of a status update: the first row with the record's number gets the raw status;
// nothing else changes (a trade keeps its executed lots). Returns the rewritten
// row's place, or nothing when no row holds the number.
std::optional<size_t> Act_UpdateStatus_Order(qv::ErrorReporter& errors, const CSTOrderRecord& update,
                                             qv::OrderList& table);
std::optional<size_t> Act_UpdateStatus_Trade(qv::ErrorReporter& errors, const CSTTradeRecord& update,
                                             qv::TradeList& table);

// Append one position row filled from the record, the new-row marker set to "Y", and commit. A
// failure shows the standard box naming the routine; the row is then lost. Returns whether the row
// was added.
bool Act_Add_ViewAllOpenPosToRS(qv::ErrorReporter& errors, const COpenPosition& record,
                                qv::RecordTable& table);

// The table side of a position's removal: deletes the one row whose RefNum equals the reference
// (NULs as blanks, trimmed). Returns whether a row was deleted.
bool Act_RemoveOpenPos_ViewAllOpenPos(qv::ErrorReporter& errors, std::string_view reference,
                                      qv::RecordTable& table);

}  // namespace CAction
