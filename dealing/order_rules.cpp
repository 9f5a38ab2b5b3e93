/*
 * Implements the order window's rules as pure functions. orderComparisons picks which side of the
 * market each order rate must lie on. minimumOrderDistance and adviceRates turn that side and a
 * market price into the shown advice rates. checkOrderEntry then validates typed lots and rates
 * against those advice texts. dayEndTime and orderExpiryDate give the OLE date sent with day and
 * good-till-Friday orders. isCancellableStatus decides whether a listed order may be cancelled.
 */
#include "dealing/order_rules.h"

#include <cmath>

#include "dealing/deal_rules.h"
#include "market/contract_info.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/format.h"

namespace qv {

namespace {

// Used whenever the parameters give no usable pip count.
constexpr double kDefaultDistancePips = 30;
constexpr int kSecondsPerDay = 86400;
// Day 0 of OLE automation dates.
const QDate kOleEpoch(1899, 12, 30);
const QString kLimitOrderSetting = QStringLiteral("LimitOrderSettingByContract");
const QString kLeastPipsDiff = QStringLiteral("LeastLimitOrderRatePipsDiff");

constexpr Comparison kBelowAsk{ComparisonAction::AtOrBelow, ComparisonSide::Ask};
constexpr Comparison kAboveAsk{ComparisonAction::AtOrAbove, ComparisonSide::Ask};
constexpr Comparison kBelowBid{ComparisonAction::AtOrBelow, ComparisonSide::Bid};
constexpr Comparison kAboveBid{ComparisonAction::AtOrAbove, ComparisonSide::Bid};

// A direct contract puts a buy limit at or below the ask and a sell limit at or above the bid. Any
// other type swaps them: a buy at or above the bid, a sell at or below the ask.
Comparison limitComparison(bool direct, bool buy) {
    if (direct)
        return buy ? kBelowAsk : kAboveBid;
    return buy ? kAboveBid : kBelowAsk;
}

// Stops take the opposite action of limits on the same side: a direct buy stop at or above the
// ask, a direct sell stop at or below the bid.
Comparison stopComparison(bool direct, bool buy) {
    if (direct)
        return buy ? kAboveAsk : kBelowBid;
    return buy ? kBelowBid : kAboveAsk;
}

// A positive number of pips from a parameter text; nothing for any other text.
std::optional<double> positivePips(const QString& text) {
    bool ok = false;
    const double pips = text.trimmed().toDouble(&ok);
    // Rejects unparsable text, NaN, infinities, zero and negatives, so the caller falls back to
    // the default distance.
    if (!ok || !std::isfinite(pips) || pips <= 0)
        return std::nullopt;
    return pips;
}

// Whether the rate has at most `decimals` decimals: the rate scaled by 10^decimals is a whole
// number once its binary noise is rounded off. A rate so large that the scaled value passes the
// 32-bit integer range is one the user typed wrong, not a fault: it does not pass.
bool hasAtMostDecimals(double rate, int decimals) {
    // With decimals 4, rate 1.08445 scales to 10844.5, which is not whole, so it fails. With
    // decimals 5 it scales to about 108445.0000000001, which rounds to 108445 and passes.
    const double scaled = rate * std::pow(10.0, decimals);
    // Written as a negated less-than so that NaN also fails.
    if (!(std::fabs(scaled) < 2147483647.5))
        return false;
    const double rounded = roundSignificant15(scaled);
    return rounded == std::round(rounded);
}

// A typed rate: passes CheckTxtInput, is above zero, has at most the price's decimals and lies on
// its comparison's side of the shown advice (equality allowed).
std::optional<double> checkedRate(ErrorReporter& errors, const QString& text,
                                  const std::optional<Comparison>& comparison, const QString& adviceText,
                                  int decimals) {
    // The checks run cheapest first, and the first failure ends with nothing. A missing advice
    // text or comparison also fails the rate.
    if (!Global::CheckTxtInput(errors, text))
        return std::nullopt;
    const auto rate = numericValue(text);
    if (!rate || *rate <= 0)
        return std::nullopt;
    if (!hasAtMostDecimals(*rate, decimals))
        return std::nullopt;
    const auto advice = numericValue(adviceText);
    if (!advice || !comparison)
        return std::nullopt;
    // Example: with AtOrBelow and advice 1.08140, a rate of 1.0814 passes and 1.0815 fails.
    if (comparison->action == ComparisonAction::AtOrBelow)
        return *rate <= *advice ? rate : std::nullopt;
    return *rate >= *advice ? rate : std::nullopt;
}

// Reads the raw bytes as Latin-1, turns NULs into blanks and trims the result.
QString cleaned(std::string_view raw) {
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()))
        .replace(QChar(0), QLatin1Char(' '))
        .trimmed();
}

}  // namespace

OrderComparisons orderComparisons(int contractType, Side side, OrderType orderType) {
    // Only type 1 counts as direct. Any other value, 0 included, takes the reversed comparisons.
    const bool direct = contractType == 1;
    const bool buy = side == Side::Buy;
    switch (orderType) {
        case OrderType::Limit:
            return {limitComparison(direct, buy), std::nullopt};
        case OrderType::Stop:
            return {stopComparison(direct, buy), std::nullopt};
        case OrderType::Oco:
            // OCO leaves the switch, as does any value outside the listed cases. Both return a
            // limit main with a stop beside it.
            break;
    }
    return {limitComparison(direct, buy), stopComparison(direct, buy)};
}

double minimumOrderDistance(const SystemParamDictionary& params, const CContractInfo* contract) {
    if (!contract)
        return 0;
    std::optional<double> pips;
    // "F" takes the parameter pips. Any other setting takes the contract's MinOrderPips, but only
    // when that is above zero. An absent setting keeps the default.
    if (params.contains(kLimitOrderSetting)) {
        if (params.value(kLimitOrderSetting).trimmed() == QLatin1String("F")) {
            if (params.contains(kLeastPipsDiff))
                pips = positivePips(params.value(kLeastPipsDiff));
        } else if (contract->MinOrderPips() > 0) {
            pips = contract->MinOrderPips();
        }
    }
    // Example: no setting and DecimalPlace 5 give 30 × 10^-5 = 0.0003.
    return pips.value_or(kDefaultDistancePips) * std::pow(10.0, -contract->DecimalPlace());
}

AdviceRates adviceRates(const OrderComparisons& comparisons, double price, double distance) {
    const double below = roundSignificant15(price - distance);
    const double above = roundSignificant15(price + distance);
    // Example: price 1.08440 and distance 0.0003 give below 1.0841 and above 1.0847. An AtOrBelow
    // main takes 1.0841 and leaves 1.0847 for the stop.
    AdviceRates rates = comparisons.main.action == ComparisonAction::AtOrBelow ? AdviceRates{below, above}
                                                                               : AdviceRates{above, below};
    // The second rate is built in any case and dropped here when the order has no OCO leg.
    if (!comparisons.oco)
        rates.oco.reset();
    return rates;
}

OrderCheckResult checkOrderEntry(ErrorReporter& errors, const OrderEntry& entry) {
    OrderCheckResult result;
    const auto lots = requestLots(errors, entry.lotsText);
    // Without the contract's price decimals no rate can be checked, so the entry stays Invalid.
    if (!lots || !entry.priceDecimals)
        return result;
    const auto rate = checkedRate(errors, entry.rateText, entry.main, entry.adviceText, *entry.priceDecimals);
    if (!rate)
        return result;
    // Starts at 0 so that a non-OCO order passes this step. An order type that is not set is
    // treated as non-OCO.
    std::optional<double> ocoRate = 0.0;
    if (entry.orderType == OrderType::Oco)
        ocoRate =
            checkedRate(errors, entry.ocoRateText, entry.oco, entry.ocoAdviceText, *entry.priceDecimals);
    if (!ocoRate)
        return result;
    result = {OrderCheck::Accepted, *lots, *rate, *ocoRate};
    // The over-limit case still carries the checked lots and rates, so the caller can show them
    // with the message.
    if (entry.onOpenPosition && *lots > entry.positionLots)
        result.check = OrderCheck::AbovePositionLots;
    return result;
}

QTime dayEndTime(const std::optional<QString>& parameter) {
    if (!parameter)
        return QTime(4, 0);
    const QString text = parameter->trimmed();
    // "5:00" parses with the first format and "5:00:30" with the second. Any other text falls
    // through to the throw.
    for (const char* format : {"h:mm", "h:mm:ss"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    throw TerminalFault("DayEndTime \"" + text.toStdString() + "\" is not a time of day");
}

double orderExpiryDate(std::optional<ExpiryMode> mode, const QDateTime& serverNow, const QTime& dayEnd) {
    const QDate today = serverNow.date();
    // Only the hour is compared. With the day end at 04:30, 04:15 already belongs to today.
    const QDate tradingDate = serverNow.time().hour() < dayEnd.hour() ? today.addDays(-1) : today;
    const int endSeconds = 3600 * dayEnd.hour() + 60 * dayEnd.minute();
    const auto ole = [](const QDate& day, int seconds) {
        return static_cast<double>(kOleEpoch.daysTo(day)) + static_cast<double>(seconds) / kSecondsPerDay;
    };
    if (mode == ExpiryMode::Day)
        return ole(tradingDate, kSecondsPerDay + endSeconds - 1);
    if (mode == ExpiryMode::GoodTillFriday) {
        QDate saturday = tradingDate;
        // Walks forward from the trading date. A trading date on a Saturday stays there, and a
        // Friday moves one day to Saturday.
        while (saturday.dayOfWeek() != Qt::Saturday)
            saturday = saturday.addDays(1);
        // The day end's seconds are ignored: only hours and minutes enter endSeconds.
        return ole(saturday, endSeconds - 1);
    }
    return 0;
}

bool isCancellableStatus(std::string_view rawStatus) {
    const QString status = cleaned(rawStatus);
    return status == QLatin1String("Pending") || status == QLatin1String("Placed") ||
           status == QLatin1String("Waiting");
}

}  // namespace qv
