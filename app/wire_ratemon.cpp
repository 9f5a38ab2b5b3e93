// The rate monitor's wiring: its share of the price snapshot and of the price fan-out, the tiles in
// the main window's area, the Rate Monitor menu entry that opens the list (disabled while the list is
// shown, given back by its Hide button and its unload), the list's unload at the user's disconnect,
// when its pages and place are written, and the tiles' double click into the deal window.
#include "app/terminal.h"

namespace qv {

namespace {

template <typename Window>
void mnuRateMonitorMaster_Click(ErrorReporter& errors, Window& window) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")), [&] { window.show(); });
}

}  // namespace

void Terminal::wireRateMonitor() {
    m_rateMonitor.setTileHost(m_main.mdiArea());
    m_rateMonitor.setWords(&m_words);
    m_market.setSnapshotListener(&m_rateMonitor);
    m_market.priceListeners().setListener(PriceSlot::RateTiles, &m_rateMonitor);

    // The main window has disabled the entry already.
    QObject::connect(&m_main, &frmMain::mnuRateMonitorMaster_Click,
                     [this] { mnuRateMonitorMaster_Click(m_errors, m_rateMonList); });
    QObject::connect(&m_session, &SessionController::rateMonitorUnload, [this] { m_rateMonList.unload(); });

    // A tile's double click opens the deal window on the tile's contract with the tile's lots; the
    // deal window chooses the side.
    QObject::connect(&m_rateMonitor, &RateMonitor::dealRequested,
                     [this](const QString& contract, double lots) {
        PriceFeedClick click;
        click.passOpenPosContract = contract;
        click.passLots = lots;
        m_dealing.Act_Click_PriceFeed(contract, click);
    });

    // The list lives from the menu to the disconnect; the session unloads it then, after the tables
    // are emptied, through rateMonitorUnload.
    m_windows.add(m_rateMonList, {.unloadOnDisconnect = false});
}

frmRateMonList* Terminal::createRateMonList() {
    auto* list = new frmRateMonList(m_rateMonitor, m_boxes);
    QObject::connect(list, &frmRateMonList::menuEntryEnabled, &m_main,
                     [this] { m_main.setMenuEnabled(menu::RateMonitorMaster, true); });
    return list;
}

}  // namespace qv
