/*
 * Keeps the dictionary that maps keys to words, loaded from a language file. Act_ReadFile_Lang
 * clears it, checks the folder and the file, decodes the file through the CodePage and adds one
 * entry per non-blank line, keyed by the text before the first tab. Lookups trim the key and fall
 * back to the key itself or to a fixed text. Faults thrown during loading or lookup are handled by
 * the ErrorReporter's guard.
 */
#include "shell/word_dict.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

// Lines end at CR LF; a lone LF and a last line without a break count too, since files edited on
// other systems arrive that way.
QStringList splitLines(const QString& text) {
    // Splitting on LF and then dropping a trailing CR handles both line endings; a file that ends
    // with a break yields an empty last line, which is skipped as blank.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

}  // namespace

void WordDict::insert(const QString& key, const QString& word) {
    // When a file repeats a key, the earlier line is kept.
    if (!m_words.contains(key))
        m_words.insert(key, word);
}

void WordDict::Act_ReadFile_Lang(const QString& langFolder, const QString& path, const CodePage& codePage) {
    m_errors.guard(ErrorScope::ofCAction(), [&] {
        // The dictionary is cleared before the checks, so a missing folder or file leaves it
        // empty.
        m_words.clear();
        if (!QFileInfo(langFolder).isDir()) {
            m_errors.boxes().show(QStringLiteral("Can't found Path"));
            return;
        }
        if (!QFileInfo(path).isFile()) {
            m_errors.boxes().show(QStringLiteral("Can't found file"));
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw TerminalFault("cannot read " + path.toStdString() + ": " +
                                file.errorString().toStdString());

        const QStringList lines = splitLines(codePage.decode(file.readAll()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                throw TerminalFault("line " + std::to_string(i + 1) + " of " + path.toStdString() +
                                    " has no TAB between key and text");
            const qsizetype nextTab = line.indexOf(QLatin1Char('\t'), tab + 1);
            const QString key = line.left(tab).trimmed();
            // The word is the text between the first and second tabs; "OK\tYes\tnote" gives key
            // "OK" and word "Yes".
            const QString word = line.mid(tab + 1, nextTab < 0 ? -1 : nextTab - tab - 1).trimmed();
            insert(key, word);
        }
    });
}

QString WordDict::G_ReturnWords(const QString& key) const {
    QString word;
    m_errors.guard(ErrorScope::global(), [&] {
        const QString trimmedKey = key.trimmed();
        const auto found = m_words.constFind(trimmedKey);
        // An unknown key returns itself trimmed, so " mnuX " gives "mnuX".
        word = found == m_words.constEnd() ? trimmedKey : found->trimmed();
    });
    return word;
}

QString WordDict::wordOr(const QString& key, const QString& fixedText) const {
    // contains is given the trimmed key, the same one G_ReturnWords looks up.
    return contains(key.trimmed()) ? G_ReturnWords(key) : fixedText;
}

}  // namespace qv
