// A loopback relay in front of the demo server that drops its first connection as soon as the
// log-on 102 has come through, before the server could answer it, and relays every later
// connection both ways untouched: a line that breaks between 102 and 15. It counts the
// connections the terminal opens.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace qv {

class FirstLogOnDroppingRelay : public QObject {
public:
    // The log-on 102 on the wire: a 4-byte header and a 26-byte body.
    static constexpr qsizetype kLogOnBytes = 4 + 26;

    // Listens on a free loopback port and relays to the server's port; false when it cannot listen.
    bool listen(quint16 serverPort) {
        m_serverPort = serverPort;
        connect(&m_listener, &QTcpServer::newConnection, this, [this] { acceptAll(); });
        return m_listener.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_listener.serverPort(); }
    int connections() const { return m_connections; }

private:
    void acceptAll() {
        while (QTcpSocket* terminal = m_listener.nextPendingConnection()) {
            ++m_connections;
            if (m_connections == 1)
                dropAfterLogOn(terminal);
            else
                relay(terminal);
        }
    }

    void dropAfterLogOn(QTcpSocket* terminal) {
        connect(terminal, &QTcpSocket::readyRead, terminal, [terminal] {
            const qsizetype seen = terminal->property("seen").toLongLong() + terminal->readAll().size();
            terminal->setProperty("seen", seen);
            if (seen >= kLogOnBytes)
                terminal->abort();
        });
    }

    // Bytes from the terminal wait until the server side is connected; then both directions flow.
    void relay(QTcpSocket* terminal) {
        auto* server = new QTcpSocket(terminal);
        auto* pending = new QByteArray;
        connect(terminal, &QObject::destroyed, [pending] { delete pending; });
        connect(terminal, &QTcpSocket::readyRead, terminal, [terminal, server, pending] {
            const QByteArray bytes = terminal->readAll();
            if (server->state() == QAbstractSocket::ConnectedState)
                server->write(bytes);
            else
                pending->append(bytes);
        });
        connect(server, &QTcpSocket::connected, server, [server, pending] {
            server->write(*pending);
            pending->clear();
        });
        connect(server, &QTcpSocket::readyRead, terminal,
                [terminal, server] { terminal->write(server->readAll()); });
        connect(server, &QTcpSocket::disconnected, terminal, [terminal] { terminal->disconnectFromHost(); });
        connect(terminal, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }

    QTcpServer m_listener;
    quint16 m_serverPort = 0;
    int m_connections = 0;
};

}  // namespace qv
