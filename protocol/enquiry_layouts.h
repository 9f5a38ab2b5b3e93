// The wire layouts of the account enquiry answer's records (the account, a currency's balance and
// the rows of the four portfolio lists), each declared once, field by field: its name, the name of
// its table column, its wire kind, offset and width. The terminal's record classes and decoders (the
// enquiry tables keep their rows as those records), and the demo server's encoders, are all made
// from these lists.
//
// Each list is an X-macro: QV_CLIENT_LAYOUT(F) calls F(Name, Column, Kind, Offset, Width) once per
// field, in layout order. Kind is one of the WireKind names of protocol/record_layout.h.
#pragma once

#include "protocol/record_layout.h"

namespace qv {

// Message 131, the account. It fills no table; its column names are its field names.
#define QV_CLIENT_LAYOUT(F)                         \
    F(ClientCode, ClientCode, Text, 0, 15)          \
    F(ClientName, ClientName, WideText, 15, 35)     \
    F(HKID, HKID, Text, 50, 25)                     \
    F(HomeTel, HomeTel, Text, 75, 20)               \
    F(Suspend, Suspend, Text, 95, 1)                \
    F(Balance, Balance, Double, 96, 8)              \
    F(CCY, CCY, Text, 104, 5)                       \
    F(ProfitLoss, ProfitLoss, Double, 109, 8)       \
    F(Equity, Equity, Double, 117, 8)               \
    F(InitialMargin, InitialMargin, Double, 125, 8) \
    F(MaintenMargin, MaintenMargin, Double, 133, 8) \
    F(AvailFund, AvailFund, Double, 141, 8)         \
    F(PrevEquity, PrevEquity, Double, 149, 8)       \
    F(FreeMargin, FreeMargin, Double, 157, 8)       \
    F(Exposure, Exposure, Double, 165, 8)           \
    F(Collateral, Collateral, Double, 173, 8)       \
    F(PostDateAmount, PostDateAmount, Double, 181, 8)

// Message 231, one currency's balance (a row of CCYBalanceTable).
#define QV_CCY_BALANCE_LAYOUT(F)             \
    F(CCY, CCY, WideText, 0, 5)              \
    F(Opening, Opening, Double, 5, 8)        \
    F(Deposit, Deposit, Double, 13, 8)       \
    F(ExchLevy, ExchLevy, Double, 21, 8)     \
    F(Interest, Interest, Double, 29, 8)     \
    F(Comm, Comm, Double, 37, 8)             \
    F(RealizedPL, RealizedPL, Double, 45, 8) \
    F(Closing, Closing, Double, 53, 8)       \
    F(ForwPL, ForwPL, Double, 61, 8)         \
    F(FltPL, FltPL, Double, 69, 8)           \
    F(Equity, Equity, Double, 77, 8)         \
    F(InitMargin, InitMargin, Double, 85, 8) \
    F(MainMargin, MainMargin, Double, 93, 8) \
    F(MarginStatus, MarginStatus, Double, 101, 8)

// Message 151, one of the day's trades (a row of DayTradeTable). Lots are signed: positive for a
// buy, negative for a sell.
#define QV_DAY_TRADE_LAYOUT(F)                   \
    F(ContractFx, ContractFx, TrimmedText, 0, 7) \
    F(BackOfficeRef, BOCode, Text, 7, 7)         \
    F(Lots, Lots, Double, 14, 8)                 \
    F(Rate, Rate, Double, 22, 8)

// Message 161, one of the day's liquidations (a row of DailyLiquidationTable).
#define QV_DAILY_LIQUIDATION_LAYOUT(F)           \
    F(ContractFx, ContractFx, TrimmedText, 0, 7) \
    F(Lots, Lots, Double, 7, 8)                  \
    F(Rate, Rate, Double, 15, 8)                 \
    F(Reveal, Reveal, Double, 23, 8)             \
    F(ProfitLoss, ProfitLoss, Double, 31, 8)

// Message 171, one outstanding position (a row of OutstandingPositionTable); the record date is
// YYYYMMDD in its first eight characters, kept as text.
#define QV_OUTSTANDING_LAYOUT(F)                 \
    F(ContractFx, ContractFx, TrimmedText, 0, 7) \
    F(Ref, BOCode, Text, 7, 7)                   \
    F(Lots, Lots, Double, 14, 8)                 \
    F(Rate, Rate, Double, 22, 8)                 \
    F(Reveal, Reveal, Double, 30, 8)             \
    F(ProfitLoss, ProfitLoss, Double, 38, 8)     \
    F(RecordDate, RecordDate, Text, 46, 10)

// Message 191, one deposit or withdrawal (a row of DepositInOutTable); the dates are kept as text.
#define QV_DEPOSIT_LAYOUT(F)             \
    F(DateInput, DateInput, Text, 0, 10) \
    F(BORef, BORef, Text, 10, 10)        \
    F(Cheque, Cheque, Text, 20, 10)      \
    F(CCY, CCY, Text, 30, 5)             \
    F(Amount, Amount, Double, 35, 8)     \
    F(ValueDate, ValueDate, Text, 43, 10)

namespace layout {

inline constexpr Extent kClient = Extent {}
QV_CLIENT_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kCCYBalance = Extent {}
QV_CCY_BALANCE_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kDayTrade = Extent {}
QV_DAY_TRADE_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kDailyLiquidation = Extent {}
QV_DAILY_LIQUIDATION_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kOutstanding = Extent {}
QV_OUTSTANDING_LAYOUT(QV_LAYOUT_EXTENT);
inline constexpr Extent kDeposit = Extent {}
QV_DEPOSIT_LAYOUT(QV_LAYOUT_EXTENT);

static_assert(kClient.contiguous && kClient.next == 189);
static_assert(kCCYBalance.contiguous && kCCYBalance.next == 109);
static_assert(kDayTrade.contiguous && kDayTrade.next == 30);
static_assert(kDailyLiquidation.contiguous && kDailyLiquidation.next == 39);
static_assert(kOutstanding.contiguous && kOutstanding.next == 56);
static_assert(kDeposit.contiguous && kDeposit.next == 53);

}  // namespace layout

// The outgoing form of each record, filled by the demo server.
QV_OUTGOING_RECORD(ClientWire, QV_CLIENT_LAYOUT, layout::kClient)
QV_OUTGOING_RECORD(CCYBalanceWire, QV_CCY_BALANCE_LAYOUT, layout::kCCYBalance)
QV_OUTGOING_RECORD(DayTradeWire, QV_DAY_TRADE_LAYOUT, layout::kDayTrade)
QV_OUTGOING_RECORD(DailyLiquidationWire, QV_DAILY_LIQUIDATION_LAYOUT, layout::kDailyLiquidation)
QV_OUTGOING_RECORD(OutstandingWire, QV_OUTSTANDING_LAYOUT, layout::kOutstanding)
QV_OUTGOING_RECORD(DepositWire, QV_DEPOSIT_LAYOUT, layout::kDeposit)

}  // namespace qv
