// frmViewTraders, the active trades window, and the trade rows it shares with the inactive trades
// window. The main window creates it when the initial load completes and shows it from its menu;
// it follows ActiveTradeTable through the trading tables' announcements, one grid row at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "trading/list_window_common.h"

class CSTTradeRecord;

namespace qv {

class RecordTable;

// The columns of the trade grids.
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

// What a trade grid row shows, taken from a table row or from a record.
struct TradeRowData {
    int64_t tradeNum = 0;
    std::string_view contract;
    std::string_view side;
    double lots = 0;
    double executedLots = 0;
    double rate = 0;
    double entryDate = 0;
    std::string_view status;
    std::string_view tradeType;
    double tradeDate = 0;
    double valueDate = 0;
    int64_t relatedOrderNum = 0;

    static TradeRowData fromRecord(const CSTTradeRecord& record);
    // The visible row at position of a trade table.
    static TradeRowData fromTable(const RecordTable& table, size_t position);
};

// Fills grid row `row` from a trade, the same texts whether it was loaded or came live.
void writeTradeRow(Grid& grid, int row, const TradeRowData& trade, ContractRateFormat& rates,
                   const WordDict& words);

// One row per visible row of the table, in table order, each inserted at row 1, redraw off meanwhile.
// The index, when given, learns each row's trade number.
void loadTradeTable(Grid& grid, const RecordTable& table, ContractRateFormat& rates, const WordDict& words,
                    GridRowIndex<int64_t>* index);

}  // namespace qv

class frmViewTraders : public qv::ListWindow {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 4050;
    static constexpr int kWidth = 15250;
    static constexpr int kHeight = 3000;

    explicit frmViewTraders(const qv::ListWindowContext& context, QWidget* parent = nullptr);

    // Empties the grid, sets headers and widths, loads ActiveTradeTable and places the window.
    // From then on new trades and status changes reach the grid.
    void Form_Load();
    // This window's part of the end of a reconnect: the grid emptied and loaded again from
    // ActiveTradeTable.
    void Act_InitTypeOneEnd_ReConnect();

    qv::Grid* gridViewTraders() const { return grid(); }

    // Column widths, headers, caption and button text.
    void Act_Init_ViewTraders();
    // One row per row of ActiveTradeTable, each inserted at row 1 ("0.0" lots).
    void Act_LoadTradeToGrid_ViewTraders();

    // Message 515 after the row was added to ActiveTradeTable: a row at the top ("0.00" lots), then
    // the new-trade notice.
    void Act_AddOneTradeToGrid_ViewTraders(const CSTTradeRecord& record);
    // Message 505 after ActiveTradeTable took the status: the status word and the executed lots
    // ("0.00") of the trade's upper row, then the notice; nothing when the grid lacks the trade.
    void Act_UpdateStatus_Trade(int32_t tradeNum, const std::string& rawStatus, double executedLots);

private:
    qv::ContractRateFormat m_rates;
    qv::GridRowIndex<int64_t> m_rows;
};
