// The journal: every text the terminal put before the user (the message window's one-line news,
// every message box) and every fault it logged, with the time, newest first. The message window
// keeps only its latest text; the journal keeps the ones the next text replaced. Bounded in memory,
// a run of the same line is one entry with a count, and each line is also appended to a daily file
// in the program folder. The terminal feeds it from the message window, the box service and the
// error log; the journal window shows it.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace qv {

class Clock;

enum class JournalKind { Message, Box, Error };

struct JournalEntry {
    QDateTime time;  // when it last came
    JournalKind kind;
    QString text;     // one line, secrets masked
    int repeats = 1;  // how often it came in a row
};

class Journal : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultLimit = 10000;
    // A day's file stops growing here; the journal in memory goes on.
    static constexpr qint64 kDayFileLimitBytes = 16 * 1024 * 1024;

    // folder is where the daily files go; empty keeps the journal in memory only.
    Journal(const Clock& clock, QString folder, int limit = kDefaultLimit, QObject* parent = nullptr);
    ~Journal() override;

    // Texts that must never be kept (the session's password), asked at each entry. A secret is
    // masked where it stands as a word of its own, and anywhere when it has four characters or more.
    void setSecrets(std::function<QStringList()> secrets) { m_secrets = std::move(secrets); }

    void add(JournalKind kind, const QString& text);
    // A fault as the error log is told it.
    void addFault(const QString& description, const QString& routine, const QString& owner);

    int count() const { return static_cast<int>(m_entries.size()); }
    int limit() const { return m_limit; }
    // 0 is the newest.
    const JournalEntry& at(int index) const { return m_entries[static_cast<size_t>(index)]; }

    // "Journal-yyyyMMdd.txt" in the folder.
    QString dayFile(const QDate& day) const;
    // The text with the secrets masked, in one line.
    QString cleaned(const QString& text) const;

signals:
    // Around the removal of the oldest entry when the journal is full, and around a new newest one.
    void aboutToDropOldest();
    void droppedOldest();
    void aboutToAdd();
    void added();
    // The newest entry came again: its count and time changed.
    void repeated();

private:
    void writeLine(const QDateTime& time, const QString& kind, const QString& text);
    void writeRepeatCount();
    bool openDay(const QDate& day);

    const Clock& m_clock;
    QString m_folder;
    int m_limit;
    std::deque<JournalEntry> m_entries;
    std::function<QStringList()> m_secrets;
    // The patterns of the secrets last asked, built again only when they change.
    mutable QStringList m_maskedSecrets;
    mutable std::vector<QRegularExpression> m_masks;
    QFile m_file;
    QDate m_fileDay;
    bool m_dayFull = false;
    int m_unwrittenRepeats = 0;
};

// The fixed name of a kind in the daily file.
QString journalKindCode(JournalKind kind);

}  // namespace qv
