// The dealing state the deal and order windows share with the rest of the terminal: QuoteState
// (whether a quote is held, and in which mode), DealWindowOpen and OrderWindowOpen, and the owners a
// deal or order window works with.
// One DealingState lives in the terminal; the session's hooks reset it (initial settings, end of the
// initial load) and the deal window and the quote handlers move it.
#pragma once

#include <QString>
#include <functional>

namespace qv {

class ClientSocket;
class ErrorReporter;
class MarketData;
class TradingTables;
class WordDict;
struct SessionState;

// QuoteState: empty until the initial load completes, then "Nothing", "A" (auto quote: the deal
// window follows the prices) or "M" (quote-manager mode: a dealer answers).
enum class QuoteMode : char { Unset = 0, Nothing = 'N', Auto = 'A', Manager = 'M' };

inline QString quoteStateText(QuoteMode mode) {
    switch (mode) {
        case QuoteMode::Nothing:
            return QStringLiteral("Nothing");
        case QuoteMode::Auto:
            return QStringLiteral("A");
        case QuoteMode::Manager:
            return QStringLiteral("M");
        case QuoteMode::Unset:
            break;
    }
    return {};
}

struct DealingState {
    QuoteMode QuoteState = QuoteMode::Unset;
    bool DealWindowOpen = false;
    // True from the order window's load to its unload; the price updates reach it only then.
    bool OrderWindowOpen = false;

    // Cancel and closing the window withdraw the quote (message 11) in these states; an auto quote
    // needs no withdrawal.
    bool quoteNeedsWithdrawal() const {
        return QuoteState == QuoteMode::Nothing || QuoteState == QuoteMode::Manager;
    }
};

// What a deal window reads and writes. Each owner must outlive the windows built on it.
struct DealWindowContext {
    DealingState& dealing;
    SessionState& session;  // CurrentClientCode, SystemParamDict, the code page
    MarketData& market;     // RateDict, ContractDict and the price listener slot
    TradingTables& tables;  // OpenPositionTable
    const WordDict& words;
    ErrorReporter& errors;
    ClientSocket& socket;  // where requests go, and whether it is connected
    QString imgFolder;     // holds osmeria.ico
    // Where a line the user should find later goes (the journal); may be empty.
    std::function<void(const QString& line)> note = {};
};

}  // namespace qv
