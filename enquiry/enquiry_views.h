// What the client enquiry window shows, worked out apart from any widget: the reading of its
// YYYYMMDD dates, the per-contract summary arithmetic of the three portfolio lists, and the cell
// texts of every view, row by row, from the enquiry tables. The window writes each row into its grid
// as it is made. Lots, rates, amounts (the currency grid's balances print as amounts) and dates are
// written by shell/figure_text.h, as in every other window.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace qv {

class CodePage;
class ContractDictionary;
class ContractRateFormat;
class ContractSet;
class RecordTable;

namespace enquiry {

// A YYYYMMDD date held in the first eight characters of a field, as "DD/MMM/YYYY"; empty when those
// characters are no date.
QString dateText(std::string_view field);

// The figures of one list row that the summaries read.
struct ListFigures {
    double lots = 0;
    double rate = 0;
    double reveal = 0;
    double profitLoss = 0;
};

// Day trades: buys (lots of 0 and up) and sells apart, each with its plain, unweighted average rate.
struct DayTradeSide {
    double lots = 0;
    int count = 0;
    double rateSum = 0;
    double averageRate() const { return count == 0 ? 0.0 : rateSum / count; }
};
struct DayTradeSummary {
    DayTradeSide buy;
    DayTradeSide sell;
};
DayTradeSummary summariseDayTrades(const std::vector<ListFigures>& rows);

// Daily liquidations: the lots and the profit summed, the rates and revaluation rates averaged
// without weights.
struct LiquidationSummary {
    double lots = 0;
    int count = 0;
    double rateSum = 0;
    double revealSum = 0;
    double profitLoss = 0;
    double averageRate() const { return count == 0 ? 0.0 : rateSum / count; }
    double averageReveal() const { return count == 0 ? 0.0 : revealSum / count; }
};
LiquidationSummary summariseLiquidations(const std::vector<ListFigures>& rows);

// Outstanding positions of one contract. A contract quoted with notation code 1 averages its rates
// weighted by lots; any other code averages their reciprocals weighted by lots (a lot-weighted
// harmonic mean). The net average blends the two sides by lots, arithmetically for every code. The
// revaluation rate is the last row's. Throws TerminalFault on a division by zero (a zero rate under
// the harmonic mean).
struct OutstandingSummary {
    double buyLots = 0;
    double sellLots = 0;  // negative
    double averageBuy = 0;
    double averageSell = 0;
    double lastReveal = 0;
    double profitLoss = 0;
    double netAverage() const;
};
OutstandingSummary summariseOutstanding(const std::vector<ListFigures>& rows, bool lotWeighted);

// The cells of a view, one vector per grid row in order from the top.
using GridRows = std::vector<std::vector<QString>>;
// Takes a view's rows one at a time, from the top, as each is made: a view that fails half way has
// handed over every row before the one it failed on.
using RowSink = std::function<void(std::vector<QString>&& cells)>;

// The column counts of the list grids.
inline constexpr int kDayTradeCols = 5;
inline constexpr int kLiquidationCols = 5;
inline constexpr int kOutstandingCols = 8;
inline constexpr int kInOutCols = 6;

// The list views. Rows are grouped by the contracts of the table's per-contract set, in the set's
// order, a row belonging to a contract when its ContractFx without trailing blanks equals the code;
// a contract without rows is skipped, and rows of contracts the set lacks are not shown. The
// table's filter is cleared. rates gives each contract's rate format. Each view comes twice: handing
// its rows to a sink as they are made, and returning them all.
void dayTradeDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                    const RowSink& draw);
void dayTradeSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                     const RowSink& draw);
void liquidationDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const RowSink& draw);
void liquidationSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const RowSink& draw);
void outstandingDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const RowSink& draw);
// Each contract's notation code comes from ContractDict; a contract missing there counts as code 1.
// Throws TerminalFault when a code is not a number or a division by zero is met, once the contracts
// before it are drawn.
void outstandingSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const ContractDictionary& contractDict, const RowSink& draw);
// Deposits and withdrawals, the table's last row on top.
void depositsInOut(RecordTable& table, const RowSink& draw);

GridRows dayTradeDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates);
GridRows dayTradeSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates);
GridRows liquidationDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates);
GridRows liquidationSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates);
GridRows outstandingDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates);
GridRows outstandingSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                            const ContractDictionary& contractDict);
GridRows depositsInOut(RecordTable& table);

// One column of the currency grid: the code and the thirteen figures, Opening to MarginStatus.
struct CurrencyColumn {
    QString code;
    std::array<QString, 13> figures;
};
// One column per row of CCYBalanceTable, in table order; codes decoded from the code page, trimmed.
std::vector<CurrencyColumn> currencyColumns(RecordTable& table, const CodePage& codePage);

}  // namespace enquiry

}  // namespace qv
