// The demo dealing server: listens on loopback, owns the catalogue, the accounts, the price engine
// and the dealing desk, runs the price and expiry timers, and fans prices and book changes out to
// the client sessions. The executable and the end-to-end tests create one; everything runs on the
// thread of its event loop.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <random>

#include "demo-server/account_store.h"
#include "demo-server/contract_catalogue.h"
#include "demo-server/dealing_desk.h"
#include "demo-server/price_engine.h"
#include "demo-server/server_options.h"

class QTcpServer;

namespace qv::demo {

class ClientSession;

class DemoServer : public QObject {
    Q_OBJECT

public:
    using LogSink = std::function<void(const QString& line)>;

    DemoServer(ServerOptions options, ContractCatalogue catalogue, AccountStore accounts,
               ServerClock clock = {}, QObject* parent = nullptr);
    ~DemoServer() override;

    // Starts listening on 127.0.0.1 and the price and expiry timers.
    bool start(QString* error);
    // Closes every session and stops listening.
    void stop();
    quint16 port() const;

    // Where log lines go; standard error unless replaced.
    void setLogSink(LogSink sink) { m_log = std::move(sink); }
    void log(const QString& line) const;
    // Stops the price timer, so that tests and the benchmark move prices themselves.
    void pausePrices();

    const ServerOptions& options() const { return m_options; }
    const ContractCatalogue& catalogue() const { return m_catalogue; }
    AccountStore& accounts() { return m_accounts; }
    PriceEngine& prices() { return m_prices; }
    DealingDesk& desk() { return m_desk; }
    QDateTime now() const { return m_clock(); }
    int sessionCount() const;

    // One price tick: the engine moves, the changes go out, working orders are checked.
    void tick();
    // A contract's new price goes to every client whose load is done; orders it reaches execute.
    void publishPrice(int contractIndex);
    void publishStatus(int contractIndex);
    void publish(const std::vector<BookEvent>& events);
    void expireOrders();

    // The dealer's answer in quote-manager mode: true for a price, false for a rejection.
    bool dealerQuotes() { return std::uniform_int_distribution<int>(0, 5)(m_dealerRng) != 0; }

signals:
    void sessionCountChanged(int count);

private:
    void onNewConnection();
    void onSessionClosed(ClientSession* session);

    ServerOptions m_options;
    ContractCatalogue m_catalogue;
    AccountStore m_accounts;
    ServerClock m_clock;
    PriceEngine m_prices;
    DealingDesk m_desk;
    LogSink m_log;
    QTcpServer* m_server = nullptr;
    QTimer m_priceTimer;
    QElapsedTimer m_paceClock;  // since the first paced tick
    qint64 m_pacedSent = 0;     // updates sent by the paced ticks so far
    QTimer m_expiryTimer;
    QList<ClientSession*> m_sessions;
    int m_nextSessionId = 1;
    std::mt19937_64 m_dealerRng;
};

}  // namespace qv::demo
