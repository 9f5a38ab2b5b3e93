/*
 * Drives SessionController through SessionHarness's fake socket and recording hooks. A test starts
 * the log-on with logOnAndConnect and feeds server replies by message id with deliver. It then
 * reads back the request ids sent, the hooks called in order, the menu state, the message window
 * and the timers. Log-on is a strict ladder: each reply id triggers the next request, and the
 * system-day message 84 ends it. Drops, heartbeats and the reconnect timer move the session
 * between LoggedOff, LogOnInProgress, Ready and Reconnecting. A session once accepted reconnects
 * with 104 where a fresh log-on sends 102.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "session_harness.h"

namespace qv::testing {
namespace {

using Ids = std::vector<int>;
using Hooks = std::vector<std::string>;

// Adds nothing to the harness, so every test starts from its fresh session, socket and settings.
class SessionChain : public SessionHarness {};

TEST_F(SessionChain, FirstLogOnSendsEachRequestOnlyAfterItsTrigger) {
    logOnAndConnect();
    // One connection attempt, to the host and port read from the harness's login file, and only
    // the log-on request 102 sent.
    EXPECT_EQ(socket.attempts, std::vector<QString>{QStringLiteral("10.1.2.3:6000")});
    EXPECT_EQ(socket.sentIds(), Ids({102}));
    EXPECT_EQ(menu, MenuState::LogOnInProgress);

    const struct Step {
        int16_t reply;
        // Ids sent so far after each reply. 15 (log-on accepted) leads to 1570, 1573 to 40, 43 to
        // 1585, 1588 to 1430, 1433 to 1420, 1423 to 1580, and 1583 to 83. 1586 sends nothing; it
        // only clears the system parameters.
        Ids sentAfter;
    } steps[] = {
        {15, {102, 1570}},
        {1573, {102, 1570, 40}},
        {43, {102, 1570, 40, 1585}},
        {1586, {102, 1570, 40, 1585}},
        {1588, {102, 1570, 40, 1585, 1430}},
        {1433, {102, 1570, 40, 1585, 1430, 1420}},
        {1423, {102, 1570, 40, 1585, 1430, 1420, 1580}},
        {1583, {102, 1570, 40, 1585, 1430, 1420, 1580, 83}},
    };
    for (const Step& step : steps) {
        deliver(step.reply);
        EXPECT_EQ(socket.sentIds(), step.sentAfter) << "after " << step.reply;
    }
    EXPECT_TRUE(loading.isLoaded());
    // Only initSetting has run by now; the view hooks wait for the system day.
    EXPECT_EQ(hooks, Hooks({"initSetting"}));
    EXPECT_FALSE(state.InitialLoadDone);

    // Message 84 carries the server's time; it opens the views in this order, closes the loading
    // window and makes the menus Ready.
    deliver(84, systemDayBody());
    EXPECT_EQ(hooks, Hooks({"initSetting", "loadViewForms", "showPriceFeed", "showActiveTrades",
                            "showActiveOrders", "showOpenPositions", "initialLoadFinished"}));
    EXPECT_EQ(menu, MenuState::Ready);
    EXPECT_FALSE(loading.isLoaded());
    EXPECT_TRUE(state.InitialLoadDone);
    EXPECT_TRUE(state.LoggedOn);
    // The offset is in seconds: the server time in the body is 5 × 60 + 30 = 330 ahead of the
    // harness clock.
    EXPECT_EQ(state.ServerTimeOffset, 330);
    EXPECT_EQ(session->G_CalSystemTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 5, 30)));
    // Message 84 causes no further request: the eight ids above are all the first load sends.
    EXPECT_EQ(socket.sentIds().size(), 8u);
    EXPECT_EQ(picture, frmMain::kPictureConnected);
}

// The settings code only says what it found of login.txt; the start of the main window tells the
// user when it is missing, and says nothing when it is there.
TEST_F(SessionChain, TheStartSaysSoWhenTheLoginFileIsMissing) {
    const QString missing = QStringLiteral("Login File is Missing, please contract IT support.");
    // The first load finds login.txt, so none of the boxes shown is the missing-file message.
    session->Form_Load();
    for (const auto& box : boxes.shown())
        EXPECT_NE(box.text, missing);

    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("login.txt"))));
    // Clearing the boxes first makes the count below cover only the second load.
    boxes.clear();
    session->Form_Load();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.lastText(), missing);
    // With no file, the settings fall back to their defaults, of which the login site is one.
    EXPECT_EQ(settings.LoginSite, QStringLiteral("P"));  // and the defaults
}

TEST_F(SessionChain, LogOnAcceptedHidesTheDialogAndStartsTheHeartBeat) {
    logOnAndConnect();
    EXPECT_TRUE(login.TmrLogin().isActive());
    // Reply 15 accepts the log-on.
    deliver(15);
    EXPECT_TRUE(state.LoggedOn);
    // ReLogonFlag set here is what makes later reconnects send 104 instead of 102.
    EXPECT_TRUE(state.ReLogonFlag);
    EXPECT_FALSE(login.TmrLogin().isActive());
    // The log-on time-out stops and OK is disabled, so the same dialog cannot send a second
    // log-on.
    EXPECT_FALSE(login.cmdOK()->isEnabled());
    EXPECT_TRUE(login.isHidden());
    EXPECT_TRUE(session->tmrHeartBeat().isActive());
    // The heartbeat starts at acceptance, at a 10 s interval, before the chain has finished
    // loading.
    EXPECT_EQ(session->tmrHeartBeat().interval(), 10000);
    EXPECT_EQ(state.CurrentClientCode, QStringLiteral("DEMO01"));
    EXPECT_EQ(state.UserPassword, QStringLiteral("secret"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Note: You are now connecting to the Osmeria DEMO site !"));
}

TEST_F(SessionChain, RefusedLogOnClosesTheSocketAndSaysLogonFailed) {
    logOnAndConnect();
    const int closesBefore = socket.closes;
    // Reply 16 refuses the log-on.
    deliver(16);
    // Exactly one more close: the refusal closes the socket once.
    EXPECT_EQ(socket.closes, closesBefore + 1);
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Logon Failed"));
    EXPECT_EQ(boxes.shown().back().title, QStringLiteral("Quorvane"));
    EXPECT_FALSE(state.LoggedOn);
    EXPECT_FALSE(login.TmrLogin().isActive());
    EXPECT_FALSE(loading.isLoaded());
    // Straight back to the dialog for another try: the logged-off menus, the user kept, the password
    // gone from the box and from memory, the failure shown in the dialog.
    EXPECT_EQ(menu, MenuState::LoggedOff);
    EXPECT_FALSE(login.isHidden());
    EXPECT_EQ(login.userName(), QStringLiteral("DEMO01"));
    // The password is cleared in both places, so a retry must have it typed again.
    EXPECT_TRUE(login.password().isEmpty());
    EXPECT_TRUE(state.UserPassword.isEmpty());
    const auto* failure = login.findChild<QLabel*>(QStringLiteral("lblLogonFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_FALSE(failure->isHidden());
    EXPECT_TRUE(failure->text().startsWith(QStringLiteral("Logon Failed")));

    // The second try goes out as a fresh log-on with the new password, and the failure goes with
    // the dialog.
    socket.sent.clear();
    login.txtPassword()->setText(QStringLiteral("right"));
    // cmdOK_Click hides the failure label and moves back to LogOnInProgress before any connection
    // exists.
    session->cmdOK_Click();
    EXPECT_TRUE(failure->isHidden());
    EXPECT_EQ(menu, MenuState::LogOnInProgress);
    socket.setState(ClientSocket::State::Connected);
    // The connect handler sends the log-on as 102 with the new password, since this session was
    // never accepted.
    session->Winsock1_Connect();
    EXPECT_EQ(socket.sentIds(), Ids({102}));
    EXPECT_EQ(state.UserPassword, QStringLiteral("right"));
}

// A log-on the server never answers in time brings the dialog back as a refused one does, with the
// time-out's words in it and the password kept (it was never refused), ready for Enter.
TEST_F(SessionChain, ALogOnThatTimesOutBringsTheDialogBack) {
    logOnAndConnect();
    // Fires the 30 s log-on time-out directly, with no reply having arrived.
    session->TmrLogin_Timer();
    const QString said = QStringLiteral("Server cannot be connected right now, please try again later.");
    EXPECT_EQ(boxes.lastText(), said);
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
    EXPECT_EQ(menu, MenuState::LoggedOff);
    EXPECT_FALSE(login.isHidden());
    EXPECT_EQ(login.userName(), QStringLiteral("DEMO01"));
    // Unlike a refusal, the password is kept, since the server never turned it down.
    EXPECT_FALSE(login.password().isEmpty());
    const auto* failure = login.findChild<QLabel*>(QStringLiteral("lblLogonFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_FALSE(failure->isHidden());
    EXPECT_EQ(failure->text(), said);
}

TEST_F(SessionChain, SystemParametersAreAddedReplacedAndCleared) {
    const auto parameter = [](const char* name, const char* value) {
        // A 1587 body is 50 bytes: the name in bytes 0–29 and the value in bytes 30–49,
        // zero-padded.
        std::vector<uint8_t> body(50, 0);
        std::memcpy(body.data(), name, std::strlen(name));
        std::memcpy(body.data() + 30, value, std::strlen(value));
        return body;
    };
    // Spaces around the name and value are trimmed, so this entry is stored under
    // "RollingPriceOutTime" with "15".
    deliver(1587, parameter("  RollingPriceOutTime", "15 "));
    deliver(1587, parameter("MaxLots", "100"));
    // Same trimmed name, so the first entry is replaced with "20" and the count stays two.
    deliver(1587, parameter("RollingPriceOutTime", "20"));
    EXPECT_EQ(state.SystemParamDict.count(), 2);
    EXPECT_EQ(state.SystemParamDict.value(QStringLiteral("RollingPriceOutTime")), QStringLiteral("20"));
    EXPECT_EQ(state.SystemParamDict.value(QStringLiteral("MaxLots")), QStringLiteral("100"));

    // A 49-byte body is one short of the 50-byte layout, so it is rejected and the dictionary is
    // unchanged.
    deliver(1587, std::vector<uint8_t>(49, 'x'));  // one byte short: the decoder's box, nothing stored
    EXPECT_EQ(state.SystemParamDict.count(), 2);

    // 1586 empties the dictionary; in the log-on chain it is the reply that comes before the
    // parameters.
    deliver(1586);
    EXPECT_EQ(state.SystemParamDict.count(), 0);
}

TEST_F(SessionChain, DropAfterTheLoadReloadsOnlyTheListsAndKeepsTheWindows) {
    completeFirstLoad();
    hooks.clear();
    socket.sent.clear();

    // A reset after the load is finished counts as a drop; the message joins the reason text to
    // the socket's error text.
    dropConnection(SocketErrorCode::kConnectionReset, QStringLiteral("reset by peer"));
    EXPECT_EQ(messages.text(), QStringLiteral("Connection reset reset by peer"));
    // Only the lists are cleared; the open windows are kept for the reload.
    EXPECT_EQ(hooks, Hooks({"clearUpKeepWindows"}));
    EXPECT_EQ(menu, MenuState::Reconnecting);
    EXPECT_EQ(picture, frmMain::kPictureDisconnected);
    // 'S' stops price updates while the line is down; reply 17 sets 'A' again below.
    EXPECT_EQ(state.PriceUpdateState, u'S');
    EXPECT_TRUE(state.ReconnectingFlag);
    EXPECT_TRUE(session->tmrReConnect().isActive());
    EXPECT_FALSE(session->tmrHeartBeat().isActive());
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);

    // Each reconnect tick is one attempt, counted out of 40, to the same host and port.
    session->tmrReConnect_Timer();
    EXPECT_EQ(messages.text(), QStringLiteral("Reconnecting 1 / 40"));
    EXPECT_EQ(socket.attempts.back(), QStringLiteral("10.1.2.3:6000"));
    socket.setState(ClientSocket::State::Connected);
    session->Winsock1_Connect();
    // The session had been accepted, so the reconnect sends the re-log-on 104, not 102.
    EXPECT_EQ(socket.sentIds(), Ids({104}));

    // Reply 17 accepts the re-log-on and stops the reconnect timer.
    deliver(17);
    EXPECT_EQ(messages.text(), QStringLiteral("Reconnected"));
    EXPECT_FALSE(session->tmrReConnect().isActive());
    EXPECT_EQ(state.PriceUpdateState, u'A');
    // The short chain skips 1570, 1585 and 83, since the windows and the system day are still in
    // place.
    runChainToEnd(false);

    EXPECT_EQ(socket.sentIds(), Ids({104, 40, 1430, 1420, 1580}));
    EXPECT_EQ(hooks, Hooks({"clearUpKeepWindows", "initReconnect", "initTypeOneEndReconnect"}));
    EXPECT_EQ(menu, MenuState::Ready);
    EXPECT_FALSE(state.ReconnectingFlag);
    EXPECT_FALSE(loading.isLoaded());
}

TEST_F(SessionChain, DropBeforeTheSystemDayReloadsEverythingWithTheLoadingWindow) {
    logOnAndConnect();
    deliver(15);
    deliver(1573);
    // A parameter planted here must be gone after the drop, showing that a full reload clears the
    // dictionary.
    state.SystemParamDict.set(QStringLiteral("Stale"), QStringLiteral("1"));
    loading.unload();
    hooks.clear();
    socket.sent.clear();

    // The drop comes after 1573 but before 84, so InitialLoadDone is still false and everything is
    // reloaded.
    dropConnection(SocketErrorCode::kConnectionAborted, QStringLiteral("aborted"));
    EXPECT_EQ(messages.text(), QStringLiteral("Connection aborted aborted"));
    EXPECT_EQ(hooks, Hooks({"clearUpReloadAll"}));
    EXPECT_EQ(state.SystemParamDict.count(), 0);
    // Without a finished load, the menus return to LogOnInProgress rather than Reconnecting.
    EXPECT_EQ(menu, MenuState::LogOnInProgress);

    reconnect();
    EXPECT_TRUE(loading.isLoaded());
    // A full reload re-sends 1570 after 104 and shows the loading window again.
    EXPECT_EQ(socket.sentIds(), Ids({104, 1570}));
    runChainToEnd(true);
    EXPECT_EQ(socket.sentIds(), Ids({104, 1570, 40, 1585, 1430, 1420, 1580, 83}));
    EXPECT_EQ(hooks,
              Hooks({"clearUpReloadAll", "initReconnect", "initSetting", "loadViewForms", "showPriceFeed",
                     "showActiveTrades", "showActiveOrders", "showOpenPositions", "initialLoadFinished"}));
    EXPECT_FALSE(loading.isLoaded());
    EXPECT_FALSE(state.ReconnectingFlag);
    EXPECT_EQ(menu, MenuState::Ready);
}

TEST_F(SessionChain, ADropBeforeTheLogOnAnswerRetriesAndTheAcceptedLogOnEndsTheAttempts) {
    logOnAndConnect();
    // The drop comes after 102 went out but before any answer, so the session was never accepted.
    dropConnection(SocketErrorCode::kConnectionReset);
    ASSERT_TRUE(session->tmrReConnect().isActive());
    socket.sent.clear();

    session->tmrReConnect_Timer();
    socket.setState(ClientSocket::State::Connected);
    session->Winsock1_Connect();
    // ReLogonFlag is still false, so the retry sends 102 again.
    EXPECT_EQ(socket.sentIds(), Ids({102}));  // never accepted yet: a log-on, not a re-log-on
    deliver(15);
    // Acceptance stops the reconnect timer; a tick left running would close the socket in the
    // middle of the chain.
    EXPECT_FALSE(session->tmrReConnect().isActive()) << "the next tick would cut the load";

    const int closes = socket.closes;
    runChainToEnd(true);
    EXPECT_EQ(socket.sentIds(), Ids({102, 1570, 40, 1585, 1430, 1420, 1580, 83}));
    EXPECT_TRUE(state.InitialLoadDone);
    EXPECT_FALSE(state.ReconnectingFlag);
    EXPECT_EQ(menu, MenuState::Ready);
    // No closes during the chain: the reconnect timer did not fire again.
    EXPECT_EQ(socket.closes, closes);
    // Two attempts in all: the first connect and the one reconnect.
    EXPECT_EQ(socket.attempts.size(), 2u);
}

TEST_F(SessionChain, TheLogOnInProgressIsAnnouncedWithTheAddressBeingConnectedTo) {
    session->Form_Load();  // login.txt names the demo server 10.1.2.3:6000
    // The file is rewritten after Form_Load read it; cmdOK_Click reads it again, so the new demo
    // host and port are used.
    writeLoginFile("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=10.7.7.7\r\nPort=6100\r\n");
    QString announced;
    // Captures the settings at the moment LogOnInProgress is emitted, proving the host and port
    // are set before the state change is announced.
    QObject::connect(session.get(), &SessionController::menuStateChanged, [this, &announced](MenuState m) {
        if (m == MenuState::LogOnInProgress)
            announced = settings.Host + QLatin1Char(':') + QString::number(settings.Port);
    });
    login.txtPassword()->setText(QStringLiteral("secret"));
    session->cmdOK_Click();
    EXPECT_EQ(socket.attempts, std::vector<QString>{QStringLiteral("10.7.7.7:6100")});
    EXPECT_EQ(announced, QStringLiteral("10.7.7.7:6100"));
}

TEST_F(SessionChain, AnAbandonedLogOnIsAnnouncedOnceAndAnAcceptedOneIsNot) {
    QSignalSpy abandoned(session.get(), &SessionController::logOnAbandoned);
    logOnAndConnect();
    // No answer came in time, which counts as the first abandoned log-on.
    session->TmrLogin_Timer();  // no answer in time
    EXPECT_EQ(abandoned.count(), 1);

    // Disconnect resets the session so that logOnAndConnect can start a fresh try.
    session->mnuDisconnect_Click();
    logOnAndConnect();
    deliver(16);  // refused
    EXPECT_EQ(abandoned.count(), 2);

    session->mnuDisconnect_Click();
    logOnAndConnect();
    deliver(15);
    // After acceptance the time-out does nothing, so the count stays at two.
    session->TmrLogin_Timer();
    EXPECT_EQ(abandoned.count(), 2);
}

TEST_F(SessionChain, OtherSocketErrorsAreIgnored) {
    completeFirstLoad();
    hooks.clear();
    // Only reset, abort and a silent heartbeat are treated as drops; these codes leave the session
    // Ready with no hooks run.
    for (int code :
         {SocketErrorCode::kConnectionRefused, SocketErrorCode::kTimedOut, SocketErrorCode::kHostNotFound})
        session->Winsock1_Error(code, QStringLiteral("no"));
    EXPECT_TRUE(hooks.empty());
    EXPECT_FALSE(session->tmrReConnect().isActive());
    EXPECT_EQ(menu, MenuState::Ready);
}

TEST_F(SessionChain, FourUnansweredBeatsWarnAndDropTheSilentConnection) {
    completeFirstLoad();
    socket.sent.clear();
    const QString warning = QStringLiteral("The Network is unstable, please check the connection.");
    session->tmrHeartBeat_Timer();
    session->tmrHeartBeat_Timer();
    // A reply to the heartbeat, 199, sets the unanswered count back to zero.
    deliver(199);  // a reply restarts the count
    for (int beat = 1; beat <= 3; ++beat) {
        session->tmrHeartBeat_Timer();
        EXPECT_FALSE(messages.isLoaded()) << "beat " << beat;
    }
    // Still only the seven first-load hooks, so three unanswered beats neither warn nor drop.
    EXPECT_EQ(hooks.size(), 7u);
    session->tmrHeartBeat_Timer();
    // Six beats were sent: two before the reply and four after it.
    EXPECT_EQ(socket.sentIds(), Ids({199, 199, 199, 199, 199, 199}));
    EXPECT_EQ(state.HeartBeatCount, 0);
    // The fourth unanswered beat: the line is taken as gone, as after an aborted connection.
    EXPECT_EQ(messages.text(), words.G_ReturnWords(QStringLiteral("M140")) + QLatin1Char(' ') + warning);
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
    EXPECT_TRUE(state.ReconnectingFlag);
    EXPECT_TRUE(session->tmrReConnect().isActive());
    EXPECT_FALSE(session->tmrHeartBeat().isActive());
    EXPECT_EQ(hooks.back(), "clearUpKeepWindows");
    EXPECT_EQ(picture, frmMain::kPictureDisconnected);
}

TEST_F(SessionChain, UnansweredBeatsOnlyWarnBeforeTheLogOnIsAnswered) {
    // The log-on has gone out but no answer has arrived, so ReLogonFlag is false.
    logOnAndConnect();
    for (int beat = 1; beat <= 4; ++beat)
        session->tmrHeartBeat_Timer();
    EXPECT_EQ(messages.text(), QStringLiteral("The Network is unstable, please check the connection."));
    // Before an answer, four silent beats only warn; the socket stays open and no reconnect
    // starts.
    EXPECT_EQ(socket.state(), ClientSocket::State::Connected);
    EXPECT_FALSE(session->tmrReConnect().isActive());
}

TEST_F(SessionChain, HeartBeatOnABrokenSocketWarnsAndOnAClosedOneDoesNothing) {
    const struct Case {
        ClientSocket::State state;
        bool warns;
    } cases[] = {
        {ClientSocket::State::Error, true},
        {ClientSocket::State::Closing, true},
        {ClientSocket::State::Closed, false},
        {ClientSocket::State::Connecting, false},
    };
    // The broken-socket warning is word M139, set so its text can be compared.
    words.insert(QStringLiteral("M139"), QStringLiteral("Socket problem"));
    for (const Case& c : cases) {
        boxes.clear();
        // Unloading first makes isLoaded below reflect this case alone.
        messages.unload();
        socket.setState(c.state);
        session->tmrHeartBeat_Timer();
        EXPECT_EQ(!boxes.shown().empty(), c.warns) << static_cast<int>(c.state);
        EXPECT_EQ(messages.isLoaded(), c.warns);
        if (c.warns) {
            EXPECT_EQ(boxes.lastText(), QStringLiteral("Socket problem"));
            EXPECT_EQ(messages.text(), QStringLiteral("Socket problem"));
        }
        // No beat is sent on a socket that is not connected, whether or not it warns.
        EXPECT_TRUE(socket.sent.empty());
    }
}

TEST_F(SessionChain, FortyReconnectAttemptsThenTheBoxOnEveryTick) {
    completeFirstLoad();
    dropConnection(SocketErrorCode::kConnectionReset);
    socket.attempts.clear();
    boxes.clear();
    // Attempts 1 to 40 each try a connection and raise no box.
    for (int tick = 1; tick <= 40; ++tick)
        session->tmrReConnect_Timer();
    EXPECT_EQ(socket.attempts.size(), 40u);
    EXPECT_EQ(messages.text(), QStringLiteral("Reconnecting 40 / 40"));
    EXPECT_TRUE(boxes.shown().empty());

    const QString giveUp =
        QStringLiteral("Network has problem, please hit Disconnect in menu bar and Login again.");
    // From tick 41 on, each tick shows the give-up box once, with no new attempt, and the timer
    // keeps running.
    for (int tick = 41; tick <= 43; ++tick) {
        session->tmrReConnect_Timer();
        EXPECT_EQ(boxes.shown().size(), static_cast<size_t>(tick - 40));
        EXPECT_EQ(boxes.lastText(), giveUp);
    }
    EXPECT_EQ(socket.attempts.size(), 40u);
    EXPECT_TRUE(session->tmrReConnect().isActive());
}

TEST_F(SessionChain, RefusedReLogOnLeavesTheAttemptsRunning) {
    completeFirstLoad();
    dropConnection(SocketErrorCode::kConnectionReset);
    session->tmrReConnect_Timer();
    socket.setState(ClientSocket::State::Connected);
    session->Winsock1_Connect();
    // 18 refuses the re-log-on; the box is shown, but the attempt counter is kept.
    deliver(18);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Relogin Fail"));
    EXPECT_TRUE(session->tmrReConnect().isActive());
    session->tmrReConnect_Timer();
    // The next tick is attempt 2, continuing the count rather than starting over.
    EXPECT_EQ(messages.text(), QStringLiteral("Reconnecting 2 / 40"));
}

TEST_F(SessionChain, LogOnTimeOutClosesTheSocketOnlyWhenNoAnswerCame) {
    logOnAndConnect();
    ASSERT_TRUE(login.TmrLogin().isActive());
    // The log-on time-out is 30 s.
    EXPECT_EQ(login.TmrLogin().interval(), 30000);
    boxes.clear();
    session->TmrLogin_Timer();
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Server cannot be connected right now, please try again later."));
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
    EXPECT_FALSE(login.TmrLogin().isActive());

    socket.setState(ClientSocket::State::Connected);
    // An answer arrives after the timer is restarted, so its next tick finds the log-on answered.
    deliver(15);
    login.TmrLogin().start();
    boxes.clear();
    session->TmrLogin_Timer();
    // The answered log-on gets no time-out box and the socket stays open; the tick only stops the
    // timer.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(socket.state(), ClientSocket::State::Connected);
    EXPECT_FALSE(login.TmrLogin().isActive());
}

TEST_F(SessionChain, UserDisconnectClearsEverythingAndTheNextLogOnSends102) {
    completeFirstLoad();
    state.SystemParamDict.set(QStringLiteral("X"), QStringLiteral("1"));
    messages.showMessage(QStringLiteral("news"));
    hooks.clear();

    session->mnuDisconnect_Click();
    // Disconnect closes all the windows and unloads the rate monitor, whose menu entry
    // setMenuState alone would leave on.
    EXPECT_EQ(hooks, Hooks({"disconnectCloseAll", "rateMonitorUnload"}));
    EXPECT_EQ(menu, MenuState::LoggedOff);
    EXPECT_FALSE(enabled.at("mnuRateMonitorMaster"));
    EXPECT_FALSE(enabled.at("mnuDisconnect"));
    EXPECT_TRUE(enabled.at("mnuLogin"));
    EXPECT_FALSE(login.isHidden());
    EXPECT_TRUE(login.cmdOK()->isEnabled());
    EXPECT_TRUE(login.txtPassword()->text().isEmpty());
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
    EXPECT_FALSE(session->tmrHeartBeat().isActive());
    EXPECT_FALSE(session->tmrReConnect().isActive());
    EXPECT_FALSE(messages.isLoaded());
    EXPECT_FALSE(state.InitialLoadDone);
    EXPECT_FALSE(state.ReLogonFlag);
    EXPECT_FALSE(state.LoggedOn);
    EXPECT_TRUE(state.UserPassword.isEmpty());
    // The parameter planted before the disconnect is gone.
    EXPECT_EQ(state.SystemParamDict.count(), 0);
    EXPECT_EQ(picture, frmMain::kPictureDisconnected);

    socket.sent.clear();
    login.txtPassword()->setText(QStringLiteral("secret"));
    session->cmdOK_Click();
    socket.setState(ClientSocket::State::Connected);
    session->Winsock1_Connect();
    // ReLogonFlag was cleared, so the next log-on is a fresh 102 and not a 104.
    EXPECT_EQ(socket.sentIds(), Ids({102}));
    boxes.clear();
    // The answered flag from the earlier log-on was reset, so this time-out still warns.
    session->TmrLogin_Timer();  // the earlier log-on's answer does not count for this one
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Server cannot be connected right now, please try again later."));
}

TEST_F(SessionChain, DisconnectDuringReconnectStopsTheAttempts) {
    completeFirstLoad();
    dropConnection(SocketErrorCode::kConnectionReset);
    // Disconnect while reconnecting stops the timer and clears ReconnectingFlag, so no later tick
    // reconnects.
    session->mnuDisconnect_Click();
    EXPECT_FALSE(session->tmrReConnect().isActive());
    EXPECT_FALSE(state.ReconnectingFlag);
    EXPECT_EQ(menu, MenuState::LoggedOff);
}

TEST_F(SessionChain, CancelHidesTheDialogAndStopsTheTimeOut) {
    session->Form_Load();
    login.TmrLogin().start();
    // Cancel hides the dialog and stops its time-out, so no late time-out box can follow.
    session->cmdCancel_Click();
    EXPECT_TRUE(login.isHidden());
    EXPECT_FALSE(login.TmrLogin().isActive());
    // The login menu command shows the hidden dialog again.
    session->mnuLogin_Click();
    EXPECT_FALSE(login.isHidden());
}

}  // namespace
}  // namespace qv::testing
