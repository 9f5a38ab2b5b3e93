// What the account tests share: a pinned clock with a box recorder and a reporter wired to it, the
// English words the password window and its messages use, and hexadecimal dumps for byte checks.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <string>
#include <vector>

#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/message_box.h"
#include "shell/word_dict.h"

namespace qv::testing {

struct AccountEnv {
    AccountEnv() {
        clock.setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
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

    Clock clock;
    RecordingMessageBoxService boxes;
    ErrorLog log{QString(), clock};
    ErrorReporter errors{boxes, clock, log};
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
