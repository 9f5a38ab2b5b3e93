// A session controller with every part it talks to, none of them on the network: a socket that
// records what is sent and whose state the test sets, a recorder for message boxes, and a log of
// the hooks the controller announced. Messages from the "server" go straight to the dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "session/session_controller.h"
#include "tests/common/error_env.h"

namespace qv::testing {

// Stands in for the network socket. Its state changes only through setState, connectToServer and
// close, and every send is appended to one byte buffer that sentIds parses afterwards.
class FakeSocket : public ClientSocket {
public:
    State state() const override { return m_state; }
    void setState(State state) { m_state = state; }
    void connectToServer(const QString& host, int port) override {
        m_state = State::Connecting;
        attempts.push_back(host + QLatin1Char(':') + QString::number(port));
    }
    void close() override {
        m_state = State::Closed;
        ++closes;
    }
    // Throws TerminalFault in any state but Connected, which is why the harness helpers set
    // Connected before calling Winsock1_Connect.
    void sendBytes(ByteSpan bytes) override {
        if (m_state != State::Connected)
            throw TerminalFault("the connection to the server is not open");
        sent.insert(sent.end(), bytes.begin(), bytes.end());
    }

    // Identifiers of the messages sent so far, read from their 4-byte headers.
    std::vector<int> sentIds() const {
        // Each message is a 4-byte little-endian header, two bytes of id and then two of body
        // length, followed by the body. For the bytes 0F 00 02 00 AA BB the id is 15 and the next
        // header starts at 4 + 2 = 6.
        std::vector<int> ids;
        size_t at = 0;
        // With fewer than 4 bytes left there is no whole header, so a trailing fragment is
        // ignored. A length that runs past the end also ends the loop.
        while (at + 4 <= sent.size()) {
            ids.push_back(sent[at] | (sent[at + 1] << 8));
            at += 4 + (sent[at + 2] | (sent[at + 3] << 8));
        }
        return ids;
    }

    std::vector<uint8_t> sent;
    std::vector<QString> attempts;
    int closes = 0;

private:
    State m_state = State::Closed;
};

// Creates any missing parent folders first. On failure ASSERT_TRUE returns from this function
// only, which is why it must return void, and the calling test carries on unless it checks for a
// fatal failure.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty rather than failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SessionHarness : public ::testing::Test, protected testing::ErrorEnv {
protected:
    // Key and text are separated by a tab and each entry ends with CR LF. SetUp writes this text
    // as lang/DefinEng.dat.
    static constexpr const char* kWords =
        "M139\tSocket problem\r\nM140\tConnection aborted\r\nM141\tConnection reset\r\n"
        "M142\tReconnecting\r\nM147\tReconnected\r\nA045\tClose\r\nM119\tLoading\r\nG113\tLog on\r\n";

    // The order matters. The login file is written before LoginFile is built over its path, the
    // clock is fixed before the controller exists, and the controller's messages are registered
    // with the dispatcher before any deliver.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeFile(dir.filePath(QStringLiteral("lang/DefinEng.dat")), kWords);
        writeLoginFile(
            "[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=10.1.2.3\r\nPort=6000\r\n"
            "ConnectThruProxy=0\r\n[ClientLogon]\r\nLogon=DEMO01\r\n");
        loginFile = std::make_unique<LoginFile>(dir.filePath(QStringLiteral("login.txt")),
                                                DeploymentSettings{}, errors);
        clock.setFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
        session = std::make_unique<SessionController>(
            SessionController::Parts{state, settings, *loginFile, socket, framer, errors, words, clock,
                                     messages, loading, login, dir.filePath(QStringLiteral("lang"))});
        session->registerMessages(dispatcher);
        recordHooks();
    }

    void writeLoginFile(const QByteArray& text) {
        writeFile(dir.filePath(QStringLiteral("login.txt")), text);
    }

    void recordHooks() {
        auto* s = session.get();
        // record(name) returns a slot that appends name to hooks, so hooks lists the signals in
        // the order the controller emitted them. name points at a string literal, which outlives
        // every connection.
        const auto record = [this](const char* name) { return [this, name] { hooks.emplace_back(name); }; };
        QObject::connect(s, &SessionController::initSetting, record("initSetting"));
        QObject::connect(s, &SessionController::loadViewForms, record("loadViewForms"));
        QObject::connect(s, &SessionController::showPriceFeed, record("showPriceFeed"));
        QObject::connect(s, &SessionController::showActiveTrades, record("showActiveTrades"));
        QObject::connect(s, &SessionController::showActiveOrders, record("showActiveOrders"));
        QObject::connect(s, &SessionController::showOpenPositions, record("showOpenPositions"));
        QObject::connect(s, &SessionController::initialLoadFinished, record("initialLoadFinished"));
        QObject::connect(s, &SessionController::clearUpKeepWindows, record("clearUpKeepWindows"));
        QObject::connect(s, &SessionController::clearUpReloadAll, record("clearUpReloadAll"));
        QObject::connect(s, &SessionController::initReconnect, record("initReconnect"));
        QObject::connect(s, &SessionController::initTypeOneEndReconnect, record("initTypeOneEndReconnect"));
        QObject::connect(s, &SessionController::disconnectCloseAll, record("disconnectCloseAll"));
        QObject::connect(s, &SessionController::rateMonitorUnload, record("rateMonitorUnload"));
        // The menu state, the enabled flags and the connection picture each keep only the latest
        // value their signal carried.
        QObject::connect(s, &SessionController::menuStateChanged, [this](MenuState m) { menu = m; });
        QObject::connect(s, &SessionController::menuEnabledChanged,
                         [this](const QString& name, bool on) { enabled[name.toStdString()] = on; });
        QObject::connect(s, &SessionController::connectionPictureChanged,
                         [this](int image) { picture = image; });
    }

    void deliver(int16_t id, const std::vector<uint8_t>& body = {}) {
        // Hands the message straight to the dispatcher with the body size as its length, bypassing
        // both the socket and the framer. An empty body gives length 0.
        dispatcher.AnalyzeData(static_cast<uint32_t>(body.size()), id, body);
    }

    // Program start, the user name and password typed, OK, and the connection established.
    void logOnAndConnect(const QString& user = QStringLiteral("DEMO01"),
                         const QString& password = QStringLiteral("secret")) {
        session->Form_Load();
        login.txtUserName()->setText(user);
        login.txtPassword()->setText(password);
        session->cmdOK_Click();
        // Connected is set before the connect handler runs, because the fake throws on a send in
        // any other state.
        socket.setState(ClientSocket::State::Connected);
        session->Winsock1_Connect();
    }

    // 84 carrying 2024-03-01 10:05:30 (OLE day 45352), while the local clock says 10:00:00.
    static std::vector<uint8_t> systemDayBody() {
        // 36330 seconds is 10 h 5 min 30 s (36000 + 300 + 30), taken as a fraction of a day. The
        // double is copied in the host's byte order.
        const double day = 45352.0 + 36330.0 / 86400.0;
        std::vector<uint8_t> body(8);
        std::memcpy(body.data(), &day, 8);
        return body;
    }

    // With fullChain false, only 43, 1433, 1423 and 1583 are delivered, in that order.
    void runChainToEnd(bool fullChain) {
        if (fullChain)
            deliver(1573);
        deliver(43);
        if (fullChain) {
            deliver(1586);
            deliver(1588);
        }
        deliver(1433);
        deliver(1423);
        deliver(1583);
        if (fullChain)
            deliver(84, systemDayBody());
    }

    void completeFirstLoad() {
        logOnAndConnect();
        deliver(15);
        runChainToEnd(true);
    }

    void dropConnection(int code, const QString& description = QStringLiteral("peer gone")) {
        // The socket reports Error before the error handler runs, so the controller sees a socket
        // that is not connected.
        socket.setState(ClientSocket::State::Error);
        session->Winsock1_Error(code, description);
    }

    // The reconnect tick that succeeds: a connect, the re-log-on sent, 17 back.
    void reconnect() {
        session->tmrReConnect_Timer();
        // Whatever state the timer leaves the fake in, it is Connected before the connect handler
        // sends the re-log-on.
        socket.setState(ClientSocket::State::Connected);
        session->Winsock1_Connect();
        deliver(17);
    }

    QTemporaryDir dir;
    // words is built from errors, and messages and loading are built from words, so these members
    // are declared in that order. session comes after every part passed to it, so it is destroyed
    // before any of them.
    WordDict words{errors};
    SessionState state;
    ConnectionSettings settings;
    std::unique_ptr<LoginFile> loginFile;
    MessageDispatcher dispatcher;
    ReceiveFramer framer;
    FakeSocket socket;
    MessageWindow messages{words, errors, QString()};
    LoadingWindow loading{words, boxes, errors};
    frmLogin login{QString()};
    std::unique_ptr<SessionController> session;

    // Filled by recordHooks. enabled is keyed by menu name, and menu and picture keep their
    // starting values until a signal arrives.
    std::vector<std::string> hooks;
    std::map<std::string, bool> enabled;
    MenuState menu = MenuState::LoggedOff;
    int picture = 0;
};

}  // namespace qv::testing
