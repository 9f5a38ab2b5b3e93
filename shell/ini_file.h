// clsIniFile: the one accessor for the terminal's INI settings files (login.txt and the rate
// monitor files). Our own reader and writer: case-insensitive sections and keys, first match wins,
// reads return at most 255 characters, and a write replaces the file atomically.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "shell/message_box.h"

namespace qv {

// A settings file is a few hundred bytes; one over this size is none: it is not read, and so never
// rewritten.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

enum class SettingsFileFault { Unreadable, TooLarge };

// The bytes of a settings file, read as far as the file holds them rather than into a buffer of the
// largest size allowed; nothing, and why when asked, for a file that cannot be read or is over
// kMaxSettingsFileBytes (also one that grows past it while it is read).
std::optional<QByteArray> readSettingsFile(const QString& path, SettingsFileFault* fault = nullptr);

class clsIniFile {
public:
    explicit clsIniFile(MessageBoxService& boxes) : m_boxes(boxes) {}

    void setFullPath(const QString& path);
    QString FullPath() const { return m_fullPath; }
    QString FilePath() const { return m_filePath; }
    QString FileName() const { return m_fileName; }
    QString FileExt() const { return m_fileExt; }

    void setSectionName(const QString& section);
    QString SectionName() const { return m_section; }

    QString GetString(const QString& entry, const QString& defaultValue) const;
    bool PutString(const QString& entry, const QString& value);

private:
    bool checkSection() const;

    MessageBoxService& m_boxes;
    QString m_fullPath, m_filePath, m_fileName, m_fileExt, m_section;
    bool m_sectionSet = false;
};

}  // namespace qv
