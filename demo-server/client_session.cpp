/*
 * Runs one connected terminal's conversation with the demo server. Socket data first passes an
 * optional proxy log-on preamble, then m_gate, then m_framer, whose message hook calls handle.
 * handle dispatches by message identifier to handlers that answer through send. Log-on must come
 * first. The requests for active trades, orders and positions each mark their list as loaded, and
 * deliver forwards book events only for lists the terminal already holds. Faults, unknown
 * messages, silence and an oversize send backlog all end the session through close, which acts
 * once and emits closed.
 */
#include "demo-server/client_session.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <cmath>

#include "demo-server/demo_server.h"
#include "demo-server/wire_messages.h"

namespace qv::demo {

namespace {

// The largest proxy log-on text accepted. A larger announced length closes the session before its
// body is awaited.
constexpr int kMaxProxyText = 1024;

QString sideText(char side) {
    // Any side other than 'B' is logged as a sell.
    return side == 'B' ? QStringLiteral("buy") : QStringLiteral("sell");
}

}  // namespace

ClientSession::ClientSession(int id, QTcpSocket* socket, DemoServer& server)
    : QObject(&server), m_id(id), m_socket(socket), m_server(server) {
    // The session is a child of the server and the socket a child of the session, so the socket
    // goes when the session is deleted.
    m_socket->setParent(this);
    m_peer = QString("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    m_awaitingProxy = server.options().proxy;
    // The first hook hands each whole message to handle. The last turns a framing fault into an
    // abrupt close.
    m_framer.setHooks({
        [this](uint32_t, int16_t msgId, ByteSpan body) { handle(msgId, body); },
        nullptr,
        nullptr,
        [this](const std::exception& fault) {
            close(QString("fault in request: %1").arg(fault.what()), false);
        },
    });
    m_framer.reset(ReceiveFramer::kExpectHeader);
    // Single-shot and restarted by every read, so it fires only after a full interval without
    // data. With 60000 ms the reason reads "silent for 60 s".
    m_idle.setSingleShot(true);
    m_idle.setInterval(server.options().idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this,
            [this] { close(QString("silent for %1 s").arg(m_idle.interval() / 1000), false); });
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientSession::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { close("client disconnected", false); });
    m_idle.start();
    log(QString("connected from %1").arg(m_peer));
    // Data that arrived before readyRead was connected raises no signal. The queued call reads it
    // once control returns to the event loop.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ClientSession::onReadyRead, Qt::QueuedConnection);
}

ClientSession::~ClientSession() = default;

void ClientSession::log(const QString& line) const {
    m_server.log(QString("session %1%2 %3")
                     .arg(m_id)
                     .arg(m_clientCode.isEmpty() ? QString() : " " + m_clientCode)
                     .arg(line));
}

void ClientSession::close(const QString& reason, bool graceful) {
    // Closing can re-enter, for example through the disconnected signal, and this flag makes every
    // later call a no-op. Stopping the dealer timers keeps a quote answer from firing afterwards.
    if (m_closing)
        return;
    m_closing = true;
    m_idle.stop();
    for (auto& [contract, timer] : m_dealerTimers)
        timer->stop();
    log("closed: " + reason);
    // A graceful close lets queued replies, such as a log-on refusal, go out before the
    // disconnect. abort discards them.
    if (graceful)
        m_socket->disconnectFromHost();
    else
        m_socket->abort();
    emit closed(this);
}

void ClientSession::send(const QByteArray& message) {
    // Messages are dropped silently once closing starts or while the socket is not connected.
    if (m_closing || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Counts the bytes still queued plus this message. With 900 queued, a 200-byte message and a
    // 1000-byte limit, the backlog of 1100 closes the session instead of queuing more.
    const qint64 backlog = m_socket->bytesToWrite() + message.size();
    if (backlog > m_server.options().maxBacklogBytes) {
        close(QString("backlog of %1 unsent bytes").arg(backlog), false);
        return;
    }
    if (m_server.options().verbose)
        log("-> " + describeMessage(message));
    m_socket->write(message);
}

// ---- Input ---------------------------------------------------------------------------------

void ClientSession::onReadyRead() {
    if (m_closing)
        return;
    m_idle.start();
    receive(m_socket->readAll());
}

void ClientSession::receive(const QByteArray& data) {
    if (m_closing || data.isEmpty())
        return;
    // Until the proxy log-on is accepted, everything is buffered here and nothing reaches the
    // gate.
    if (m_awaitingProxy) {
        m_proxyBuffer += data;
        takeProxyLogon();
        return;
    }
    feed(data.constData(), data.size());
}

void ClientSession::takeProxyLogon() {
    if (m_proxyBuffer.size() < 2)
        return;
    // The length is two bytes, high byte first, with the top bit of the first byte masked off. For
    // example, 0x80 0x10 gives 16.
    const int length =
        ((static_cast<uint8_t>(m_proxyBuffer[0]) & 0x7F) << 8) | static_cast<uint8_t>(m_proxyBuffer[1]);
    if (length == 0 || length > kMaxProxyText) {
        close(QString("proxy log-on of %1 bytes refused").arg(length), false);
        return;
    }
    // The whole text has not come yet, so the buffer waits for the next read.
    if (m_proxyBuffer.size() < 2 + length)
        return;
    const auto user = proxyUser(m_proxyBuffer.mid(2, length));
    if (!user) {
        close("proxy log-on text is not N/user/serverID/sessionID/name", false);
        return;
    }
    log(QString("proxy log-on for %1").arg(*user));
    // The flag is cleared before the remaining bytes are fed, so they take the ordinary path. The
    // acceptance reply is written straight to the socket, without the checks in send.
    m_awaitingProxy = false;
    m_socket->write(proxyAcceptedReply());
    // Bytes after the log-on text in the same read are the first framed data.
    const QByteArray rest = m_proxyBuffer.mid(2 + length);
    m_proxyBuffer.clear();
    if (!rest.isEmpty())
        feed(rest.constData(), rest.size());
}

void ClientSession::feed(const char* data, qsizetype size) {
    // m_checked is reused on every call. Whatever the gate let through reaches the framer before a
    // refusal closes the session, so messages ahead of the refused bytes are still handled.
    m_checked.clear();
    QString reason;
    const bool ok = m_gate.pass(ByteSpan(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size)),
                                m_checked, &reason);
    if (!m_checked.empty())
        m_framer.feed(m_checked);
    if (!ok)
        close(reason, false);
}

void ClientSession::handle(int16_t id, ByteSpan bytes) {
    if (m_closing)
        return;
    const FieldReader body(bytes);
    if (m_server.options().verbose)
        log("<- " + describeRequest(id, body));
    // Before log-on, only log-on, re-log-on and heartbeat are accepted. Anything else closes the
    // session.
    if (!m_loggedOn && id != msg::Logon && id != msg::Relogon && id != msg::HeartBeat) {
        close(QString("request %1 before log-on").arg(id), false);
        return;
    }
    // An exception from any handler closes the session, and the reason names the message.
    try {
        switch (id) {
            case msg::Logon:
            case msg::Relogon:
                handleLogon(id, body);
                break;
            case msg::HeartBeat:
                send(encodeEmpty(msg::HeartBeat));
                break;
            case msg::ContractRequest:
                sendContracts();
                break;
            case msg::PriceRequest:
                sendPrices();
                break;
            case msg::SystemInfoRequest:
                sendParameters();
                break;
            case msg::ActiveTradeRequest:
                sendActiveTrades();
                break;
            case msg::ActiveOrderRequest:
                sendActiveOrders();
                break;
            case msg::PositionRequest:
                sendPositions();
                break;
            case msg::SystemDayRequest:
                sendSystemDay();
                break;
            case msg::QuoteRequest:
                handleQuoteRequest(body);
                break;
            case msg::CancelQuote:
                handleQuoteCancel(body);
                break;
            case msg::AddTrade:
                handleDeal(body);
                break;
            case msg::AddOrder:
                handleOrder(body);
                break;
            case msg::CancelOrder:
                handleCancel(body);
                break;
            case msg::InactiveOrderRequest:
                handleInactiveOrders(body);
                break;
            case msg::InactiveTradeRequest:
                handleInactiveTrades(body);
                break;
            case msg::EnquiryRequest:
                handleEnquiry(body);
                break;
            case msg::ChangePassword:
                handlePasswordChange(body);
                break;
            default:
                close(QString("unknown message identifier %1").arg(id), false);
                break;
        }
    } catch (const std::exception& fault) {
        close(QString("fault handling %1: %2").arg(msg::name(id)).arg(fault.what()), false);
    }
}

// ---- Log-on and the initial load -------------------------------------------------------------

void ClientSession::handleLogon(int16_t id, const FieldReader& body) {
    const LogonRequest r = decodeLogon(body);
    const bool relogon = id == msg::Relogon;
    const AccountInfo* account = m_server.accounts().find(r.user);
    // The refusal reply is sent before a graceful close so the terminal receives it.
    if (!account || !m_server.accounts().verify(r.user, r.password)) {
        log(QString("%1 refused for user '%2'").arg(relogon ? "re-log-on" : "log-on", r.user.left(15)));
        send(encodeEmpty(relogon ? msg::RelogonRefused : msg::LogonRefused));
        close("log-on refused", true);
        return;
    }
    // A successful log-on or re-log-on clears the streaming and loaded flags, so book events wait
    // until each list is requested again.
    m_loggedOn = true;
    m_relogon = relogon;
    m_streaming = false;
    m_tradesLoaded = m_ordersLoaded = m_positionsLoaded = false;
    m_clientCode = account->clientCode;
    log(relogon ? "re-logged on" : "logged on");
    send(encodeEmpty(relogon ? msg::RelogonAccepted : msg::LogonAccepted));
}

void ClientSession::sendContracts() {
    for (const auto& c : m_server.catalogue().contracts())
        send(encodeContract(c));
    send(encodeEmpty(msg::ContractEnd));
}

void ClientSession::sendPrices() {
    // Each list is bracketed by its start and end messages, even when empty.
    send(encodeEmpty(msg::PriceStart));
    auto& prices = m_server.prices();
    for (int i = 0; i < prices.count(); ++i)
        send(encodePrice(msg::PriceSnapshot, prices.price(i)));
    send(encodeEmpty(msg::PriceEnd));
}

void ClientSession::sendParameters() {
    send(encodeEmpty(msg::ParamStart));
    for (const auto& [name, value] : m_server.catalogue().parameters())
        send(encodeSystemParam(name, value));
    send(encodeEmpty(msg::ParamEnd));
}

void ClientSession::sendActiveTrades() {
    for (const auto& t : m_server.desk().activeTrades(m_clientCode))
        send(encodeTrade(msg::ActiveTrade, t));
    send(encodeEmpty(msg::ActiveTradeEnd));
    // Set only after the snapshot and its end marker are sent, so deliver's new-trade messages
    // always follow the list they extend.
    m_tradesLoaded = true;
}

void ClientSession::sendActiveOrders() {
    for (const auto& o : m_server.desk().activeOrders(m_clientCode))
        send(encodeOrder(msg::ActiveOrder, o));
    send(encodeEmpty(msg::ActiveOrderEnd));
    m_ordersLoaded = true;
}

void ClientSession::sendPositions() {
    for (const auto& p : m_server.desk().openPositions(m_clientCode))
        send(encodePosition(msg::PositionRecord, p));
    send(encodeEmpty(msg::PositionEnd));
    m_positionsLoaded = true;
    // A terminal reloading after a reconnect ends its chain here and never asks for the system day.
    if (m_relogon && !m_streaming) {
        m_streaming = true;
        log("reload done, prices streaming");
    }
}

void ClientSession::sendSystemDay() {
    // The server's current time, sent as an OLE date.
    send(encodeSystemDay(toOleDate(m_server.now())));
    if (!m_streaming) {
        m_streaming = true;
        log("initial load done, prices streaming");
    }
}

// ---- Quotes --------------------------------------------------------------------------------

void ClientSession::handleQuoteRequest(const FieldReader& body) {
    // Not const, because the client code is overwritten with the logged-on one, whatever the
    // request carried.
    QuoteRequest r = decodeQuoteRequest(body);
    const PriceState* p = m_server.prices().find(r.contract);
    if (!p) {
        log(QString("quote request for unknown contract '%1' ignored").arg(r.contract));
        return;
    }
    // Only status 'A' is quoted. Other requests are logged and get no reply.
    if (p->status != 'A') {
        log(QString("quote request for suspended %1 ignored").arg(r.contract));
        return;
    }
    r.clientCode = m_clientCode;
    switch (m_server.options().quoteMode) {
        case QuoteMode::Auto:
            send(encodeAutoQuote(r));
            break;
        case QuoteMode::None:
            send(encodeEmpty(msg::NoQuoteManager));
            break;
        case QuoteMode::Manager: {
            // The reference creates an empty entry for a new contract. That entry is erased again
            // when the request is refused. Because the new entry already counts, at most 64
            // contracts hold timers.
            QTimer*& timer = m_dealerTimers[p->code];
            if (!timer) {
                if (m_dealerTimers.size() > 64) {
                    m_dealerTimers.erase(p->code);
                    log("too many pending dealer quotes; request ignored");
                    return;
                }
                timer = new QTimer(this);
                timer->setSingleShot(true);
                const QString code = p->code;
                connect(timer, &QTimer::timeout, this, [this, code] { answerDealerQuote(code); });
            }
            // A repeated request on the same contract replaces its lots and restarts its timer, so
            // one answer follows the latest request.
            m_dealerLots[p->code] = r.lots;
            timer->start(m_server.options().quoteDelayMs);
            break;
        }
    }
}

void ClientSession::answerDealerQuote(const QString& contract) {
    if (m_closing)
        return;
    const ContractTerms* c = m_server.catalogue().find(contract);
    const PriceState* p = m_server.prices().find(contract);
    // A contract no longer found gets no answer at all.
    if (!c || !p)
        return;
    if (p->status != 'A' || !m_server.dealerQuotes()) {
        log(QString("dealer rejected the quote request on %1").arg(contract));
        send(encodeDealerQuote(m_clientCode, contract, 'R', 0, 0));
        return;
    }
    // The dealer widens the stream price by a pip on each side.
    const double scale = std::pow(10.0, c->decimalPlace);
    const double bid = std::round((p->bid - c->pip()) * scale) / scale;
    const double ask = std::round((p->ask + c->pip()) * scale) / scale;
    m_server.desk().recordDealerQuote(m_clientCode, contract, bid, ask);
    log(QString("dealer quoted %1 %2 / %3").arg(contract).arg(bid).arg(ask));
    send(encodeDealerQuote(m_clientCode, contract, 'A', bid, ask));
}

void ClientSession::handleQuoteCancel(const FieldReader& body) {
    const QuoteRequest r = decodeQuoteRequest(body);
    // Stops a pending dealer answer if one exists; the timer stays in the map for reuse. The
    // withdrawal is passed to the desk either way.
    const auto it = m_dealerTimers.find(r.contract);
    if (it != m_dealerTimers.end())
        it->second->stop();
    m_server.desk().withdrawDealerQuote(m_clientCode, r.contract);
    log(QString("quote request on %1 withdrawn").arg(r.contract));
}

// ---- Dealing -------------------------------------------------------------------------------

void ClientSession::handleDeal(const FieldReader& body) {
    const TradeRequest r = decodeTradeRequest(body);
    DealResult result;
    // A code that differs from the log-on is rejected without reaching the desk. The reply carries
    // 'S' or 'F' and, on failure, the reason.
    if (r.clientCode != m_clientCode)
        result.reason = "Client code does not match the log-on";
    else
        result = m_server.desk().deal(m_clientCode, r);
    log(QString("deal %1 %2 %3 lots at %4%5: %6")
            .arg(sideText(r.side), r.contract)
            .arg(r.lots)
            .arg(r.rate)
            .arg(r.refNum.isEmpty() ? QString() : " closing " + r.refNum)
            .arg(result.accepted ? QString("done") : "rejected, " + result.reason));
    send(encodeDealReply(msg::AddTradeReply, result.accepted ? 'S' : 'F',
                         result.accepted ? QString() : result.reason));
    // The reply is sent before result.events are handed to publish.
    m_server.publish(result.events);
}

void ClientSession::handleOrder(const FieldReader& body) {
    const OrderRequest r = decodeOrderRequest(body);
    DealResult result;
    if (r.clientCode != m_clientCode)
        result.reason = "Client code does not match the log-on";
    else
        result = m_server.desk().placeOrder(m_clientCode, r);
    log(QString("order %1 %2 %3 lots %4 at %5%6: %7")
            .arg(sideText(r.side), r.contract)
            .arg(r.lots)
            .arg(r.orderType == 'O'   ? QString("OCO")
                 : r.orderType == 'S' ? QString("stop")
                                      : QString("limit"))
            .arg(r.rate)
            .arg(r.orderType == 'O' ? QString(" / %1").arg(r.ocoStopRate) : QString())
            .arg(result.accepted ? QString("placed") : "rejected, " + result.reason));
    send(encodeDealReply(msg::AddOrderReply, result.accepted ? 'S' : 'F',
                         result.accepted ? QString() : result.reason));
    m_server.publish(result.events);
}

void ClientSession::handleCancel(const FieldReader& body) {
    const CancelRequest r = decodeCancelRequest(body);
    const DealResult result = m_server.desk().cancel(m_clientCode, r);
    log(QString("cancel %1 #%2: %3")
            .arg(r.ticketType == 'O' ? "order" : "trade")
            .arg(r.refCode)
            .arg(result.accepted ? QString("done") : "refused, " + result.reason));
    // Echoes the reference and ticket type. Unlike the deal and order replies, the reason goes out
    // whatever the outcome.
    send(encodeCancelReply(r.refCode, r.ticketType, result.accepted ? 'S' : 'F', result.reason));
    m_server.publish(result.events);
}

void ClientSession::deliver(const BookEvent& e) {
    // Each kind waits for its list to be loaded. A notice needs only a log-on.
    switch (e.kind) {
        case BookEvent::Kind::NewTrade:
            if (m_tradesLoaded)
                send(encodeTrade(msg::NewTrade, e.trade));
            break;
        case BookEvent::Kind::NewOrder:
            if (m_ordersLoaded)
                send(encodeOrder(msg::NewOrder, e.order));
            break;
        case BookEvent::Kind::OrderChanged:
            if (m_ordersLoaded)
                send(encodeOrderStatus(e.order));
            break;
        case BookEvent::Kind::PositionOpened:
            if (m_positionsLoaded)
                send(encodePosition(msg::NewPosition, e.position));
            break;
        case BookEvent::Kind::PositionRemoved:
            if (m_positionsLoaded)
                send(encodePositionRemoved(e.position.refNum));
            break;
        case BookEvent::Kind::Notice:
            if (m_loggedOn) {
                log(QString("order #%1 executed on %2").arg(e.orderNum).arg(e.position.contract));
                send(encodePositionNotice(m_clientCode, e.position.contract, e.position.refNum, e.orderNum));
            }
            break;
    }
}

// ---- History, enquiry, password --------------------------------------------------------------

void ClientSession::handleInactiveOrders(const FieldReader& body) {
    const DateRangeRequest r = decodeDateRange(body);
    send(encodeEmpty(msg::InactiveOrderStart));
    // A range with a non-finite end sends just the start and end markers.
    if (std::isfinite(r.start) && std::isfinite(r.end))
        for (const auto& o : m_server.desk().inactiveOrders(m_clientCode, r.start, r.end))
            send(encodeOrder(msg::InactiveOrder, o));
    send(encodeEmpty(msg::InactiveOrderEnd));
}

void ClientSession::handleInactiveTrades(const FieldReader& body) {
    const DateRangeRequest r = decodeDateRange(body);
    send(encodeEmpty(msg::InactiveTradeStart));
    if (std::isfinite(r.start) && std::isfinite(r.end))
        for (const auto& t : m_server.desk().inactiveTrades(m_clientCode, r.start, r.end))
            send(encodeTrade(msg::InactiveTrade, t));
    send(encodeEmpty(msg::InactiveTradeEnd));
}

void ClientSession::handleEnquiry(const FieldReader& body) {
    // Whatever code the request names, a client only ever sees its own account.
    decodeEnquiry(body);
    // Seven sections follow, each closed by its own end marker inside EnquiryStart and EnquiryEnd.
    const AccountFigures f = m_server.desk().figures(m_clientCode);
    send(encodeEmpty(msg::EnquiryStart));
    send(encodeAccountRecord(f.account));
    for (const auto& b : f.balances)
        send(encodeCurrencyBalance(b));
    send(encodeEmpty(msg::CurrencyBalanceEnd));
    for (const auto& t : f.dayTrades)
        send(encodeDayTrade(t));
    send(encodeEmpty(msg::DayTradeEnd));
    for (const auto& l : f.liquidations)
        send(encodeDailyLiquidation(l));
    send(encodeEmpty(msg::DailyLiquidationEnd));
    for (const auto& o : f.outstanding)
        send(encodeOutstanding(o));
    send(encodeEmpty(msg::OutstandingEnd));
    for (const auto& m : f.cash)
        send(encodeCashMovement(m));
    send(encodeEmpty(msg::CashMovementEnd));
    send(encodeEmpty(msg::EnquiryEnd));
}

void ClientSession::handlePasswordChange(const FieldReader& body) {
    const PasswordChangeRequest r = decodePasswordChange(body);
    // Stays 'F' unless the store reports Changed.
    char result = 'F';
    QString text;
    if (r.clientCode != m_clientCode) {
        text = "Client code does not match the log-on";
    } else {
        switch (m_server.accounts().changePassword(m_clientCode, r.oldDigest, r.newDigest)) {
            case AccountStore::PasswordChange::Changed:
                result = 'T';
                text = "Password changed";
                break;
            case AccountStore::PasswordChange::WrongOldPassword:
                text = "Old password is incorrect";
                break;
            case AccountStore::PasswordChange::BadNewDigest:
                text = "New password is not valid";
                break;
            case AccountStore::PasswordChange::UnknownClient:
                text = "Unknown client";
                break;
        }
    }
    log(QString("password change: %1").arg(text));
    send(encodePasswordReply(result, text));
}

}  // namespace qv::demo
