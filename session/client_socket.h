// The dealing connection as the session sees it (Winsock1): connect, close, the state, and the
// connect, data and error events on the user-interface thread; sending goes through MessageSink.
// TcpClientSocket is the program's one on QTcpSocket; tests drive the session with their own.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include "protocol/message_sink.h"

namespace qv {

// The numeric codes of the error event. The session acts on the first two only.
namespace SocketErrorCode {
inline constexpr int kConnectionAborted = 10053;
inline constexpr int kConnectionReset = 10054;
inline constexpr int kNetworkUnreachable = 10051;
inline constexpr int kTimedOut = 10060;
inline constexpr int kConnectionRefused = 10061;
inline constexpr int kHostNotFound = 11001;
}  // namespace SocketErrorCode

// A Qt socket error as the error event reports it. wasConnected: the connection had been
// established, so losing it is an abort or a reset; before that every failure is a failed connect.
int winsockErrorCode(QAbstractSocket::SocketError error, bool wasConnected);

class ClientSocket : public QObject, public MessageSink {
    Q_OBJECT
public:
    // Error: an established connection broke and has not been closed yet. A connect that fails
    // goes back to Closed.
    enum class State { Closed, Connecting, Connected, Closing, Error };

    using QObject::QObject;

    virtual State state() const = 0;
    // Starts a connect; the outcome arrives as Connect() or Error().
    virtual void connectToServer(const QString& host, int port) = 0;
    // Drops the connection at once; unread bytes and a half-received message go with it.
    virtual void close() = 0;

signals:
    void Connect();
    void DataArrival(const QByteArray& bytes);
    void Error(int code, const QString& description);
};

class TcpClientSocket : public ClientSocket {
    Q_OBJECT
public:
    explicit TcpClientSocket(QObject* parent = nullptr);

    State state() const override;
    void connectToServer(const QString& host, int port) override;
    void close() override;
    // Writes one whole message; throws TerminalFault when the connection cannot take it, so the
    // sending routine reports the failure.
    void sendBytes(ByteSpan bytes) override;

private:
    void onError(QAbstractSocket::SocketError error);

    QTcpSocket m_socket;
    bool m_error = false;
    bool m_established = false;
};

}  // namespace qv
