// One client connection of the demo server: the optional proxy exchange, the checked request
// stream, log-on, the initial-load chain, heart-beat, dealing, orders, history, enquiry and password
// change, and the guarded output (a client whose backlog grows too large, or who stays silent too
// long, is dropped). Created by DemoServer for each accepted socket.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <vector>

#include "demo-server/request_gate.h"
#include "protocol/framer.h"

class QTcpSocket;

namespace qv::demo {

class DemoServer;
struct BookEvent;

class ClientSession : public QObject {
    Q_OBJECT

public:
    ClientSession(int id, QTcpSocket* socket, DemoServer& server);
    ~ClientSession() override;

    int id() const { return m_id; }
    bool loggedOn() const { return m_loggedOn; }
    // The initial load is done: price updates and status changes flow.
    bool streaming() const { return m_streaming && !m_closing; }
    const QString& clientCode() const { return m_clientCode; }

    // Queues one whole message; a client whose unsent bytes would pass the limit is dropped.
    void send(const QByteArray& message);
    // A change in this client's book, sent when the matching list has already been loaded.
    void deliver(const BookEvent& event);
    // Ends the session once: graceful lets queued bytes go first, otherwise the socket is cut.
    void close(const QString& reason, bool graceful);
    // The bytes one read of the socket brought, in order; the fuzz target hands them in directly.
    void receive(const QByteArray& data);

signals:
    void closed(ClientSession* session);

private:
    void onReadyRead();
    void takeProxyLogon();
    void feed(const char* data, qsizetype size);
    void handle(int16_t id, ByteSpan body);
    void handleLogon(int16_t id, const FieldReader& body);
    void sendContracts();
    void sendPrices();
    void sendParameters();
    void sendActiveTrades();
    void sendActiveOrders();
    void sendPositions();
    void sendSystemDay();
    void handleQuoteRequest(const FieldReader& body);
    void handleQuoteCancel(const FieldReader& body);
    void handleDeal(const FieldReader& body);
    void handleOrder(const FieldReader& body);
    void handleCancel(const FieldReader& body);
    void handleInactiveOrders(const FieldReader& body);
    void handleInactiveTrades(const FieldReader& body);
    void handleEnquiry(const FieldReader& body);
    void handlePasswordChange(const FieldReader& body);
    void answerDealerQuote(const QString& contract);
    void log(const QString& line) const;

    int m_id;
    QTcpSocket* m_socket;
    DemoServer& m_server;
    QString m_peer;
    ReceiveFramer m_framer;
    RequestGate m_gate;
    std::vector<uint8_t> m_checked;
    QTimer m_idle;
    bool m_awaitingProxy = false;
    QByteArray m_proxyBuffer;
    bool m_loggedOn = false;
    bool m_relogon = false;
    bool m_streaming = false;
    bool m_tradesLoaded = false;
    bool m_ordersLoaded = false;
    bool m_positionsLoaded = false;
    bool m_closing = false;
    QString m_clientCode;
    // Pending dealer answers by contract, in quote-manager mode.
    std::map<QString, QTimer*> m_dealerTimers;
    std::map<QString, double> m_dealerLots;
};

}  // namespace qv::demo
