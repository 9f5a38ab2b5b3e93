#include "session/session_controller.h"
#include "protocol/message_ids.h"

#include <cmath>

#include "session/msg_sender.h"

namespace qv {

namespace {

const QString kLoginType = QStringLiteral("T");
const QString kMnuLogin = QStringLiteral("mnuLogin");
const QString kMnuDisconnect = QStringLiteral("mnuDisconnect");
const QString kMnuRateMonitorMaster = QStringLiteral("mnuRateMonitorMaster");
const QString kLogonRefusedReason = QStringLiteral(
    "Logon Failed: the server did not accept this user name and password. Please type the password again.");

ErrorScope cAction() {
    return ErrorScope::ofClass(QStringLiteral("CAction"));
}
ErrorScope frmMainScope() {
    return ErrorScope::ofForm(QStringLiteral("frmMain"));
}
ErrorScope frmLoginScope() {
    return ErrorScope::ofForm(QStringLiteral("frmLogin"));
}

// A CHR(n) field decoded in the code page: NULs as spaces, trimmed.
QString codePageText(const FieldReader& body, size_t offset, size_t n, const CodePage& codePage) {
    const ByteSpan bytes = body.span(offset, n);
    QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    raw.replace('\0', ' ');
    return codePage.decode(raw).trimmed();
}

}  // namespace

QDateTime dateTimeFromOle(double days) {
    // Beyond year 9999 or before year 100 the value is not a date the server can mean.
    if (!std::isfinite(days) || days > 2958465.999 || days < -657434.0)
        throw TerminalFault("the server time is not a date");
    constexpr qint64 kMsecsPerDay = 86400000;
    // The whole days count towards zero and the time of day is the positive fraction (-1.25 is
    // 1899-12-29 06:00). The date and the time of day are put together as a wall time: adding the
    // milliseconds to midnight instead would move the time by an hour on the days the clocks change.
    const double whole = std::trunc(days);
    auto msecsOfDay = static_cast<qint64>(std::llround(std::fabs(days - whole) * double(kMsecsPerDay)));
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (msecsOfDay >= kMsecsPerDay) {
        msecsOfDay -= kMsecsPerDay;
        date = date.addDays(1);
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecsOfDay));
    const QDateTime local(date, time);
    if (local.isValid())
        return local;
    // A wall time the local clocks skip (inside a spring-forward gap) is the moment it names under
    // the offset in force before the gap, which is just past the gap.
    const int offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}

QDateTime G_CalSystemTime(const Clock& clock, const SessionState& state) {
    return clock.now().addSecs(state.ServerTimeOffset);
}

QDate G_CalSystemDate(const Clock& clock, const SessionState& state) {
    return G_CalSystemTime(clock, state).date();
}

SessionController::SessionController(Parts parts, QObject* parent)
    : QObject(parent),
      m_state(parts.state),
      m_settings(parts.settings),
      m_loginFile(parts.loginFile),
      m_socket(parts.socket),
      m_framer(parts.framer),
      m_errors(parts.errors),
      m_words(parts.words),
      m_clock(parts.clock),
      m_messages(parts.messages),
      m_loading(parts.loading),
      m_login(parts.login),
      m_langFolder(std::move(parts.langFolder)) {
    m_tmrHeartBeat.setObjectName(QStringLiteral("tmrHeartBeat"));
    m_tmrHeartBeat.setInterval(kHeartBeatInterval);
    m_tmrReConnect.setObjectName(QStringLiteral("tmrReConnect"));
    m_tmrReConnect.setInterval(kReconnectInterval);
    connect(&m_tmrHeartBeat, &QTimer::timeout, this, &SessionController::tmrHeartBeat_Timer);
    connect(&m_tmrReConnect, &QTimer::timeout, this, &SessionController::tmrReConnect_Timer);
    connect(&m_login.TmrLogin(), &QTimer::timeout, this, &SessionController::TmrLogin_Timer);
    connect(&m_login, &frmLogin::cmdOK_Click, this, &SessionController::cmdOK_Click);
    connect(&m_login, &frmLogin::cmdCancel_Click, this, &SessionController::cmdCancel_Click);
    connect(&m_login, &frmLogin::languageChosen, this, &SessionController::optLanguage_Click);
    connect(&m_socket, &ClientSocket::Connect, this, &SessionController::Winsock1_Connect);
    connect(&m_socket, &ClientSocket::Error, this, &SessionController::Winsock1_Error);
}

QString SessionController::word(const char* key) const {
    return m_words.G_ReturnWords(QLatin1String(key));
}

void SessionController::registerMessages(MessageDispatcher& dispatcher) {
    dispatcher.on(msg::LogonAccepted, [this](const FieldReader&) { onLogonAccepted(); });
    dispatcher.on(msg::LogonRefused, [this](const FieldReader&) { onLogonRefused(); });
    dispatcher.on(msg::RelogonAccepted, [this](const FieldReader&) { onReLogonAccepted(); });
    dispatcher.on(msg::RelogonRefused, [this](const FieldReader&) {
        // A password change whose answer the lost connection took along may have been made: the
        // next attempt tries its new password, the oldest such change first.
        if (std::optional<QString> next = m_state.PendingPasswords.takeOldest())
            m_state.UserPassword = *next;
        m_errors.boxes().show(m_words.wordOr(QStringLiteral("L018"), QStringLiteral("Relogin Fail")));
    });
    dispatcher.on(msg::ContractEnd, [this](const FieldReader&) { m_socket.sendEmpty(kFxPriceRequest); });
    dispatcher.on(msg::PriceEnd, [this](const FieldReader&) {
        if (reloadShortcut())
            m_socket.sendEmpty(kActiveTradeRecoveryRequest);
        else
            CMsgSender::SendSystemInfoRequest(m_socket);
    });
    dispatcher.on(msg::ParamStart, [this](const FieldReader&) { m_state.SystemParamDict.clear(); });
    dispatcher.on(msg::ParamRecord, [this](const FieldReader& body) { onSystemParameter(body); });
    dispatcher.on(msg::ParamEnd,
                  [this](const FieldReader&) { m_socket.sendEmpty(kActiveTradeRecoveryRequest); });
    dispatcher.on(msg::ActiveTradeEnd,
                  [this](const FieldReader&) { m_socket.sendEmpty(kActiveOrderRecoveryRequest); });
    dispatcher.on(msg::ActiveOrderEnd,
                  [this](const FieldReader&) { m_socket.sendEmpty(kOpenPositionsRecoveryRequest); });
    dispatcher.on(msg::PositionEnd, [this](const FieldReader&) {
        if (reloadShortcut())
            Act_InitTypeOneEnd_ReConnect();
        else
            CMsgSender::SendSystemDayRequest(m_socket);
    });
    dispatcher.on(msg::SystemDay, [this](const FieldReader& body) { onSystemDay(body.f64(0)); });
    dispatcher.on(msg::HeartBeat, [this](const FieldReader&) {
        m_state.HeartBeatCount = 0;
        emit heartBeatAnswered();
    });
}

void SessionController::loadLanguage() {
    m_state.codePage = CodePage::forLanguageFile(m_settings.LanguageFileName);
    m_words.Act_ReadFile_Lang(m_langFolder, m_langFolder + QLatin1Char('/') + m_settings.LanguageFileName,
                              m_state.codePage);
}

void SessionController::loadLastLanguage() {
    m_settings.LanguageFileName = m_loginFile.lastLanguage();
    loadLanguage();
    wordsLoaded();
}

void SessionController::wordsLoaded() {
    m_login.setWords(m_words);
    emit menuWordsChanged();
}

// A language chosen in the dialog shows at once: its words are loaded as OK would load them.
void SessionController::optLanguage_Click() {
    m_errors.guard(frmLoginScope(), [&] {
        const QString chosen = m_login.Act_CheckLang_frmLogin();
        if (chosen == m_settings.LanguageFileName && m_words.count() > 0)
            return;
        m_settings.LanguageFileName = chosen;
        loadLanguage();
        wordsLoaded();
    });
}

void SessionController::Form_Load() {
    m_state.ReLogonFlag = false;
    m_state.InitialLoadDone = false;
    if (m_loginFile.Act_LoginIniLoad(m_settings, m_state.CurrentClientCode) == LoginFile::Found::Missing)
        m_errors.boxes().show(QLatin1String(LoginFile::kMissingMessage));
    m_login.Form_Load(m_state.CurrentClientCode, m_settings.LoginSite);
    m_login.selectLanguage(m_settings.LanguageFileName);
    emit connectionPictureChanged(frmMain::kPictureDisconnected);
    Act_MidiLoadAllowMenu_Main();
    emit menuCheckedChanged(kMnuLogin, true);
    m_tmrHeartBeat.start();
}

void SessionController::Act_MidiLoadAllowMenu_Main() {
    emit menuStateChanged(MenuState::LoggedOff);
    m_login.showDialog();
}

void SessionController::mnuLogin_Click() {
    m_errors.guard(frmMainScope(), [&] {
        emit menuCheckedChanged(kMnuLogin, true);
        m_login.showDialog();
    });
}

void SessionController::cmdOK_Click() {
    m_errors.guard(frmLoginScope(), [&] {
        emit menuCheckedChanged(kMnuLogin, false);

        m_settings.LoginSite = m_login.loginSite();
        if (m_settings.LoginSite == QLatin1String("D"))
            m_loginFile.readDemoLink(m_settings);
        else
            m_loginFile.takeProductionLink(m_settings);
        m_settings.LanguageFileName = m_login.Act_CheckLang_frmLogin();
        loadLanguage();
        // Announced once the address is read and the words loaded: the status bar names the server
        // being connected to, in the language just chosen.
        emit menuStateChanged(MenuState::LogOnInProgress);
        m_loginFile.writeLastSite(m_settings.LoginSite);
        m_loginFile.writeLastLanguage(m_settings.LanguageFileName);

        // A new log-on starts unanswered: the time-out must see the answer to this one.
        m_state.LoggedOn = false;
        ConnectToServer();

        const QString user = m_login.userName().trimmed();
        m_loginFile.writeLastLogon(user);
        m_login.TmrLogin().start();
        m_state.CurrentClientCode = user;
        m_state.UserPassword = m_login.password().trimmed();
        m_login.hideDialog();
    });
}

void SessionController::cmdCancel_Click() {
    m_errors.guard(frmLoginScope(), [&] {
        emit menuCheckedChanged(kMnuLogin, false);
        m_login.TmrLogin().stop();
        m_login.hideDialog();
    });
}

void SessionController::TmrLogin_Timer() {
    m_errors.guard(frmLoginScope(), [&] {
        m_login.TmrLogin().stop();
        if (!m_state.LoggedOn) {
            const QString said = m_words.wordOr(
                QStringLiteral("L017"),
                QStringLiteral("Server cannot be connected right now, please try again later."));
            abandonLogOn();
            // The password is kept: it was never refused.
            offerLogOnAgain(said);
            m_errors.boxes().show(said);
        }
    });
}

void SessionController::ConnectToServer() {
    m_socket.connectToServer(m_settings.Host, m_settings.Port);
}

void SessionController::sendLogon() {
    if (m_state.ReLogonFlag) {
        CMsgSender::ReLogonToServer(m_socket, m_state.CurrentClientCode, m_state.UserPassword, kLoginType,
                                    m_state.codePage);
    } else {
        CMsgSender::LogonToServer(m_socket, m_login.userName(), m_login.password(), kLoginType,
                                  m_state.codePage);
    }
}

void SessionController::Winsock1_Connect() {
    m_errors.guard(frmMainScope(), [&] {
        m_tmrHeartBeat.start();
        // Beats left unanswered on an earlier connection say nothing about this one.
        m_state.HeartBeatCount = 0;
        switch (m_settings.ConnectThruProxy) {
            case 1:
                m_framer.reset(ReceiveFramer::kExpectProxyReply);
                CMsgSender::LogonToProxy(m_socket, m_login.userName().trimmed(),
                                         m_settings.ProxyConnectionName, m_state.codePage);
                break;
            case 0:
                m_framer.reset(ReceiveFramer::kExpectHeader);
                sendLogon();
                break;
            default:
                m_framer.reset(m_framer.receiveState());
                break;
        }
    });
}

void SessionController::proxyAccepted() {
    Winsock1_DataArrival();
}

void SessionController::Winsock1_DataArrival() {
    m_errors.guard(frmMainScope(), [&] { sendLogon(); });
}

void SessionController::Winsock1_Error(int code, const QString& description) {
    if (code != SocketErrorCode::kConnectionAborted && code != SocketErrorCode::kConnectionReset)
        return;
    m_errors.guard(frmMainScope(), [&] { connectionLost(code, description); });
}

void SessionController::connectionLost(int code, const QString& description) {
    m_login.TmrLogin().stop();
    m_tmrHeartBeat.stop();
    m_socket.close();
    m_state.l_Reconnect = 1;
    emit connectionPictureChanged(frmMain::kPictureDisconnected);
    const char* key = code == SocketErrorCode::kConnectionAborted ? "M140" : "M141";
    m_messages.showMessage(word(key) + QLatin1Char(' ') + description);
    Act_ClearUp_ReConnect();
    m_tmrReConnect.start();
}

void SessionController::showLogonScreenClosed() {
    m_loading.load();
    m_login.TmrLogin().stop();
    m_login.cmdOK()->setEnabled(false);
    m_login.hideDialog();
}

void SessionController::onLogonAccepted() {
    // A connection lost after 102 and before this answer left the attempts running: the next tick
    // would close this connection in the middle of the load.
    m_tmrReConnect.stop();
    m_state.LoggedOn = true;
    m_state.ReLogonFlag = true;
    showLogonScreenClosed();
    m_tmrHeartBeat.setInterval(kHeartBeatInterval);
    m_tmrHeartBeat.start();
    Act_Init_Setting();
    Act_Init_Request();
    emit connectionPictureChanged(frmMain::kPictureConnected);
}

void SessionController::onLogonRefused() {
    m_state.LoggedOn = false;
    m_login.TmrLogin().stop();
    abandonLogOn();
    // Nothing is left to disconnect: the dialog comes straight back for another try, the user kept,
    // the password box emptied and focused. The refusal carries no reason, and a log-on holds only
    // the user name and the password, so the dialog says those were not accepted.
    m_state.UserPassword.clear();
    m_login.clearPassword();
    offerLogOnAgain(m_words.wordOr(QStringLiteral("L022"), kLogonRefusedReason));
    m_errors.boxes().show(m_words.wordOr(QStringLiteral("L016"), QStringLiteral("Logon Failed")));
}

// A log-on that came to nothing: the logged-off menus and the dialog back at once for another try,
// the user kept and the reason shown in it.
void SessionController::offerLogOnAgain(const QString& reason) {
    emit menuCheckedChanged(kMnuLogin, true);
    Act_MidiLoadAllowMenu_Main();
    m_login.showLogonFailure(reason);
}

void SessionController::abandonLogOn() {
    m_socket.close();
    emit connectionPictureChanged(frmMain::kPictureDisconnected);
    emit logOnAbandoned();
}

void SessionController::onReLogonAccepted() {
    m_tmrReConnect.stop();
    // The password just accepted is the one in force: the changes still pending were not made, and
    // their answers went with the lost connection.
    m_state.PendingPasswords.clear();
    m_messages.showMessage(word("M147"));
    Act_Init_ReConnect();
}

void SessionController::Act_Init_Setting() {
    m_errors.guard(cAction(), [&] {
        m_state.PriceUpdateState = u'S';
        emit initSetting();
        wordsLoaded();
    });
}

void SessionController::Act_Init_Request() {
    m_errors.guard(cAction(), [&] { m_socket.sendEmpty(kContractInfoRequest); });
}

void SessionController::onSystemParameter(const FieldReader& body) {
    const QString name = codePageText(body, 0, 30, m_state.codePage);
    const QString value = codePageText(body, 30, 20, m_state.codePage);
    m_state.SystemParamDict.set(name, value);
}

void SessionController::Act_CalTimeDifferent(const QDateTime& serverTime) {
    m_state.ServerTimeOffset = m_clock.now().secsTo(serverTime);
}

void SessionController::onSystemDay(double serverTime) {
    const QDateTime server = dateTimeFromOle(serverTime);
    m_state.InitialLoadDone = true;
    Act_CalTimeDifferent(server);
    emit loadViewForms();
    m_loading.unload();
    emit menuStateChanged(MenuState::Ready);
    emit showPriceFeed();
    emit showActiveTrades();
    emit showActiveOrders();
    emit showOpenPositions();
    emit initialLoadFinished();
    m_state.ReconnectingFlag = false;
}

void SessionController::tmrHeartBeat_Timer() {
    m_errors.guard(frmMainScope(), [&] {
        const ClientSocket::State state = m_socket.state();
        if (state == ClientSocket::State::Connected) {
            CMsgSender::SendHeartBeat(m_socket);
            emit heartBeatSent();
            if (m_state.HeartBeatCount < kUnansweredBeatsBeforeWarning) {
                ++m_state.HeartBeatCount;
            } else {
                m_state.HeartBeatCount = 0;
                const QString warning =
                    m_words.wordOr(QStringLiteral("L019"),
                                   QStringLiteral("The Network is unstable, please check the connection."));
                m_messages.showMessage(warning);
                // A server that has left four beats in a row unanswered is gone even though the line
                // never said so (a pulled cable, a peer that hangs): the session drops the connection
                // and reconnects as after an aborted one. Before the log-on is answered the log-on
                // time-out speaks for the line, and during a reconnect its own attempts do.
                if (m_state.LoggedOn && !m_tmrReConnect.isActive())
                    connectionLost(SocketErrorCode::kConnectionAborted, warning);
            }
        } else if (state == ClientSocket::State::Error || state == ClientSocket::State::Closing) {
            m_errors.boxes().show(word("M139"));
            m_messages.showMessage(word("M139"));
        }
    });
}

void SessionController::Act_ClearUp_ReConnect() {
    m_errors.guard(cAction(), [&] {
        m_tmrHeartBeat.stop();
        m_state.PriceUpdateState = u'S';
        m_state.ReconnectingFlag = true;
        if (m_state.InitialLoadDone) {
            emit menuStateChanged(MenuState::Reconnecting);
            emit clearUpKeepWindows();
        } else {
            m_state.SystemParamDict.clear();
            emit clearUpReloadAll();
        }
    });
}

void SessionController::tmrReConnect_Timer() {
    m_errors.guard(frmMainScope(), [&] {
        m_socket.close();
        if (m_state.l_Reconnect > kMaxReconnectAttempts) {
            m_errors.boxes().show(m_words.wordOr(
                QStringLiteral("L020"),
                QStringLiteral("Network has problem, please hit Disconnect in menu bar and Login again.")));
        } else {
            m_messages.showMessage(word("M142") + QLatin1Char(' ') + QString::number(m_state.l_Reconnect) +
                                   QStringLiteral(" / 40"));
            ConnectToServer();
        }
        // The count stops just past the limit, so a session left alone for days cannot wrap it.
        if (m_state.l_Reconnect <= kMaxReconnectAttempts)
            ++m_state.l_Reconnect;
    });
}

void SessionController::Act_Init_ReConnect() {
    m_errors.guard(cAction(), [&] {
        m_state.PriceUpdateState = u'A';
        m_state.LoggedOn = true;
        m_state.ReLogonFlag = true;
        m_tmrHeartBeat.setInterval(kHeartBeatInterval);
        m_tmrHeartBeat.start();
        emit initReconnect();
        if (m_state.InitialLoadDone) {
            m_socket.sendEmpty(kFxPriceRequest);
            return;
        }
        showLogonScreenClosed();
        Act_Init_Setting();
        Act_Init_Request();
        emit connectionPictureChanged(frmMain::kPictureConnected);
    });
}

void SessionController::Act_InitTypeOneEnd_ReConnect() {
    m_errors.guard(cAction(), [&] {
        emit initTypeOneEndReconnect();
        emit menuStateChanged(MenuState::Ready);
        m_state.ReconnectingFlag = false;
    });
}

void SessionController::mnuDisconnect_Click() {
    m_errors.guard(frmMainScope(), [&] {
        m_state.ReLogonFlag = false;
        emit menuCheckedChanged(kMnuLogin, true);
        Act_Disconnect();
        Act_DisConnectCloseRSClosefrm_Main();
        m_state.InitialLoadDone = false;
        emit rateMonitorUnload();
        emit menuEnabledChanged(kMnuRateMonitorMaster, false);
    });
}

void SessionController::Act_Disconnect() {
    m_errors.guard(cAction(), [&] {
        m_tmrReConnect.stop();
        m_state.ReconnectingFlag = false;
        m_state.ReLogonFlag = false;
        // Without this a second log-on in the same run would never time out.
        m_state.LoggedOn = false;
        m_login.TmrLogin().stop();
        m_tmrHeartBeat.stop();
        m_socket.close();
        emit connectionPictureChanged(frmMain::kPictureDisconnected);
        emit menuEnabledChanged(kMnuDisconnect, false);
        m_login.cmdOK()->setEnabled(true);
        emit menuEnabledChanged(kMnuLogin, true);
    });
}

void SessionController::Act_DisConnectCloseRSClosefrm_Main() {
    m_errors.guard(cAction(), [&] {
        m_state.SystemParamDict.clear();
        m_state.PriceUpdateState = u'S';
        emit disconnectCloseAll();
        m_messages.unload();
        m_loading.unload();
        m_login.clearPassword();
        m_state.UserPassword.clear();
        m_state.PendingPasswords.clear();
        Act_MidiLoadAllowMenu_Main();
    });
}

}  // namespace qv
