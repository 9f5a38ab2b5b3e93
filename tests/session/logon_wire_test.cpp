/*
 * Checks the bytes the session puts on the wire when logging on and during the start-up request
 * chain. SessionHarness supplies a recording socket, the session state and a SessionController.
 * logOnAndConnect types the credentials and connects, and deliver and runChainToEnd feed in the
 * server's replies. A message is a two-byte little-endian identifier and a two-byte body length,
 * followed by the body, as the expected byte lists show. CMsgSender is also called directly into a
 * RecordingSink.
 */
#include <gtest/gtest.h>

#include "session/msg_sender.h"
#include "session_harness.h"

namespace qv::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class LogOnWire : public SessionHarness {};

TEST_F(LogOnWire, LogOn102TakesTheBoxesAsTypedWithSpacesAsNuls) {
    logOnAndConnect(QStringLiteral(" A B"), QStringLiteral("p w"));
    // The typed user keeps its leading space on the wire as a NUL. The body is 15 + 10 + 1 = 26
    // bytes.
    const Bytes expected = {
        0x66, 0x00, 0x1A, 0x00,                                   // 102, 26 bytes
        0x00, 'A',  0x00, 'B',  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // user, 15
        'p',  0x00, 'w',  0,    0, 0, 0, 0, 0, 0,                 // password, 10
        'T',                                                      // login type
    };
    EXPECT_EQ(socket.sent, expected);
    // The stored client code is trimmed, so " A B" is kept as "A B".
    EXPECT_EQ(state.CurrentClientCode, QStringLiteral("A B"));
    EXPECT_EQ(state.UserPassword, QStringLiteral("p w"));
}

TEST_F(LogOnWire, ReLogOn104TakesTheStoredCredentials) {
    completeFirstLoad();
    state.CurrentClientCode = QStringLiteral("DEMO01");
    state.UserPassword = QStringLiteral("pass word1");
    dropConnection(SocketErrorCode::kConnectionReset);
    socket.sent.clear();
    // After a reset, the reconnect timer and the connect event send 104 instead of 102, built from
    // the stored code and password rather than from the dialog.
    session->tmrReConnect_Timer();
    socket.setState(ClientSocket::State::Connected);
    session->Winsock1_Connect();
    // "pass word1" fills all ten password bytes, so no NUL ends it.
    const Bytes expected = {
        0x68, 0x00, 0x1A, 0x00,                                                // 104, 26 bytes
        'D',  'E',  'M',  'O',  '0',  '1', 0,   0,   0,   0,   0, 0, 0, 0, 0,  // user, 15
        'p',  'a',  's',  's',  0x00, 'w', 'o', 'r', 'd', '1',                 // password, 10
        'T',
    };
    EXPECT_EQ(socket.sent, expected);
}

TEST_F(LogOnWire, LongNamesAreCutToTheirFields) {
    RecordingSink sink;
    CMsgSender::LogonToServer(sink, QStringLiteral("ABCDEFGHIJKLMNOPQ"), QStringLiteral("0123456789XY"),
                              QStringLiteral("T"));
    // Seventeen user characters are cut to 15 and twelve password characters to 10, with no
    // padding needed.
    const Bytes expected = {0x66, 0x00, 0x1A, 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                            'L',  'M',  'N',  'O',  '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'T'};
    EXPECT_EQ(sink.bytes(), expected);
}

TEST_F(LogOnWire, EmptyRequestsAreBareHeaders) {
    const struct Case {
        void (*send)(MessageSink&);
        Bytes bytes;
    } cases[] = {
        {CMsgSender::SendHeartBeat, {0xC7, 0x00, 0x00, 0x00}},
        {CMsgSender::SendSystemDayRequest, {0x53, 0x00, 0x00, 0x00}},
        {CMsgSender::SendSystemInfoRequest, {0x31, 0x06, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        c.send(sink);
        EXPECT_EQ(sink.bytes(), c.bytes);
    }
}

TEST_F(LogOnWire, ChainRequestsAreBareHeaders) {
    logOnAndConnect();
    socket.sent.clear();
    // Each reply in the chain sets off the next request, starting from the acceptance 15 of the
    // log-on.
    const Bytes expected = {
        0x22, 0x06, 0x00, 0x00,  // 1570 after 15
        0x28, 0x00, 0x00, 0x00,  // 40 after 1573
        0x31, 0x06, 0x00, 0x00,  // 1585 after 43
        0x96, 0x05, 0x00, 0x00,  // 1430 after 1588
        0x8C, 0x05, 0x00, 0x00,  // 1420 after 1433
        0x2C, 0x06, 0x00, 0x00,  // 1580 after 1423
        0x53, 0x00, 0x00, 0x00,  // 83 after 1583
    };
    deliver(15);
    runChainToEnd(true);
    EXPECT_EQ(socket.sent, expected);
}

TEST_F(LogOnWire, ProductionSiteGoesThroughTheProxyFirst) {
    writeLoginFile("[ConnectSite]\r\nLast=P\r\n[ConnectionSettings]\r\nHost=10.9.9.9\r\nPort=7000\r\n");
    // The login file and the session are rebuilt so that the deployment settings name a proxy
    // host.
    loginFile = std::make_unique<LoginFile>(
        dir.filePath(QStringLiteral("login.txt")),
        DeploymentSettings{QStringLiteral("srv.example"), QStringLiteral("demo.example"),
                           QStringLiteral("proxy.example")},
        errors);
    session = std::make_unique<SessionController>(
        SessionController::Parts{state, settings, *loginFile, socket, framer, errors, words, clock, messages,
                                 loading, login, dir.filePath(QStringLiteral("lang"))});

    logOnAndConnect(QStringLiteral("  ab "), QStringLiteral("pw"));
    EXPECT_EQ(socket.attempts, std::vector<QString>{QStringLiteral("proxy.example:443")});
    EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectProxyReply);
    const std::string text = "N/ab/serverID/sessionID/OSMERIA_CLT_WEB";
    // The proxy request is a zero byte, a one-byte length and the text, in which the user appears
    // trimmed to "ab".
    Bytes expected = {0x00, static_cast<uint8_t>(text.size())};
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(socket.sent, expected);

    socket.sent.clear();
    // Only after the proxy accepts is 102 sent, and the trimmed user is saved as the last logon.
    session->proxyAccepted();
    EXPECT_EQ(socket.sentIds(), std::vector<int>{102});
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("login.txt"))).contains("Logon=ab"));
}

TEST_F(LogOnWire, DemoSiteWithoutItsSectionUsesTheLogOnDefaults) {
    writeLoginFile("[ConnectSite]\r\nLast=D\r\n");
    logOnAndConnect();
    EXPECT_EQ(socket.attempts, std::vector<QString>{QStringLiteral("127.0.0.1:56789")});
    EXPECT_EQ(settings.ConnectThruProxy, 0);
    EXPECT_EQ(socket.sentIds(), std::vector<int>{102});
    const QByteArray file = readFile(dir.filePath(QStringLiteral("login.txt")));
    EXPECT_TRUE(file.contains("Last=D"));
    EXPECT_FALSE(file.contains("secret"));
}

TEST_F(LogOnWire, AnUnknownProxyFlagSendsNothing) {
    writeLoginFile("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nConnectThruProxy=2\r\n");
    logOnAndConnect();
    // A proxy flag other than 0 or 1 leads to neither a proxy request nor a log-on message.
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(LogOnWire, ChosenLanguageLoadsItsWordsAndCodePage) {
    // The language file holds code-page bytes, so the word reads correctly only if GBK is selected
    // along with it.
    writeFile(dir.filePath(QStringLiteral("lang/DefinChi.dat")), QByteArray("G113\t\xB5\xC7\xC2\xBC\r\n"));
    session->Form_Load();
    login.findChild<QRadioButton*>(QStringLiteral("optChi"))->setChecked(true);
    session->cmdOK_Click();
    EXPECT_EQ(settings.LanguageFileName, QStringLiteral("DefinChi.dat"));
    EXPECT_EQ(state.codePage.name(), QByteArray("GBK"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G113")), QStringLiteral("\u767b\u5f55"));
}

// The status bar names the server being connected to when the log-on starts: by then the words of
// the language just chosen must be there, not those of the last log-on.
TEST_F(LogOnWire, TheLogOnIsAnnouncedInTheLanguageJustChosen) {
    writeFile(dir.filePath(QStringLiteral("lang/DefinChi.dat")), QByteArray("B002\t\xD5\xFD\xD4\xDA\r\n"));
    // An English word is loaded first. The expected text appears only if the chosen language's
    // words replace it before the session announces LogOnInProgress.
    words.insert(QStringLiteral("B002"), QStringLiteral("Connecting to"));
    session->Form_Load();
    QString announced;
    QObject::connect(session.get(), &SessionController::menuStateChanged, [&](MenuState menuState) {
        if (menuState == MenuState::LogOnInProgress)
            announced = words.G_ReturnWords(QStringLiteral("B002"));
    });
    login.findChild<QRadioButton*>(QStringLiteral("optChi"))->setChecked(true);
    session->cmdOK_Click();
    EXPECT_EQ(announced.toStdString(), "正在");
}

// The language of a log-on is the one the next start speaks before anybody logs on: its words are
// loaded, the windows told, and its option chosen in the dialog.
TEST_F(LogOnWire, TheNextStartSpeaksTheLanguageOfTheLastLogOn) {
    writeFile(dir.filePath(QStringLiteral("lang/DefinChi.dat")), QByteArray("G113\t\xB5\xC7\xC2\xBC\r\n"));
    session->Form_Load();
    login.findChild<QRadioButton*>(QStringLiteral("optChi"))->setChecked(true);
    session->cmdOK_Click();
    EXPECT_TRUE(
        readFile(dir.filePath(QStringLiteral("login.txt"))).contains("LanguageFileName=DefinChi.dat"));

    // The next start, over the same files.
    words.clear();
    // The settings go back to their defaults and the English option is checked, so only the saved
    // file can bring the Chinese back.
    settings = ConnectionSettings{};
    login.findChild<QRadioButton*>(QStringLiteral("optEng"))->setChecked(true);
    int wordsChanged = 0;
    QObject::connect(session.get(), &SessionController::menuWordsChanged, [&] { ++wordsChanged; });
    // loadLastLanguage reads the language from the login file, loads its words and code page, and
    // signals menuWordsChanged exactly once.
    session->loadLastLanguage();
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G113")).toStdString(), "登录");
    EXPECT_EQ(state.codePage.name(), QByteArray("GBK"));
    EXPECT_EQ(wordsChanged, 1);
    // Form_Load then checks the option that matches the loaded language.
    session->Form_Load();
    EXPECT_TRUE(login.findChild<QRadioButton*>(QStringLiteral("optChi"))->isChecked());
    EXPECT_EQ(login.Act_CheckLang_frmLogin(), QStringLiteral("DefinChi.dat"));
}

}  // namespace
}  // namespace qv::testing
