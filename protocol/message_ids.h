// Every message identifier of the dealing wire, named after its message, in one place. The terminal's
// handlers and senders, the demo server and the tests use these names; no bare number stands for a
// message anywhere else. Identifiers are the packet header's pk_id (a 16-bit signed value).
#pragma once

#include <cstdint>

namespace qv::msg {

// ---- Terminal to server ------------------------------------------------------------------------
inline constexpr int16_t QuoteRequest = 10;
// Every identifier in this file is positive, so the framer's refusal of negative identifiers never
// applies to them.
inline constexpr int16_t CancelQuote = 11;
// PriceStart, PriceSnapshot and PriceEnd follow at 41 to 43.
inline constexpr int16_t PriceRequest = 40;
// SystemDay is one above, at 84.
inline constexpr int16_t SystemDayRequest = 83;
// LogonAccepted and LogonRefused are 15 and 16, and RelogonAccepted and RelogonRefused are 17 and
// 18, not next to these requests.
inline constexpr int16_t Logon = 102;
inline constexpr int16_t Relogon = 104;
inline constexpr int16_t EnquiryRequest = 106;
// Goes out with an empty body through MessageSink::sendEmpty.
inline constexpr int16_t HeartBeat = 199;
inline constexpr int16_t ChangePassword = 1400;
// The list identifiers sit above their request: ActiveOrder is 1422 and ActiveOrderEnd is 1423,
// and 1430 pairs with 1432 and 1433 the same way.
inline constexpr int16_t ActiveOrderRequest = 1420;
inline constexpr int16_t ActiveTradeRequest = 1430;
// These pair with start, record and end identifiers one to three above: 1451 to 1453 and 1471 to
// 1473.
inline constexpr int16_t InactiveOrderRequest = 1440;
inline constexpr int16_t InactiveTradeRequest = 1460;
// AddOrderReply is 1526, AddTradeReply is 1536 and CancelReply is 1541, each one above its
// request.
inline constexpr int16_t AddOrder = 1525;
inline constexpr int16_t AddTrade = 1535;
inline constexpr int16_t CancelOrder = 1540;
inline constexpr int16_t ContractRequest = 1570;
// PositionRecord and PositionEnd are 1582 and 1583, and SystemInfoRequest is followed by
// ParamStart, ParamRecord and ParamEnd at 1586 to 1588.
inline constexpr int16_t PositionRequest = 1580;
inline constexpr int16_t SystemInfoRequest = 1585;

// ---- Server to terminal ------------------------------------------------------------------------
inline constexpr int16_t AutoQuote = 12;
inline constexpr int16_t LogonAccepted = 15;
inline constexpr int16_t LogonRefused = 16;
inline constexpr int16_t RelogonAccepted = 17;
inline constexpr int16_t RelogonRefused = 18;
inline constexpr int16_t PriceStart = 41;
inline constexpr int16_t PriceSnapshot = 42;
inline constexpr int16_t PriceEnd = 43;
inline constexpr int16_t PriceStatus = 49;
inline constexpr int16_t PriceUpdate = 50;
inline constexpr int16_t PositionNotice = 69;
inline constexpr int16_t SystemDay = 84;
inline constexpr int16_t NoQuoteManager = 110;
inline constexpr int16_t EnquiryStart = 130;
// Account records arrive between EnquiryStart (130) and EnquiryEnd (139).
inline constexpr int16_t AccountRecord = 131;
inline constexpr int16_t EnquiryEnd = 139;
// Each of these lists pairs a record identifier with an end identifier: 151 and 159, 161 and 169,
// 171 and 179, 191 and 192, 231 and 232.
inline constexpr int16_t DayTrade = 151;
inline constexpr int16_t DayTradeEnd = 159;
inline constexpr int16_t DailyLiquidation = 161;
inline constexpr int16_t DailyLiquidationEnd = 169;
inline constexpr int16_t Outstanding = 171;
inline constexpr int16_t OutstandingEnd = 179;
inline constexpr int16_t CashMovement = 191;
inline constexpr int16_t CashMovementEnd = 192;
inline constexpr int16_t CurrencyBalance = 231;
inline constexpr int16_t CurrencyBalanceEnd = 232;
// OrderStatus and TradeStatus are read with the status layouts of trading_layouts.h, 230 and 152
// bytes long.
inline constexpr int16_t OrderStatus = 500;
inline constexpr int16_t TradeStatus = 505;
// NewOrder, ActiveOrder and InactiveOrder share the 406-byte order layout, and NewTrade,
// ActiveTrade and InactiveTrade share the 323-byte trade layout.
inline constexpr int16_t NewOrder = 510;
inline constexpr int16_t NewTrade = 515;
// NewPosition and PositionRecord share the 88-byte open-position layout.
inline constexpr int16_t NewPosition = 584;
inline constexpr int16_t PositionRemoved = 585;
inline constexpr int16_t DealerQuote = 801;
inline constexpr int16_t ChangePasswordReply = 1401;
inline constexpr int16_t ActiveOrder = 1422;
inline constexpr int16_t ActiveOrderEnd = 1423;
inline constexpr int16_t ActiveTrade = 1432;
inline constexpr int16_t ActiveTradeEnd = 1433;
inline constexpr int16_t InactiveOrderStart = 1451;
inline constexpr int16_t InactiveOrder = 1452;
inline constexpr int16_t InactiveOrderEnd = 1453;
inline constexpr int16_t InactiveTradeStart = 1471;
inline constexpr int16_t InactiveTrade = 1472;
inline constexpr int16_t InactiveTradeEnd = 1473;
inline constexpr int16_t AddOrderReply = 1526;
inline constexpr int16_t AddTradeReply = 1536;
inline constexpr int16_t CancelReply = 1541;
inline constexpr int16_t ContractRecord = 1572;
inline constexpr int16_t ContractEnd = 1573;
inline constexpr int16_t PositionRecord = 1582;
inline constexpr int16_t PositionEnd = 1583;
inline constexpr int16_t ParamStart = 1586;
inline constexpr int16_t ParamRecord = 1587;
inline constexpr int16_t ParamEnd = 1588;

}  // namespace qv::msg
