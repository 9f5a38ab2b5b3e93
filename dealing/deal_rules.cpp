/*
 * Holds the dealing rules the deal window applies: checking lots text, choosing a side or price
 * button from the contract type, the auto quote's time-out, rounding to 15 significant digits, the
 * price buttons' face, and splitting a deal into legs that close opposite positions before opening
 * the rest.
 */
#include "dealing/deal_rules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/error_report.h"
#include "shell/format.h"

namespace qv {

namespace {

constexpr int kLongestTimeOutMs = 10000;

// Bytes are read as Latin-1 and NULs become blanks, so trimming removes padding of either kind.
QString trimmedLatin1(std::string_view text) {
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QChar(0), QLatin1Char(' '));
    return s.trimmed();
}

// The digits after the point, trailing zeros left out ("2.50" has one).
qsizetype decimalPlaces(const QString& plain) {
    // "1.500" stops after the 5 and gives 1; "3." and "12" give 0.
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype end = plain.size();
    while (end > point + 1 && plain[end - 1] == QLatin1Char('0'))
        --end;
    return end - point - 1;
}

// Accepts an optional sign, digits and at most one point, with at least one digit: "1e3", "1 000",
// "." and "-" are refused.
bool isPlainDecimal(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

std::optional<double> numericValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!isPlainDecimal(trimmed))
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A text that does not convert or gives an infinite or NaN value yields nothing.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> requestLots(ErrorReporter& errors, const QString& text) {
    // After CheckTxtInput, the lots must be a plain decimal above zero with at most one decimal
    // place: "2.5" and "2.50" pass, "2.55", "0" and "-1" do not.
    if (!Global::CheckTxtInput(errors, text))
        return std::nullopt;
    const auto value = numericValue(text);
    if (!value || *value <= 0)
        return std::nullopt;
    if (decimalPlaces(text.trimmed()) > 1)
        return std::nullopt;
    return value;
}

std::optional<Side> sideForButton(int contractType, PriceButton button) {
    const bool bid = button == PriceButton::Bid;
    // Type 1: Bid sells and Ask buys; type 2 the reverse; any other type gives no side.
    if (contractType == 1)
        return bid ? Side::Sell : Side::Buy;
    if (contractType == 2)
        return bid ? Side::Buy : Side::Sell;
    return std::nullopt;
}

bool buttonClosesBuyList(int contractType, PriceButton button) {
    const bool bid = button == PriceButton::Bid;
    // Type 1: Bid closes the buy list; any other type, Ask does.
    return contractType == 1 ? bid : !bid;
}

PriceButton priceButtonForSide(int contractType, Side side) {
    const bool buy = side == Side::Buy;
    // Type 2: buying uses Bid; any other type, buying uses Ask.
    if (contractType == 2)
        return buy ? PriceButton::Bid : PriceButton::Ask;
    return buy ? PriceButton::Ask : PriceButton::Bid;
}

QString shortestText(double value) {
    if (!std::isfinite(value))
        return {};
    // Infinite or NaN values give an empty text; others are rounded first, so 0.1 + 0.2 shows as
    // "0.3".
    return QString::number(roundSignificant15(value), 'f', QLocale::FloatingPointShortest);
}

// No parameter, no time-out; a non-number throws. Seconds above 10 cap at 10000 ms, "2.5" gives
// 2500, and anything rounding to 0 ms or below, such as "0.0004", gives no time-out.
std::optional<int> rollingPriceOutTime(const std::optional<QString>& parameter) {
    if (!parameter)
        return std::nullopt;
    bool ok = false;
    const double seconds = parameter->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        throw TerminalFault("RollingPriceOutTime is not a number");
    const double ms = seconds > 10 ? double(kLongestTimeOutMs) : seconds * 1000;
    const int interval = static_cast<int>(std::lround(ms));
    if (interval <= 0)
        return std::nullopt;
    return interval;
}

double roundSignificant15(double v) {
    if (!std::isfinite(v) || v == 0)
        return v;
    char text[40];
    // "%.14e" keeps one digit before the point and 14 after, 15 significant digits, and strtod
    // reads that text back.
    std::snprintf(text, sizeof text, "%.14e", v);
    return std::strtod(text, nullptr);
}

PriceButtonFace priceButtonFace(const QString& buyWord, const QString& sellWord, std::string_view ccy1,
                                std::string_view ccy2, std::string_view notationCode, int contractType) {
    // Notation "1" puts ccy1 as x and ccy2 as y; any other notation swaps them.
    const bool direct = trimmedLatin1(notationCode) == QLatin1String("1");
    const QString x = trimmedLatin1(direct ? ccy1 : ccy2);
    const QString y = trimmedLatin1(direct ? ccy2 : ccy1);
    PriceButtonFace face;
    face.bidCaption = sellWord + QLatin1Char(' ') + x + QStringLiteral(": ") + buyWord + y;
    face.askCaption = buyWord + QLatin1Char(' ') + x + QStringLiteral(": ") + sellWord + y;
    const QColor orange(255, 128, 0);
    const QColor lilac(128, 128, 255);
    // Type 1 paints Bid orange and Ask lilac; any other type the reverse.
    face.bidColour = contractType == 1 ? orange : lilac;
    face.askColour = contractType == 1 ? lilac : orange;
    return face;
}

std::vector<TradeLeg> planNewTrade(double lots, bool lock, Side side, std::string_view contract,
                                   const std::vector<PositionLine>& positions) {
    std::vector<TradeLeg> legs;
    // Lots not above zero, NaN included, give no legs.
    if (!(lots > 0))
        return legs;
    // With the lock on, one opening leg carries all the lots and no position is closed.
    if (lock) {
        legs.push_back({lots, {}, true});
        return legs;
    }
    std::vector<const PositionLine*> opposite;
    for (const PositionLine& p : positions)
        if (p.contract == contract && p.side != side)
            opposite.push_back(&p);
    // Opposite positions of the same contract are taken in reference order; equal references keep
    // their list order.
    std::stable_sort(opposite.begin(), opposite.end(),
                     [](const PositionLine* a, const PositionLine* b) { return a->refNum < b->refNum; });
    double remaining = lots;
    for (const PositionLine* p : opposite) {
        if (!(remaining > 0))
            break;
        const double held = std::fabs(p->lots);
        // A position of no lots (or no number) closes nothing; a request for it would be refused.
        if (!(held > 0) || !std::isfinite(held))
            continue;
        // Each position takes what is left up to its own size: 7 lots against positions of 2 and 4
        // give legs of 2 and 4, then an opening leg of 1; 5 lots give 2 and 3 and no opening leg.
        const double part = remaining < held ? remaining : held;
        legs.push_back({part, {}, false});
        // Rounding each side to 15 significant digits keeps a leftover such as 0.3 − 0.1 − 0.2
        // from becoming a tiny extra leg.
        remaining = roundSignificant15(roundSignificant15(remaining) - roundSignificant15(part));
    }
    if (remaining > 0)
        legs.push_back({remaining, {}, true});
    return legs;
}

std::vector<TradeLeg> planOpenPositionDeal(double lots, double refLots, const std::string& refNum,
                                           bool lock) {
    // Lots up to the position's size make one leg on it; more make a leg of the position's lots
    // plus the excess as a separate leg with no reference and true, so 5 lots on a position of 3
    // give 3 and 2.
    if (lots <= refLots)
        return {{lots, refNum, lock}};
    return {{refLots, refNum, lock}, {roundSignificant15(lots - refLots), {}, true}};
}

}  // namespace qv
