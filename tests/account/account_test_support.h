// What the account tests share: the pinned error environment (error boxes end with "09:07:03"), the
// English words the password window and its messages use, and hexadecimal dumps for byte checks.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "shell/word_dict.h"
#include "tests/common/error_env.h"

namespace qv::testing {

struct AccountEnv : PinnedErrorEnv {
    AccountEnv() {
        const std::pair<const char*, const char*> english[] = {
            {"G172", "Change Password"},
            {"P173", "Old Password"},
            {"P174", "New Password"},
            {"P175", "Confirm Password"},
            {"P177", "Passwords have 1 to 6 characters."},
            {"A055", "OK"},
            {"A044", "Cancel"},
            {"M125", "Successful"},
            {"M126", "Failed"},
            {"M170", "Invalid input, please check."},
            {"M176", "The new passwords do not match."},
            {"M177", "The new password cannot be used to log on."},
            {"H185", "News"},
            {"H187", "Loading..."},
        };
        for (const auto& [key, word] : english)
            words.insert(QLatin1String(key), QString::fromUtf8(word));
    }

    WordDict words{errors};
};

inline std::string hex(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
        .toHex(' ')
        .toStdString();
}

inline std::string hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toStdString();
}

// Bytes written out by hand: a text's characters one byte each, then NULs up to n.
inline void appendText(std::vector<uint8_t>& out, const char* text, size_t n) {
    size_t i = 0;
    for (; text[i] != '\0'; ++i)
        out.push_back(static_cast<uint8_t>(text[i]));
    for (; i < n; ++i)
        out.push_back(0);
}

}  // namespace qv::testing
