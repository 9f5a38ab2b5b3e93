// What the client enquiry window shows, worked out apart from any widget: the columns of each grid
// (caption key, width and display format, declared here once), the reading of the lists' YYYYMMDD
// dates, the per-contract summary arithmetic of the three portfolio lists, and the rows of every
// view made from the enquiry tables as figures not yet turned into text. The grids' models
// (enquiry_models.h) turn a figure into its text only when it is painted; lots, rates, amounts and
// dates are written by shell/figure_text.h, as in every other window.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "enquiry/enquiry_tables.h"

namespace qv {

class ContractDictionary;
class ContractRateFormat;

namespace enquiry {

// A YYYYMMDD date held in the first eight characters of a field, as an OLE date; 0 (no date) when
// those characters are no date.
double dateOf(std::string_view field);
// The same date as "DD/MMM/YYYY"; empty when the characters are no date.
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

// How a list column shows its cells: a stored text up to its first NUL, or a figure as lots ("0.0"),
// as the rate of the row's contract, as an amount ("#,##0.00") or as a date ("DD/MMM/YYYY", from an
// OLE date). Figures stand right-aligned in their column; texts and dates left.
enum class Shown : uint8_t { Text, Lots, Rate, Amount, Date };

struct ListColumn {
    const char* captionKey;
    int widthTwips;
    Shown shown;
};

// The columns of the four list grids, in order.
inline constexpr ListColumn kDayTradeColumns[] = {
    {"T002", 1500, Shown::Text},  // contract
    {"C085", 1500, Shown::Text},  // back-office reference
    {"T003", 1500, Shown::Lots},  // buy lots
    {"T004", 1500, Shown::Lots},  // sell lots
    {"C088", 1800, Shown::Rate},
};
inline constexpr ListColumn kLiquidationColumns[] = {
    {"T002", 1500, Shown::Text},    // contract
    {"T005", 1400, Shown::Lots},    // lots
    {"C090", 1700, Shown::Rate},    // rate
    {"C091", 1700, Shown::Rate},    // revaluation rate
    {"C092", 2100, Shown::Amount},  // profit or loss
};
inline constexpr ListColumn kOutstandingColumns[] = {
    {"T002", 1100, Shown::Text},    // contract
    {"E036", 1100, Shown::Text},    // back-office reference
    {"T003", 1000, Shown::Lots},    // buy lots
    {"T004", 1000, Shown::Lots},    // sell lots
    {"C088", 1200, Shown::Rate},    // rate
    {"C094", 1200, Shown::Rate},    // revaluation rate
    {"C095", 1600, Shown::Amount},  // profit or loss
    {"C096", 1300, Shown::Date},    // record date
};
inline constexpr ListColumn kInOutColumns[] = {
    {"C098", 1500, Shown::Date},    // entry date
    {"C099", 1500, Shown::Text},    // back-office reference
    {"C100", 1500, Shown::Text},    // cheque
    {"C070", 1000, Shown::Text},    // currency
    {"C101", 2000, Shown::Amount},  // amount
    {"T011", 1500, Shown::Date},    // value date
};
inline constexpr size_t kMaxListColumns = 8;

// One cell of a list row before it is text: empty, a stored text, or a figure its column shows.
using ListCell = std::variant<std::monostate, std::string, double>;

// One row of a list grid.
struct ListLine {
    std::array<ListCell, kMaxListColumns> cells;
    int decimals = -1;  // the rate decimals of the row's contract; below 0 for a plain number
};
using Lines = std::vector<ListLine>;

// The text the column shows of the line's cell.
QString shownText(const ListLine& line, const ListColumn& column, size_t col);

// Takes a view's rows one at a time, from the top, as each is made: a view that fails half way has
// handed over every row before the one it failed on.
using LineSink = std::function<void(ListLine&&)>;

// The list views. Rows are grouped by the contracts of the table's per-contract set, in the set's
// order, through the table's index by contract; a contract without rows is skipped, and rows of
// contracts the set lacks are not shown. rates gives each contract's rate decimals.
void dayTradeDetail(const DayTradeRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                    const LineSink& draw);
void dayTradeSummary(const DayTradeRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                     const LineSink& draw);
void liquidationDetail(const LiquidationRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const LineSink& draw);
void liquidationSummary(const LiquidationRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const LineSink& draw);
void outstandingDetail(const OutstandingRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const LineSink& draw);
// Each contract's notation code comes from ContractDict; a contract missing there counts as code 1.
// Throws TerminalFault when a code is not a number or a division by zero is met, once the contracts
// before it are drawn.
void outstandingSummary(const OutstandingRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const ContractDictionary& contractDict, const LineSink& draw);
// Deposits and withdrawals, the table's last row on top.
void depositsInOut(const DepositRows& table, const LineSink& draw);

// The currency grid: a title column, then one column per row of CCYBalanceTable headed by its
// currency, each 2000 twips wide; its rows are these figures of the balance, each titled by the word
// of its key and shown as an amount.
inline constexpr int kBalanceColumnTwips = 2000;
struct BalanceFigure {
    const char* titleKey;
    double (CClientCCYBalance::*figure)() const;
};
inline constexpr BalanceFigure kBalanceFigures[] = {
    {"C197", &CClientCCYBalance::Opening},      {"C198", &CClientCCYBalance::Deposit},
    {"C199", &CClientCCYBalance::ExchLevy},     {"C200", &CClientCCYBalance::Interest},
    {"C201", &CClientCCYBalance::Comm},         {"C202", &CClientCCYBalance::RealizedPL},
    {"C203", &CClientCCYBalance::Closing},      {"C204", &CClientCCYBalance::ForwPL},
    {"C205", &CClientCCYBalance::FltPL},        {"C206", &CClientCCYBalance::Equity},
    {"C207", &CClientCCYBalance::InitMargin},   {"C208", &CClientCCYBalance::MainMargin},
    {"C209", &CClientCCYBalance::MarginStatus},
};

}  // namespace enquiry

}  // namespace qv
