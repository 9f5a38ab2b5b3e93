// The wire layouts of the trading records (order, trade, open position and the two status updates),
// each declared once, field by field: its name, the name of its table column, its wire kind, offset
// and width. Everything else is derived from these lists: the terminal's record classes, decoders
// and table columns, and the demo server's encoders. Adding a field to a record is one line here.
//
// Each list is an X-macro: QV_ORDER_LAYOUT(F) calls F(Name, Column, Kind, Offset, Width) once per
// field, in layout order. Kind is one of the WireKind names of protocol/record_layout.h.
#pragma once

#include "protocol/record_layout.h"

namespace qv {

// Messages 510 (new), 1422 (active list) and 1452 (inactive list).
#define QV_ORDER_LAYOUT(F)                                 \
    F(OrderNum, OrderNum, Int32, 0, 4)                     \
    F(ClientCode, ClientCode, Text, 4, 15)                 \
    F(ContractFx, ContractFx, Text, 19, 10)                \
    F(BSCode, BuySellCode, Text, 29, 1)                    \
    F(Lots, Lots, Double, 30, 8)                           \
    F(Rate, Rate, Double, 38, 8)                           \
    F(ContractMargin, ContractMargin, Double, 46, 8)       \
    F(OrderDate, OrderDate, Date, 54, 8)                   \
    F(OrderStatus, OrderStatus, Text, 62, 20)              \
    F(isLockTrade, isLockTrade, Text, 82, 1)               \
    F(ExpiryMode, ExpiryMode, Text, 83, 1)                 \
    F(ExpiryDate, ExpiryDate, Date, 84, 8)                 \
    F(OrderType, OrderType, Text, 92, 20)                  \
    F(ClientSpread, ClientSpread, Double, 112, 8)          \
    F(Remarks, Remarks, FreeText, 120, 100)                \
    F(ReferenceRate, ReferenceRate, Double, 220, 8)        \
    F(CCY1Amt, CCY1Amt, Double, 228, 8)                    \
    F(CCY2Amt, CCY2Amt, Double, 236, 8)                    \
    F(AcceptedBy, AcceptedBy, FreeText, 244, 50)           \
    F(PriceHitDate, PriceHitDate, Date, 294, 8)            \
    F(Creator, Creator, Text, 302, 50)                     \
    F(ExecutionRate, ExecutionRate, Double, 352, 8)        \
    F(LastModifiedBy, LastModifiedBy, Text, 360, 20)       \
    F(LastModifiedDate, LastModifiedDate, Date, 380, 8)    \
    F(ClosingPosition, ClosePositionRefNum, Text, 388, 10) \
    F(OCOOrderNum, OCOOrderNum, Int32, 398, 4)             \
    F(TriggerOrderNum, TriggerOrderNum, Int32, 402, 4)

// Messages 515 (new), 1432 (active list) and 1472 (inactive list).
#define QV_TRADE_LAYOUT(F)                             \
    F(TradeNum, TradeNum, Int32, 0, 4)                 \
    F(ClientCode, ClientCode, Text, 4, 15)             \
    F(ContractFx, ContractFx, Text, 19, 10)            \
    F(BSCode, BuySellCode, Text, 29, 1)                \
    F(Lots, Lots, Double, 30, 8)                       \
    F(ExecutedLots, ExecuteLots, Double, 38, 8)        \
    F(Rate, Rate, Double, 46, 8)                       \
    F(ContractMargin, ContractMargin, Double, 54, 8)   \
    F(EntryDate, EntryDate, Date, 62, 8)               \
    F(TradeStatus, TradeStatus, Text, 70, 20)          \
    F(isLockTrade, isLockTrade, Text, 90, 1)           \
    F(TradeType, TradeType, Text, 91, 20)              \
    F(ClientSpread, ClientSpread, Double, 111, 8)      \
    F(RelatedOrderNum, RelatedOrderNum, Int32, 119, 4) \
    F(TradeDate, TradeDate, Date, 123, 8)              \
    F(ValueDate, ValueDate, Date, 131, 8)              \
    F(Remarks, Remarks, FreeText, 139, 100)            \
    F(ReferenceRate, ReferenceRate, Double, 239, 8)    \
    F(CCY1Amt, CCY1Amt, Double, 247, 8)                \
    F(CCY2Amt, CCY2Amt, Double, 255, 8)                \
    F(AcceptedBy, AcceptedBy, FreeText, 263, 50)       \
    F(OpenSquareIndicator, OpenSquareIndicator, Text, 313, 10)

// Messages 584 (new) and 1582 (list).
#define QV_OPEN_POSITION_LAYOUT(F)             \
    F(ReferenceID, RefNum, Text, 0, 10)        \
    F(ClientCode, ClientCode, Text, 10, 15)    \
    F(ContractFx, ContractFx, Text, 25, 10)    \
    F(BuySellCode, BuySellCode, Text, 35, 1)   \
    F(Lots, Lots, Double, 36, 8)               \
    F(Rate, Rate, Double, 44, 8)               \
    F(TradeDate, TradeDate, DateText, 52, 10)  \
    F(ValueDate, ValueDate, DateText, 62, 10)  \
    F(CurrentRate, CurrentRate, Double, 72, 8) \
    F(FloatingPL, FloatingPL, Double, 80, 8)

// Message 500, an order's status update, read into an order record.
#define QV_ORDER_STATUS_LAYOUT(F)                      \
    F(OrderNum, OrderNum, Int32, 0, 4)                 \
    F(OrderStatus, OrderStatus, Text, 4, 20)           \
    F(AcceptedBy, AcceptedBy, FreeText, 24, 20)        \
    F(LastModifiedBy, LastModifiedBy, Text, 44, 20)    \
    F(LastModifiedDate, LastModifiedDate, Date, 64, 8) \
    F(PriceHitDate, PriceHitDate, Date, 72, 8)         \
    F(ExecutionRate, ExecutionRate, Double, 80, 8)     \
    F(Remarks, Remarks, FreeText, 88, 100)             \
    F(ReferenceRate, ReferenceRate, Double, 188, 8)    \
    F(CCY1Amt, CCY1Amt, Double, 196, 8)                \
    F(CCY2Amt, CCY2Amt, Double, 204, 8)                \
    F(Lots, Lots, Double, 212, 8)                      \
    F(ClosingPosition, ClosePositionRefNum, Text, 220, 10)

// Message 505, a trade's status update, read into a trade record.
#define QV_TRADE_STATUS_LAYOUT(F)               \
    F(TradeNum, TradeNum, Int32, 0, 4)          \
    F(TradeStatus, TradeStatus, Text, 4, 20)    \
    F(ExecutedLots, ExecuteLots, Double, 24, 8) \
    F(AcceptedBy, AcceptedBy, FreeText, 32, 20) \
    F(Remarks, Remarks, FreeText, 52, 100)

namespace layout {

inline constexpr Extent kOrder = Extent {}
QV_ORDER_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kTrade = Extent {}
QV_TRADE_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kOpenPosition = Extent {}
QV_OPEN_POSITION_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kOrderStatus = Extent {}
QV_ORDER_STATUS_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kTradeStatus = Extent {}
QV_TRADE_STATUS_LAYOUT(QV_LAYOUT_EXTENT);

static_assert(kOrder.contiguous && kOrder.next == 406);
static_assert(kTrade.contiguous && kTrade.next == 323);
static_assert(kOpenPosition.contiguous && kOpenPosition.next == 88);
static_assert(kOrderStatus.contiguous && kOrderStatus.next == 230);
static_assert(kTradeStatus.contiguous && kTradeStatus.next == 152);

}  // namespace layout

// The outgoing form of each record, filled by the demo server.
QV_OUTGOING_RECORD(OrderWire, QV_ORDER_LAYOUT, layout::kOrder)
QV_OUTGOING_RECORD(TradeWire, QV_TRADE_LAYOUT, layout::kTrade)
QV_OUTGOING_RECORD(OpenPositionWire, QV_OPEN_POSITION_LAYOUT, layout::kOpenPosition)
QV_OUTGOING_RECORD(OrderStatusWire, QV_ORDER_STATUS_LAYOUT, layout::kOrderStatus)
QV_OUTGOING_RECORD(TradeStatusWire, QV_TRADE_STATUS_LAYOUT, layout::kTradeStatus)

}  // namespace qv
