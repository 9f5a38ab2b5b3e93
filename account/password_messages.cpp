/*
 * Writes request 1400 and decodes reply 1401 of the password change. The reply handler pairs each
 * reply with the oldest pending new password in the session and makes it UserPassword when the
 * server confirms the change.
 */
#include "account/password_messages.h"

#include <string_view>

#include "account/sha.h"

namespace CMsgSender {

namespace {

// The view points into bytes without copying, so it is valid only while that QByteArray lives,
// here until the lambda returns.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

bool SendChangePasswordRequest(qv::MessageSink& sink, qv::ErrorReporter& errors, const QString& clientCode,
                               const QString& oldField, const QString& newField,
                               const qv::CodePage& codePage) {
    return errors.guard(qv::ErrorScope::ofClass(QStringLiteral("CMsgSender")), [&] {
        const QByteArray client = codePage.encode(clientCode);
        // The digest fields hold only hex digits and a space, so Latin-1 gives one byte per
        // character.
        const QByteArray oldDigest = oldField.toLatin1();
        const QByteArray newDigest = newField.toLatin1();
        qv::MessageWriter message(kChangePassword, kChangePasswordBodyLength);
        // The fields add up to the body length: 10 + 41 + 41 = 92.
        message.chr(view(client), kClientCodeBytes)
            .chrSpacesAsNul(view(oldDigest), kDigestFieldBytes)
            .chrSpacesAsNul(view(newDigest), kDigestFieldBytes);
        sink.send(message);
    });
}

}  // namespace CMsgSender

namespace qv {

QString passwordDigestField(const QString& password, const CodePage& codePage) {
    // 40 digest digits plus the space make 41 characters, the size of kDigestFieldBytes.
    return clsSHA(codePage).SHA1(password) + u' ';
}

ChangePasswordReply decodeChangePasswordReply(const FieldReader& body, const CodePage& codePage) {
    ChangePasswordReply reply;
    // Only the raw byte 'T' counts as changed. Any other value means the change was refused.
    reply.changed = body.flag(0) == 'T';
    // The text takes 100 bytes from offset 1, so the whole body is 1 + 100 = 101 bytes.
    const std::string text = body.chr(1, 100);
    reply.text = codePage.decode(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return reply;
}

QString changePasswordReplyText(const ChangePasswordReply& reply, const WordDict& words) {
    const QString word = words.G_ReturnWords(reply.changed ? QStringLiteral("M125") : QStringLiteral("M126"));
    return word + u' ' + reply.text;
}

void registerAccountHandlers(MessageDispatcher& dispatcher, MessageWindow& messages, const WordDict& words,
                             SessionState& state) {
    dispatcher.on(msg::ChangePasswordReply, [&messages, &words, &state](const FieldReader& body) {
        const ChangePasswordReply reply = decodeChangePasswordReply(body, state.codePage);
        // The answer to the oldest change still pending, whatever it says.
        const std::optional<QString> changedTo = state.PendingPasswords.takeOldest();
        // With no change pending, the reply is still shown and UserPassword stays as it is.
        if (reply.changed && changedTo)
            state.UserPassword = *changedTo;
        messages.showMessage(changePasswordReplyText(reply, words));
    });
}

}  // namespace qv
