// Closing open positions from the open position window: a double click on a ticked row hands one
// position, or every ticked position of the contract, to the deal window (the deal column) or an
// order on the double-clicked position to the order window (the order column). The deal window sets
// itself up for closing positions (frmAddTrade::Act_AddTradeFormSetting_ViewAllOpenPos); the tick
// selection itself is the open position window's own (trading/view_all_open_pos_window.h).
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

class Dealing;
class Orders;

// What the open position window says of a double click on a ticked row: the column under the
// mouse, the double-clicked row's reference and the references of every ticked row from the top.
struct OpenPositionDoubleClick {
    int col = -1;
    QString rowReference;
    QStringList tickedReferences;
};

// The double click: several ticked rows close several positions, one ticked row one position.
void liquidateTicked(Dealing& dealing, Orders& orders, const OpenPositionDoubleClick& click);

}  // namespace qv

namespace CAction {

// One ticked position, in the order (0) or deal (1) column; any other column, or a reference no
// longer in OpenPositionTable, does nothing. The deal column opens the deal window closing the
// position; the order column the order window for an order that closes it.
void Act_CheckGrid_ViewAllOpenPos(qv::Dealing& dealing, qv::Orders& orders,
                                  const qv::OpenPositionDoubleClick& tmpGrid);
// Several ticked positions, in the order or deal column. The deal column opens the deal window in
// multi-liquidation mode with the buy and sell positions listed (references no longer held are
// left out). The order column opens the order window on the double-clicked row's own position: the
// order closes the position the user pointed at.
void Act_CheckGrid_ViewAllOpenPosEX(qv::Dealing& dealing, qv::Orders& orders,
                                    const qv::OpenPositionDoubleClick& tmpGrid);
}  // namespace CAction
