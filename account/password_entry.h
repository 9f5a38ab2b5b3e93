// The checks of the change-password window before anything is sent: all three boxes filled, the
// confirmation equal to the new password, and a new password that a later log-on can carry
// unchanged. Kept apart from the window so the rules are tested without one.
#pragma once

#include <QString>

#include "shell/code_page.h"

namespace qv {

enum class PasswordEntry {
    Ready,                // send the request
    MissingBox,           // a box is empty
    ConfirmationDiffers,  // new and confirmation differ (exact, case-sensitive)
    NotSendable,          // the log-on could not carry the new password as typed
};

// The password field of the log-on is 10 bytes in the terminal's code page.
inline constexpr int kLogonPasswordBytes = 10;

PasswordEntry checkPasswordEntry(const QString& oldPassword, const QString& newPassword,
                                 const QString& confirmation, const CodePage& codePage);

// True when a log-on would send exactly these characters: every one exists in the code page, the
// bytes fit the log-on's field, and no space stands at either end (the server trims the field).
bool logonCanCarry(const QString& password, const CodePage& codePage);

// The language key of the message that refuses an entry; nullptr for Ready.
const char* refusalKey(PasswordEntry entry);

}  // namespace qv
