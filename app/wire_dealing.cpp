// The dealing subsystem's wiring: its messages, the deal and warning windows with their policies, the
// price window's double click that opens a deal, and the dealing state's resets at the session's
// hooks (at log-on and at the end of the initial load).
#include "app/terminal.h"
#include "shell/grid_view.h"

namespace qv {

void Terminal::wireDealing() {
    m_dealing.registerMessages(m_dispatcher);
    m_dealing.setWindows({
        [this] { return m_dealWindow.get(); },
        [this]() -> frmAddTrade& { return m_dealWindow.show(); },
        [this] { m_dealWindow.unload(); },
        [this]() -> frmWarning& { return m_warningWindow.show(); },
    });

    QObject::connect(&m_session, &SessionController::initSetting, [this] { m_dealing.initSetting(); });
    QObject::connect(&m_session, &SessionController::initialLoadFinished,
                     [this] { m_dealing.initialLoadFinished(); });

    // The price window is created when the initial load completes and again after a disconnect;
    // each new one is connected once.
    const auto listenToPriceWindow = [this] {
        frmPriceFeed* feed = m_priceFeed.get();
        if (!feed || feed == m_dealClickSource)
            return;
        m_dealClickSource = feed;
        QObject::connect(feed, &frmPriceFeed::priceDoubleClicked, feed, [this, feed](int row, int) {
            m_dealing.Act_Click_PriceFeed(feed->contractAt(row), PriceFeedClick{});
        });
    };
    QObject::connect(&m_session, &SessionController::showPriceFeed, listenToPriceWindow);
    QObject::connect(&m_main, &frmMain::mnuRatePrice_Click, listenToPriceWindow);

    // The deal window goes with a lost connection, the reload and the disconnect; the notice window
    // only with the disconnect.
    m_windows.add(m_dealWindow, {.unloadOnConnectionLost = true});
    m_windows.add(m_warningWindow, {.unloadOnReload = false});
}

}  // namespace qv
