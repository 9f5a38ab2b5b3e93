// LogError: where faults go that are logged instead of shown (the message-handler and rate
// monitor routines), and the details behind every standard error box. One timestamped line per
// fault in "error.log" under the program folder; the file is rotated to "error.log.1" before it
// grows past its limit.
#pragma once

#include <QString>

#include "shell/clock.h"

namespace qv {

class ErrorLog {
public:
    static constexpr qint64 kDefaultLimitBytes = 1024 * 1024;

    // An empty folder keeps the log in memory only (the last line), for tests that need no file.
    ErrorLog(QString folder, const Clock& clock, qint64 limitBytes = kDefaultLimitBytes);

    // description, routine, class or window name.
    void LogError(const QString& description, const QString& routine, const QString& owner);

    QString filePath() const;
    QString lastLine() const { return m_lastLine; }

private:
    QString m_folder;
    const Clock& m_clock;
    qint64 m_limit;
    QString m_lastLine;
};

}  // namespace qv
