// The session's sending operations: log-on and re-log-on, the proxy log-on text, the heart-beat and
// the system day and system information requests. CMsgSender is a namespace that each subsystem
// reopens in its own header for the messages it owns (the contract, price, trade, order and
// position requests live with their tables); every operation writes one whole message through a
// MessageSink and lets a failed write surface as a fault of the caller.
#pragma once

#include <QString>

#include "protocol/message_ids.h"
#include "protocol/message_sink.h"
#include "shell/code_page.h"

namespace CMsgSender {

inline constexpr int16_t kLogon = qv::msg::Logon;
inline constexpr int16_t kReLogon = qv::msg::Relogon;
inline constexpr uint16_t kLogonBodyLength = 26;
inline constexpr int16_t kHeartBeat = qv::msg::HeartBeat;
inline constexpr int16_t kSystemDayRequest = qv::msg::SystemDayRequest;
inline constexpr int16_t kSystemInfoRequest = qv::msg::SystemInfoRequest;

// 102: user CHR(15), password CHR(10), login type CHR(1); spaces (also inner ones) sent as NULs.
void LogonToServer(qv::MessageSink& sink, const QString& user, const QString& password,
                   const QString& loginType, const qv::CodePage& codePage = qv::CodePage());
// 104: the same layout, sent with the stored credentials after a connection loss.
void ReLogonToServer(qv::MessageSink& sink, const QString& user, const QString& password,
                     const QString& loginType, const qv::CodePage& codePage = qv::CodePage());

// The proxy log-on text behind its 2-byte length (the one exchange outside the header format).
void LogonToProxy(qv::MessageSink& sink, const QString& trimmedUser, const QString& connectionName,
                  const qv::CodePage& codePage = qv::CodePage());

void SendHeartBeat(qv::MessageSink& sink);
void SendSystemDayRequest(qv::MessageSink& sink);
void SendSystemInfoRequest(qv::MessageSink& sink);

}  // namespace CMsgSender
