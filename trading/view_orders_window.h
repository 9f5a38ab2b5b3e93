// frmViewOrders, the active orders window, and the order list's columns, which it shares with the
// inactive orders window. The window shows ActiveOrderTable through its model (OrderListModel):
// whenever it is opened it shows the table as it is, and it follows the table row by row. A double
// click on a row hands that row's order to the cancellation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "trading/list_models.h"
#include "trading/list_window_common.h"

class CSTOrderRecord;

namespace qv {

// The columns of the active order list. The inactive list has no ClosePosition column: its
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

// The order list, declared once: caption key, widths on the active and inactive windows (0: not on
// the inactive window), text.
std::span<const ListColumn<CSTOrderRecord>> orderColumns();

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

    // Sets the widths, caption and button text, hides the reference rate column and places the
    // window; the grid shows the table.
    void Form_Load();
    // This window's part of the end of a reconnect: the list shown again from ActiveOrderTable.
    void Act_InitTypeOneEnd_ReConnect();

    qv::GridView* gridViewOrders() const { return grid(); }
    const qv::OrderListModel& model() const { return *m_model; }
    // The order number shown on grid row `row` (1 is the top data row); none for the header, the
    // blank bottom row or outside the list.
    std::optional<int32_t> orderNumberAt(int row) const;

    void Act_Init_ViewOrders();
    void Act_LoadOrderToGrid_ViewOrders();
    // The grid's double click, handed on to the cancellation.
    void gridViewOrders_DblClick(int row, int col);

signals:
    // A double click on a data row: the row and column clicked, and the order shown there (none
    // on the blank bottom row).
    void orderDoubleClicked(int row, int col, std::optional<int32_t> orderNumber);

private:
    qv::OrderListModel* m_model;
};
