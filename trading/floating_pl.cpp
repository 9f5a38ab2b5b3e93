#include "trading/floating_pl.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <QLocale>

#include "market/fixed_text.h"
#include "shell/error_report.h"
#include "shell/grid_model.h"
#include "trading/list_window_common.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

const QString kCMsgHandler = QStringLiteral("CMsgHandler");

double divide(double numerator, double denominator) {
    if (denominator == 0)
        throw TerminalFault("Division by zero");
    return numerator / denominator;
}

// Whether two rates read the same in the format "0.000000": the pass's test of whether a position
// moved, kept apart from how the grid shows the rate (its contract's decimals). Rates further apart
// than the sixth decimal differ; only near ties are formatted.
bool sameAtSixDecimals(double a, double b) {
    if (a == b)
        return true;
    if (std::fabs(a - b) > 2e-6)
        return false;
    char x[64];
    char y[64];
    std::snprintf(x, sizeof x, "%.6f", a);
    std::snprintf(y, sizeof y, "%.6f", b);
    return std::string_view(x) == std::string_view(y);
}

// Puts a remembered filter back however the pass ends.
class FilterRestore {
public:
    explicit FilterRestore(RecordTable& table) : m_table(table), m_filter(table.filter()) {
        if (!m_filter.empty())
            m_table.clearFilter();
    }
    ~FilterRestore() {
        if (m_filter.empty())
            return;
        try {
            m_table.setFilter(m_filter);
        } catch (...) {
        }
    }
    FilterRestore(const FilterRestore&) = delete;
    FilterRestore& operator=(const FilterRestore&) = delete;

private:
    RecordTable& m_table;
    std::string m_filter;
};

// What the pass needs of one contract: looked up and parsed once per pass rather than once per
// position, since a pass reads the same few contracts for every position on them.
struct ContractFigures {
    CleanText<10> code{std::string_view()};
    bool priced = false;  // in both dictionaries; a position on any other contract keeps its figures
    double size = 0;
    int16_t tradingCcy = 0;
    int16_t quoteMethod = 0;
    double bid = 0;
    double ask = 0;
};

ContractFigures figuresOf(std::string_view text, const ContractDictionary& contracts,
                          const RateDictionary& rates) {
    ContractFigures f;
    f.code = CleanText<10>(text);
    const CContractInfo* info = contracts.find(f.code.view());
    const CFxRecord* price = rates.find(f.code.view());
    if (!info || !price)
        return f;
    f.priced = true;
    f.size = info->ContractSize();
    f.tradingCcy = codeToInt16(info->TradingCCY());
    f.quoteMethod = codeToInt16(info->RateDisplayNotationCode());
    f.bid = price->Bid();
    f.ask = price->Ask();
    return f;
}

// The figures of each contract met during one pass, by the contract text as the table holds it:
// open addressing over a power-of-two table, the text compared as two words, so each position
// costs a hash and a comparison and the pass stays linear in the positions. Only the first ten
// characters of the text make the code, so only they make the key.
class ContractCache {
public:
    static constexpr size_t kCodeWidth = 10;

    ContractCache(const ContractDictionary& contracts, const RateDictionary& rates)
        : m_contracts(contracts), m_rates(rates), m_slots(16) {}

    // The figures of the contract, taken from the dictionaries the first time it is met. Throws
    // TerminalFault there when its codes are no numbers, as the position reading them would.
    const ContractFigures& figures(std::string_view text) {
        text = text.substr(0, kCodeWidth);
        const Key key(text);
        const size_t mask = m_slots.size() - 1;
        size_t i = key.hash() & mask;
        for (; m_slots[i].used; i = (i + 1) & mask) {
            if (m_slots[i].key == key)
                return m_slots[i].figures;
        }
        const ContractFigures found = lookUp(text);
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        return insert(key, found);
    }

private:
    // The text's bytes, at most sixteen, as two words (zero beyond the text). Read with loads that
    // stay inside the text: a short text is taken as two overlapping halves, whose common bytes
    // are the same on both sides of the OR.
    struct Key {
        Key() = default;
        explicit Key(std::string_view text) : size(text.size()) {
            const char* p = text.data();
            if (size >= 8) {
                std::memcpy(&low, p, sizeof low);
                if (size > 8) {
                    uint64_t tail;
                    std::memcpy(&tail, p + size - 8, sizeof tail);
                    high = tail >> (8 * (16 - size));
                }
            } else if (size >= 4) {
                uint32_t head;
                uint32_t tail;
                std::memcpy(&head, p, sizeof head);
                std::memcpy(&tail, p + size - 4, sizeof tail);
                low = head | (uint64_t{tail} << (8 * (size - 4)));
            } else {
                for (size_t i = 0; i < size; ++i)
                    low |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
            }
        }
        size_t hash() const {
            const uint64_t h = (low * 0x9E3779B97F4A7C15ull) ^ ((high + size) * 0xC2B2AE3D27D4EB4Full);
            return static_cast<size_t>(h ^ (h >> 29));
        }
        bool operator==(const Key&) const = default;

        uint64_t low = 0;
        uint64_t high = 0;
        size_t size = 0;
    };
    static_assert(ContractCache::kCodeWidth <= 16, "a key holds sixteen characters");
    static_assert(std::endian::native == std::endian::little, "a key's bytes are laid out low first");

    struct Slot {
        Key key;
        ContractFigures figures;
        bool used = false;
    };

    ContractFigures lookUp(std::string_view text) const { return figuresOf(text, m_contracts, m_rates); }
    const ContractFigures& insert(const Key& key, const ContractFigures& figures) {
        const size_t mask = m_slots.size() - 1;
        size_t i = key.hash() & mask;
        while (m_slots[i].used)
            i = (i + 1) & mask;
        m_slots[i] = {key, figures, true};
        ++m_used;
        return m_slots[i].figures;
    }
    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.used)
                insert(slot.key, slot.figures);
    }

    const ContractDictionary& m_contracts;
    const RateDictionary& m_rates;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// A cell's text formatted again in the refresh's format; a text that is no number stays as it is.
template <typename Format>
void reformat(GridModel& grid, int row, int col, Format format) {
    bool ok = false;
    const double value = QLocale(QLocale::English).toDouble(grid.cell(row, col).text.trimmed(), &ok);
    if (ok)
        grid.setTextLatin1(row, col, format(value));
}

}  // namespace

std::string_view PositionFigureText::rate(double value, int decimals) {
    if (decimals >= 0) {
        m_rate.format(value, decimals);
        return m_rate.view();
    }
    if (!std::isfinite(value))
        return {};
    // As rateText writes a rate without a format: up to 15 significant digits, a capital E.
    const int size = std::snprintf(m_plain, sizeof m_plain, "%.15G", value);
    return {m_plain, static_cast<size_t>(std::clamp(size, 0, static_cast<int>(sizeof m_plain) - 1))};
}

std::string_view PositionFigureText::amount(double value) {
    m_amount.format(value);
    return m_amount.view();
}

int16_t codeToInt16(std::string_view code) {
    const CleanText<32> clean(code);
    const std::string text(clean.view());
    if (text.empty())
        throw TerminalFault("Type mismatch: empty code");
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw TerminalFault("Type mismatch: code \"" + text + "\" is not a number");
    const double rounded = std::nearbyint(value);  // halves to even, the conversion's rule
    if (rounded < -32768 || rounded > 32767)
        throw TerminalFault("Overflow: code \"" + text + "\"");
    return static_cast<int16_t>(rounded);
}

namespace {

// The columns a pass reads and writes.
constexpr int kSideCol = col(PositionField::BuySellCode);
constexpr int kLotsCol = col(PositionField::Lots);
constexpr int kRateCol = col(PositionField::Rate);
constexpr int kCurrentCol = col(PositionField::CurrentRate);
constexpr int kPLCol = col(PositionField::FloatingPL);
constexpr int kContractCol = col(PositionField::ContractFx);

// One position valued at its contract's figures: false when it keeps its figures (its contract is
// not priced, the price is no number, or the current rate already shows the price). read(column)
// gives a field, write(column, value) sets one.
template <typename Read, typename Write>
bool revalue(const ContractFigures& figures, Read read, Write write) {
    if (!figures.priced)
        return false;
    const CleanText<1> side(read(kSideCol).text());
    const bool buy = side.view() == "B";
    const double picked = (figures.quoteMethod == figures.tradingCcy) == buy ? figures.bid : figures.ask;
    // A price that is no number (a broken snapshot record) is no price: the figures stay.
    if (!std::isfinite(picked))
        return false;
    if (sameAtSixDecimals(read(kCurrentCol).number(), picked))
        return false;
    const double lots = read(kLotsCol).number();
    const double openRate = read(kRateCol).number();
    const double pl =
        CMsgHandler::CalculateFloatingPL(openRate, picked, figures.size, lots, figures.tradingCcy,
                                         figures.quoteMethod, figures.code.view(), side.view(), {}, 0, 0, 0);
    write(kPLCol, pl);
    write(kCurrentCol, picked);
    return true;
}

bool sameFigures(const ContractFigures& a, const ContractFigures& b) {
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return a.code.view() == b.code.view() && a.priced == b.priced && same(a.size, b.size) &&
           a.tradingCcy == b.tradingCcy && a.quoteMethod == b.quoteMethod && same(a.bid, b.bid) &&
           same(a.ask, b.ask);
}

}  // namespace

int recalculateOpenPositions(RecordTable& positions, const ContractDictionary& contracts,
                             const RateDictionary& rates, std::string_view contractCode) {
    FilterRestore restore(positions);
    const CleanText<64> code(contractCode);
    if (positions.empty() || !code.view().empty())
        return 0;

    ContractCache cache(contracts, rates);
    const auto read = [&positions](int column) -> const FieldValue& { return positions.value(column); };
    const auto write = [&positions](int column, double value) { positions.setValue(column, value); };
    int rewritten = 0;
    for (positions.moveFirst(); !positions.eof(); positions.moveNext()) {
        const ContractFigures& figures = cache.figures(positions.value(kContractCol).text());
        if (!revalue(figures, read, write))
            continue;
        positions.update();
        ++rewritten;
    }
    return rewritten;
}

// The positions on one contract text (its first ten characters, as the pass keys contracts) and
// the figures they were last valued at.
struct FloatingPLPass::Group {
    std::string text;
    ContractFigures figures;
    std::vector<RecordTable::Slot> members;
};

FloatingPLPass::FloatingPLPass() = default;
FloatingPLPass::~FloatingPLPass() = default;

int FloatingPLPass::run(RecordTable& positions, const ContractDictionary& contracts,
                        const RateDictionary& rates) {
    if (!m_grouped || positions.changeCount() != m_seenChanges)
        return wholePass(positions, contracts, rates);
    m_grouped = false;  // until this run ends without a fault
    // A contract's record never changes once filed, so while no contract was added a priced group
    // needs only its prices read again.
    const bool sameContracts = contracts.count() == m_seenContracts;
    int rewritten = 0;
    for (Group& group : m_groups) {
        const CFxRecord* price =
            sameContracts && group.figures.priced ? rates.find(group.figures.code.view()) : nullptr;
        ContractFigures figures = group.figures;
        if (price) {
            figures.bid = price->Bid();
            figures.ask = price->Ask();
        } else {
            figures = figuresOf(group.text, contracts, rates);
        }
        if (sameFigures(figures, group.figures))
            continue;
        group.figures = figures;
        for (const RecordTable::Slot slot : group.members) {
            const auto read = [&](int column) -> const FieldValue& {
                return positions.valueOfSlot(slot, column);
            };
            const auto write = [&](int column, double value) {
                positions.setValueOfSlot(slot, column, value);
            };
            if (revalue(figures, read, write))
                ++rewritten;
        }
    }
    m_seenChanges = positions.changeCount();
    m_seenContracts = contracts.count();
    m_grouped = true;
    return rewritten;
}

int FloatingPLPass::wholePass(RecordTable& positions, const ContractDictionary& contracts,
                              const RateDictionary& rates) {
    m_grouped = false;
    m_groups.clear();
    const int rewritten = recalculateOpenPositions(positions, contracts, rates, {});

    // Group the live rows by contract text; the figures are the ones the pass just used.
    const int contractCol = qv::col(qv::PositionField::ContractFx);
    std::unordered_map<std::string, size_t> groupOf;
    ContractCache cache(contracts, rates);
    for (RecordTable::Slot slot = 0; slot < positions.slotCount(); ++slot) {
        if (!positions.slotLive(slot))
            continue;
        const std::string& text = positions.valueOfSlot(slot, contractCol).text();
        std::string key = text.substr(0, ContractCache::kCodeWidth);
        auto [it, added] = groupOf.try_emplace(key, m_groups.size());
        if (added)
            m_groups.push_back({std::move(key), cache.figures(text), {}});
        m_groups[it->second].members.push_back(slot);
    }
    m_seenChanges = positions.changeCount();
    m_seenContracts = contracts.count();
    m_grouped = true;
    return rewritten;
}

bool recalculateFloatingPL(ErrorReporter& errors, TradingTables& tables, const ContractDictionary& contracts,
                           const RateDictionary& rates) {
    const bool ok = CMsgHandler::CalculateFloatingPLforOpenPositions(errors, tables.OpenPositionTable(),
                                                                     contracts, rates, {});
    emit tables.floatingPLRecalculated();
    return ok;
}

}  // namespace qv

namespace CMsgHandler {

bool CalculateFloatingPLforOpenPositions(qv::ErrorReporter& errors, qv::RecordTable& positions,
                                         const qv::ContractDictionary& contracts,
                                         const qv::RateDictionary& rates, std::string_view contractCode) {
    return errors.guardToLog(
        qv::kCMsgHandler, [&] { qv::recalculateOpenPositions(positions, contracts, rates, contractCode); });
}

double CalculateFloatingPL(double ExecutedRate, double CurrentRate, double ContractSize, double Lots,
                           int16_t TradingCCY, int16_t QuoteMethod, std::string_view /*ContractFx*/,
                           std::string_view BuySellCode, std::string_view FPLConvContractFx,
                           int16_t FPLConvContractQuoteMethod, double FPLConvBidRate, double FPLConvAskRate) {
    const qv::CleanText<16> sideText(BuySellCode);
    const bool buy =
        sideText.view().size() == 1 && std::toupper(static_cast<unsigned char>(sideText.view()[0])) == 'B';
    double first = buy ? ExecutedRate : CurrentRate;
    double second = buy ? CurrentRate : ExecutedRate;
    if (TradingCCY != QuoteMethod) {
        first = qv::divide(1, first);
        second = qv::divide(1, second);
    }
    double pl = std::fabs(Lots) * ((second - first) * ContractSize);
    if (TradingCCY == 2)
        pl = QuoteMethod == 1 ? pl * CurrentRate : qv::divide(pl, CurrentRate);
    if (!qv::CleanText<16>(FPLConvContractFx).view().empty()) {
        if (FPLConvContractQuoteMethod == 1)
            pl = pl > 0 ? pl * FPLConvBidRate : pl * FPLConvAskRate;
        else
            pl = pl > 0 ? qv::divide(pl, FPLConvAskRate) : qv::divide(pl, FPLConvBidRate);
    }
    return pl;
}

void DisplayOpenPositions(qv::ErrorReporter& errors, qv::GridModel& grid, qv::RecordTable& positions,
                          const qv::ContractDictionary& contracts, int refColumn, int rateColumn,
                          int plColumn) {
    errors.guardToLog(qv::kCMsgHandler, [&] {
        const bool redraw = grid.redraw();
        grid.setRedraw(false);
        struct RestoreRedraw {
            qv::GridModel& grid;
            bool on;
            ~RestoreRedraw() { grid.setRedraw(on); }
        } restore{grid, redraw};
        if (positions.empty())
            return;

        struct Figures {
            double rate;
            double pl;
            int decimals;
        };
        std::unordered_map<std::string, Figures> byRef;
        const int refCol = qv::col(qv::PositionField::RefNum);
        const int contractCol = qv::col(qv::PositionField::ContractFx);
        const int rateCol = qv::col(qv::PositionField::CurrentRate);
        const int plCol = qv::col(qv::PositionField::FloatingPL);
        const size_t count = positions.recordCount();
        byRef.reserve(count);
        qv::ContractRateFormat formats(errors, contracts);
        for (size_t i = 0; i < count; ++i) {
            // The last of two rows with one reference wins, as a scan of the whole table would.
            byRef[qv::cleanText(positions.valueAt(i, refCol).text())] = {
                positions.valueAt(i, rateCol).number(), positions.valueAt(i, plCol).number(),
                formats.decimals(qv::listcell::textOf(positions.valueAt(i, contractCol)))};
        }

        qv::PositionFigureText text;
        const auto amount = [&text](double value) { return text.amount(value); };
        grid.setRows(static_cast<int>(count) + 1);
        for (int row = 1; row < grid.rows(); ++row) {
            const QString cell = grid.cell(row, refColumn).text;
            const auto it = byRef.find(cell.trimmed().toStdString());
            if (it != byRef.end()) {
                grid.setTextLatin1(row, rateColumn, text.rate(it->second.rate, it->second.decimals));
                grid.setTextLatin1(row, plColumn, text.amount(it->second.pl));
                continue;
            }
            // Whose rate it is the row does not say: its rate stays as it was written.
            qv::reformat(grid, row, plColumn, amount);
        }
        grid.setRows(static_cast<int>(count) + 2);
    });
}

}  // namespace CMsgHandler
