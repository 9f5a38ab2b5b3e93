/*
 * Encodes and sends the session's outgoing log-on, proxy log-on and empty request messages through
 * a MessageSink. Log-on and re-log-on share one body writer and differ only in message id; each
 * text is encoded in the caller's code page before it is written.
 */
#include "session/msg_sender.h"

#include "protocol/proxy_logon.h"

namespace CMsgSender {

using qv::CodePage;
using qv::MessageSink;
using qv::MessageWriter;

namespace {

// The text is encoded before writing, so the fixed widths count code-page bytes, not characters.
void sendLogon(MessageSink& sink, int16_t id, const QString& user, const QString& password,
               const QString& loginType, const CodePage& codePage) {
    const QByteArray userBytes = codePage.encode(user);
    const QByteArray passwordBytes = codePage.encode(password);
    const QByteArray typeBytes = codePage.encode(loginType);
    MessageWriter message(id, kLogonBodyLength);
    // Fields go in order at fixed widths: user bytes 0–14, password 15–24, login type byte 25,
    // filling the 26-byte body.
    message.chrSpacesAsNul(std::string_view(userBytes.constData(), userBytes.size()), 15)
        .chrSpacesAsNul(std::string_view(passwordBytes.constData(), passwordBytes.size()), 10)
        .chr(std::string_view(typeBytes.constData(), typeBytes.size()), 1);
    sink.send(message);
}

}  // namespace

void LogonToServer(MessageSink& sink, const QString& user, const QString& password, const QString& loginType,
                   const CodePage& codePage) {
    sendLogon(sink, kLogon, user, password, loginType, codePage);
}

void ReLogonToServer(MessageSink& sink, const QString& user, const QString& password,
                     const QString& loginType, const CodePage& codePage) {
    sendLogon(sink, kReLogon, user, password, loginType, codePage);
}

void LogonToProxy(MessageSink& sink, const QString& trimmedUser, const QString& connectionName,
                  const CodePage& codePage) {
    const QByteArray user = codePage.encode(trimmedUser);
    const QByteArray name = codePage.encode(connectionName);
    // Sent as raw bytes rather than through a MessageWriter, because proxyLogonBytes builds its
    // own length prefix.
    const auto bytes = qv::proxyLogonBytes(std::string_view(user.constData(), user.size()),
                                           std::string_view(name.constData(), name.size()));
    sink.sendBytes(bytes);
}

void SendHeartBeat(MessageSink& sink) {
    // A request without a body goes out as its id alone.
    sink.sendEmpty(kHeartBeat);
}
void SendSystemDayRequest(MessageSink& sink) {
    sink.sendEmpty(kSystemDayRequest);
}
void SendSystemInfoRequest(MessageSink& sink) {
    sink.sendEmpty(kSystemInfoRequest);
}

}  // namespace CMsgSender
