#include "session/client_socket.h"

#include "shell/error_report.h"

namespace qv {

int winsockErrorCode(QAbstractSocket::SocketError error, bool wasConnected) {
    using namespace SocketErrorCode;
    if (wasConnected) {
        // A peer that closes the connection, gracefully or not, has dropped the session just as a
        // reset does; anything else that breaks an open connection is an abort.
        return error == QAbstractSocket::RemoteHostClosedError ? kConnectionReset : kConnectionAborted;
    }
    switch (error) {
        case QAbstractSocket::HostNotFoundError:
            return kHostNotFound;
        case QAbstractSocket::SocketTimeoutError:
            return kTimedOut;
        case QAbstractSocket::NetworkError:
            return kNetworkUnreachable;
        default:
            return kConnectionRefused;
    }
}

TcpClientSocket::TcpClientSocket(QObject* parent) : ClientSocket(parent) {
    setObjectName(QStringLiteral("Winsock1"));
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_established = true;
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit Connect();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        // Everything waiting is handed on in one event; the framer splits it into messages.
        const QByteArray bytes = m_socket.readAll();
        if (!bytes.isEmpty())
            emit DataArrival(bytes);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TcpClientSocket::onError);
}

void TcpClientSocket::onError(QAbstractSocket::SocketError error) {
    const bool wasConnected = m_established;
    // The error state is a connection that was up and broke (the heart-beat warns about it); a
    // connect that never came up leaves the socket closed, and the log-on time-out speaks for it.
    m_error = wasConnected;
    m_established = false;
    emit Error(winsockErrorCode(error, wasConnected), m_socket.errorString());
}

ClientSocket::State TcpClientSocket::state() const {
    if (m_error)
        return State::Error;
    switch (m_socket.state()) {
        case QAbstractSocket::ConnectedState:
            return State::Connected;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return State::Connecting;
        case QAbstractSocket::ClosingState:
            return State::Closing;
        default:
            return State::Closed;
    }
}

void TcpClientSocket::connectToServer(const QString& host, int port) {
    close();
    if (port < 0 || port > 65535) {
        emit Error(SocketErrorCode::kConnectionRefused, tr("Port number is out of range"));
        return;
    }
    m_socket.connectToHost(host, static_cast<quint16>(port));
}

void TcpClientSocket::close() {
    m_error = false;
    m_established = false;
    m_socket.abort();
}

void TcpClientSocket::sendBytes(ByteSpan bytes) {
    if (state() != State::Connected)
        throw TerminalFault("the connection to the server is not open");
    const auto size = static_cast<qint64>(bytes.size());
    const qint64 written = m_socket.write(reinterpret_cast<const char*>(bytes.data()), size);
    if (written != size)
        throw TerminalFault("sending to the server failed: " + m_socket.errorString().toStdString());
}

}  // namespace qv
