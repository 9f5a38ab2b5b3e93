// The session against the real demo server: log-on, the whole initial-load chain, a refused
// log-on, the proxy exchange, and a server that goes away and comes back. The server is started on
// a free loopback port for each test.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "session/receive_path.h"
#include "session/session_controller.h"
#include "tests/e2e/demo_server_process.h"
#include "tests/e2e/dropping_relay.h"
#include "tests/e2e/terminal_fixture.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

// Upper bound in milliseconds for every qWaitFor in this fixture, so a server that never answers
// fails the test after 15 s instead of hanging it.
constexpr int kWaitMs = 15000;

// Builds a SessionController from real parts against a real demo server, without the whole
// terminal; hooks records the names of selected session signals in the order they fire, so tests
// can compare whole sequences.
class SessionAgainstDemoServer : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips rather than fails when the server binary is absent, because these tests need a
        // real process.
        if (!DemoServerProcess::isBuilt())
            GTEST_SKIP() << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
        // These texts are the ones the reconnect test later expects in the message window, such as
        // "Connection reset" and "Reconnected".
        QDir().mkpath(folder.file(QStringLiteral("lang")));
        ASSERT_TRUE(e2e::writeBytes(
            folder.file(QStringLiteral("lang/DefinEng.dat")),
            "M139\tSocket problem\r\nM141\tConnection reset\r\nM142\tReconnecting\r\nM147\tReconnected\r\n"));
    }

    void startServer(const QStringList& extra = {}) {
        // Port 0 asks the server to pick a free port, and the one it reports is kept for the login
        // file. A result of 0 means no port was reported.
        port = server.start(0, extra);
        ASSERT_NE(port, 0) << "the demo server did not report its port";
    }

    void build(bool throughProxy = false) {
        // The login file is written with the port from startServer before LoginFile is made on it,
        // so startServer must run before build.
        ASSERT_TRUE(folder.writeLogin(port, QStringLiteral("DEMO01"), throughProxy));
        loginFile = std::make_unique<LoginFile>(folder.file(QStringLiteral("login.txt")),
                                                DeploymentSettings{}, errors);
        session = std::make_unique<SessionController>(
            SessionController::Parts{state, settings, *loginFile, socket, framer, errors, wordDict, clock,
                                     messages, loading, loginDialog, folder.file(QStringLiteral("lang"))});
        // Wires the socket through the framer into the dispatcher. Of the callback pair, only the
        // second is set: it tells the session the proxy accepted.
        connectReceivePath(socket, framer, dispatcher, errors,
                           {nullptr, [this] { session->proxyAccepted(); }});
        session->registerMessages(dispatcher);
        for (auto [signal, name] :
             {std::pair{&SessionController::loadViewForms, "loadViewForms"},
              std::pair{&SessionController::showPriceFeed, "showPriceFeed"},
              std::pair{&SessionController::showOpenPositions, "showOpenPositions"},
              std::pair{&SessionController::clearUpKeepWindows, "clearUpKeepWindows"},
              std::pair{&SessionController::initTypeOneEndReconnect, "initTypeOneEndReconnect"}})
            QObject::connect(session.get(), signal, [this, name = name] { hooks.emplace_back(name); });
    }

    void logOn(const QString& password = QStringLiteral("demo1")) {
        // Form_Load runs before the fields are filled, then OK is pressed, in the same order a
        // user would see the dialog.
        session->Form_Load();
        loginDialog.txtUserName()->setText(QStringLiteral("DEMO01"));
        loginDialog.txtPassword()->setText(password);
        session->cmdOK_Click();
    }

    bool waitForLoad() {
        // A load counts as finished only when InitialLoadDone is set and no reconnect is in
        // progress, so a load that restarts does not pass early.
        return QTest::qWaitFor([this] { return state.InitialLoadDone && !state.ReconnectingFlag; }, kWaitMs);
    }

    e2e::ScratchProgramFolder folder;
    DemoServerProcess server;
    quint16 port = 0;
    RecordingMessageBoxService boxes;
    Clock clock;
    // Members are built in declaration order, and each of these takes references to the ones above
    // it (clock, then log, then errors). Moving a member higher would hand a later member an
    // unbuilt object.
    ErrorLog log{QString(), clock};
    ErrorReporter errors{boxes, clock, log};
    WordDict wordDict{errors};
    SessionState state;
    ConnectionSettings settings;
    std::unique_ptr<LoginFile> loginFile;
    MessageDispatcher dispatcher;
    ReceiveFramer framer;
    TcpClientSocket socket;
    MessageWindow messages{wordDict, errors, QString()};
    LoadingWindow loading{wordDict, boxes, errors};
    frmLogin loginDialog{QString()};
    // Declared after every part it refers to, so it is destroyed before them.
    std::unique_ptr<SessionController> session;
    std::vector<std::string> hooks;
};

TEST_F(SessionAgainstDemoServer, LogOnRunsTheWholeChain) {
    startServer();
    build();
    logOn();
    ASSERT_TRUE(waitForLoad()) << boxes.lastText().toStdString();
    EXPECT_TRUE(state.LoggedOn);
    // Exactly these three hooks, in this order; a reconnect hook here would mean the load went
    // through the reconnect path.
    EXPECT_EQ(hooks, (std::vector<std::string>{"loadViewForms", "showPriceFeed", "showOpenPositions"}));
    EXPECT_FALSE(loading.isLoaded());
    // The server runs on the same machine, so the offset it produced should stay within 5 either
    // way.
    EXPECT_LE(std::abs(state.ServerTimeOffset), 5);
    for (const auto& box : boxes.shown())
        EXPECT_FALSE(box.text.startsWith(QStringLiteral("Error Detected"))) << box.text.toStdString();

    // The server answers the heart-beat, so the count does not climb.
    session->tmrHeartBeat_Timer();
    // One manual beat raises the count; the server's answer brings it back to 0.
    ASSERT_TRUE(QTest::qWaitFor([this] { return state.HeartBeatCount == 0; }, kWaitMs));
}

TEST_F(SessionAgainstDemoServer, AWrongPasswordIsRefused) {
    startServer();
    build();
    logOn(QStringLiteral("wrong"));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return boxes.lastText() == QStringLiteral("Logon Failed"); }, kWaitMs));
    EXPECT_FALSE(state.LoggedOn);
    // A refused log-on must also close the socket, not just show the box.
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
}

TEST_F(SessionAgainstDemoServer, TheProxyExchangeComesFirstWhenAsked) {
    // The server expects the proxy exchange, and the login file asks for it, so the load completes
    // only if that exchange comes before the log-on.
    startServer({QStringLiteral("--proxy")});
    build(true);
    logOn();
    ASSERT_TRUE(waitForLoad()) << boxes.lastText().toStdString();
}

TEST_F(SessionAgainstDemoServer, AServerThatGoesAwayIsReconnectedAndReloaded) {
    startServer();
    build();
    logOn();
    ASSERT_TRUE(waitForLoad());
    hooks.clear();

    server.kill();
    // An active reconnect timer is the sign the session noticed the loss.
    ASSERT_TRUE(QTest::qWaitFor([this] { return session->tmrReConnect().isActive(); }, kWaitMs));
    // hooks was cleared after the first load, so only the loss hook shows here.
    EXPECT_EQ(hooks, std::vector<std::string>{"clearUpKeepWindows"});
    EXPECT_TRUE(messages.text().startsWith(QStringLiteral("Connection reset")));

    // The server restarts on the same port because the login file still names it.
    ASSERT_EQ(server.start(port), port);
    // Stopped so that only the single hand-driven tick below attempts a reconnect.
    session->tmrReConnect().stop();  // the test ticks by hand
    session->tmrReConnect_Timer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !state.ReconnectingFlag; }, kWaitMs))
        << boxes.lastText().toStdString();
    EXPECT_EQ(hooks, (std::vector<std::string>{"clearUpKeepWindows", "initTypeOneEndReconnect"}));
    EXPECT_EQ(messages.text(), QStringLiteral("Reconnected"));
    EXPECT_TRUE(state.LoggedOn);
}

TEST_F(SessionAgainstDemoServer, ARefusedConnectionShowsNothingUntilTheTimeOutAndThenOneBox) {
    startServer();
    build();
    // The port stays known but unserved, so the connect gets a refusal rather than a time-out.
    server.stop();  // nothing listens on the port now: the connect is refused
    // The spy is attached before logOn so an immediate loopback refusal is not missed.
    QSignalSpy socketErrors(&socket, &ClientSocket::Error);
    logOn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socketErrors.count() > 0; }, kWaitMs));
    EXPECT_EQ(socketErrors.front().at(0).toInt(), SocketErrorCode::kConnectionRefused);

    // The heart-beat ticks of the 30 seconds before the time-out: 10, 20 and 30 s.
    for (int beat = 0; beat < 3; ++beat)
        session->tmrHeartBeat_Timer();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.lastText().toStdString();
    EXPECT_FALSE(messages.isLoaded());

    // The time-out itself raises exactly one box.
    session->TmrLogin_Timer();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Server cannot be connected right now, please try again later."));
    session->tmrHeartBeat_Timer();
    EXPECT_EQ(boxes.shown().size(), 1u);

    // The server comes up: Disconnect and a new log-on reach it.
    session->mnuDisconnect_Click();
    ASSERT_EQ(server.start(port), port);
    logOn();
    ASSERT_TRUE(waitForLoad()) << boxes.lastText().toStdString();
}

TEST_F(SessionAgainstDemoServer, ADropBeforeTheLogOnAnswerLoadsFullyOnTheNextConnection) {
    startServer();
    FirstLogOnDroppingRelay relay;
    ASSERT_TRUE(relay.listen(port));
    // From here on the login file names the relay, not the server, so every connection passes
    // through it.
    port = relay.port();
    build();
    // Quicker attempts than the program's 3 s, so that a tick left running would land during or
    // soon after the load.
    constexpr int kTickMs = 300;
    session->tmrReConnect().setInterval(kTickMs);
    logOn();

    ASSERT_TRUE(waitForLoad()) << boxes.lastText().toStdString();
    // Two connections: the first, dropped before the log-on answer, and the second, which loaded.
    EXPECT_EQ(relay.connections(), 2);
    EXPECT_EQ(hooks, (std::vector<std::string>{"loadViewForms", "showPriceFeed", "showOpenPositions"}));
    // After the full load the reconnect timer must be stopped, or a later tick would open a third
    // connection.
    EXPECT_FALSE(session->tmrReConnect().isActive());

    // Several ticks' worth later the second connection is still the one in use.
    QTest::qWait(4 * kTickMs);
    EXPECT_EQ(relay.connections(), 2);
    EXPECT_EQ(socket.state(), ClientSocket::State::Connected);
    EXPECT_TRUE(state.InitialLoadDone);
    EXPECT_FALSE(state.ReconnectingFlag);
    for (const auto& box : boxes.shown())
        EXPECT_FALSE(box.text.startsWith(QStringLiteral("Error Detected"))) << box.text.toStdString();
}

// The whole terminal, as the user meets it: a wrong password is not the end of the session.
class SessionThroughTheTerminal : public e2e::TerminalTest {};

TEST_F(SessionThroughTheTerminal, ARefusedLogOnBringsTheDialogBackForASecondTry) {
    ASSERT_NO_FATAL_FAILURE(startServerAndTerminal(e2e::demoServerArguments(1), QStringLiteral("DEMO01")));
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("wrong")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return boxTexts().contains(QStringLiteral("Logon Failed")); },
                                e2e::kWaitMs));

    QWidget* login = loginDialog();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    // The fields are found by object name, so renaming a widget breaks this lookup.
    auto* user = login->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* password = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* reason = login->findChild<QLabel*>(QStringLiteral("lblLogonFailure"));
    ASSERT_TRUE(user && password && reason);
    EXPECT_EQ(user->text(), QStringLiteral("DEMO01"));
    EXPECT_TRUE(password->text().isEmpty());
    // Focus goes to the emptied password, ready for the second try.
    EXPECT_EQ(login->focusWidget(), password);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_TRUE(reason->text().startsWith(QStringLiteral("Logon Failed"))) << reason->text().toStdString();
    EXPECT_TRUE(reason->text().contains(QStringLiteral("password"))) << reason->text().toStdString();
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuLogin"))->isEnabled());
    EXPECT_FALSE(main().menuItem(QStringLiteral("mnuDisconnect"))->isEnabled());

    // Accepts each open message box before the second log-on.
    for (QMessageBox* box : main().findChildren<QMessageBox*>(QStringLiteral("messageBox")))
        box->accept();
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1")));
    EXPECT_FALSE(login->isVisible());
    // isVisibleTo is used because the dialog itself is hidden now, so isVisible would be false
    // whatever the label's own state.
    EXPECT_FALSE(reason->isVisibleTo(login));
}

}  // namespace
}  // namespace qv
