/*
 * Holds the checks the change-password window runs before sending, and maps each refusal to the
 * language key of its message.
 */
#include "account/password_entry.h"

namespace qv {

bool logonCanCarry(const QString& password, const CodePage& codePage) {
    // Spaces at either end are refused before any encoding is done.
    if (password.startsWith(u' ') || password.endsWith(u' '))
        return false;
    const QByteArray bytes = codePage.encode(password);
    // A character the code page lacks comes back as a substitute, so the round trip tells.
    return bytes.size() <= kLogonPasswordBytes && codePage.decode(bytes) == password;
}

// The first failing check wins, so a mismatched confirmation is reported even when the new
// password would also be unsendable.
PasswordEntry checkPasswordEntry(const QString& oldPassword, const QString& newPassword,
                                 const QString& confirmation, const CodePage& codePage) {
    if (oldPassword.isEmpty() || newPassword.isEmpty() || confirmation.isEmpty())
        return PasswordEntry::MissingBox;
    if (newPassword != confirmation)
        return PasswordEntry::ConfirmationDiffers;
    if (!logonCanCarry(newPassword, codePage))
        return PasswordEntry::NotSendable;
    return PasswordEntry::Ready;
}

const char* refusalKey(PasswordEntry entry) {
    switch (entry) {
        case PasswordEntry::MissingBox:
            return "M170";
        case PasswordEntry::ConfirmationDiffers:
            return "M176";
        case PasswordEntry::NotSendable:
            return "M177";
        case PasswordEntry::Ready:
            break;
    }
    // Ready has no refusal message, and the window calls refusalKey only for an entry that is not
    // Ready.
    return nullptr;
}

}  // namespace qv
