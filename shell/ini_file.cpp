#include "shell/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>
#include <vector>

namespace qv {

namespace {

constexpr qsizetype kMaxValueLength = 255;
// A settings file is a few hundred bytes; one past this size is not one and is not read (nor
// rewritten: a write needs the file's lines).

// The file is handled as Latin-1 both ways, so every byte read comes back out unchanged whatever
// code page wrote it; only the lines a write touches differ.
struct IniLine {
    QString content;
    QString ending;  // "\r\n", "\n", or empty for a last line without a break
    QString lead;    // a UTF-8 byte-order mark before the first line: kept, but no part of its text
};

constexpr QLatin1String kUtf8Bom("\xEF\xBB\xBF");

std::vector<IniLine> splitLines(const QByteArray& bytes) {
    std::vector<IniLine> lines;
    const QString text = QString::fromLatin1(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            lines.push_back({text.mid(start), QString()});
            break;
        }
        const bool crlf = lf > start && text[lf - 1] == QLatin1Char('\r');
        const qsizetype end = crlf ? lf - 1 : lf;
        lines.push_back({text.mid(start, end - start), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
        start = lf + 1;
    }
    if (!lines.empty() && lines.front().content.startsWith(kUtf8Bom)) {
        lines.front().content.remove(0, kUtf8Bom.size());
        lines.front().lead = kUtf8Bom;
    }
    return lines;
}

QString lineEnding(const std::vector<IniLine>& lines) {
    for (const IniLine& line : lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return QStringLiteral("\r\n");
}

// "[name]" gives the trimmed name. A "[" without its "]" still starts a section, so the keys under
// a damaged header are never taken for the section above it.
std::optional<QString> sectionOf(const QString& content) {
    const QString trimmed = content.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool isComment(const QString& content) {
    return content.trimmed().startsWith(QLatin1Char(';'));
}

struct KeyValue {
    QString key;
    qsizetype equals;  // position of '=' in the line's content
};

std::optional<KeyValue> keyOf(const QString& content) {
    if (isComment(content) || sectionOf(content))
        return std::nullopt;
    const qsizetype equals = content.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    return KeyValue{content.left(equals).trimmed(), equals};
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first line holding the key inside any copy of the section, if any.
std::optional<size_t> findKey(const std::vector<IniLine>& lines, const QString& section, const QString& key) {
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i].content)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyOf(lines[i].content); kv && sameName(kv->key, key))
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> findSection(const std::vector<IniLine>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i].content); name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

bool isLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A name or value that could not be read back as written (a break inside it, a key that would
// read as a header or a comment, a character Latin-1 cannot hold) is refused rather than stored.
bool canStore(const QString& section, const QString& key, const QString& value) {
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('[')) ||
        key.startsWith(QLatin1Char(';')))
        return false;
    if (section.contains(QLatin1Char(']')))
        return false;
    for (const QString* text : {&section, &key, &value}) {
        if (hasLineBreak(*text) || !isLatin1(*text))
            return false;
    }
    return true;
}

void setValue(std::vector<IniLine>& lines, const QString& section, const QString& key, const QString& value) {
    const QString eol = lineEnding(lines);
    if (const auto at = findKey(lines, section, key)) {
        IniLine& line = lines[*at];
        line.content = line.content.left(keyOf(line.content)->equals + 1) + value;
        return;
    }
    const QString entry = key + QLatin1Char('=') + value;
    const auto header = findSection(lines, section);
    if (!header) {
        if (!lines.empty() && lines.back().ending.isEmpty())
            lines.back().ending = eol;
        lines.push_back({QLatin1Char('[') + section + QLatin1Char(']'), eol});
        lines.push_back({entry, eol});
        return;
    }
    // After the section's last non-blank line, so blank lines that part it from the next stay put.
    size_t insertAt = *header + 1;
    for (size_t i = *header + 1; i < lines.size() && !sectionOf(lines[i].content); ++i) {
        if (!lines[i].content.trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (lines[insertAt - 1].ending.isEmpty())
        lines[insertAt - 1].ending = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), IniLine{entry, eol});
}

}  // namespace

std::optional<QByteArray> readSettingsFile(const QString& path, SettingsFileFault* fault) {
    const auto refuse = [fault](SettingsFileFault why) -> std::optional<QByteArray> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(SettingsFileFault::Unreadable);
    if (file.size() > kMaxSettingsFileBytes)
        return refuse(SettingsFileFault::TooLarge);
    // One byte more than its size shows a file that grew since it was opened.
    QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > file.size() && !file.atEnd())
        bytes += file.read(kMaxSettingsFileBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return refuse(SettingsFileFault::Unreadable);
    if (bytes.size() > kMaxSettingsFileBytes)
        return refuse(SettingsFileFault::TooLarge);
    return bytes;
}

void clsIniFile::setFullPath(const QString& path) {
    m_fullPath = path;
    const QFileInfo info(path);
    m_filePath = path.isEmpty() ? QString() : info.path();
    m_fileName = info.fileName();
    m_fileExt = info.suffix();
    m_sectionSet = !m_section.trimmed().isEmpty();
}

void clsIniFile::setSectionName(const QString& section) {
    m_section = section;
    m_sectionSet = !section.trimmed().isEmpty();
}

bool clsIniFile::checkSection() const {
    m_error = m_sectionSet ? IniError::None : IniError::NoSection;
    return m_sectionSet;
}

QString clsIniFile::GetString(const QString& entry, const QString& defaultValue) const {
    if (!checkSection())
        return QString();
    const QString fallback = defaultValue.left(kMaxValueLength);
    const QString key = entry.trimmed();
    if (key.isEmpty() || m_fullPath.isEmpty())
        return fallback;
    const auto bytes = readSettingsFile(m_fullPath);
    if (!bytes)
        return fallback;
    const std::vector<IniLine> lines = splitLines(*bytes);
    const auto at = findKey(lines, m_section.trimmed(), key);
    if (!at)
        return fallback;
    const QString& content = lines[*at].content;
    return content.mid(keyOf(content)->equals + 1).trimmed().left(kMaxValueLength);
}

bool clsIniFile::PutString(const QString& entry, const QString& value) {
    if (!checkSection())
        return false;
    const QString section = m_section.trimmed();
    const QString key = entry.trimmed();
    if (m_fullPath.isEmpty() || !canStore(section, key, value))
        return false;

    std::vector<IniLine> lines;
    if (QFileInfo::exists(m_fullPath)) {
        // A file that exists but cannot be read is left alone: rewriting it would lose its lines.
        const auto bytes = readSettingsFile(m_fullPath);
        if (!bytes)
            return false;
        lines = splitLines(*bytes);
    }
    setValue(lines, section, key, value);

    QString text;
    for (const IniLine& line : lines)
        text += line.lead + line.content + line.ending;
    QSaveFile file(m_fullPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toLatin1();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace qv
