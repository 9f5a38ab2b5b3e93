// The floating profit and loss of the open positions, recomputed from the live prices after each
// price update once the initial load is done, and on the open position window's hidden command.
// The market layer announces the update; the terminal wiring calls recalculateFloatingPL.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "market/contract_info.h"
#include "market/fx_record.h"
#include "shell/rate_text.h"
#include "shell/record_table.h"

namespace qv {
class ErrorReporter;
class GridModel;
class TradingTables;

// The texts of a position's figures as every path writes them into the open position grid (a load,
// a position added live, either refresh): the current rate in its contract's rate format and the P&L
// as an amount, as rateText and amountText (shell/figure_text.h) write them; a P&L that rounds to
// zero shows without a sign. Written without allocating, since a pass may rewrite every row; each
// text lives until the next call.
class PositionFigureText {
public:
    // decimals < 0, a contract whose format could not be had, gives the rate in its shortest form.
    std::string_view rate(double value, int decimals);
    std::string_view amount(double value);

private:
    RateText m_rate;
    AmountText m_amount;
    char m_plain[32];
};

// The pass behind CalculateFloatingPLforOpenPositions, throwing TerminalFault (a division by zero,
// a currency or notation code that is not a number) at the position where it stops; the rows
// before it keep their new figures, the rows after it their old ones. The table's filter is put
// back in every case. A position whose contract is missing from either dictionary keeps its
// figures. Returns the number of rows rewritten.
int recalculateOpenPositions(RecordTable& positions, const ContractDictionary& contracts,
                             const RateDictionary& rates, std::string_view contractCode);

// The floating P&L pass kept between price updates: it rewrites exactly the rows a whole pass
// (recalculateOpenPositions) would rewrite, but walks only the positions on the contracts whose
// figures (prices, size, currency and notation codes) changed since its last run. It keeps the
// positions grouped by contract and the figures each group was last valued at; the first run, a run
// after a fault and a run after anyone else changed the table (rows added, removed or written; the
// order changed) are whole passes that group the rows again. So a burst of price updates costs one
// lookup per contract held plus the positions on the contracts that moved.
class FloatingPLPass {
public:
    FloatingPLPass();
    ~FloatingPLPass();
    FloatingPLPass(const FloatingPLPass&) = delete;
    FloatingPLPass& operator=(const FloatingPLPass&) = delete;

    // Throws TerminalFault as recalculateOpenPositions does; the next run is then a whole pass.
    // Returns the number of rows rewritten.
    int run(RecordTable& positions, const ContractDictionary& contracts, const RateDictionary& rates);
    // The next run is a whole pass.
    void invalidate() { m_grouped = false; }
    bool grouped() const { return m_grouped; }

private:
    struct Group;
    int wholePass(RecordTable& positions, const ContractDictionary& contracts, const RateDictionary& rates);

    std::vector<Group> m_groups;
    uint64_t m_seenChanges = 0;
    int m_seenContracts = 0;
    bool m_grouped = false;
};

// CalculateFloatingPLforOpenPositions over the trading tables, then floatingPLRecalculated (also
// after a fault, so the grid shows what the table holds). Returns false when the pass faulted.
bool recalculateFloatingPL(ErrorReporter& errors, TradingTables& tables, const ContractDictionary& contracts,
                           const RateDictionary& rates);

// The text of a 16-bit code as a whole number (" 1" gives 1); TerminalFault when it is none.
int16_t codeToInt16(std::string_view code);

}  // namespace qv

namespace CMsgHandler {

// Recalculates every position of the table (an empty contract code selects all; any other code
// recalculates nothing). Faults go to the error log. Returns false when the pass faulted.
bool CalculateFloatingPLforOpenPositions(qv::ErrorReporter& errors, qv::RecordTable& positions,
                                         const qv::ContractDictionary& contracts,
                                         const qv::RateDictionary& rates, std::string_view contractCode);

// The floating P&L of one position at full precision. Throws qv::TerminalFault on a division by
// zero (a zero rate when the quoting is inverted, a zero current price when TradingCCY is 2 and the
// quote method is not 1, a zero conversion rate).
double CalculateFloatingPL(double ExecutedRate, double CurrentRate, double ContractSize, double Lots,
                           int16_t TradingCCY, int16_t QuoteMethod, std::string_view ContractFx,
                           std::string_view BuySellCode, std::string_view FPLConvContractFx,
                           int16_t FPLConvContractQuoteMethod, double FPLConvBidRate, double FPLConvAskRate);

// Copies CurrentRate (in its contract's rate format, from contracts) and FloatingPL (an amount), both
// as PositionFigureText writes them, of every position into the open position grid, matching grid
// rows to positions by the reference in refColumn (trimmed, exact; one hash lookup per grid row). The
// grid's row count becomes positions + 2 (header and blank bottom row); a grid row whose reference
// matches no position keeps its values, the P&L re-formatted as an amount. The window finds the three
// column numbers from its header map. Faults go to the error log.
void DisplayOpenPositions(qv::ErrorReporter& errors, qv::GridModel& grid, qv::RecordTable& positions,
                          const qv::ContractDictionary& contracts, int refColumn, int rateColumn,
                          int plColumn);

}  // namespace CMsgHandler
