// frmViewAllOpenPos, the open position window: every row of OpenPositionTable with its current rate
// and floating P&L, kept current after each floating P&L pass, positions added and removed row by
// row. The user ticks positions of one contract in the reference column; a double click on a ticked
// row is announced for the liquidation. The main window creates it when the initial load completes.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <string>
#include <vector>

#include "trading/list_window_common.h"

class COpenPosition;

namespace qv::PositionCol {
enum : int {
    CloseByOrder,
    CloseByDeal,
    RefNum,
    Contract,
    BuyRate,
    SellRate,
    Lots,
    CurrentRate,
    FloatingPL,
    TradeDate,
    ValueDate,
    Count
};
}  // namespace qv::PositionCol

class frmViewAllOpenPos : public qv::ListWindow {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 0;
    static constexpr int kWidth = 7400;
    static constexpr int kHeight = 4100;
    // Pictures of the main window's ButtonImageList in the two action columns.
    static constexpr int kCloseByDealImage = 1;
    static constexpr int kCloseByOrderImage = 2;

    explicit frmViewAllOpenPos(const qv::ListWindowContext& context, QWidget* parent = nullptr);

    // Empties the grid, sets headers, widths and the header map, loads OpenPositionTable and places
    // the window. From then on added and removed positions and P&L passes reach the grid.
    void Form_Load();
    // The end of a reconnect: the grid emptied and loaded again from OpenPositionTable; no tick stays.
    void clearAndRefill();
    // The grid is off while the connection is being re-established.
    void setGridEnabled(bool enabled);

    qv::Grid* gridViewAllOpenPos() const { return grid(); }
    // m_FieldColumn: header word to column number, the first column with a word winning.
    const QHash<QString, int>& fieldColumn() const { return m_FieldColumn; }

    void Act_Init_ViewAllOpenPos();
    void Act_LoadAllOpenPosToGrid_ViewAllOpenPos();
    // Message 584 after the position was added to OpenPositionTable: a row at the top.
    void Act_AddOneOpenPosToGrid_ViewAllOpenPos(const COpenPosition& record);
    // Message 585 after the position left OpenPositionTable: its upper grid row goes.
    void removePositionRow(const std::string& reference);
    // DisplayOpenPositions on this grid: the current rate ("0.000000") and floating P&L
    // ("#,###,###,##0.00") of every row from the position of its reference.
    void DisplayOpenPositions();

    // The tick selection, with the row and column under the mouse.
    void gridViewAllOpenPos_Click(int row, int col);
    void gridViewAllOpenPos_DblClick(int row, int col);
    bool isTicked(int row) const;
    int tickCount() const { return m_tickCount; }
    const QString& selectedContract() const { return m_selectedContract; }

signals:
    // A double click on a ticked row. tickedReferences are the references of every ticked row from
    // the top (NULs as blanks, trimmed): one runs the single-position liquidation, several the
    // multi-position one; each acts only when col is 0 (order) or 1 (deal).
    void tickedPositionDoubleClicked(int row, int col, const QStringList& tickedReferences);

private:
    using RowIndex = qv::GridRowIndex<std::string, qv::TextKeyHash>;

    // What the rate and P&L cells of a row show: the figures last written there, or not yet in
    // the refresh's formats.
    struct ShownFigures {
        double rate = 0;
        double pl = 0;
        bool refreshed = false;
    };

    void writeRow(int row, const COpenPosition& position, bool loading);
    void indexTopRow(const std::string& reference, double rate, double pl);
    void resetIndex();
    bool refreshRows(int refCol, int rateCol, int plCol);
    void rebuildIndexFromGrid();
    int countTicks() const;
    void setTick(int row, bool on);

    qv::ContractRateFormat m_rates;
    RowIndex m_rows;
    std::vector<ShownFigures> m_shown;         // by the rows' sequence numbers
    std::vector<RowIndex::Seq> m_unrefreshed;  // rows still showing their load or add formats
    // The grid rows of each table position as the last refresh found them, recognised by the
    // address of the row's reference cell, which stays put while the row lives, with its rate and
    // P&L cells, which live in the same row; emptied whenever the index changes.
    struct PositionRows {
        const qv::FieldValue* refCell = nullptr;
        const qv::FieldValue* rateCell = nullptr;
        const qv::FieldValue* plCell = nullptr;
        const std::vector<RowIndex::Seq>* seqs = nullptr;
    };
    std::vector<PositionRows> m_byPosition;
    QHash<QString, int> m_FieldColumn;
    QPixmap m_tick;
    QString m_selectedContract;
    int m_tickCount = 0;
};
