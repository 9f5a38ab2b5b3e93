#include "app/terminal.h"

#include "session/receive_path.h"

#include <QFileInfo>

#include "shell/ini_file.h"

namespace qv {

Terminal::Terminal(ProgramFolder folder, const QString& version, WireOptions wire)
    : m_folder(std::move(folder)),
      m_errorLog(m_folder.path(), m_clock),
      m_errors(m_boxes, m_clock, m_errorLog),
      m_words(m_errors),
      m_loginFile(m_folder.file(QLatin1String(LoginFile::kFileName)),
                  DeploymentSettings::read(m_folder.file(QLatin1String(DeploymentSettings::kFileName))),
                  m_errors),
      m_socket(makeWire(wire)),
      m_main(version, m_folder.imgFolder(), &m_words),
      m_messages(m_words, m_errors, m_folder.imgFolder()),
      m_loading(m_words, m_boxes, m_errors),
      m_login(new frmLogin(m_folder.imgFolder(), m_main.childHost())),
      m_config(new frmConfig(m_settings, m_loginFile, m_boxes, m_folder.imgFolder(), &m_main)),
      m_session({m_state, m_settings, m_loginFile, m_socket, m_framer, m_errors, m_words, m_clock, m_messages,
                 m_loading, *m_login, m_folder.langFolder()}),
      m_buttons(m_folder.imgFolder(), QStringLiteral("button")),
      m_market(m_state),
      m_floatingPL(m_errors, m_trading, m_market),
      m_tradingNotices(m_trading, m_words, m_errors, m_messages, &m_state.codePage),
      m_priceFeed(
          m_main.mdiArea(),
          [this] { return new frmPriceFeed(m_market, m_words, m_buttons, m_errors, m_folder.imgFolder()); }),
      m_listContext{m_trading,
                    m_words,
                    m_errors,
                    m_buttons,
                    m_messages,
                    m_clock,
                    m_market.ContractDict,
                    m_socket,
                    m_folder.imgFolder(),
                    &m_state.codePage},
      m_activeTrades(m_main.mdiArea(), [this] { return new frmViewTraders(m_listContext); }),
      m_activeOrders(m_main.mdiArea(), [this] { return new frmViewOrders(m_listContext); }),
      m_inactiveOrders(m_main.mdiArea(), [this] { return new frmViewInactiveOrders(m_listContext); }),
      m_inactiveTrades(m_main.mdiArea(), [this] { return new frmViewInactiveTraders(m_listContext); }),
      m_openPositions(m_main.mdiArea(), [this] { return new frmViewAllOpenPos(m_listContext); }),
      m_clientEnquiry(m_main.mdiArea(), [this] { return newClientEnquiryWindow(); }),
      m_dealing(m_state, m_market, m_trading, m_words, m_errors, m_socket, m_messages, m_folder.imgFolder()),
      m_dealWindow(m_main.mdiArea(), [this] { return new frmAddTrade(m_dealing.context()); }),
      m_warningWindow(m_main.mdiArea(),
                      [this] { return new frmWarning(m_errors, m_words, m_folder.imgFolder()); }),
      m_windows([this](const QString& menuName, bool shown) { m_main.setMenuChecked(menuName, shown); }) {
    m_accessibleNames.install();
    m_boxes.setParent(&m_main);
    m_boxes.setWords(&m_words);
    m_messages.setHost(m_main.mdiArea());
    m_loading.setHost(m_main.childHost());
    m_login->hide();

    ReceivePathHooks receiveHooks{[this](int image) { m_main.setConnectionPicture(image); },
                                  [this] {
                                      if (m_trace)
                                          m_trace->event(trace::Kind::ProxyAccepted);
                                      m_session.proxyAccepted();
                                  },
                                  {}};
    if (m_trace) {
        receiveHooks.onReceived = [this](int16_t id, ByteSpan body) {
            m_trace->message(trace::Kind::Received, id, body);
        };
    }
    connectReceivePath(m_socket, m_framer, m_dispatcher, m_errors, std::move(receiveHooks));
    m_session.registerMessages(m_dispatcher);

    wireSessionToMainWindow();
    wireMainWindowToSession();
    m_config->setWords(&m_words);
    QObject::connect(m_login, &frmLogin::cmdLink_Click, m_config, &frmConfig::showDialog);
    QObject::connect(&m_messages, &MessageWindow::closedByUser, &m_main, [this] { m_main.activateWindow(); });

    // Subsystems above the session subscribe here: their message handlers on m_dispatcher, their
    // tables and windows on m_session's hooks (see session_controller.h for the order), and their
    // windows on m_main's menu commands.
    wireMarket();
    wireTrading();
    wireDealing();
    wireOrders();
    wireEnquiry();
    wireAccount();
    wireRateMonitor();
    wireDesk();
    applyWindowPolicies();
}

// The hidden support setting: "WireTrace=1" in the "Support" section of deploy.ini.
bool Terminal::wireTraceSetting() {
    const QString path = m_folder.file(QLatin1String(DeploymentSettings::kFileName));
    if (!QFileInfo(path).isFile())
        return false;
    clsIniFile ini;
    ini.setFullPath(path);
    ini.setSectionName(QStringLiteral("Support"));
    return ini.GetString(QStringLiteral("WireTrace"), {}).trimmed() == QLatin1String("1");
}

ClientSocket& Terminal::makeWire(WireOptions& options) {
    if (options.replay) {
        auto replay = std::make_unique<ReplaySocket>(std::move(options.replayRecords), options.replaySpeed);
        m_replay = replay.get();
        m_wire = std::move(replay);
    } else {
        m_wire = std::make_unique<TcpClientSocket>();
    }
    if (!options.trace && !wireTraceSetting())
        return *m_wire;
    const QString path = m_folder.file(WireTraceFile::fileNameFor(m_clock.now()));
    m_trace = std::make_unique<WireTraceFile>(path, m_clock);
    if (!m_trace->isOpen()) {
        m_errorLog.LogError(QStringLiteral("The wire trace cannot be written to ") + path + QStringLiteral(": ") +
                                m_trace->errorString(),
                            QStringLiteral("makeWire"), QStringLiteral("Terminal"));
        m_trace.reset();
        return *m_wire;
    }
    m_tracing = std::make_unique<TracingSocket>(*m_wire, *m_trace);
    return *m_tracing;
}

// The child windows belong to the main window, which is destroyed after the market data and the
// tables they read (the price window detaches itself from the market as it goes); they are closed
// first, while everything they use is still there.
Terminal::~Terminal() {
    m_windows.unloadAll();
}

// Every registered window's life, at the session's hooks. Connected after the subsystems' own
// subscriptions, so tables are emptied before the windows that show them are refilled or unloaded.
void Terminal::applyWindowPolicies() {
    QObject::connect(&m_session, &SessionController::loadViewForms, [this] { m_windows.initialLoadDone(); });
    QObject::connect(&m_session, &SessionController::clearUpKeepWindows,
                     [this] { m_windows.connectionLostKeepingWindows(); });
    QObject::connect(&m_session, &SessionController::initTypeOneEndReconnect,
                     [this] { m_windows.reloadEnded(); });
    QObject::connect(&m_session, &SessionController::clearUpReloadAll,
                     [this] { m_windows.reloadStarting(); });
    QObject::connect(&m_session, &SessionController::disconnectCloseAll,
                     [this] { m_windows.disconnected(); });
}

void Terminal::wireSessionToMainWindow() {
    QObject::connect(&m_session, &SessionController::menuStateChanged, &m_main, &frmMain::setMenuState);
    // The status bar speaks the words of now: a log-on may have loaded another language, and
    // words loaded later say the present state again.
    QObject::connect(&m_session, &SessionController::menuStateChanged, &m_main, [this](MenuState state) {
        m_statusState = state;
        m_main.setStatusText(statusLine(state));
        m_main.updateConnectionTip();
    });
    QObject::connect(&m_session, &SessionController::menuEnabledChanged, &m_main, &frmMain::setMenuEnabled);
    QObject::connect(&m_session, &SessionController::menuCheckedChanged, &m_main, &frmMain::setMenuChecked);
    QObject::connect(&m_session, &SessionController::connectionPictureChanged, &m_main,
                     &frmMain::setConnectionPicture);
    // A refused or timed-out log-on keeps its menus until Disconnect, but no longer connects.
    QObject::connect(&m_session, &SessionController::logOnAbandoned, &m_main,
                     [this] { m_main.setStatusText(statusLine(MenuState::LoggedOff)); });
    QObject::connect(&m_session, &SessionController::menuWordsChanged, &m_main, [this] {
        m_main.Act_InitMenuWords_frmMain(m_words);
        m_main.setStatusText(statusLine(m_statusState));
    });
}

QString Terminal::statusLine(MenuState state) const {
    return qv::statusLine(state, m_words, m_settings.Host, m_settings.Port, m_state.CurrentClientCode);
}

void Terminal::wireMainWindowToSession() {
    QObject::connect(&m_main, &frmMain::mnuLogin_Click, &m_session, &SessionController::mnuLogin_Click);
    QObject::connect(&m_main, &frmMain::mnuDisconnect_Click, &m_session,
                     &SessionController::mnuDisconnect_Click);
}

void Terminal::start() {
    m_session.loadLastLanguage();
    m_main.show();
    if (CAction::Act_Init_AllRecordSet(m_errors, m_trading))
        CAction::Act_InitRS_ClientEnquiry(m_errors, m_enquiry);
    m_session.Form_Load();
    if (m_replay)
        logOnToReplay();
}

// A replay logs on by itself with the user the trace logged on with: the log-on goes nowhere, and
// the trace's answers follow.
void Terminal::logOnToReplay() {
    m_main.setWindowTitle(m_main.windowTitle() + QObject::tr(" - replaying a wire trace"));
    if (const QString user = m_replay->traceUser(); !user.isEmpty())
        m_login->txtUserName()->setText(user);
    m_login->cmdOK()->click();
}

}  // namespace qv
