// A loopback relay between the terminal and the demo server that breaks the line on demand. It
// follows the framing of the server's stream (a 4-byte header whose bytes 2-3 give the body length)
// so that a cut can be aimed at a message boundary, into a header or into a body; the cut is then a
// clean close (FIN) or a reset (RST), and nothing past it reaches the terminal. A cut is armed for the
// connection in use or for the next one the terminal opens (to break a reload or an initial load).
// The relay can also fall silent: it keeps both connections open and forwards nothing either way, as
// a pulled cable does; connections opened after that are relayed normally again.
#pragma once

#include <sys/socket.h>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <optional>
#include <utility>

namespace qv::e2e {

class CuttingRelay : public QObject {
public:
    enum class Ending { Close, Reset };
    // Where a cut lands: after `afterMessages` more complete messages of the server's stream, `into`
    // bytes into the next message (0 at the boundary, 1-3 inside the header, 5 and more inside the
    // body). A message whose body is too short for `into` is passed whole and the next one is tried.
    struct Cut {
        int64_t afterMessages = 0;
        int into = 0;
        Ending ending = Ending::Close;
    };
    // What a cut did.
    struct Done {
        int64_t offset = 0;     // bytes of the connection's server stream the terminal was given
        int64_t messages = 0;   // complete messages before the cut
        int into = 0;           // bytes of the next message given
        Ending ending = Ending::Close;
    };

    bool listen(quint16 serverPort) {
        m_serverPort = serverPort;
        connect(&m_listener, &QTcpServer::newConnection, this, [this] { acceptAll(); });
        return m_listener.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_listener.serverPort(); }
    int connections() const { return m_connections; }

    // Arms a cut on the connection in use (counted from now), or on the next connection the terminal
    // opens (counted from its first byte). Replaces a cut armed before and not yet done.
    void cutCurrent(Cut cut) {
        m_nextCut.reset();
        if (Link* link = m_current.data()) {
            link->cut = cut;
            link->cut->afterMessages += link->messages;
        }
    }
    void cutNext(Cut cut) { m_nextCut = cut; }
    // The last cut done, taken once.
    std::optional<Done> takeDone() { return std::exchange(m_done, std::nullopt); }

    // The connection in use stops forwarding both ways and stays open.
    void silenceCurrent() {
        if (Link* link = m_current.data())
            link->silent = true;
    }
    // Messages of the server's stream on the connection in use so far.
    int64_t currentMessages() const { return m_current ? m_current->messages : 0; }

private:
    struct Link : QObject {
        QTcpSocket* terminal = nullptr;
        QTcpSocket* server = nullptr;
        QByteArray toServer;  // the terminal's bytes before the server side is up
        bool silent = false;
        bool broken = false;
        std::optional<Cut> cut;
        int64_t offset = 0;
        int64_t messages = 0;
        // The framing of the server's stream: the position inside the current message and its
        // length once the header is whole.
        int64_t inMessage = 0;
        int64_t messageLength = -1;
        uint8_t header[4] = {};
    };

    void acceptAll() {
        while (QTcpSocket* terminal = m_listener.nextPendingConnection()) {
            ++m_connections;
            auto* link = new Link;
            link->setParent(this);
            link->terminal = terminal;
            terminal->setParent(link);
            link->server = new QTcpSocket(link);
            link->cut = std::exchange(m_nextCut, std::nullopt);
            m_current = link;
            wire(link);
            link->server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        }
    }

    void wire(Link* link) {
        connect(link->terminal, &QTcpSocket::readyRead, link, [link] {
            const QByteArray bytes = link->terminal->readAll();
            if (link->silent || link->broken)
                return;
            if (link->server->state() == QAbstractSocket::ConnectedState)
                link->server->write(bytes);
            else
                link->toServer += bytes;
        });
        connect(link->server, &QTcpSocket::connected, link, [link] {
            link->server->write(link->toServer);
            link->toServer.clear();
        });
        connect(link->server, &QTcpSocket::readyRead, link, [this, link] { forwardDown(link); });
        connect(link->server, &QTcpSocket::disconnected, link, [this, link] {
            if (!link->silent)
                end(link);
        });
        connect(link->terminal, &QTcpSocket::disconnected, link, [this, link] { end(link); });
        // The link goes once the terminal's side is closed (a clean close first sends what it holds).
        connect(link->terminal, &QTcpSocket::disconnected, link, &QObject::deleteLater);
        connect(link->server, &QTcpSocket::errorOccurred, link, [this, link] {
            if (link->server->state() == QAbstractSocket::UnconnectedState && !link->silent)
                end(link);
        });
    }

    // Walks the server's bytes through the framing, stopping at the armed cut.
    void forwardDown(Link* link) {
        const QByteArray bytes = link->server->readAll();
        if (link->silent || link->broken)
            return;
        qsizetype given = 0;
        for (; given < bytes.size(); ++given) {
            if (link->cut && link->messages >= link->cut->afterMessages && link->inMessage == link->cut->into) {
                link->terminal->write(bytes.constData(), given);
                link->offset += given;
                breakLink(link);
                return;
            }
            step(link, static_cast<uint8_t>(bytes[given]));
        }
        link->terminal->write(bytes);
        link->offset += bytes.size();
    }

    void step(Link* link, uint8_t byte) {
        if (link->inMessage < 4)
            link->header[link->inMessage] = byte;
        ++link->inMessage;
        if (link->inMessage == 4)
            link->messageLength = 4 + (link->header[2] | (link->header[3] << 8));
        if (link->inMessage >= 4 && link->inMessage == link->messageLength) {
            ++link->messages;
            link->inMessage = 0;
            link->messageLength = -1;
            // The aimed-at message ended before the cut's place: aim at the next one.
            if (link->cut && link->messages > link->cut->afterMessages)
                link->cut->afterMessages = link->messages;
        }
    }

    void breakLink(Link* link) {
        link->broken = true;
        m_done = Done{link->offset, link->messages, static_cast<int>(link->inMessage), link->cut->ending};
        link->cut.reset();
        if (m_done->ending == Ending::Reset) {
            link->terminal->flush();
            // A zero linger turns the close into a reset.
            const linger hard{1, 0};
            ::setsockopt(static_cast<int>(link->terminal->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                         sizeof hard);
            link->terminal->abort();
            link->deleteLater();
        } else {
            link->terminal->flush();
            link->terminal->disconnectFromHost();
        }
        link->server->abort();
    }

    void end(Link* link) {
        if (link->broken)
            return;
        link->broken = true;
        link->terminal->disconnectFromHost();
        link->server->abort();
        if (link->terminal->state() == QAbstractSocket::UnconnectedState)
            link->deleteLater();
    }

    QTcpServer m_listener;
    quint16 m_serverPort = 0;
    int m_connections = 0;
    QPointer<Link> m_current;
    std::optional<Cut> m_nextCut;
    std::optional<Done> m_done;
};

}  // namespace qv::e2e
