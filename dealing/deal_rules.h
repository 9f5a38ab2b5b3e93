// The deal window's rules as plain functions, apart from any widget: the lots a request may carry,
// the side a price button deals, the time-out of an auto quote, the captions and colours of the
// price buttons, and how one deal becomes one or more deal requests (closing opposite positions
// first, or one position with the rest locked). The deal window (add_trade_window.h) calls them.
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dealing/deal_types.h"

namespace qv {

class ErrorReporter;

// The lots typed for a quote request: CheckTxtInput (not empty, not "0", no trailing point,
// numeric, not zero, below 10000), at most one decimal place, and above zero. Returns the value,
// or nothing when the window must answer with word "M169".
std::optional<double> requestLots(ErrorReporter& errors, const QString& text);

// Whether a lots text reads as a plain decimal number (sign, digits, at most one point), and its
// value; what the window withdraws a quote with when it closes.
std::optional<double> numericValue(const QString& text);

// The side a price button deals on a contract of the given type: type 1 sells on the Bid button and
// buys on the Ask button, type 2 the other way round; any other type gives no side (the window
// keeps the one it had).
std::optional<Side> sideForButton(int contractType, PriceButton button);

// Which liquidation list a price button closes in multi-liquidation mode: true for the buy list.
bool buttonClosesBuyList(int contractType, PriceButton button);

// The price button whose price a deal on `side` takes: the inverse of sideForButton. Type 1 buys
// at the ask and sells at the bid, type 2 the other way round; any other type is taken as type 1.
PriceButton priceButtonForSide(int contractType, Side side);

// RollingPriceOutTime (seconds, as text) as the auto quote's time-out in milliseconds: the value
// times 1000, at most 10000. Nothing when the parameter is absent or gives no time to wait (0 or
// less). Throws TerminalFault for a text that is not a number.
std::optional<int> rollingPriceOutTime(const std::optional<QString>& parameter);

// v rounded to 15 significant digits, which takes off the binary noise of lot arithmetic
// (0.3 - 0.1 gives 0.2, not 0.19999999999999998).
double roundSignificant15(double v);

// The shortest decimal text of a value, never in exponent form ("100000", "0.00001"), up to 15
// significant digits so binary noise is left out; a value that is no number has no text. Every
// price or lots the dealing windows show that is not in a contract's rate format is written so.
QString shortestText(double value);

// The captions and colours of the two price buttons for a contract.
struct PriceButtonFace {
    QString bidCaption;
    QString askCaption;
    QColor bidColour;
    QColor askColour;
};
// buyWord and sellWord are the words "C086" and "C087". X and Y are CCY1 and CCY2 when the
// notation code is "1", else CCY2 and CCY1 (both NULs as blanks, trimmed).
PriceButtonFace priceButtonFace(const QString& buyWord, const QString& sellWord, std::string_view ccy1,
                                std::string_view ccy2, std::string_view notationCode, int contractType);

// An open position as the deal reads it from OpenPositionTable.
struct PositionLine {
    std::string refNum;        // NULs as blanks, trimmed
    std::string contract;      // NULs as blanks, trimmed
    std::optional<Side> side;  // nothing when the table holds neither "B" nor "S"
    double lots = 0;           // as held; its absolute value is what can be closed
};

// One deal request of a deal, before the window adds the contract, side, rate and quote.
struct TradeLeg {
    double lots = 0;
    std::string refNum;  // empty for a new deal
    bool locked = false;
    friend bool operator==(const TradeLeg&, const TradeLeg&) = default;
};

// A new deal of `lots` on `side` of `contract`. Locked, one locked request. Otherwise the positions
// of the contract not on the deal's side are closed first, oldest reference first, each request as
// large as the position or what is left; what remains is one locked request. Nothing for lots of
// zero or less.
std::vector<TradeLeg> planNewTrade(double lots, bool lock, Side side, std::string_view contract,
                                   const std::vector<PositionLine>& positions);

// A deal that closes one open position of refLots lots: one request closing it with `lots`, or,
// when more lots were typed than the position holds, one closing the position and one locked
// request for the rest.
std::vector<TradeLeg> planOpenPositionDeal(double lots, double refLots, const std::string& refNum, bool lock);

}  // namespace qv
