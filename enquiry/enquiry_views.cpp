/*
 * Builds the client enquiry grids' rows as raw cells, leaving text until paint time. Each list
 * view walks a ContractSet in its order, fetches that contract's row numbers through the table's
 * rowsOf index, and hands each ListLine to the sink as soon as it is made. Summary views first
 * turn a contract's rows into ListFigures and pass them to a summarise function. shownText later
 * turns one cell into text by its column's Shown kind, and dateOf turns the lists' YYYYMMDD fields
 * into OLE dates.
 */
#include "enquiry/enquiry_views.h"

#include <cmath>
#include <cstdlib>

#include "market/contract_info.h"
#include "protocol/field_codec.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "trading/floating_pl.h"
#include "trading/list_window_common.h"

namespace qv::enquiry {

namespace {

// Calls draw(code, rows) for each contract of the set that has rows, in the set's order; rows are
// the table's row numbers of that contract, in table order.
template <typename Table, typename Draw>
void forEachContract(const Table& table, const ContractSet& contracts, Draw&& draw) {
    // The order comes from the set, not the table, so a contract's lines stay where the contract
    // first appeared.
    for (const std::string& code : contracts.codes()) {
        const std::vector<size_t>& rows = table.rowsOf(code);
        if (!rows.empty())
            draw(code, rows);
    }
}

// A line of a contract: its code in the first column and its rate decimals.
ListLine contractLine(const std::string& code, ContractRateFormat& rates) {
    ListLine line;
    line.cells[0] = code;
    // The decimals ride on the line and are used by shownText only for Rate columns.
    line.decimals = rates.decimals(code);
    return line;
}

// The buy and sell lots columns: lots of 0 and up are a buy, below 0 a sell.
void putSides(ListLine& line, size_t buyCol, double lots) {
    // Zero lots land in the buy column; a sell keeps its minus sign, so -3 lots gives -3 in the
    // sell column.
    if (lots >= 0)
        line.cells[buyCol] = lots;
    if (lots < 0)
        line.cells[buyCol + 1] = lots;
}

// A figure that shows nothing when it is zero.
ListCell unlessZero(double value) {
    // An empty cell makes shownText return an empty string, so a zero figure shows blank.
    return value == 0 ? ListCell() : ListCell(value);
}

template <typename Table, typename Figures>
std::vector<ListFigures> figuresOf(const Table& table, const std::vector<size_t>& rows, Figures&& figures) {
    std::vector<ListFigures> out;
    out.reserve(rows.size());
    for (size_t row : rows)
        out.push_back(figures(table[row]));
    return out;
}

// Marked noreturn so harmonic can call it and go on as if the division were checked.
[[noreturn]] void divisionByZero() {
    throw TerminalFault("Division by zero");
}

}  // namespace

// The first eight characters are read as four year, two month and two day digits; a non-digit
// among them, or fewer than eight characters, gives 0, and anything past the eighth is ignored.
double dateOf(std::string_view field) {
    if (field.size() < 8)
        return 0;
    int parts[3] = {0, 0, 0};
    static constexpr int kWidths[] = {4, 2, 2};
    size_t pos = 0;
    for (int part = 0; part < 3; ++part)
        for (int i = 0; i < kWidths[part]; ++i, ++pos) {
            const char c = field[pos];
            if (c < '0' || c > '9')
                return 0;
            parts[part] = parts[part] * 10 + (c - '0');
        }
    if (!isValidYmd(parts[0], parts[1], parts[2]))
        return 0;
    return oleDateFromYmd(parts[0], parts[1], parts[2]);
}

QString dateText(std::string_view field) {
    return qv::dateText(dateOf(field));
}

// A figure in a Text column falls through the switch to a plain number, since -1 decimals means no
// rate format.
QString shownText(const ListLine& line, const ListColumn& column, size_t col) {
    const ListCell& cell = line.cells[col];
    if (const auto* text = std::get_if<std::string>(&cell))
        return listcell::stored(*text);
    const auto* figure = std::get_if<double>(&cell);
    if (!figure)
        return QString();
    switch (column.shown) {
        case Shown::Lots:
            return lotsText(*figure);
        case Shown::Rate:
            return rateText(*figure, line.decimals);
        case Shown::Amount:
            return amountText(*figure);
        case Shown::Date:
            return qv::dateText(*figure);
        case Shown::Text:
            break;
    }
    return rateText(*figure, -1);
}

// A NaN lots value fails both tests, gets no side and is skipped; every other row counts on
// exactly one side.
DayTradeSummary summariseDayTrades(const std::vector<ListFigures>& rows) {
    DayTradeSummary s;
    for (const ListFigures& r : rows) {
        DayTradeSide* side = r.lots >= 0 ? &s.buy : r.lots < 0 ? &s.sell : nullptr;
        if (!side)
            continue;
        side->lots += r.lots;
        side->count += 1;
        side->rateSum += r.rate;
    }
    return s;
}

// Every row counts, buys and sells together, so lots net out while the rates are averaged without
// weights.
LiquidationSummary summariseLiquidations(const std::vector<ListFigures>& rows) {
    LiquidationSummary s;
    for (const ListFigures& r : rows) {
        s.lots += r.lots;
        s.count += 1;
        s.rateSum += r.rate;
        s.revealSum += r.reveal;
        s.profitLoss += r.profitLoss;
    }
    return s;
}

// Sells are weighted by their size, buys as stored; with 2 bought at 1.10 and 1 sold at 1.20 this
// gives (1.20 + 2.20) / 3 = 1.1333, and 0 when both sides are empty.
double OutstandingSummary::netAverage() const {
    const double total = std::abs(buyLots) + std::abs(sellLots);
    return total != 0 ? (std::abs(sellLots) * averageSell + buyLots * averageBuy) / total : 0.0;
}

OutstandingSummary summariseOutstanding(const std::vector<ListFigures>& rows, bool lotWeighted) {
    OutstandingSummary s;
    s.averageBuy = s.averageSell = lotWeighted ? 0.0 : 1.0;
    // The harmonic mean of (held, average) with (lots, rate); its divisions are checked because the
    // dealing house's figures treat a zero rate as a fault, not as an infinite reciprocal.
    const auto harmonic = [](double held, double average, double lots, double rate) {
        if (average == 0 || rate == 0)
            divisionByZero();
        const double denominator = held / average + lots / rate;
        if (denominator == 0)
            divisionByZero();
        return (held + lots) / denominator;
    };
    for (const ListFigures& r : rows) {
        const double x = r.lots;
        const double q = r.rate;
        if (x > 0) {
            s.averageBuy = lotWeighted ? (s.buyLots * s.averageBuy + x * q) / (s.buyLots + x)
                                       : harmonic(s.buyLots, s.averageBuy, x, q);
            s.buyLots += x;
        } else if (x < 0) {
            const double held = std::abs(s.sellLots);
            const double lots = std::abs(x);
            s.averageSell = lotWeighted ? (held * s.averageSell + lots * q) / (held + lots)
                                        : harmonic(held, s.averageSell, lots, q);
            s.sellLots += x;
        }
        s.profitLoss += r.profitLoss;
        s.lastReveal = r.reveal;
    }
    return s;
}

// One line per row: the reference as text in column 1, lots in column 2 or 3 by sign, rate in
// column 4.
void dayTradeDetail(const DayTradeRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                    const LineSink& draw) {
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        for (size_t row : rows) {
            const CDayTradeRecord& r = table[row];
            ListLine line = contractLine(code, rates);
            line.cells[1] = std::string(r.BackOfficeRef());
            putSides(line, 2, r.Lots());
            line.cells[4] = r.Rate();
            draw(std::move(line));
        }
    });
}

// Two lines per contract, buy then sell, even when a side has no rows; that side then shows 0 lots
// and 0 rate.
void dayTradeSummary(const DayTradeRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                     const LineSink& draw) {
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        const DayTradeSummary s = summariseDayTrades(figuresOf(table, rows, [](const CDayTradeRecord& r) {
            return ListFigures{r.Lots(), r.Rate()};
        }));
        ListLine buy = contractLine(code, rates);
        buy.cells[2] = s.buy.lots;
        buy.cells[4] = s.buy.averageRate();
        ListLine sell = contractLine(code, rates);
        sell.cells[3] = s.sell.lots;
        sell.cells[4] = s.sell.averageRate();
        draw(std::move(buy));
        draw(std::move(sell));
    });
}

namespace {

// Fields are filled in ListFigures order: lots, rate, reveal, profit.
ListFigures liquidationFigures(const CDailyLiquidationRecord& r) {
    return {r.Lots(), r.Rate(), r.Reveal(), r.ProfitLoss()};
}

ListFigures outstandingFigures(const COutstandingPosition& r) {
    return {r.Lots(), r.Rate(), r.Reveal(), r.ProfitLoss()};
}

}  // namespace

void liquidationDetail(const LiquidationRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const LineSink& draw) {
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        for (size_t row : rows) {
            const CDailyLiquidationRecord& r = table[row];
            ListLine line = contractLine(code, rates);
            line.cells[1] = r.Lots();
            line.cells[2] = r.Rate();
            line.cells[3] = r.Reveal();
            line.cells[4] = r.ProfitLoss();
            draw(std::move(line));
        }
    });
}

// One line per contract; the rates are plain averages over its rows and the profit is summed.
void liquidationSummary(const LiquidationRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const LineSink& draw) {
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        const LiquidationSummary s = summariseLiquidations(figuresOf(table, rows, liquidationFigures));
        ListLine line = contractLine(code, rates);
        line.cells[1] = s.lots;
        line.cells[2] = s.averageRate();
        line.cells[3] = s.averageReveal();
        line.cells[4] = s.profitLoss;
        draw(std::move(line));
    });
}

// The record date is stored as an OLE date in column 7, or 0 when the field holds no date.
void outstandingDetail(const OutstandingRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const LineSink& draw) {
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        for (size_t row : rows) {
            const COutstandingPosition& r = table[row];
            ListLine line = contractLine(code, rates);
            line.cells[1] = std::string(r.Ref());
            putSides(line, 2, r.Lots());
            line.cells[4] = r.Rate();
            line.cells[5] = r.Reveal();
            line.cells[6] = r.ProfitLoss();
            line.cells[7] = dateOf(r.RecordDate());
            draw(std::move(line));
        }
    });
}

// A contract missing from the dictionary is lot-weighted; a zero total, average or profit is left
// blank on the line.
void outstandingSummary(const OutstandingRows& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const ContractDictionary& contractDict, const LineSink& draw) {
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        const CContractInfo* info = contractDict.find(code);
        const bool lotWeighted = !info || codeToInt16(info->RateDisplayNotationCode()) == 1;
        const OutstandingSummary s =
            summariseOutstanding(figuresOf(table, rows, outstandingFigures), lotWeighted);
        ListLine line = contractLine(code, rates);
        line.cells[2] = unlessZero(s.buyLots);
        line.cells[3] = unlessZero(s.sellLots);
        line.cells[4] = unlessZero(s.netAverage());
        line.cells[5] = unlessZero(s.lastReveal);
        line.cells[6] = unlessZero(s.profitLoss);
        draw(std::move(line));
    });
}

// The test i-- > 0 runs before the body, so an empty table draws nothing and i goes from size - 1
// down to 0.
void depositsInOut(const DepositRows& table, const LineSink& draw) {
    // Each row goes above the one before it, so the last deposit is on top.
    for (size_t i = table.size(); i-- > 0;) {
        const CDepositInOut& r = table[i];
        ListLine line;
        line.cells[0] = dateOf(r.DateInput());
        line.cells[1] = std::string(r.BORef());
        line.cells[2] = std::string(r.Cheque());
        line.cells[3] = std::string(r.CCY());
        line.cells[4] = r.Amount();
        // Only the value date goes through trimSpaces; dateOf reads the first eight characters it
        // is given and gives 0 if any is not a digit.
        line.cells[5] = dateOf(trimSpaces(r.ValueDate()));
        draw(std::move(line));
    }
}

}  // namespace qv::enquiry
