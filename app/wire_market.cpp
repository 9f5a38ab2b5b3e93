// The market subsystem's wiring: the price messages, the price tables' resets and the price window.
#include "app/terminal.h"
#include "market/market_messages.h"
#include "shell/grid_view.h"

namespace qv {

void Terminal::wireMarket() {
    registerMarketHandlers(m_dispatcher, m_market, m_errors);
    // The price tables are reset at each log-on, before any prices arrive.
    QObject::connect(&m_session, &SessionController::initSetting, [this] { m_market.resetForLogon(); });
    QObject::connect(&m_session, &SessionController::showPriceFeed, [this] { m_priceFeed.show(); });
    QObject::connect(&m_main, &frmMain::mnuRatePrice_Click, [this] { m_priceFeed.show(); });
    // Prices are dropped both before a complete reload and at the disconnect.
    const auto dropPrices = [this] { m_market.clearPrices(); };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, dropPrices);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, dropPrices);

    // The window set turns only the price grid on or off, not the whole window.
    m_windows.add(m_priceFeed, {.enable = [this](bool enabled) {
                      m_priceFeed.get()->gridPriceFeed()->setEnabled(enabled);
                  }});
}

}  // namespace qv
