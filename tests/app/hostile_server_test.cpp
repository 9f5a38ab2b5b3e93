// The whole terminal against a server that misbehaves: after a proper log-on and initial load it
// sends thousands of messages with random bodies (short, long, NaN rates, junk text, unknown and
// known identifiers, log-on replies out of turn), then one good price. The terminal must stay up,
// keep the framing in step and still apply the good price; then it must survive the server
// vanishing in the middle of a message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <random>

#include "app/terminal.h"
#include "protocol/packet_codec.h"
#include "shell/grid_view.h"

namespace {

using Bytes = QByteArray;

Bytes frame(const qv::MessageWriter& writer) {
    const auto& bytes = writer.finish();
    return Bytes(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Bytes header(int16_t id, uint16_t length) {
    Bytes out(4, '\0');
    std::memcpy(out.data(), &id, 2);
    std::memcpy(out.data() + 2, &length, 2);
    return out;
}

Bytes contractRecord(const char* code) {
    qv::MessageWriter w(1572, 77);
    w.chr(code, 10).chr("1", 1).f64(100000).chr(code, 10).chr("EUR", 10).chr("USD", 10).chr("1", 1);
    w.i32(4).i32(1).chr("", 10).chr("1", 1).i32(10).i32(500);
    return frame(w);
}

Bytes priceRecord(int16_t id, const char* code, double bid) {
    qv::MessageWriter w(id, 209);
    w.chr(code, 10).f64(bid + 0.01).f64(bid - 0.01).f64(bid).f64(bid + 0.0003).i32(4).f64(46000.5);
    w.chr("A", 1).f64(bid + 0.02).f64(bid - 0.02).f64(bid).chr("REF", 130);
    return frame(w);
}

// A program folder with the deployed words and pictures and a login.txt for the demo site.
void prepareHome(const QString& home, quint16 port) {
    for (const char* sub : {"lang", "IMG"}) {
        const QDir from(QStringLiteral(QV_RUNTIME_DIR "/") + QLatin1String(sub));
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
        for (const QString& file : from.entryList(QDir::Files))
            QFile::copy(from.filePath(file), home + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + file);
    }
    QFile login(home + QStringLiteral("/login.txt"));
    ASSERT_TRUE(login.open(QIODevice::WriteOnly));
    login.write(QStringLiteral("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=127.0.0.1\r\nPort=%1\r\n"
                               "ConnectThruProxy=0\r\n[ClientLogon]\r\nLogon=DEMO01\r\n")
                    .arg(port)
                    .toLatin1());
}

}  // namespace

TEST(HostileServer, TerminalSurvivesRandomBodiesAndKeepsFraming) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir home;
    prepareHome(home.path(), server.serverPort());

    qv::Terminal terminal(qv::ProgramFolder(home.path()), QStringLiteral("0.1.0"));
    terminal.start();
    auto* password = terminal.mainWindow().findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* ok = terminal.mainWindow().findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_TRUE(password && ok);
    password->setText(QStringLiteral("demo1"));
    QTest::mouseClick(ok, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 10000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 30; }, 10000));  // log-on 102
    peer->readAll();

    // A proper log-on and initial load: two contracts with prices, the end markers, the system day.
    Bytes load = header(15, 0) + contractRecord("EURUSD") + contractRecord("GBPUSD") + header(1573, 0) +
                 header(41, 0) + priceRecord(42, "EURUSD", 1.1) + priceRecord(42, "GBPUSD", 1.3) +
                 header(43, 0) + header(1586, 0) + header(1588, 0) + header(1433, 0) + header(1423, 0) +
                 header(1583, 0);
    qv::MessageWriter day(84, 8);
    day.date(46000.5);
    load += frame(day);
    peer->write(load);
    auto* grid = terminal.mainWindow().findChild<qv::Grid*>(QStringLiteral("gridPriceFeed"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            grid = terminal.mainWindow().findChild<qv::Grid*>(QStringLiteral("gridPriceFeed"));
            return grid && grid->rows() >= 3;
        },
        10000));

    // The barrage: every identifier the terminal handles but the log-on replies and the system day
    // (which legitimately change the session's state), and some it does not, with random bodies.
    const int16_t ids[] = {12,  41,  42,  43,  49,  50,  69,  77,  110,  130,  131,
                           139, 151, 159, 161, 169, 171, 179, 191, 192, 199, 231, 232, 500,  505,  510,  515,
                           584, 585, 801, 999, 1401, 1422, 1423, 1432, 1433, 1451, 1452, 1453, 1471, 1472,
                           1473, 1526, 1536, 1541, 1572, 1573, 1582, 1583, 1586, 1587, 1588};
    std::mt19937 random(20261212);
    Bytes barrage;
    for (int i = 0; i < 3000; ++i) {
        const int16_t id = ids[random() % std::size(ids)];
        const uint16_t length = static_cast<uint16_t>(random() % 5 == 0 ? random() % 600 : random() % 260);
        Bytes body(length, '\0');
        for (auto& byte : body)
            byte = static_cast<char>(random() % 4 == 0 ? 0 : random());
        if (length >= 8 && random() % 3 == 0) {
            const double odd[] = {std::numeric_limits<double>::quiet_NaN(), -1e308, 0.0, 1e300, -0.0};
            std::memcpy(body.data() + random() % (length - 7), &odd[random() % std::size(odd)], 8);
        }
        barrage += header(id, length) + body;
    }
    const double goodBid = 1.2345;
    barrage += priceRecord(50, "EURUSD", goodBid);
    for (qsizetype pos = 0; pos < barrage.size(); pos += 1500)
        peer->write(barrage.mid(pos, 1500));
    peer->flush();

    // Framing stayed in step: the good price at the end reached the price window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->text(1, 1) == QStringLiteral("1.2345"); }, 30000))
        << grid->text(1, 1).toStdString();
    EXPECT_EQ(peer->state(), QAbstractSocket::ConnectedState);

    // The server vanishes in the middle of a message: the terminal starts its reconnect quietly.
    peer->write(header(50, 209) + Bytes(100, 'x'));
    peer->flush();
    QTest::qWait(100);
    peer->abort();
    server.close();
    QTest::qWait(500);
    EXPECT_TRUE(terminal.mainWindow().isVisible());
}
