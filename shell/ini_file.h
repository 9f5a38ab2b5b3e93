// clsIniFile: the one accessor for the terminal's INI settings files (login.txt and the rate
// monitor files). Our own reader and writer: case-insensitive sections and keys, first match wins,
// reads return at most 255 characters, and a write replaces the file atomically. It shows nothing:
// a request it refuses is told to its caller (error()), and the caller decides what the user sees.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv {

// A settings file is a few hundred bytes; one over this size is none: it is not read, and so never
// rewritten.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

enum class SettingsFileFault { Unreadable, TooLarge };

// The bytes of a settings file, read as far as the file holds them rather than into a buffer of the
// largest size allowed; nothing, and why when asked, for a file that cannot be read or is over
// kMaxSettingsFileBytes (also one that grows past it while it is read).
std::optional<QByteArray> readSettingsFile(const QString& path, SettingsFileFault* fault = nullptr);

// Why the last GetString or PutString left the file alone without reading or writing it.
enum class IniError {
    None,
    NoSection,  // no section was set: a request of the caller's own making, never of the file's
};

class clsIniFile {
public:
    void setFullPath(const QString& path);
    QString FullPath() const { return m_fullPath; }
    QString FilePath() const { return m_filePath; }
    QString FileName() const { return m_fileName; }
    QString FileExt() const { return m_fileExt; }

    void setSectionName(const QString& section);
    QString SectionName() const { return m_section; }

    // The value, or the default when the entry or the file is missing; empty text without a section.
    QString GetString(const QString& entry, const QString& defaultValue) const;
    // Writes the entry, creating the section and the file; false when nothing was written.
    bool PutString(const QString& entry, const QString& value);

    // What the last GetString or PutString refused; every caller in the terminal sets its section
    // from a constant, so only a window that asked shows it (showIniError).
    IniError error() const { return m_error; }

private:
    bool checkSection() const;

    QString m_fullPath, m_filePath, m_fileName, m_fileExt, m_section;
    bool m_sectionSet = false;
    mutable IniError m_error = IniError::None;
};

// The text and title of the settings files' logic-error box.
inline constexpr const char* kIniNoSectionText = "[Section] and FileName Not Registered in Private.Ini!";
inline constexpr const char* kIniErrorTitle = "IniFile Logic Error";

}  // namespace qv
