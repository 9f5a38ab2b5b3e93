// The order window's rules as plain functions, apart from any widget: which side of the market an
// order rate must lie on and how far from it (the advice), the checks a typed order must pass before
// it is sent, the expiry of day and good-till-Friday orders, and the order statuses that can still
// be cancelled. The order window (add_order_window.h), the order request (order_messages.h) and the
// cancellation (order_cancel.h) call them.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

#include "dealing/deal_types.h"

class CContractInfo;

namespace qv {

class ErrorReporter;
class SystemParamDictionary;

// Where an order rate must lie: at or below, or at or above, the advice rate, which is measured from
// the ask or the bid.
struct Comparison {
    ComparisonAction action = ComparisonAction::AtOrBelow;
    ComparisonSide side = ComparisonSide::Ask;
    friend bool operator==(const Comparison&, const Comparison&) = default;
};

// The comparisons of an order: the main rate's, and for an OCO order also the stop rate's.
struct OrderComparisons {
    Comparison main;
    std::optional<Comparison> oco;
    friend bool operator==(const OrderComparisons&, const OrderComparisons&) = default;
};

// By the contract's price-record type (1 quotes directly; anything else, 0 for a contract without a
// price, the other way round), the side and the order type. An OCO order is a limit with a stop
// beside it.
OrderComparisons orderComparisons(int contractType, Side side, OrderType orderType);

// The least distance of an order rate from the market, in price units. The pips come from the
// system parameters: "LimitOrderSettingByContract" "F" takes "LeastLimitOrderRatePipsDiff", any
// other value the contract's MinOrderPips; when the setting is absent or its source is missing, not
// a number or not above zero, 30 pips. A pip is 10^-DecimalPlace of the contract. A contract
// without a contract record gets no distance (0).
double minimumOrderDistance(const SystemParamDictionary& params, const CContractInfo* contract);

// The advice rates from the market price P on the comparison's side and the distance D: the main
// rate P - D at or below and P + D at or above; for an OCO order the stop rate lies on the other
// side of P. Rounded to 15 significant digits, which is how they are shown and compared.
struct AdviceRates {
    double main = 0;
    std::optional<double> oco;
};
AdviceRates adviceRates(const OrderComparisons& comparisons, double price, double distance);

// What the order window holds when OK is pressed.
struct OrderEntry {
    QString lotsText;
    QString rateText;
    QString ocoRateText;
    std::optional<OrderType> orderType;  // none before the window chose one
    std::optional<Comparison> main;      // none before the window worked one out
    std::optional<Comparison> oco;
    QString adviceText;  // the shown advice rates
    QString ocoAdviceText;
    std::optional<int> priceDecimals;  // PriceDecimalPlace of the contract's price; none without one
    bool onOpenPosition = false;
    double positionLots = 0;  // the most an order on an open position may carry
};

enum class OrderCheck {
    Accepted,
    Invalid,           // word "M170"
    AbovePositionLots  // "Please Enter Lots <= " and the position's lots
};

struct OrderCheckResult {
    OrderCheck check = OrderCheck::Invalid;
    double lots = 0;
    double rate = 0;
    double ocoRate = 0;  // 0 unless OCO
};

// The checks of OK, in order: the lots (CheckTxtInput, above zero, at most one decimal); the rate
// (CheckTxtInput, above zero, a price for the contract, at most PriceDecimalPlace decimals, and on
// the advice's side of the shown advice rate, equality allowed); for OCO the stop rate the same way
// against its own advice; then, on an open position, no more lots than it holds. A rate whose value
// scaled by its decimals passes the 32-bit integer range does not pass.
OrderCheckResult checkOrderEntry(ErrorReporter& errors, const OrderEntry& entry);

// The end of the trading day: "DayEndTime" as a time of day ("h:mm" or "h:mm:ss"), 04:00 when the
// parameter is absent. Throws TerminalFault for a text that is no time of day.
QTime dayEndTime(const std::optional<QString>& parameter);

// The expiry of an order placed at serverNow (the server's wall time) as an OLE automation date:
// a day order one second before the day end on the calendar day after the trading date, good till
// Friday one second before the day end on the Saturday that closes the Friday's trading day, 0 for
// good till cancelled or no mode. The trading date is yesterday while the hour is below the day
// end's hour. Wall-clock arithmetic: no time zone or clock change moves it.
double orderExpiryDate(std::optional<ExpiryMode> mode, const QDateTime& serverNow, const QTime& dayEnd);

// Whether an order in this status may be cancelled: "Pending", "Placed" or "Waiting", the status
// with NULs as blanks and trimmed.
bool isCancellableStatus(std::string_view rawStatus);

}  // namespace qv
