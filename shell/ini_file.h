// clsIniFile: the one accessor for the terminal's INI settings files (login.txt and the rate
// monitor files). Our own reader and writer: case-insensitive sections and keys, first match wins,
// reads return at most 255 characters, and a write replaces the file atomically.
#pragma once

#include <QString>

#include "shell/message_box.h"

namespace qv {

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
