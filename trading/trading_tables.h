// The owner of the five trading tables (active and inactive trades and orders, open positions) and
// the operations that change them. The message handlers call these operations; the list windows,
// the deal and liquidation windows read the tables and subscribe to the announcements below to
// update their grids row by row and to show notices.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/record_table.h"
#include "trading/trading_records.h"

namespace qv {

class ErrorReporter;

enum class TradingList { ActiveTrades, InactiveTrades, ActiveOrders, InactiveOrders, OpenPositions };

// Whether a record came with a list (log-on recovery 1422/1432/1582, inactive search 1452/1472) or
// is new in the session (510, 515, 584).
enum class RecordOrigin { List, New };

// The columns of the trading tables: one per declared record field, named as its column, in layout
// order, then the table's own flag of a row added in this session. A column's number is its
// enumerator, so readers need no look-up by name.
enum class OrderField { QV_ORDER_LAYOUT(QV_TABLE_COLUMN) isNewOrder };
enum class TradeField { QV_TRADE_LAYOUT(QV_TABLE_COLUMN) IsNewTrade };
enum class PositionField { QV_OPEN_POSITION_LAYOUT(QV_TABLE_COLUMN) isNewOpenPosition };

constexpr int col(OrderField field) {
    return static_cast<int>(field);
}
constexpr int col(TradeField field) {
    return static_cast<int>(field);
}
constexpr int col(PositionField field) {
    return static_cast<int>(field);
}

std::vector<ColumnDef> tradeTableColumns();
std::vector<ColumnDef> orderTableColumns();
std::vector<ColumnDef> openPositionTableColumns();

class TradingTables : public QObject {
    Q_OBJECT
public:
    explicit TradingTables(QObject* parent = nullptr);

    RecordTable& ActiveTradeTable() { return m_activeTrades; }
    RecordTable& InactiveTradeTable() { return m_inactiveTrades; }
    RecordTable& ActiveOrderTable() { return m_activeOrders; }
    RecordTable& InactiveOrderTable() { return m_inactiveOrders; }
    RecordTable& OpenPositionTable() { return m_openPositions; }
    RecordTable& table(TradingList list);

    // Replaces every table with a new, empty one of its columns (start-up).
    void recreateAll();

    // G_CleanRS on one table, then tableEmptied.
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
    RecordTable m_activeTrades;
    RecordTable m_inactiveTrades;
    RecordTable m_activeOrders;
    RecordTable m_inactiveOrders;
    RecordTable m_openPositions;
};

// The key that finds a position by reference (RecordTable::findKey on the positions' RefNum index):
// the reference with NULs as blanks, trimmed.
FieldValue refNumKey(std::string_view reference);

}  // namespace qv

namespace CAction {

// Append one row filled from the record, the new-row marker set to "Y", and commit. A failure shows
// the standard box naming the routine; the row is then lost. Returns whether the row was added.
bool Act_Add_TradeToRS(qv::ErrorReporter& errors, const CSTTradeRecord& record, qv::RecordTable& table);
bool Act_Add_OrderToRS(qv::ErrorReporter& errors, const CSTOrderRecord& record, qv::RecordTable& table);
bool Act_Add_ViewAllOpenPosToRS(qv::ErrorReporter& errors, const COpenPosition& record,
                                qv::RecordTable& table);

// The table side of a status update: the active row with the record's number gets the raw status;
// nothing else changes and the filter is empty afterwards. Returns whether a row was rewritten.
bool Act_UpdateStatus_Order(qv::ErrorReporter& errors, const CSTOrderRecord& update, qv::RecordTable& table);
bool Act_UpdateStatus_Trade(qv::ErrorReporter& errors, const CSTTradeRecord& update, qv::RecordTable& table);

// The table side of a position's removal: deletes the one row whose RefNum equals the reference
// (NULs as blanks, trimmed). Returns whether a row was deleted.
bool Act_RemoveOpenPos_ViewAllOpenPos(qv::ErrorReporter& errors, std::string_view reference,
                                      qv::RecordTable& table);

}  // namespace CAction
