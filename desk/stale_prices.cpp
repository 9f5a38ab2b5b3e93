#include "desk/stale_prices.h"

#include "desk/tick_history.h"
#include "market/fx_record.h"
#include "market/price_feed_grid.h"
#include "shell/clock.h"
#include "shell/grid_view.h"

namespace qv {

namespace {

// The cells a price recolours; the grey goes on exactly those, so the next price takes it off.
constexpr int kRateCells[] = {PriceFeedCol::Bid, PriceFeedCol::Ask, PriceFeedCol::HighAsk,
                              PriceFeedCol::LowBid};

}  // namespace

StalePrices::StalePrices(const RateDictionary& rates, const TickHistory& ticks, const Clock& clock,
                         std::function<Grid*()> grid, QObject* parent)
    : QObject(parent), m_rates(rates), m_ticks(ticks), m_clock(clock), m_grid(std::move(grid)) {
    m_timer.setObjectName(QStringLiteral("tmrStale"));
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &StalePrices::tmrStale_Timer);
}

void StalePrices::tmrStale_Timer() {
    Grid* grid = m_grid ? m_grid() : nullptr;
    const QDateTime now = m_clock.now();
    for (int i = 0; i < m_rates.count(); ++i) {
        const std::string& key = m_rates.keyAt(i);
        const QString contract = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
        const TickRing* ring = m_ticks.ticks(key);
        const uint64_t count = ring ? ring->received() : 0;
        auto seen = m_seen.find(contract);
        if (seen == m_seen.end() || seen->count != count) {
            // A price came (its own colour is on the row already), or the contract is new here.
            m_seen.insert(contract, {count, now, false});
            continue;
        }
        if (seen->since.secsTo(now) < kQuietSeconds)
            continue;
        seen->stale = true;
        const int row = m_rates.at(i).PosNum();
        if (!grid || row < 1 || row >= grid->rows())
            continue;
        for (int col : kRateCells)
            grid->setForeRgb(row, col, kGrey);
    }
}

}  // namespace qv
