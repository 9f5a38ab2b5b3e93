// Drives the floating P&L from the market's price announcements. Every price message 50 once the
// initial load is done asks for a pass; the pass runs once the data that came in together has been
// handled (the next turn of the event loop), so a burst of updates costs one pass, and it walks only
// the positions on the contracts that moved. The trading tables then announce it and the open
// position window copies the new figures. Registered in the market's floating P&L slot.
#pragma once

#include <QObject>
#include <QTimer>

#include "market/market_data.h"
#include "market/price_listeners.h"
#include "trading/floating_pl.h"

namespace qv {

class ErrorReporter;
class TradingTables;

class FloatingPLDriver : public QObject, public PriceListener {
    Q_OBJECT
public:
    FloatingPLDriver(ErrorReporter& errors, TradingTables& tables, const MarketData& market);

    // Asks for a pass at the next turn of the event loop (once, however many updates arrive first).
    void onPriceUpdate(const PriceTick& tick) override;
    // The hidden menu command: a whole pass and a redraw now.
    void refresh();
    // The asked-for pass: tmrFloatingPL's tick, which tests call directly.
    void tmrFloatingPL_Timer();
    bool passPending() const { return m_timer.isActive(); }

private:
    void CalculateFloatingPLforOpenPositions();

    ErrorReporter& m_errors;
    TradingTables& m_tables;
    const MarketData& m_market;
    FloatingPLPass m_pass;
    QTimer m_timer;
};

}  // namespace qv
