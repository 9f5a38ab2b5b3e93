// Drives the floating P&L from the market's price announcements: after each price message 50 once
// the initial load is done, every open position is revalued and the trading tables announce it, so
// the open position window copies the new figures. Registered in the market's floating P&L slot.
#pragma once

#include "market/market_data.h"
#include "market/price_listeners.h"

namespace qv {

class ErrorReporter;
class TradingTables;

class FloatingPLDriver : public PriceListener {
public:
    FloatingPLDriver(ErrorReporter& errors, TradingTables& tables, const MarketData& market)
        : m_errors(errors), m_tables(tables), m_market(market) {}

    void onPriceUpdate(const PriceTick& tick) override;
    // The hidden menu command: revalue and redraw now.
    void refresh();

private:
    ErrorReporter& m_errors;
    TradingTables& m_tables;
    const MarketData& m_market;
};

}  // namespace qv
