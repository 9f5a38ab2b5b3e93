/*
 * Checks the session's TCP client socket against a real loopback peer, along with two conversions
 * it relies on: Qt socket errors into numeric session codes, and OLE day numbers into QDateTime.
 * The fixture wires the socket to a framer and a dispatcher through connectReceivePath. Bytes the
 * peer writes are cut into messages and handed to handlers registered per identifier. Faults
 * surface as message boxes in the ErrorEnv or through the socket's Error signal. Tests wait on
 * them with QTest::qWaitFor because delivery happens in the event loop.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "session/client_socket.h"
#include "session/receive_path.h"
#include "session/session_controller.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

// The same Qt error maps to a different code depending on whether the connection had come up:
// SocketTimeoutError gives 10053 while connected but 10060 while still connecting, and
// NetworkError gives 10053 against 10051.
TEST(SocketErrors, MapToTheCodesTheSessionActsOn) {
    const struct {
        QAbstractSocket::SocketError error;
        bool wasConnected;
        int code;
    } cases[] = {
        {QAbstractSocket::RemoteHostClosedError, true, 10054},
        {QAbstractSocket::NetworkError, true, 10053},
        {QAbstractSocket::SocketTimeoutError, true, 10053},
        {QAbstractSocket::ConnectionRefusedError, false, 10061},
        {QAbstractSocket::HostNotFoundError, false, 11001},
        {QAbstractSocket::SocketTimeoutError, false, 10060},
        {QAbstractSocket::NetworkError, false, 10051},
    };
    for (const auto& c : cases)
        EXPECT_EQ(winsockErrorCode(c.error, c.wasConnected), c.code) << c.error << " " << c.wasConnected;
}

// Whole days count from 30 December 1899, so 45352.5 lands at noon. For negative values the
// fraction still runs forward from the day, so -1.25 is 06:00 on the 29th, not 18:00 on the 28th.
// A NaN or a value far outside the date range throws TerminalFault.
TEST(OleDates, TurnIntoLocalDateTimes) {
    EXPECT_EQ(dateTimeFromOle(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(dateTimeFromOle(45352.5), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    EXPECT_EQ(dateTimeFromOle(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_THROW(dateTimeFromOle(std::nan("")), TerminalFault);
    EXPECT_THROW(dateTimeFromOle(1e300), TerminalFault);
}

// A real socket against a loopback server: the bytes of the wire reach AnalyzeData one message at
// a time, and the errors come out as the session's codes.
class LoopbackSocket : public ::testing::Test, protected testing::ErrorEnv {
protected:
    void SetUp() override {
        // Listening without a port lets the system pick a free one, which is read back through
        // serverPort.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        connectReceivePath(socket, framer, dispatcher, errors, {});
        socket.connectToServer(QStringLiteral("127.0.0.1"), server.serverPort());
        ASSERT_TRUE(server.waitForNewConnection(5000));
        peer = server.nextPendingConnection();
        // The Connected state is reached only once the event loop delivers the connect, so every
        // test needs this wait before the peer writes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == ClientSocket::State::Connected; }, 5000));
        // The framer is put back to waiting for a header, so the peer's first bytes are read as
        // the start of a message.
        framer.reset(ReceiveFramer::kExpectHeader);
    }

    void peerWrites(const QByteArray& bytes) {
        peer->write(bytes);
        // flush pushes the bytes out at once rather than when the event loop next runs.
        peer->flush();
    }

    QTcpServer server;
    // The server parents the sockets it hands out and owns this one; it stays null until SetUp
    // accepts the connection.
    QTcpSocket* peer = nullptr;
    MessageDispatcher dispatcher;
    ReceiveFramer framer;
    TcpClientSocket socket;
};

TEST_F(LoopbackSocket, MessagesArriveInOrderAcrossSplitReads) {
    std::vector<std::pair<int, QByteArray>> got;
    for (int16_t id : {1573, 43, 199})
        dispatcher.on(id, [&got, id](const FieldReader& body) {
            got.emplace_back(id, QByteArray(reinterpret_cast<const char*>(body.bytes().data()),
                                            static_cast<qsizetype>(body.size())));
        });
    // The first write holds a whole empty 1573 and the header of 43 with a three-byte body, of
    // which only "ab" has come, so exactly one message may be dispatched. The second write brings
    // "c" and then an empty 199.
    peerWrites(
        QByteArray("\x25\x06\x00\x00\x2B\x00\x03\x00"
                   "ab",
                   10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 1; }, 5000));
    peerWrites(QByteArray("c\xC7\x00\x00\x00", 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 3; }, 5000));
    EXPECT_EQ(got[0], std::make_pair(1573, QByteArray()));
    EXPECT_EQ(got[1], std::make_pair(43, QByteArray("abc")));
    EXPECT_EQ(got[2], std::make_pair(199, QByteArray()));
}

TEST_F(LoopbackSocket, AHandlerThatClosesTheConnectionDropsTheRest) {
    int later = 0;
    // Closing from inside a handler must stop the framer from dispatching 199, which arrived in
    // the same read.
    dispatcher.on(16, [&](const FieldReader&) { socket.close(); });
    dispatcher.on(199, [&](const FieldReader&) { ++later; });
    peerWrites(QByteArray("\x10\x00\x00\x00\xC7\x00\x00\x00", 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == ClientSocket::State::Closed; }, 5000));
    // The short wait gives any dispatch still queued a chance to run before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(later, 0);
}

TEST_F(LoopbackSocket, FaultsBecomeTheStandardBoxes) {
    // A fixed clock makes the time shown in the box text predictable.
    clock.setFixed(QDateTime(QDate(2024, 1, 2), QTime(9, 8, 7)));
    // Reading four bytes from a two-byte body faults inside the handler. The fault is reported
    // against AnalyzeData, with the message identifier as the case ID.
    dispatcher.on(77, [](const FieldReader& body) { body.i32(0); });
    peerWrites(QByteArray("\x4D\x00\x02\x00xy", 6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 5000));
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Error Detected: Modules = Global, Sub = AnalyzeData()  09:08:07  Case ID =77"));

    boxes.clear();
    // A fault in the framing itself is reported against the data-arrival handler and carries no
    // case ID.
    peerWrites(QByteArray("\x01\x80\x00\x00", 4));  // an identifier with the top bit set
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 5000));
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Error Detected: Form = frmMain, Sub = Winsock1_DataArrival()  09:08:07"));
}

TEST_F(LoopbackSocket, APeerThatClosesIsAResetAndSendingAfterwardsFails) {
    QSignalSpy errorsSeen(&socket, &ClientSocket::Error);
    peer->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorsSeen.count() > 0; }, 5000));
    // A close by the peer counts as a lost connection. The socket enters Error and refuses to
    // send, and only close brings it back to Closed.
    EXPECT_EQ(errorsSeen.front().at(0).toInt(), SocketErrorCode::kConnectionReset);
    EXPECT_EQ(socket.state(), ClientSocket::State::Error);
    EXPECT_THROW(socket.sendEmpty(199), TerminalFault);
    socket.close();
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
}

TEST_F(LoopbackSocket, SendsReachThePeer) {
    socket.sendEmpty(199);
    // A message without a body goes out as its four-byte header alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 4; }, 5000));
    EXPECT_EQ(peer->readAll(), QByteArray("\xC7\x00\x00\x00", 4));
}

TEST(RefusedConnect, IsAFailedConnectNotALostConnection) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port comes from a listener that is then closed, so nothing answers there and the connect
    // is refused.
    const quint16 port = probe.serverPort();
    probe.close();
    TcpClientSocket socket;
    QSignalSpy errorsSeen(&socket, &ClientSocket::Error);
    socket.connectToServer(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorsSeen.count() > 0; }, 5000));
    EXPECT_EQ(errorsSeen.front().at(0).toInt(), SocketErrorCode::kConnectionRefused);
    // The error state belongs to a connection that was up and broke; a connect that never came
    // up leaves the socket closed, so the heart-beat has nothing to warn about.
    EXPECT_EQ(socket.state(), ClientSocket::State::Closed);
}

}  // namespace
}  // namespace qv
