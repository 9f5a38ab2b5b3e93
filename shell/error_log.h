// LogError: where faults go that are logged instead of shown (the message-handler and rate
// monitor routines), and the details behind every standard error box. One timestamped line per
// fault in "error.log" under the program folder; the file is rotated to "error.log.1" before it
// grows past its limit. A fault that repeats (the same P&L fault on every price) is written once
// and then counted: "last message repeated N times" follows when another fault comes, once a
// minute while it goes on, and when the log closes. The file stays open between lines.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <functional>

#include "shell/clock.h"

namespace qv {

class ErrorLog {
public:
    static constexpr qint64 kDefaultLimitBytes = 1024 * 1024;
    // How long a repeating fault runs before its count is written without waiting for another.
    static constexpr qint64 kRepeatCountSeconds = 60;

    // An empty folder keeps the log in memory only (the last line), for tests that need no file.
    ErrorLog(QString folder, const Clock& clock, qint64 limitBytes = kDefaultLimitBytes);
    ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // description, routine, class or window name.
    void LogError(const QString& description, const QString& routine, const QString& owner);

    // Told every fault as it is logged, repeats included (the journal lists them). The listener
    // must not log faults of its own.
    using Listener =
        std::function<void(const QString& description, const QString& routine, const QString& owner)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

    QString filePath() const;
    // The last fault logged, as its line reads with the time it came (repeats included).
    QString lastLine() const { return m_lastLine; }

private:
    void writeRepeatCount(const QDateTime& now);
    void writeLine(const QString& text);
    bool openFile();

    QString m_folder;
    const Clock& m_clock;
    Listener m_listener;
    qint64 m_limit;
    QString m_lastLine;
    QFile m_file;
    // The fault last written ("owner TAB routine TAB description"), how often it came again since
    // and when its last line (the fault or a count) was written.
    QString m_runKey;
    QString m_runWho;
    qint64 m_repeats = 0;
    QDateTime m_runWritten;
};

}  // namespace qv
