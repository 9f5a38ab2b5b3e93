// The password change on the wire: request 1400 (client code and the two digest fields) and reply
// 1401 (a result flag and the server's text), with the handler that shows the reply in the message
// window. The window that builds the request is frmChangePassword.
#pragma once

#include <QString>
#include <cstdint>

#include "protocol/dispatch.h"
#include "protocol/message_ids.h"
#include "protocol/message_sink.h"
#include "session/session_state.h"
#include "shell/code_page.h"
#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"

namespace CMsgSender {

inline constexpr int16_t kChangePassword = qv::msg::ChangePassword;
inline constexpr uint16_t kChangePasswordBodyLength = 92;
inline constexpr size_t kClientCodeBytes = 10;
inline constexpr size_t kDigestFieldBytes = 41;

// 1400: client code CHR(10) NUL-padded, then the old and the new digest field CHR(41) each. A field
// is the 40 digest digits and a space, and its spaces travel as NULs. A failed write is reported
// with the standard error box; returns whether the request went out.
bool SendChangePasswordRequest(qv::MessageSink& sink, qv::ErrorReporter& errors, const QString& clientCode,
                               const QString& oldField, const QString& newField,
                               const qv::CodePage& codePage = qv::CodePage());

}  // namespace CMsgSender

namespace qv {

// The digest field of a password: its 40 digest digits followed by one space.
QString passwordDigestField(const QString& password, const CodePage& codePage);

struct ChangePasswordReply {
    static constexpr uint16_t kBodyLength = 101;
    bool changed = false;  // result "T", compared raw
    QString text;          // the server's explanation, NULs as spaces, trimmed
};

// Throws DecodeError for a body shorter than the layout.
ChangePasswordReply decodeChangePasswordReply(const FieldReader& body, const CodePage& codePage);

// What the message window shows: the word for "M125" (changed) or "M126", a space, the text.
QString changePasswordReplyText(const ChangePasswordReply& reply, const WordDict& words);

// 1401: every reply is shown, whenever it comes and however often. Each reply answers the oldest
// change still pending; a confirmed one makes that change's new password the one the re-log-on
// sends.
void registerAccountHandlers(MessageDispatcher& dispatcher, MessageWindow& messages, const WordDict& words,
                             SessionState& state);

}  // namespace qv
