// The trading subsystem's wiring: the record messages, the tables' clean-ups, the floating P&L on
// the price path and the five list windows.
#include "app/terminal.h"
#include "trading/trading_messages.h"

namespace qv {

void Terminal::wireTrading() {
    registerTradingHandlers(m_dispatcher, m_trading, m_errors);
    m_market.priceListeners().setListener(PriceSlot::FloatingPL, &m_floatingPL);
    QObject::connect(&m_main, &frmMain::mnuRefreshPL_Click, [this] { m_floatingPL.refresh(); });
    QObject::connect(&m_session, &SessionController::clearUpKeepWindows,
                     [this] { m_trading.cleanActive(m_errors); });
    const auto cleanEverything = [this] { m_trading.cleanAll(m_errors); };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, cleanEverything);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, cleanEverything);

    wireViewMenu(m_activeTrades, &frmMain::mnuActiveTrade_Click);
    wireViewMenu(m_inactiveTrades, &frmMain::mnuInactiveTrade_Click);
    wireViewMenu(m_activeOrders, &frmMain::mnuActiveOrder_Click);
    wireViewMenu(m_inactiveOrders, &frmMain::mnuViewInactiveOrders_Click);
    wireViewMenu(m_openPositions, &frmMain::mnuOpenPos_Click);
    QObject::connect(&m_session, &SessionController::showActiveTrades, [this] { m_activeTrades.show(); });
    QObject::connect(&m_session, &SessionController::showActiveOrders, [this] { m_activeOrders.show(); });
    QObject::connect(&m_session, &SessionController::showOpenPositions, [this] { m_openPositions.show(); });

    // The trade and order lists show their tables through their models whenever they open, so they
    // load on first use; after a reload the active lists show their tables again. The open position
    // list still keeps its grid cell by cell: it loads hidden on message 84 to follow the table.
    m_windows.add(m_activeTrades, {.menuName = menu::ActiveTrade, .refill = [this] {
                                       m_activeTrades.get()->Act_InitTypeOneEnd_ReConnect();
                                   }});
    m_windows.add(m_activeOrders, {.menuName = menu::ActiveOrder, .refill = [this] {
                                       m_activeOrders.get()->Act_InitTypeOneEnd_ReConnect();
                                   }});
    m_windows.add(m_inactiveOrders,
                  {.menuName = menu::InactiveOrders,
                   .enable = [this](bool enabled) { m_inactiveOrders.get()->setSearchEnabled(enabled); }});
    m_windows.add(m_inactiveTrades,
                  {.menuName = menu::InactiveTrade,
                   .enable = [this](bool enabled) { m_inactiveTrades.get()->setSearchEnabled(enabled); }});
    m_windows.add(m_openPositions,
                  {.menuName = menu::OpenPos,
                   .loadOnInitialLoad = true,
                   .enable = [this](bool enabled) { m_openPositions.get()->setGridEnabled(enabled); },
                   .refill = [this] { m_openPositions.get()->Act_InitTypeOneEnd_ReConnect(); }});
}

}  // namespace qv
