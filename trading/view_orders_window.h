// frmViewOrders, the active orders window, and the order rows it shares with the inactive orders
// window. The main window creates it when the initial load completes and shows it from its menu; it
// follows ActiveOrderTable through the trading tables' announcements, one grid row at a time. A
// double click on a row is announced for the cancellation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "trading/list_window_common.h"

class CSTOrderRecord;

namespace qv {

class RecordTable;

// The columns of the active order grid. The inactive grid has no ClosePosition column: its
// columns from ReferenceRate on stand one to the left.
namespace OrderCol {
enum : int {
    OrderNum,
    Contract,
    BuyRate,
    SellRate,
    Lots,
    OrderType,
    OrderTime,
    Status,
    OCOOrderNum,
    Lock,
    ExpiryType,
    ExpiryTime,
    ClosePosition,
    ReferenceRate,
    AcceptedBy,
    PriceHitTime,
    Creator,
    ExecutionRate,
    LastModified,
    LastModifiedBy,
    Count
};
}

// What an order grid row shows, taken from a table row or from a record.
struct OrderRowData {
    int64_t orderNum = 0;
    std::string_view contract;
    std::string_view side;
    double lots = 0;
    double rate = 0;
    double orderDate = 0;
    std::string_view status;
    std::string_view lock;
    std::string_view expiryMode;
    std::optional<double> expiryDate;
    std::string_view orderType;
    double referenceRate = 0;
    std::string_view acceptedBy;
    std::optional<double> priceHitDate;
    std::string_view creator;
    std::optional<double> executionRate;
    double lastModifiedDate = 0;
    std::string_view lastModifiedBy;
    std::string_view closePosition;
    std::optional<int64_t> ocoOrderNum;

    static OrderRowData fromRecord(const CSTOrderRecord& record);
    static OrderRowData fromTable(const RecordTable& table, size_t position);
};

// Fills grid row `row` from an order; withClosePosition selects the active layout (20 columns)
// over the inactive one (19).
void writeOrderRow(Grid& grid, int row, const OrderRowData& order, bool withClosePosition,
                   ContractRateFormat& rates, const ListWindowContext& context);

// One row per visible row of the table, in table order, each inserted at row 1, redraw off meanwhile.
void loadOrderTable(Grid& grid, const RecordTable& table, bool withClosePosition, ContractRateFormat& rates,
                    const ListWindowContext& context, GridRowIndex<int64_t>* index);

}  // namespace qv

class frmViewOrders : public qv::ListWindow {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 7000;
    static constexpr int kWidth = 15230;
    static constexpr int kHeight = 3000;
    static constexpr int kHiddenColumn = qv::OrderCol::ReferenceRate;

    explicit frmViewOrders(const qv::ListWindowContext& context, QWidget* parent = nullptr);

    // Empties the grid, sets headers and widths, loads ActiveOrderTable, hides the reference rate
    // column and places the window. From then on new orders and status changes reach the grid.
    void Form_Load();
    // This window's part of the end of a reconnect: the grid emptied and loaded again from
    // ActiveOrderTable.
    void Act_InitTypeOneEnd_ReConnect();

    qv::Grid* gridViewOrders() const { return grid(); }

    void Act_Init_ViewOrders();
    void Act_LoadOrderToGrid_ViewOrders();
    // Message 510 after the row was added to ActiveOrderTable: a row at the top, then the notice.
    void Act_AddOneOrderToGrid_ViewOrders(const CSTOrderRecord& record);
    // Message 500 after ActiveOrderTable took the status: the status word of the order's upper row,
    // then the notice; nothing when the grid lacks the order.
    void Act_UpdateStatus_Order(int32_t orderNum, const std::string& rawStatus);
    // The grid's double click, handed on to the cancellation.
    void gridViewOrders_DblClick(int row, int col);

signals:
    // A double click on a data row: the cancellation reads the order from that row.
    void orderDoubleClicked(int row, int col);

private:
    qv::ContractRateFormat m_rates;
    qv::GridRowIndex<int64_t> m_rows;
};
