// The grey of prices gone quiet: a price window row whose contract has had no price for 15 seconds
// shows its bid, ask, high and low in grey until its next price, whose own colour then replaces it.
// Only the display changes; nothing is stored. A named timer (tmrStale, once a second) compares each
// contract's count of prices in the tick history with the count it saw before, so the price path
// itself does no extra work; "now" comes from the clock.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace qv {

class Clock;
class Grid;
class RateDictionary;
class TickHistory;

class StalePrices : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietSeconds = 15;
    static constexpr int kInterval = 1000;
    static constexpr QRgb kGrey = 0xFFA0A0A0;

    // grid gives the price window's grid while there is one.
    StalePrices(const RateDictionary& rates, const TickHistory& ticks, const Clock& clock,
                std::function<Grid*()> grid, QObject* parent = nullptr);

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    // A new log-on or a new price window: every contract counts as heard from now.
    void reset() { m_seen.clear(); }

    // tmrStale's tick, which tests call directly.
    void tmrStale_Timer();
    QTimer& tmrStale() { return m_timer; }
    // Whether the contract's row was greyed at the last tick.
    bool isStale(const QString& contract) const { return m_seen.value(contract).stale; }

private:
    struct Seen {
        uint64_t count = 0;
        QDateTime since;
        bool stale = false;
    };

    const RateDictionary& m_rates;
    const TickHistory& m_ticks;
    const Clock& m_clock;
    std::function<Grid*()> m_grid;
    QTimer m_timer;
    QHash<QString, Seen> m_seen;
};

}  // namespace qv
