// frmViewAllOpenPos, the open position window: every row of OpenPositionTable with its current rate
// and floating P&L, kept current after each floating P&L pass, positions added and removed row by
// row. The user ticks positions of one contract in the reference column; a double click on a ticked
// row is announced for the liquidation. The main window creates it when the initial load completes.
// The window keeps what it shows in its own state (the position of each row, the figures its cells
// show, the ticked references); the grid only displays it, and nothing is read back from the cells.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "trading/floating_pl.h"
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
    // This window's part of the end of a reconnect: the grid emptied and loaded again from
    // OpenPositionTable; no tick stays.
    void Act_InitTypeOneEnd_ReConnect();
    // The grid is off while the connection is being re-established.
    void setGridEnabled(bool enabled);

    qv::Grid* gridViewAllOpenPos() const { return m_cells; }
    // m_FieldColumn: header word to column number, the first column with a word winning. Kept for
    // those who look columns up by their header; the window itself uses PositionCol.
    const QHash<QString, int>& fieldColumn() const { return m_FieldColumn; }

    void Act_Init_ViewAllOpenPos();
    void Act_LoadAllOpenPosToGrid_ViewAllOpenPos();
    // Message 584 after the position was added to OpenPositionTable: a row at the top.
    void Act_AddOneOpenPosToGrid_ViewAllOpenPos(const COpenPosition& record);
    // Message 585 after the position left OpenPositionTable: its upper grid row goes.
    void Act_RemoveOpenPos_ViewAllOpenPos(const std::string& reference);
    // DisplayOpenPositions on this grid: the current rate (its contract's rate format) and floating
    // P&L (an amount) of every row from the position of its reference, in the texts a loaded row has.
    void DisplayOpenPositions();

    // The tick selection, with the row and column under the mouse.
    void gridViewAllOpenPos_Click(int row, int col);
    void gridViewAllOpenPos_DblClick(int row, int col);
    // Whether the row's position is ticked.
    bool isTicked(int row) const;
    // The rows that show a tick.
    int tickCount() const;
    const QString& selectedContract() const { return m_selectedContract; }
    // The reference a data row shows, as the liquidation is told it; empty for any other row.
    QString referenceOfRow(int row) const {
        return isDataRow(row) ? infoOfRow(row).listedReference : QString();
    }

signals:
    // A double click on a ticked row. tickedReferences are the references of every ticked row from
    // the top (NULs as blanks, trimmed): one runs the single-position liquidation, several the
    // multi-position one; each acts only when col is 0 (order) or 1 (deal).
    void tickedPositionDoubleClicked(int row, int col, const QStringList& tickedReferences);

private:
    qv::Grid* m_cells;  // the window's grid, kept cell by cell
    using RowIndex = qv::GridRowIndex<std::string, qv::TextKeyHash>;

    // What the window knows of one grid row: the position it shows...
    struct RowInfo {
        std::string reference;    // NULs as blanks, trimmed: the key of the index and of the ticks
        QString listedReference;  // as the liquidation is told it
        QString contract;         // as the row shows it: the ticks keep to one contract
        int rateDecimals = -1;    // the contract's rate decimals (-1: no format, a plain number)
        bool blank = false;       // a row the whole-grid refresh added at the bottom: it shows nothing
    };
    // ...and the figures its rate and P&L cells show, apart, since every refresh reads them.
    struct ShownFigures {
        double rate = 0;
        double pl = 0;
        bool refreshed = false;  // the two cells were written from the table since the row came
    };
    struct Row {
        RowInfo info;
        ShownFigures shown;
    };

    // The rows of the index that the refresh found for each table row. The table changes shape
    // only through the trading tables, which announce it; the cache goes then, when the table's
    // filter or sort changes, and whenever the index changes.
    struct KnownPosition {
        bool known = false;
        const std::vector<RowIndex::Seq>* seqs = nullptr;
    };

    void writeRow(int row, const COpenPosition& position, bool loading);
    void addTopRow(const COpenPosition& position, bool loading);
    void resetIndex();
    bool refreshRows();
    void refreshWholeGrid();
    void showReformatted(int row, const RowInfo& info, ShownFigures& shown, qv::PositionFigureText& text);
    const RowInfo& infoOfRow(int row) const { return m_info[m_seqOfRow[static_cast<size_t>(row - 1)]]; }
    RowIndex::Seq appendIndexTop(Row row);
    bool isDataRow(int row) const { return row >= 1 && static_cast<size_t>(row) <= m_seqOfRow.size(); }
    void setTicked(const std::string& reference, bool on);
    void showTick(int row, bool on);
    void clearTicks();

    qv::ContractRateFormat m_rates;
    RowIndex m_rows;                           // the rows of each reference
    std::deque<RowIndex::Seq> m_seqOfRow;      // the row under each grid row, from row 1 down
    std::vector<RowInfo> m_info;               // by the rows' sequence numbers
    std::vector<ShownFigures> m_shown;         // by the rows' sequence numbers
    std::vector<RowIndex::Seq> m_unrefreshed;  // rows still showing their load or add formats
    std::vector<KnownPosition> m_byPosition;   // by table row
    std::string m_byPositionFilter;            // the table's filter and sort it was found under
    std::string m_byPositionSort;
    std::set<std::string> m_ticked;  // the ticked references
    QHash<QString, int> m_FieldColumn;
    QPixmap m_tick;
    QString m_selectedContract;
};
