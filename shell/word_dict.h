// The language dictionary: every caption, header and message the terminal shows is looked up here
// by a short key. Loaded from a language file at each log-on; a missing word shows as its key.
#pragma once

#include <QHash>
#include <QString>

#include "shell/code_page.h"
#include "shell/error_report.h"

namespace qv {

class WordDict {
public:
    explicit WordDict(ErrorReporter& errors) : m_errors(errors) {}

    // Empties the dictionary and loads it from the file at path, decoded in the given code page.
    // langFolder is the "lang" folder the file must sit in (its absence gives "Can't found Path").
    void Act_ReadFile_Lang(const QString& langFolder, const QString& path, const CodePage& codePage);

    // The trimmed word for the trimmed key, or the trimmed key itself.
    QString G_ReturnWords(const QString& key) const;
    // The word for the key, or fixedText when there is none: for the texts the program wrote into
    // itself before they had words, which read as they always did where a language file lacks them.
    QString wordOr(const QString& key, const QString& fixedText) const;

    bool contains(const QString& key) const { return m_words.contains(key); }
    int count() const { return static_cast<int>(m_words.size()); }
    void clear() { m_words.clear(); }
    void insert(const QString& key, const QString& word);  // first insert of a key wins

private:
    ErrorReporter& m_errors;
    QHash<QString, QString> m_words;
};

}  // namespace qv
