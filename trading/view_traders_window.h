// frmViewTraders, the active trades window, and the trade list's columns, which it shares with the
// inactive trades window. The window shows ActiveTradeTable through its model (TradeListModel):
// whenever it is opened it shows the table as it is, and it follows the table row by row.
#pragma once

#include <span>

#include "trading/list_models.h"
#include "trading/list_window_common.h"

class CSTTradeRecord;

namespace qv {

// The columns of the trade lists, in their order on both windows.
namespace TradeCol {
enum : int {
    TradeNum,
    Contract,
    BuyRate,
    SellRate,
    Lots,
    ExecutedLots,
    EntryTime,
    Status,
    TradeType,
    TradeDate,
    ValueDate,
    RelatedOrder,
    Count
};
}

// The trade list, declared once: caption key, widths on the active and inactive windows, text.
std::span<const ListColumn<CSTTradeRecord>> tradeColumns();

}  // namespace qv

class frmViewTraders : public qv::ListWindow {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 4050;
    static constexpr int kWidth = 15250;
    static constexpr int kHeight = 3000;

    explicit frmViewTraders(const qv::ListWindowContext& context, QWidget* parent = nullptr);

    // Sets the widths, caption and button text and places the window; the grid shows the table.
    void Form_Load();
    // This window's part of the end of a reconnect: the list shown again from ActiveTradeTable.
    void Act_InitTypeOneEnd_ReConnect();

    qv::GridView* gridViewTraders() const { return grid(); }
    const qv::TradeListModel& model() const { return *m_model; }

    // Column widths, caption and button text.
    void Act_Init_ViewTraders();
    // The list shown again from ActiveTradeTable.
    void Act_LoadTradeToGrid_ViewTraders();

private:
    qv::TradeListModel* m_model;
};
