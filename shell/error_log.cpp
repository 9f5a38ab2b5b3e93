#include "shell/error_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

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

QString ErrorLog::filePath() const {
    if (m_folder.isEmpty())
        return QString();
    return QDir(m_folder).filePath(QStringLiteral("error.log"));
}

// The log is where faults end up, so writing it must never raise one of its own: any failure
// leaves the line in memory only.
void ErrorLog::LogError(const QString& description, const QString& routine, const QString& owner) {
    try {
        m_lastLine = QStringLiteral("%1\t%2\t%3\t%4")
                         .arg(m_clock.now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), flatten(owner),
                              flatten(routine), flatten(description));
        const QString path = filePath();
        if (path.isEmpty())
            return;

        // A line bigger than the whole log is cut so that rotation still bounds the file.
        const QByteArray line = cutUtf8(m_lastLine.toUtf8(), m_limit - 1) + '\n';
        const QFileInfo current(path);
        if (current.exists() && current.size() + line.size() > m_limit) {
            const QString older = path + QStringLiteral(".1");
            QFile::remove(older);
            if (!QFile::rename(path, older))
                return;  // not rotated: writing on would let the file outgrow its limit
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(line);
    } catch (...) {
    }
}

}  // namespace qv
