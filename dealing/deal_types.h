// The states and choices of the deal and order windows as types: whether a quote was asked for, the
// side of a deal or order, whether a window works on an open position, one position or several
// listed ones, the order type and expiry, whether the order window takes prices, and where an order
// rate must lie. The server's one-letter codes for them are made and read only by the functions
// beside each enum, which the message encoders and the readers of the position table call.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace qv {

// The deal window's request: idle, or a quote asked for and not yet ended.
enum class RequestState { Idle, QuoteAsked };

// The side of a deal, an order or an open position; "B" or "S" on the wire and in the tables.
enum class Side { Buy, Sell };

constexpr char sideCode(Side side) {
    return side == Side::Buy ? 'B' : 'S';
}

// "B" or "S", exactly (the caller trims and turns NULs into blanks); nothing for any other text.
constexpr std::optional<Side> sideFromCode(std::string_view code) {
    if (code == "B")
        return Side::Buy;
    if (code == "S")
        return Side::Sell;
    return std::nullopt;
}

inline std::optional<Side> sideFromCode(const QString& code) {
    if (code == QLatin1String("B"))
        return Side::Buy;
    if (code == QLatin1String("S"))
        return Side::Sell;
    return std::nullopt;
}

// The deal window's two price buttons.
enum class PriceButton { Bid, Ask };

// Whether a deal or order window makes a new deal or order, or closes an open position.
enum class OpenPositionMode { New, OnPosition };

// Whether a deal window closing positions closes one, or several listed by side.
enum class LiquidationMode { Single, Multi };

// An order's type; "L", "S" or "O" on the wire.
enum class OrderType { Limit, Stop, Oco };

constexpr char orderTypeCode(OrderType type) {
    switch (type) {
        case OrderType::Limit:
            return 'L';
        case OrderType::Stop:
            return 'S';
        case OrderType::Oco:
            break;
    }
    return 'O';
}

// How long an order works; "D", "G" or "C" on the wire.
enum class ExpiryMode { Day, GoodTillFriday, GoodTillCancelled };

constexpr char expiryModeCode(ExpiryMode mode) {
    switch (mode) {
        case ExpiryMode::Day:
            return 'D';
        case ExpiryMode::GoodTillFriday:
            return 'G';
        case ExpiryMode::GoodTillCancelled:
            break;
    }
    return 'C';
}

// Whether the order window takes price updates: held while it loads, changes contract or works out
// its advice, and after it unloads.
enum class UpdateMode { Allowed, Held };

// Where an order rate must lie against its advice rate, equality allowed; shown as "<" or ">".
enum class ComparisonAction { AtOrBelow, AtOrAbove };

inline QString comparisonSign(ComparisonAction action) {
    return action == ComparisonAction::AtOrBelow ? QStringLiteral("<") : QStringLiteral(">");
}

// The market price an advice rate is measured from.
enum class ComparisonSide { Ask, Bid };

}  // namespace qv
