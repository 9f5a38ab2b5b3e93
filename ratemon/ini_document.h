// A whole INI file held in memory: read once, looked up and changed many times, written once. The
// rate monitor keeps one section per contract in its page file, and a user may monitor thousands of
// contracts; going through clsIniFile would read the file once per contract at every snapshot and
// rewrite it once per contract when the list closes. The rules are clsIniFile's own (sections and
// keys without regard to case, the first match wins, values trimmed and cut to 255 characters,
// lines and line ends kept, new keys after the section's last non-blank line, new sections at the
// end, the file replaced atomically, a file over 1 MB neither read nor rewritten), so either reads
// what the other wrote.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace qv {

class IniDocument {
public:
    // A missing file gives an empty document. A file that cannot be read or is over the settings
    // files' limit (readSettingsFile) gives nothing, and why, when asked, says which.
    static std::optional<IniDocument> load(const QString& path, QString* why = nullptr);
    static IniDocument parse(const QByteArray& bytes);

    // The value of the first line holding key in any copy of section, trimmed, at most 255
    // characters; nothing when there is none.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets key in section as clsIniFile::PutString does. A name or value that could not be read
    // back as written (a line break, a key that would read as a header or a comment, a section
    // with "]", a character Latin-1 cannot hold) is refused and false returned.
    bool setValue(const QString& section, const QString& key, const QString& value);

    QByteArray bytes() const;
    // Replaces the file at path with the document; false when that failed (the old file stays).
    bool save(const QString& path) const;

private:
    struct Line {
        QString content;
        QString ending;  // "\r\n", "\n", or empty for a last line without a break
    };
    // Where a key's line is: one of the file's lines, or one added since the load.
    struct Place {
        bool added = false;
        size_t index = 0;  // into m_lines, or into m_added
    };
    struct Section {
        QString name;              // as first written
        size_t afterLine = 0;      // a new key goes after this line of the first copy ...
        bool inFile = false;       // ... when the section is in the file; else in a new section
        std::vector<size_t> news;  // keys added to a section that is not in the file, in order
    };

    static QString sectionKey(const QString& section, const QString& key);
    QString endingForNewLines() const;
    const QString& contentAt(const Place& place) const;
    QString& contentAt(const Place& place);

    QString m_lead;  // a UTF-8 byte-order mark before the first line
    std::vector<Line> m_lines;
    std::deque<QString> m_added;                     // contents of the lines added since the load
    std::map<size_t, std::vector<size_t>> m_insert;  // line of the file -> added lines after it
    QHash<QString, Section> m_sections;              // by lower-case trimmed name
    std::vector<QString> m_newSections;              // lower-case names, in the order added
    QHash<QString, Place> m_keys;                    // "section\nkey" in lower case -> first line
};

}  // namespace qv
