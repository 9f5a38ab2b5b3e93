#include "app/terminal.h"

#include "market/market_messages.h"
#include "session/receive_path.h"
#include "shell/grid_view.h"
#include "trading/trading_messages.h"

namespace qv {

namespace {

QString statusText(MenuState state, const SessionState& session, const ConnectionSettings& settings) {
    switch (state) {
        case MenuState::LoggedOff:
            return QObject::tr("Not connected");
        case MenuState::LogOnInProgress:
            return QObject::tr("Connecting to %1:%2").arg(settings.Host).arg(settings.Port);
        case MenuState::Ready:
            return QObject::tr("Logged on as %1").arg(session.CurrentClientCode);
        case MenuState::Reconnecting:
            return QObject::tr("Connection lost, reconnecting");
    }
    return {};
}

}  // namespace

Terminal::Terminal(ProgramFolder folder, const QString& version)
    : m_folder(std::move(folder)),
      m_errorLog(m_folder.path(), m_clock),
      m_errors(m_boxes, m_clock, m_errorLog),
      m_words(m_errors),
      m_loginFile(
          m_folder.file(QLatin1String(LoginFile::kFileName)),
          DeploymentSettings::read(m_folder.file(QLatin1String(DeploymentSettings::kFileName)), m_boxes),
          m_errors),
      m_main(version, m_folder.imgFolder()),
      m_messages(m_words, m_errors, m_folder.imgFolder()),
      m_loading(m_words, m_boxes, m_errors),
      m_login(new frmLogin(m_folder.imgFolder(), m_main.childHost())),
      m_config(new frmConfig(m_settings, m_loginFile, m_boxes, m_folder.imgFolder(), &m_main)),
      m_session({m_state, m_settings, m_loginFile, m_socket, m_framer, m_errors, m_words, m_clock, m_messages,
                 m_loading, *m_login, m_folder.langFolder()}),
      m_buttons(m_folder.imgFolder(), QStringLiteral("button")),
      m_market(m_state),
      m_floatingPL(m_errors, m_trading, m_market),
      m_priceFeed(m_main.mdiArea(), [this] {
          return new frmPriceFeed(m_market, m_words, m_buttons, m_errors, m_folder.imgFolder());
      }),
      m_listContext{m_trading, m_words,  m_errors, m_buttons, m_messages, m_clock, m_market.ContractDict,
                    m_socket,  m_folder.imgFolder(), &m_state.codePage},
      m_activeTrades(m_main.mdiArea(), [this] { return new frmViewTraders(m_listContext); }),
      m_activeOrders(m_main.mdiArea(), [this] { return new frmViewOrders(m_listContext); }),
      m_inactiveOrders(m_main.mdiArea(), [this] { return new frmViewInactiveOrders(m_listContext); }),
      m_inactiveTrades(m_main.mdiArea(), [this] { return new frmViewInactiveTraders(m_listContext); }),
      m_openPositions(m_main.mdiArea(), [this] { return new frmViewAllOpenPos(m_listContext); }) {
    m_boxes.setParent(&m_main);
    m_messages.setHost(m_main.mdiArea());
    m_loading.setHost(m_main.childHost());
    m_login->hide();

    connectReceivePath(
        m_socket, m_framer, m_dispatcher, m_errors,
        {[this](int image) { m_main.setConnectionPicture(image); }, [this] { m_session.proxyAccepted(); }});
    m_session.registerMessages(m_dispatcher);

    wireSessionToMainWindow();
    wireMainWindowToSession();
    QObject::connect(m_login, &frmLogin::cmdLink_Click, m_config, &frmConfig::showDialog);
    QObject::connect(&m_messages, &MessageWindow::closedByUser, &m_main, [this] { m_main.activateWindow(); });

    // Subsystems above the session subscribe here: their message handlers on m_dispatcher, their
    // tables and windows on m_session's hooks (see session_controller.h for the order), and their
    // windows on m_main's menu commands.
    wireMarket();
    wireTrading();
    wireTradingWindows();
}

// The child windows belong to the main window, which is destroyed after the market data and the
// tables they read (the price window detaches itself from the market as it goes); they are closed
// first, while everything they use is still there.
Terminal::~Terminal() {
    m_openPositions.unload();
    m_inactiveTrades.unload();
    m_inactiveOrders.unload();
    m_activeOrders.unload();
    m_activeTrades.unload();
    m_priceFeed.unload();
}

void Terminal::wireMarket() {
    registerMarketHandlers(m_dispatcher, m_market, m_errors);
    QObject::connect(&m_session, &SessionController::initSetting, [this] { m_market.resetForLogon(); });
    QObject::connect(&m_session, &SessionController::showPriceFeed, [this] { m_priceFeed.show(); });
    QObject::connect(&m_main, &frmMain::mnuRatePrice_Click, [this] { m_priceFeed.show(); });
    QObject::connect(&m_session, &SessionController::clearUpKeepWindows, [this] {
        if (auto* window = m_priceFeed.get())
            window->gridPriceFeed()->setEnabled(false);
    });
    QObject::connect(&m_session, &SessionController::initTypeOneEndReconnect, [this] {
        if (auto* window = m_priceFeed.get())
            window->gridPriceFeed()->setEnabled(true);
    });
    const auto dropPrices = [this] {
        m_market.clearPrices();
        m_priceFeed.unload();
    };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, dropPrices);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, dropPrices);
}

void Terminal::wireTrading() {
    registerTradingHandlers(m_dispatcher, m_trading, m_errors);
    m_market.priceListeners().setListener(PriceSlot::FloatingPL, &m_floatingPL);
    QObject::connect(&m_main, &frmMain::mnuRefreshPL_Click, [this] { m_floatingPL.refresh(); });
    QObject::connect(&m_session, &SessionController::clearUpKeepWindows,
                     [this] { m_trading.cleanActive(m_errors); });
    const auto cleanEverything = [this] {
        m_trading.cleanAll(m_errors);
        m_enquiry.cleanAll(m_errors);
    };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, cleanEverything);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, cleanEverything);
}

void Terminal::wireSessionToMainWindow() {
    QObject::connect(&m_session, &SessionController::menuStateChanged, &m_main, &frmMain::setMenuState);
    QObject::connect(&m_session, &SessionController::menuStateChanged, &m_main, [this](MenuState state) {
        m_main.setStatusText(statusText(state, m_state, m_settings));
    });
    QObject::connect(&m_session, &SessionController::menuEnabledChanged, &m_main, &frmMain::setMenuEnabled);
    QObject::connect(&m_session, &SessionController::menuCheckedChanged, &m_main, &frmMain::setMenuChecked);
    QObject::connect(&m_session, &SessionController::connectionPictureChanged, &m_main,
                     &frmMain::setConnectionPicture);
    // A refused or timed-out log-on keeps its menus until Disconnect, but no longer connects.
    QObject::connect(&m_session, &SessionController::logOnAbandoned, &m_main,
                     [this] { m_main.setStatusText(statusText(MenuState::LoggedOff, m_state, m_settings)); });
    QObject::connect(&m_session, &SessionController::menuWordsChanged, &m_main,
                     [this] { m_main.Act_InitMenuWords_frmMain(m_words); });
}

void Terminal::wireMainWindowToSession() {
    QObject::connect(&m_main, &frmMain::mnuLogin_Click, &m_session, &SessionController::mnuLogin_Click);
    QObject::connect(&m_main, &frmMain::mnuDisconnect_Click, &m_session,
                     &SessionController::mnuDisconnect_Click);
}

template <typename Window>
void Terminal::wireViewMenu(ChildWindow<Window>& window, void (frmMain::*command)(), const QString& menuName) {
    QObject::connect(&m_main, command, [this, &window, menuName] {
        m_main.setMenuChecked(menuName, true);
        window.show();
        QObject::connect(window.get(), &ListWindow::closedByButton, &m_main,
                         [this, menuName] { m_main.setMenuChecked(menuName, false); }, Qt::UniqueConnection);
    });
}

void Terminal::wireTradingWindows() {
    wireViewMenu(m_activeTrades, &frmMain::mnuActiveTrade_Click, QStringLiteral("mnuActiveTrade"));
    wireViewMenu(m_inactiveTrades, &frmMain::mnuInactiveTrade_Click, QStringLiteral("mnuInactiveTrade"));
    wireViewMenu(m_activeOrders, &frmMain::mnuActiveOrder_Click, QStringLiteral("mnuActiveOrder"));
    wireViewMenu(m_inactiveOrders, &frmMain::mnuViewInactiveOrders_Click,
                 QStringLiteral("mnuViewInactiveOrders"));
    wireViewMenu(m_openPositions, &frmMain::mnuOpenPos_Click, QStringLiteral("mnuOpenPos"));

    // Loaded hidden on message 84 so their grids exist before anything is shown.
    QObject::connect(&m_session, &SessionController::loadViewForms, [this] {
        m_activeTrades.load();
        m_activeOrders.load();
        m_inactiveOrders.load();
        m_inactiveTrades.load();
        m_openPositions.load();
    });
    QObject::connect(&m_session, &SessionController::showActiveTrades, [this] { m_activeTrades.show(); });
    QObject::connect(&m_session, &SessionController::showActiveOrders, [this] { m_activeOrders.show(); });
    QObject::connect(&m_session, &SessionController::showOpenPositions, [this] { m_openPositions.show(); });

    const auto enableAfterReconnect = [this](bool enabled) {
        if (auto* window = m_inactiveOrders.get())
            window->setSearchEnabled(enabled);
        if (auto* window = m_inactiveTrades.get())
            window->setSearchEnabled(enabled);
        if (auto* window = m_openPositions.get())
            window->setGridEnabled(enabled);
    };
    QObject::connect(&m_session, &SessionController::clearUpKeepWindows,
                     [enableAfterReconnect] { enableAfterReconnect(false); });
    QObject::connect(&m_session, &SessionController::initTypeOneEndReconnect, [this, enableAfterReconnect] {
        if (auto* window = m_activeTrades.get())
            window->clearAndRefill();
        if (auto* window = m_activeOrders.get())
            window->clearAndRefill();
        if (auto* window = m_openPositions.get())
            window->clearAndRefill();
        enableAfterReconnect(true);
    });
    const auto unloadAll = [this] {
        m_activeTrades.unload();
        m_activeOrders.unload();
        m_inactiveOrders.unload();
        m_inactiveTrades.unload();
        m_openPositions.unload();
    };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, unloadAll);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, unloadAll);
}

void Terminal::start() {
    m_main.show();
    CAction::Act_Init_AllRecordSet(m_errors, m_trading, m_enquiry);
    m_session.Form_Load();
}

}  // namespace qv
