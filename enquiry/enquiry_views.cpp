#include "enquiry/enquiry_views.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "enquiry/enquiry_tables.h"
#include "market/contract_info.h"
#include "protocol/field_codec.h"
#include "shell/code_page.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "trading/floating_pl.h"
#include "trading/list_window_common.h"

namespace qv::enquiry {

namespace {

using RowGroups = std::unordered_map<std::string, std::vector<size_t>>;

// A contract code as the per-contract filter compares it: trailing blanks and NULs do not count.
std::string filterKey(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    return std::string(text.substr(0, end));
}

// The visible rows of the table by contract, in table order within each contract.
RowGroups groupRows(RecordTable& table) {
    table.clearFilter();
    RowGroups groups;
    const size_t count = table.recordCount();
    for (size_t i = 0; i < count; ++i)
        groups[filterKey(listcell::textOf(table.valueAt(i, kContractColumn)))].push_back(i);
    return groups;
}

// Calls draw(code, rows) for each contract of the set that has rows, in the set's order.
template <typename Draw>
void forEachContract(RecordTable& table, const ContractSet& contracts, Draw&& draw) {
    if (table.empty())
        return;
    const RowGroups groups = groupRows(table);
    for (const std::string& code : contracts.codes()) {
        const auto it = groups.find(code);
        if (it == groups.end() || it->second.empty())
            continue;
        draw(code, it->second);
    }
}

QString codeText(const std::string& code) {
    return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

double numberAt(const RecordTable& table, size_t row, int col) {
    return listcell::numberOf(table.valueAt(row, col));
}

std::string_view textAt(const RecordTable& table, size_t row, int col) {
    return listcell::textOf(table.valueAt(row, col));
}

// The buy and sell lots columns: lots of 0 and up are a buy, below 0 a sell.
void putSides(std::vector<QString>& cells, int buyCol, double lots) {
    if (lots >= 0)
        cells[static_cast<size_t>(buyCol)] = lotsText(lots);
    if (lots < 0)
        cells[static_cast<size_t>(buyCol) + 1] = lotsText(lots);
}

std::vector<ListFigures> figuresOf(const RecordTable& table, const std::vector<size_t>& rows, int lotsCol,
                                   int rateCol, int revealCol, int plCol) {
    std::vector<ListFigures> figures;
    figures.reserve(rows.size());
    for (size_t row : rows) {
        ListFigures f;
        f.lots = numberAt(table, row, lotsCol);
        f.rate = numberAt(table, row, rateCol);
        if (revealCol >= 0)
            f.reveal = numberAt(table, row, revealCol);
        if (plCol >= 0)
            f.profitLoss = numberAt(table, row, plCol);
        figures.push_back(f);
    }
    return figures;
}

QString emptyWhenZero(double value, const QString& text) {
    return value == 0 ? QString() : text;
}

// Every row a view hands over, in order.
template <typename View>
GridRows collected(View&& view) {
    GridRows rows;
    view([&rows](std::vector<QString>&& cells) { rows.push_back(std::move(cells)); });
    return rows;
}

[[noreturn]] void divisionByZero() {
    throw TerminalFault("Division by zero");
}

}  // namespace

QString dateText(std::string_view field) {
    if (field.size() < 8)
        return {};
    int parts[3] = {0, 0, 0};
    static constexpr int kWidths[] = {4, 2, 2};
    size_t pos = 0;
    for (int part = 0; part < 3; ++part)
        for (int i = 0; i < kWidths[part]; ++i, ++pos) {
            const char c = field[pos];
            if (c < '0' || c > '9')
                return {};
            parts[part] = parts[part] * 10 + (c - '0');
        }
    if (!isValidYmd(parts[0], parts[1], parts[2]))
        return {};
    return qv::dateText(oleDateFromYmd(parts[0], parts[1], parts[2]));
}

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

void dayTradeDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                    const RowSink& draw) {
    const int boCol = col(DayTradeField::BOCode);
    const int rateCol = col(DayTradeField::Rate);
    const int lotsCol = col(DayTradeField::Lots);
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        for (size_t row : rows) {
            std::vector<QString> cells(kDayTradeCols);
            cells[0] = codeText(code);
            cells[1] = listcell::stored(textAt(table, row, boCol));
            putSides(cells, 2, numberAt(table, row, lotsCol));
            cells[4] = rates.format(code, numberAt(table, row, rateCol));
            draw(std::move(cells));
        }
    });
}

void dayTradeSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                     const RowSink& draw) {
    const int rateCol = col(DayTradeField::Rate);
    const int lotsCol = col(DayTradeField::Lots);
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        const DayTradeSummary s = summariseDayTrades(figuresOf(table, rows, lotsCol, rateCol, -1, -1));
        std::vector<QString> buy(kDayTradeCols);
        buy[0] = codeText(code);
        buy[2] = lotsText(s.buy.lots);
        buy[4] = rates.format(code, s.buy.averageRate());
        std::vector<QString> sell(kDayTradeCols);
        sell[0] = codeText(code);
        sell[3] = lotsText(s.sell.lots);
        sell[4] = rates.format(code, s.sell.averageRate());
        draw(std::move(buy));
        draw(std::move(sell));
    });
}

void liquidationDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const RowSink& draw) {
    const int rateCol = col(LiquidationField::Rate);
    const int lotsCol = col(LiquidationField::Lots);
    const int revealCol = col(LiquidationField::Reveal);
    const int plCol = col(LiquidationField::ProfitLoss);
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        for (size_t row : rows)
            draw({codeText(code), lotsText(numberAt(table, row, lotsCol)),
                  rates.format(code, numberAt(table, row, rateCol)),
                  rates.format(code, numberAt(table, row, revealCol)),
                  amountText(numberAt(table, row, plCol))});
    });
}

void liquidationSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const RowSink& draw) {
    const int rateCol = col(LiquidationField::Rate);
    const int lotsCol = col(LiquidationField::Lots);
    const int revealCol = col(LiquidationField::Reveal);
    const int plCol = col(LiquidationField::ProfitLoss);
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        const LiquidationSummary s =
            summariseLiquidations(figuresOf(table, rows, lotsCol, rateCol, revealCol, plCol));
        draw({codeText(code), lotsText(s.lots), rates.format(code, s.averageRate()),
              rates.format(code, s.averageReveal()), amountText(s.profitLoss)});
    });
}

void outstandingDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                       const RowSink& draw) {
    const int boCol = col(OutstandingField::BOCode);
    const int lotsCol = col(OutstandingField::Lots);
    const int rateCol = col(OutstandingField::Rate);
    const int revealCol = col(OutstandingField::Reveal);
    const int plCol = col(OutstandingField::ProfitLoss);
    const int dateCol = col(OutstandingField::RecordDate);
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        for (size_t row : rows) {
            std::vector<QString> cells(kOutstandingCols);
            cells[0] = codeText(code);
            cells[1] = listcell::stored(textAt(table, row, boCol));
            putSides(cells, 2, numberAt(table, row, lotsCol));
            cells[4] = rates.format(code, numberAt(table, row, rateCol));
            cells[5] = rates.format(code, numberAt(table, row, revealCol));
            cells[6] = amountText(numberAt(table, row, plCol));
            cells[7] = dateText(textAt(table, row, dateCol));
            draw(std::move(cells));
        }
    });
}

void outstandingSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                        const ContractDictionary& contractDict, const RowSink& draw) {
    const int lotsCol = col(OutstandingField::Lots);
    const int rateCol = col(OutstandingField::Rate);
    const int revealCol = col(OutstandingField::Reveal);
    const int plCol = col(OutstandingField::ProfitLoss);
    forEachContract(table, contracts, [&](const std::string& code, const std::vector<size_t>& rows) {
        const CContractInfo* info = contractDict.find(code);
        const bool lotWeighted = !info || codeToInt16(info->RateDisplayNotationCode()) == 1;
        const OutstandingSummary s =
            summariseOutstanding(figuresOf(table, rows, lotsCol, rateCol, revealCol, plCol), lotWeighted);
        const double net = s.netAverage();
        std::vector<QString> cells(kOutstandingCols);
        cells[0] = codeText(code);
        cells[2] = emptyWhenZero(s.buyLots, lotsText(s.buyLots));
        cells[3] = emptyWhenZero(s.sellLots, lotsText(s.sellLots));
        cells[4] = emptyWhenZero(net, rates.format(code, net));
        cells[5] = emptyWhenZero(s.lastReveal, rates.format(code, s.lastReveal));
        cells[6] = emptyWhenZero(s.profitLoss, amountText(s.profitLoss));
        draw(std::move(cells));
    });
}

void depositsInOut(RecordTable& table, const RowSink& draw) {
    table.clearFilter();
    const int dateInputCol = col(DepositField::DateInput);
    const int boRefCol = col(DepositField::BORef);
    const int chequeCol = col(DepositField::Cheque);
    const int ccyCol = col(DepositField::CCY);
    const int amountCol = col(DepositField::Amount);
    const int valueDateCol = col(DepositField::ValueDate);
    // Each row goes above the one before it, so the last deposit is on top.
    for (size_t i = table.recordCount(); i-- > 0;)
        draw({dateText(textAt(table, i, dateInputCol)), listcell::stored(textAt(table, i, boRefCol)),
              listcell::stored(textAt(table, i, chequeCol)), listcell::stored(textAt(table, i, ccyCol)),
              amountText(numberAt(table, i, amountCol)),
              dateText(trimSpaces(textAt(table, i, valueDateCol)))});
}

GridRows dayTradeDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates) {
    return collected([&](const RowSink& draw) { dayTradeDetail(table, contracts, rates, draw); });
}

GridRows dayTradeSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates) {
    return collected([&](const RowSink& draw) { dayTradeSummary(table, contracts, rates, draw); });
}

GridRows liquidationDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates) {
    return collected([&](const RowSink& draw) { liquidationDetail(table, contracts, rates, draw); });
}

GridRows liquidationSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates) {
    return collected([&](const RowSink& draw) { liquidationSummary(table, contracts, rates, draw); });
}

GridRows outstandingDetail(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates) {
    return collected([&](const RowSink& draw) { outstandingDetail(table, contracts, rates, draw); });
}

GridRows outstandingSummary(RecordTable& table, const ContractSet& contracts, ContractRateFormat& rates,
                            const ContractDictionary& contractDict) {
    return collected(
        [&](const RowSink& draw) { outstandingSummary(table, contracts, rates, contractDict, draw); });
}

GridRows depositsInOut(RecordTable& table) {
    return collected([&](const RowSink& draw) { depositsInOut(table, draw); });
}

// The figures of a balance row follow one another in the table, Opening to MarginStatus.
constexpr int kFirstFigureCol = col(CCYBalanceField::Opening);
static_assert(col(CCYBalanceField::MarginStatus) - kFirstFigureCol + 1 ==
              static_cast<int>(std::tuple_size_v<decltype(CurrencyColumn::figures)>));

std::vector<CurrencyColumn> currencyColumns(RecordTable& table, const CodePage& codePage) {
    std::vector<CurrencyColumn> out;
    table.clearFilter();
    const int codeCol = col(CCYBalanceField::CCY);
    const size_t count = table.recordCount();
    for (size_t i = 0; i < count; ++i) {
        CurrencyColumn column;
        const std::string_view code = textAt(table, i, codeCol);
        column.code = codePage.decode(QByteArray(code.data(), static_cast<qsizetype>(code.size()))).trimmed();
        for (size_t k = 0; k < column.figures.size(); ++k)
            column.figures[k] = amountText(numberAt(table, i, kFirstFigureCol + static_cast<int>(k)));
        out.push_back(std::move(column));
    }
    return out;
}

}  // namespace qv::enquiry
