/*
 * Keeps journal entries in memory, newest first, and appends each one to a text file per day. add
 * masks secrets through cleaned and folds a repeat of the newest line into a count. Otherwise it
 * drops the oldest entry at the limit and pushes the new one in front, emitting paired signals
 * around each change so a model can follow. writeLine opens the day's file through openDay and
 * stops writing at the size limit. writeRepeatCount writes the pending count before the next
 * different line and when the journal is destroyed.
 */
#include "desk/journal.h"

#include <QDir>
#include <QRegularExpression>

#include "shell/clock.h"

namespace qv {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Carriage returns, line feeds and tabs become spaces, so each entry stays one line in the
// tab-separated file.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

}  // namespace

// The return after the switch covers a value outside the three enumerators.
QString journalKindCode(JournalKind kind) {
    switch (kind) {
        case JournalKind::Message:
            return QStringLiteral("MESSAGE");
        case JournalKind::Box:
            return QStringLiteral("BOX");
        case JournalKind::Error:
            return QStringLiteral("ERROR");
    }
    return QString();
}

Journal::Journal(const Clock& clock, QString folder, int limit, QObject* parent)
    : QObject(parent), m_clock(clock), m_folder(std::move(folder)), m_limit(limit > 0 ? limit : 1) {}

// The journal is where notices end up, so its file never raises a fault of its own: a failure
// leaves the lines in memory only.
Journal::~Journal() {
    try {
        writeRepeatCount();
    } catch (...) {
    }
}

QString Journal::dayFile(const QDate& day) const {
    if (m_folder.isEmpty())
        return QString();
    return QDir(m_folder).filePath(QStringLiteral("Journal-") + day.toString(QStringLiteral("yyyyMMdd")) +
                                   QStringLiteral(".txt"));
}

QString Journal::cleaned(const QString& text) const {
    QString line = oneLine(text);
    if (!m_secrets)
        return line;
    const QStringList secrets = m_secrets();
    // The regular expressions are rebuilt only when the provider returns a different list from the
    // last one.
    if (secrets != m_maskedSecrets) {
        m_maskedSecrets = secrets;
        m_masks.clear();
        for (const QString& secret : secrets) {
            // A blank secret is skipped, since its pattern would match nearly everywhere.
            if (secret.trimmed().isEmpty())
                continue;
            // A short secret is masked only as a word of its own, so "1" does not blank every digit.
            const QString pattern = secret.size() >= 4 ? QRegularExpression::escape(secret)
                                                       : QStringLiteral("(?<![\\p{L}\\p{N}])") +
                                                             QRegularExpression::escape(secret) +
                                                             QStringLiteral("(?![\\p{L}\\p{N}])");
            m_masks.emplace_back(pattern);
        }
    }
    // Every match of each mask becomes ***, in the order of the secrets.
    for (const QRegularExpression& mask : m_masks)
        line.replace(mask, QStringLiteral("***"));
    return line;
}

void Journal::add(JournalKind kind, const QString& text) {
    const QString line = cleaned(text);
    const QDateTime now = m_clock.now();
    // Only the newest entry is compared, after masking. Two equal lines with another line between
    // them therefore make two entries.
    if (!m_entries.empty() && m_entries.front().kind == kind && m_entries.front().text == line) {
        JournalEntry& newest = m_entries.front();
        ++newest.repeats;
        newest.time = now;
        ++m_unwrittenRepeats;
        emit repeated();
        return;
    }
    // A pending repeat count is written before a different line, so in the file the count follows
    // the run it belongs to.
    writeRepeatCount();
    // At the limit, the oldest entry at the back goes before the new one is pushed, so the count
    // never exceeds the limit.
    if (static_cast<int>(m_entries.size()) >= m_limit) {
        emit aboutToDropOldest();
        m_entries.pop_back();
        emit droppedOldest();
    }
    emit aboutToAdd();
    m_entries.push_front({now, kind, line, 1});
    emit added();
    writeLine(now, journalKindCode(kind), line);
}

void Journal::addFault(const QString& description, const QString& routine, const QString& owner) {
    add(JournalKind::Error, owner + QLatin1Char(' ') + routine + QStringLiteral("(): ") + description);
}

// A run of one line is written once, then counted when another line comes or the journal closes.
void Journal::writeRepeatCount() {
    if (m_unwrittenRepeats == 0 || m_entries.empty())
        return;
    const JournalEntry& run = m_entries.front();
    const int repeats = m_unwrittenRepeats;
    m_unwrittenRepeats = 0;
    writeLine(run.time, journalKindCode(run.kind),
              QStringLiteral("last line repeated %1 times").arg(repeats));
}

bool Journal::openDay(const QDate& day) {
    if (m_folder.isEmpty())
        return false;
    if (m_fileDay == day && m_file.isOpen())
        return true;
    m_file.close();
    m_fileDay = day;
    m_file.setFileName(dayFile(day));
    // m_fileDay is already set when the open fails. Because isOpen stays false, the next line of
    // that day tries to open the file again.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A file that an earlier run already filled to the limit is marked full at once.
    m_dayFull = m_file.size() >= kDayFileLimitBytes;
    return true;
}

void Journal::writeLine(const QDateTime& time, const QString& kind, const QString& text) {
    if (!openDay(time.date()) || m_dayFull)
        return;
    QByteArray bytes =
        (time.toString(kTimeFormat) + QLatin1Char('\t') + kind + QLatin1Char('\t') + text + QLatin1Char('\n'))
            .toUtf8();
    // The line that would cross the limit is replaced by one notice that the day is full.
    // m_dayFull then stops all writes until a file for another day is opened.
    if (m_file.size() + bytes.size() > kDayFileLimitBytes) {
        m_dayFull = true;
        bytes = (time.toString(kTimeFormat) + QStringLiteral("\tJOURNAL\tthe file of the day is full\n"))
                    .toUtf8();
    }
    m_file.write(bytes);
    // Each line is flushed as it is written, so the file holds it even if the destructor never
    // runs.
    m_file.flush();
}

}  // namespace qv
