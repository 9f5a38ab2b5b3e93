/*
 * Coalesces price ticks into one floating P&L pass. A tick starts the zero-interval, single-shot
 * timer only when none is pending, so the pass runs once on the next turn of the event loop.
 * refresh() cancels any pending tick, invalidates the kept pass and runs it at once. The pass runs
 * under the error guard, and the tables announce the result afterwards.
 */
#include "trading/floating_pl_driver.h"

#include "shell/error_report.h"
#include "trading/trading_tables.h"

namespace qv {

FloatingPLDriver::FloatingPLDriver(ErrorReporter& errors, TradingTables& tables, const MarketData& market)
    : m_errors(errors), m_tables(tables), m_market(market) {
    m_timer.setObjectName(QStringLiteral("tmrFloatingPL"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &FloatingPLDriver::tmrFloatingPL_Timer);
}

void FloatingPLDriver::onPriceUpdate(const PriceTick&) {
    // A tick that arrives while a pass is pending adds nothing more to the queue.
    if (!m_timer.isActive())
        m_timer.start();
}

void FloatingPLDriver::tmrFloatingPL_Timer() {
    m_timer.stop();
    CalculateFloatingPLforOpenPositions();
}

void FloatingPLDriver::refresh() {
    m_timer.stop();
    // Invalidating first makes this a whole pass rather than one over only the contracts that
    // moved.
    m_pass.invalidate();
    CalculateFloatingPLforOpenPositions();
}

// The pass kept between updates, then the announcement (also after a fault, so the grid shows what
// the table holds).
void FloatingPLDriver::CalculateFloatingPLforOpenPositions() {
    m_errors.guardToLog(QStringLiteral("CMsgHandler"), [&] {
        m_pass.run(m_tables.OpenPositionTable(), m_market.ContractDict, m_market.RateDict);
    });
    emit m_tables.floatingPLRecalculated();
}

}  // namespace qv
