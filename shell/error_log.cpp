#include "shell/error_log.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// One fault, one line: a description that carries line breaks or tabs is flattened so the log
// stays greppable line by line.
QString flatten(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Cuts UTF-8 to at most limit bytes without splitting a character.
QByteArray cutUtf8(QByteArray bytes, qint64 limit) {
    if (bytes.size() <= limit)
        return bytes;
    qsizetype end = static_cast<qsizetype>(limit);
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

}  // namespace

ErrorLog::ErrorLog(QString folder, const Clock& clock, qint64 limitBytes)
    : m_folder(std::move(folder)), m_clock(clock), m_limit(limitBytes > 1 ? limitBytes : 1) {}

ErrorLog::~ErrorLog() {
    try {
        if (m_repeats > 0)
            writeRepeatCount(m_clock.now());
    } catch (...) {
    }
}

QString ErrorLog::filePath() const {
    if (m_folder.isEmpty())
        return QString();
    return QDir(m_folder).filePath(QStringLiteral("error.log"));
}

// The log is where faults end up, so writing it must never raise one of its own: any failure
// leaves the line in memory only.
void ErrorLog::LogError(const QString& description, const QString& routine, const QString& owner) {
    try {
        if (m_listener)
            m_listener(description, routine, owner);
        const QDateTime now = m_clock.now();
        const QString who = flatten(owner) + QLatin1Char('\t') + flatten(routine);
        const QString key = who + QLatin1Char('\t') + flatten(description);
        m_lastLine = now.toString(kTimeFormat) + QLatin1Char('\t') + key;
        if (m_folder.isEmpty())
            return;

        if (key == m_runKey) {
            ++m_repeats;
            if (m_runWritten.secsTo(now) >= kRepeatCountSeconds)
                writeRepeatCount(now);
            return;
        }
        if (m_repeats > 0)
            writeRepeatCount(now);
        writeLine(m_lastLine);
        m_runKey = key;
        m_runWho = who;
        m_runWritten = now;
    } catch (...) {
    }
}

void ErrorLog::writeRepeatCount(const QDateTime& now) {
    writeLine(QStringLiteral("%1\t%2\tlast message repeated %3 times")
                  .arg(now.toString(kTimeFormat), m_runWho)
                  .arg(m_repeats));
    m_repeats = 0;
    m_runWritten = now;
}

bool ErrorLog::openFile() {
    if (m_file.isOpen())
        return true;
    m_file.setFileName(filePath());
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void ErrorLog::writeLine(const QString& text) {
    // A line bigger than the whole log is cut so that rotation still bounds the file.
    const QByteArray line = cutUtf8(text.toUtf8(), m_limit - 1) + '\n';
    if (!openFile())
        return;
    if (m_file.size() > 0 && m_file.size() + line.size() > m_limit) {
        const QString path = filePath();
        const QString older = path + QStringLiteral(".1");
        m_file.close();
        QFile::remove(older);
        if (!QFile::rename(path, older))
            return;  // not rotated: writing on would let the file outgrow its limit
        if (!openFile())
            return;
    }
    m_file.write(line);
    m_file.flush();
}

}  // namespace qv
