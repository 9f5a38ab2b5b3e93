// The price window's grid as the price routines see it: its columns, the routines that colour a row
// by price direction and mark a contract cell active or suspended, and PriceFeedRows, the market's
// row listener that keeps each price in its row as numbers (formatted only when a cell is shown).
// Shared by the price window and by tests that drive a bare grid.
#pragma once

#include <QPixmap>
#include <string_view>

#include "market/price_listeners.h"
#include "shell/grid_model.h"

class QColor;

namespace qv {
class Grid;
class ImageList;

namespace PriceFeedCol {
inline constexpr int Contract = 0;
inline constexpr int Bid = 1;
inline constexpr int Ask = 2;
inline constexpr int HighAsk = 3;
inline constexpr int LowBid = 4;
inline constexpr int Arrow = 5;
inline constexpr int Closing = 6;
inline constexpr int UpdateTime = 7;
inline constexpr int Count = 8;
}  // namespace PriceFeedCol

// Pictures of the main window's button image list used by the price grid.
namespace PriceFeedImage {
inline constexpr int Suspended = 3;
inline constexpr int Active = 4;
inline constexpr int Up = 5;
inline constexpr int Down = 6;
}  // namespace PriceFeedImage

// The four pictures of the price grid, taken from the button image list once when the window
// loads, so that a price update shares them instead of fetching them each time.
struct PriceFeedPictures {
    PriceFeedPictures() = default;
    explicit PriceFeedPictures(const ImageList& buttons);
    QPixmap suspended;
    QPixmap active;
    QPixmap up;
    QPixmap down;
};

// The formats of the price cells that keep numbers: a rate with the contract's decimals (the
// argument), and the update time.
const CellFormat& rateCellFormat();
const CellFormat& updateTimeCellFormat();

// Draws the market's price updates into the price grid: the bid, ask and update time of an active or
// suspended price, the high, low and closing of an active one, kept as numbers; the row's colours
// and arrow by direction; the contract cell when the status changed. A record whose row is not in
// the grid changes nothing.
class PriceFeedRows : public PriceRowListener {
public:
    PriceFeedRows(Grid& grid, const ImageList& buttons) : m_grid(grid), m_pictures(buttons) {}
    void onPriceRow(const CFxRecord& stored, char direction, bool statusChanged) override;
    void onRowStatus(const CFxRecord& stored) override;

private:
    bool hasRow(int row) const;

    Grid& m_grid;
    PriceFeedPictures m_pictures;
};

// The colour the grid calls button shadow: the text of a suspended contract.
QColor buttonShadowColor(const Grid& grid);
QColor buttonFaceColor(const Grid& grid);

}  // namespace qv

namespace CAction {

// 'U' green with the up arrow, 'D' red with the down arrow, 'S' black with the arrow left as it
// is, on the bid, ask, high and low cells of the row; any other direction changes nothing.
void Act_DisplayColorUpdate_PriceFeed(qv::Grid& grid, const qv::PriceFeedPictures& pictures, char direction,
                                      int row);

// The contract cell of the row: button-shadow text and the suspended picture unless the status is
// "A", black text and the active picture when it is; centred. The back colour stays.
void Act_DisplaySuspendActive_PriceFeed(qv::Grid& grid, const qv::PriceFeedPictures& pictures, int row,
                                        std::string_view status);

}  // namespace CAction
