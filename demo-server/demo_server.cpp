/*
 * Runs the demo dealing server. The constructor adds any generated accounts that are missing,
 * opens the desk's books and wires the two timers. start() listens on loopback and starts both
 * timers. Each price tick steps the price engine: price updates and status changes go to every
 * streaming session, and the desk's resulting book events go to the sessions whose client code
 * matches. The expiry timer runs the desk's order expiry once a second. Sessions are kept in
 * m_sessions and are removed through a queued closed signal, so removal and deletion happen after
 * the session's own code has returned.
 */
#include "demo-server/demo_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>

#include "demo-server/client_session.h"
#include "demo-server/wire_messages.h"

namespace qv::demo {

namespace {
// Expiry is checked once a second, so an expired order can stay working for up to about a second
// past its expiry time.
constexpr int kExpiryCheckMs = 1000;
// The paced price timer's period: often enough that a burst is a few dozen updates at most.
constexpr int kPacedTickMs = 5;

// An empty clock falls back to wall-clock time, so m_clock is always callable; tests can pass a
// fixed clock instead.
ServerClock orSystemClock(ServerClock clock) {
    if (clock)
        return clock;
    return [] { return QDateTime::currentDateTime(); };
}
}  // namespace

DemoServer::DemoServer(ServerOptions options, ContractCatalogue catalogue, AccountStore accounts,
                       ServerClock clock, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_catalogue(std::move(catalogue)),
      m_accounts(std::move(accounts)),
      m_clock(orSystemClock(std::move(clock))),
      m_prices(m_catalogue, m_options.seed, m_options.suspensions, m_clock),
      m_desk(m_catalogue, m_prices, m_accounts, m_clock, DealingLimits{m_options.slippagePips}),
      m_dealerRng(m_options.seed ^ 0xD1B54A32D192ED03ULL) {
    // The default sink prefixes each line with hh:mm:ss.zzz and flushes after every line, so
    // output appears at once even when standard error is redirected.
    m_log = [](const QString& line) {
        std::fprintf(stderr, "%s %s\n", qPrintable(QDateTime::currentDateTime().toString("hh:mm:ss.zzz")),
                     qPrintable(line));
        std::fflush(stderr);
    };
    // A generated account is added only if its code is not already in the store, so an existing
    // account with that code keeps its own details. A new one gets the digest of its lower-cased
    // code as its password and a fixed starting balance.
    for (const GeneratedAccount& g : m_options.generatedAccounts)
        if (!m_accounts.find(g.clientCode))
            m_accounts.add({g.clientCode, passwordDigest(g.clientCode.toLower()), "Generated " + g.clientCode,
                            "G0000000(0)", "+852 2100 9999", "USD", 10000000});
    // The books are opened from the seed before any generated account's book is filled, and both
    // use the same seed, so a given seed reproduces the same starting books.
    m_desk.openBooks(m_options.seed);
    for (const GeneratedAccount& g : m_options.generatedAccounts)
        m_desk.generateBook(g, m_options.seed);
    // In paced mode the timer fires every 5 ms and tick() works out how many updates are due.
    // Otherwise every tickMs the engine steps once.
    m_priceTimer.setInterval(m_options.updatesPerSecond > 0 ? kPacedTickMs : m_options.tickMs);
    connect(&m_priceTimer, &QTimer::timeout, this, &DemoServer::tick);
    m_expiryTimer.setInterval(kExpiryCheckMs);
    connect(&m_expiryTimer, &QTimer::timeout, this, &DemoServer::expireOrders);
}

DemoServer::~DemoServer() {
    // Stopping here closes the sessions and the listener before the members they use are
    // destroyed.
    stop();
}

bool DemoServer::start(QString* error) {
    m_server = new QTcpServer(this);
    // Sessions are set up on our own schedule; the backlog of pending connections stays small.
    m_server->setMaxPendingConnections(32);
    connect(m_server, &QTcpServer::newConnection, this, &DemoServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, m_options.port)) {
        *error =
            QString("cannot listen on 127.0.0.1:%1: %2").arg(m_options.port).arg(m_server->errorString());
        return false;
    }
    // The timers start only once listening has succeeded; on failure nothing ticks.
    m_priceTimer.start();
    m_expiryTimer.start();
    log(QString("listening on 127.0.0.1:%1 (seed %2, %3 contracts, %4 accounts, quote mode %5%6)")
            .arg(port())
            .arg(m_options.seed)
            .arg(m_catalogue.contracts().size())
            .arg(m_accounts.accounts().size())
            .arg(m_options.quoteMode == QuoteMode::Auto      ? "auto"
                 : m_options.quoteMode == QuoteMode::Manager ? "manager"
                                                             : "none")
            .arg(m_options.proxy ? ", proxy log-on" : ""));
    return true;
}

void DemoServer::stop() {
    m_priceTimer.stop();
    m_expiryTimer.stop();
    if (m_server)
        m_server->close();
    // The loop runs over a copy, so anything close() does to m_sessions cannot disturb the
    // iteration.
    const auto sessions = m_sessions;
    for (ClientSession* s : sessions)
        s->close("server shutting down", true);
}

quint16 DemoServer::port() const {
    // Returns 0 before start() has created the listener.
    return m_server ? m_server->serverPort() : 0;
}

void DemoServer::log(const QString& line) const {
    if (m_log)
        m_log(line);
}

void DemoServer::pausePrices() {
    m_priceTimer.stop();
}

int DemoServer::sessionCount() const {
    return static_cast<int>(m_sessions.size());
}

void DemoServer::onNewConnection() {
    // One newConnection signal can stand for several sockets, so every pending connection is
    // drained.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // A refused socket is aborted and never becomes a session, so it does not count towards
        // maxClients.
        if (m_sessions.size() >= m_options.maxClients) {
            log(QString("refused %1:%2: %3 clients already connected")
                    .arg(socket->peerAddress().toString())
                    .arg(socket->peerPort())
                    .arg(m_sessions.size()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Session ids start at 1 and only increase. Each session is deleted in onSessionClosed.
        auto* session = new ClientSession(m_nextSessionId++, socket, *this);
        m_sessions.push_back(session);
        // The queued connection defers removal until the session's emitting code has returned, so
        // it is not deleted while still on the stack.
        connect(session, &ClientSession::closed, this, &DemoServer::onSessionClosed, Qt::QueuedConnection);
        emit sessionCountChanged(sessionCount());
    }
}

void DemoServer::onSessionClosed(ClientSession* session) {
    // removeOne fails for a session that has already been removed, so a repeated closed signal
    // neither deletes it twice nor emits a second count.
    if (m_sessions.removeOne(session)) {
        session->deleteLater();
        emit sessionCountChanged(sessionCount());
    }
}

void DemoServer::tick() {
    std::vector<PriceEvent> events;
    if (m_options.updatesPerSecond > 0) {
        if (!m_paceClock.isValid())
            m_paceClock.start();
        // This is the number of updates due since pacing began. For example, at 1000 per second
        // after 0.5 s, due is 500.
        const qint64 due = m_paceClock.nsecsElapsed() * m_options.updatesPerSecond / 1000000000;
        // After a stall the pace resumes rather than catching up in one burst.
        const qint64 most = std::max<qint64>(1, m_options.updatesPerSecond / 20);
        // Worked example with due 500 and cap 50. If 480 have been sent, 20 go out and sent
        // becomes 500. After a stall with only 300 sent, 50 go out and sent jumps to max(350, 450)
        // = 450, so the backlog beyond one cap is dropped.
        const qint64 now = std::min(due - m_pacedSent, most);
        m_pacedSent = std::max(m_pacedSent + now, due - most);
        // A count below zero is clamped to zero.
        events = m_prices.stepInTurn(static_cast<int>(std::max<qint64>(0, now)));
    } else {
        events = m_prices.step();
    }
    for (const PriceEvent& e : events) {
        // Any kind other than Update is treated as a status change.
        if (e.kind == PriceEvent::Kind::Update)
            publishPrice(e.contract);
        else
            publishStatus(e.contract);
    }
}

void DemoServer::publishPrice(int index) {
    // The message is encoded once and the same bytes go to every streaming session.
    const QByteArray message = encodePrice(msg::PriceUpdate, m_prices.price(index));
    for (ClientSession* s : m_sessions)
        if (s->streaming())
            s->send(message);
    // The desk checks working orders only after the price has been sent, and its events go only to
    // their owners' sessions.
    publish(m_desk.onPrice(index));
}

void DemoServer::publishStatus(int index) {
    const PriceState& p = m_prices.price(index);
    // Status 'S' is logged as suspended; any other status is logged as resumed.
    log(QString("%1 %2").arg(p.code, p.status == 'S' ? "suspended" : "resumed"));
    const QByteArray message = encodePrice(msg::PriceStatus, p);
    for (ClientSession* s : m_sessions)
        if (s->streaming())
            s->send(message);
}

// Each event goes to every session with the event's client code, so several sessions of one client
// all receive it. Events for a client with no session are dropped.
void DemoServer::publish(const std::vector<BookEvent>& events) {
    for (const BookEvent& e : events)
        for (ClientSession* s : m_sessions)
            if (s->clientCode() == e.clientCode)
                s->deliver(e);
}

void DemoServer::expireOrders() {
    // Expiry changes reach clients the same way as triggered orders.
    publish(m_desk.expireOrders());
}

}  // namespace qv::demo
