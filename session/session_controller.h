// The life of the one server connection: log-on and re-log-on, the replies to them, the chain of
// requests that loads the initial data, the heart-beat, the server time, the reconnect after a lost
// connection and the user's disconnect. It owns the main window's session timers and announces
// every moment where the windows above it take part through the signals below.
//
// The hooks, in the order they are emitted:
//  - Log-on accepted (15), or re-log-on (17) before the first complete load: initSetting().
//  - Message 84, the initial load is complete: loadViewForms() (list windows load, fill their grids
//    and stay hidden), then the loading screen goes and the Ready menus are set, then
//    showPriceFeed(), showActiveTrades(), showActiveOrders(), showOpenPositions() in this order,
//    then initialLoadFinished() (the quote state goes back to "Nothing").
//  - Connection lost (10053/10054), Act_ClearUp_ReConnect: after a complete load
//    clearUpKeepWindows() (disable the price grid, the Search buttons and the open position grid;
//    unload the deal, order entry and client enquiry windows; empty the active trade, active order
//    and open position tables; every other table and window stays); before it
//    clearUpReloadAll() (empty every table except the contracts, unload every list window).
//  - Re-log-on accepted (17): initReconnect(); then, after a complete load, the reload runs and
//    ends in Act_InitTypeOneEnd_ReConnect: initTypeOneEndReconnect() (refill the active trade, active
//    order and open position grids from their tables; enable again what clearUpKeepWindows disabled).
//  - User disconnect, Act_DisConnectCloseRSClosefrm_Main: disconnectCloseAll() (empty every table
//    and dictionary except the contracts and the words, unload every child window), then
//    rateMonitorUnload().
// Subscribers trap their own faults; each runs to the end before the next is called.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include "protocol/dispatch.h"
#include "protocol/framer.h"
#include "protocol/message_ids.h"
#include "session/client_socket.h"
#include "session/connection_settings.h"
#include "session/login_dialog.h"
#include "session/session_state.h"
#include "shell/clock.h"
#include "shell/error_report.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"

namespace qv {

// "Now" on the server: the local time moved by ServerTimeOffset, and its date alone.
QDateTime G_CalSystemTime(const Clock& clock, const SessionState& state);
QDate G_CalSystemDate(const Clock& clock, const SessionState& state);
// A date and time in the OLE automation form (days since 1899-12-30), as local time. Throws
// TerminalFault for a value that is no date.
QDateTime dateTimeFromOle(double days);

class SessionController : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeartBeatInterval = 10000;
    static constexpr int kReconnectInterval = 3000;
    static constexpr int kMaxReconnectAttempts = 40;
    static constexpr int kUnansweredBeatsBeforeWarning = 3;

    struct Parts {
        SessionState& state;
        ConnectionSettings& settings;
        LoginFile& loginFile;
        ClientSocket& socket;
        ReceiveFramer& framer;
        ErrorReporter& errors;
        WordDict& words;
        const Clock& clock;
        MessageWindow& messages;
        LoadingWindow& loading;
        frmLogin& login;
        QString langFolder;
    };

    explicit SessionController(Parts parts, QObject* parent = nullptr);

    // Registers the session's messages: 15, 16, 17, 18, 43, 84, 199, 1423, 1433, 1573, 1583, 1586,
    // 1587, 1588.
    void registerMessages(MessageDispatcher& dispatcher);

    // Program start, before any window shows: the words of the last log-on's language (login.txt),
    // announced with menuWordsChanged, so no window starts in another language or with bare keys.
    void loadLastLanguage();

    // The main window's load: flags, login.txt, logged-off menus, the log-on dialog shown with the
    // language of loadLastLanguage chosen, and the heart-beat timer running.
    void Form_Load();

    QTimer& tmrHeartBeat() { return m_tmrHeartBeat; }
    QTimer& tmrReConnect() { return m_tmrReConnect; }

    // The requests of the initial-load chain, by their identifiers. Their sending operations belong
    // to the contract, price, trade, order and position owners above the session; the chain only
    // needs them as bare headers.
    static constexpr int16_t kContractInfoRequest = msg::ContractRequest;
    static constexpr int16_t kFxPriceRequest = msg::PriceRequest;
    static constexpr int16_t kActiveTradeRecoveryRequest = msg::ActiveTradeRequest;
    static constexpr int16_t kActiveOrderRecoveryRequest = msg::ActiveOrderRequest;
    static constexpr int16_t kOpenPositionsRecoveryRequest = msg::PositionRequest;

    QDateTime G_CalSystemTime() const { return qv::G_CalSystemTime(m_clock, m_state); }
    QDate G_CalSystemDate() const { return qv::G_CalSystemDate(m_clock, m_state); }

public slots:
    // Socket events.
    void Winsock1_Connect();
    void Winsock1_Error(int code, const QString& description);
    // The proxy answered "ok" (framer state 12).
    void proxyAccepted();

    // Timer ticks.
    void tmrHeartBeat_Timer();
    void tmrReConnect_Timer();
    void TmrLogin_Timer();

    // Commands.
    void mnuLogin_Click();
    void mnuDisconnect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void optLanguage_Click();

signals:
    // For the main window.
    void menuStateChanged(qv::MenuState state);
    void menuEnabledChanged(const QString& name, bool enabled);
    void menuCheckedChanged(const QString& name, bool checked);
    void connectionPictureChanged(int image);
    // The log-on was refused (16) or timed out unanswered: the socket is closed and nothing more
    // happens until the user disconnects.
    void logOnAbandoned();
    // The words were loaded: at start (the last language), when a language is chosen in the log-on
    // dialog and after each accepted log-on.
    void menuWordsChanged();
    // A heart-beat 199 went out, and one came back (the account bar times the round trip).
    void heartBeatSent();
    void heartBeatAnswered();

    // For the windows and tables above the session; see the order at the top of this file.
    void initSetting();
    void loadViewForms();
    void showPriceFeed();
    void showActiveTrades();
    void showActiveOrders();
    void showOpenPositions();
    void initialLoadFinished();
    void clearUpKeepWindows();
    void clearUpReloadAll();
    void initReconnect();
    void initTypeOneEndReconnect();
    void disconnectCloseAll();
    void rateMonitorUnload();

private:
    // The code page and the words of m_settings.LanguageFileName.
    void loadLanguage();
    // The log-on dialog takes the words, and the windows are told (menuWordsChanged).
    void wordsLoaded();
    bool reloadShortcut() const { return m_state.ReconnectingFlag && m_state.InitialLoadDone; }
    QString word(const char* key) const;
    void ConnectToServer();
    void sendLogon();
    // The proxy's "ok" arrived with the data before any message: the log-on follows.
    void Winsock1_DataArrival();
    void onLogonAccepted();
    void onLogonRefused();
    // A refused or timed-out log-on: the socket closed, the disconnected picture, the announcement.
    void offerLogOnAgain(const QString& reason);
    void abandonLogOn();
    void onReLogonAccepted();
    void onSystemDay(double serverTime);
    void onSystemParameter(const FieldReader& body);
    // A connection that broke (10053, 10054) or fell silent: the socket closed, the news in the
    // message window, the clean-up and the reconnect attempts.
    void connectionLost(int code, const QString& description);

    void Act_Init_Setting();
    void Act_Init_Request();
    void Act_CalTimeDifferent(const QDateTime& serverTime);
    void Act_ClearUp_ReConnect();
    void Act_Init_ReConnect();
    void Act_InitTypeOneEnd_ReConnect();
    void Act_Disconnect();
    void Act_DisConnectCloseRSClosefrm_Main();
    void Act_MidiLoadAllowMenu_Main();
    void showLogonScreenClosed();

    SessionState& m_state;
    ConnectionSettings& m_settings;
    LoginFile& m_loginFile;
    ClientSocket& m_socket;
    ReceiveFramer& m_framer;
    ErrorReporter& m_errors;
    WordDict& m_words;
    const Clock& m_clock;
    MessageWindow& m_messages;
    LoadingWindow& m_loading;
    frmLogin& m_login;
    QString m_langFolder;
    QTimer m_tmrHeartBeat;
    QTimer m_tmrReConnect;
};

}  // namespace qv
