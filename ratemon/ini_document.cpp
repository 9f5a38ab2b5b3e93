/*
 * Holds an INI file as its lines, each with its own line ending, plus an index from lower-case
 * section and key names to the first line of each. parse splits the bytes, sets aside a UTF-8 mark
 * and builds the index in one pass. value reads through the index. setValue either rewrites an
 * indexed line in place or appends a line to m_added and records where it goes: after a line of
 * the file through m_insert, or under a new section. bytes then writes the file's lines with those
 * additions after their anchors and the new sections last, and save replaces the file with that
 * text.
 */
#include "ratemon/ini_document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "shell/ini_file.h"

namespace qv {

namespace {

constexpr qsizetype kMaxValueLength = 255;
constexpr QLatin1String kUtf8Bom("\xEF\xBB\xBF");

// "[name]" gives the trimmed name; a "[" without its "]" still starts a section.
std::optional<QString> sectionOf(const QString& content) {
    const QString trimmed = content.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // "[ Pair ]x" has its ']' at 7, so mid(1, 6) gives " Pair " and then "Pair"; with no ']',
    // mid(1, -1) takes the rest of the line.
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool isComment(const QString& content) {
    return content.trimmed().startsWith(QLatin1Char(';'));
}

// Position of the '=' of a key line, or -1 for a line that holds no key.
qsizetype equalsOf(const QString& content) {
    // Comments and headers are tested first so a '=' inside them makes no key; the key is the text
    // before the first '=', so a value may itself hold '='.
    if (isComment(content) || sectionOf(content))
        return -1;
    return content.indexOf(QLatin1Char('='));
}

// bytes() writes through toLatin1, so a character above U+00FF could not come out as it went in.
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

}  // namespace

// '\n' joins the two lower-cased names, and canStore refuses line breaks, so no two section and
// key pairs set here share an index entry.
QString IniDocument::sectionKey(const QString& section, const QString& key) {
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}

// A file that does not exist is no error: the document starts empty and save creates the file.
std::optional<IniDocument> IniDocument::load(const QString& path, QString* why) {
    if (!QFileInfo::exists(path))
        return IniDocument();
    SettingsFileFault fault = SettingsFileFault::Unreadable;
    const std::optional<QByteArray> bytes = readSettingsFile(path, &fault);
    if (!bytes) {
        if (why)
            *why = fault == SettingsFileFault::TooLarge ? QStringLiteral("is over 1 MB")
                                                        : QStringLiteral("cannot be read");
        return std::nullopt;
    }
    return parse(*bytes);
}

IniDocument IniDocument::parse(const QByteArray& bytes) {
    IniDocument doc;
    // Latin-1 both ways: every byte read comes back out unchanged whatever code page wrote it.
    const QString text = QString::fromLatin1(bytes);
    // Each line keeps its own ending, "\r\n" or "\n", and a last piece without '\n' keeps an empty
    // one, so bytes() can give back the text as read: "a\r\nb" becomes ("a", "\r\n") and ("b",
    // ""). A text ending in '\n' adds no empty last line.
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            doc.m_lines.push_back({text.mid(start), QString()});
            break;
        }
        const bool crlf = lf > start && text[lf - 1] == QLatin1Char('\r');
        const qsizetype end = crlf ? lf - 1 : lf;
        doc.m_lines.push_back(
            {text.mid(start, end - start), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
        start = lf + 1;
    }
    // fromLatin1 turns the three mark bytes into three characters that match kUtf8Bom. They move
    // into m_lead, out of the first line, so a header on that line is still recognised.
    if (!doc.m_lines.empty() && doc.m_lines.front().content.startsWith(kUtf8Bom)) {
        doc.m_lines.front().content.remove(0, kUtf8Bom.size());
        doc.m_lead = kUtf8Bom;
    }

    // One pass builds the index: the first header of each section with the last non-blank line of
    // that first copy, and the first line of each key over every copy.
    QString current;
    bool inSection = false;
    Section* firstCopy = nullptr;
    for (size_t i = 0; i < doc.m_lines.size(); ++i) {
        const QString& content = doc.m_lines[i].content;
        if (const auto name = sectionOf(content)) {
            current = name->toLower();
            inSection = true;
            // firstCopy points into m_sections only until the next header, and m_sections gains no
            // entry before then, so no rehash can move it. A later copy of a section leaves it
            // null, so the first copy's afterLine stays where it was.
            firstCopy = nullptr;
            if (!doc.m_sections.contains(current)) {
                firstCopy = &doc.m_sections[current];
                *firstCopy = Section{*name, i, true, {}};
            }
            continue;
        }
        // afterLine starts at the header and moves to each non-blank line, comments included, so
        // new keys land after the section's last written line and not after trailing blanks.
        if (firstCopy && !content.trimmed().isEmpty())
            firstCopy->afterLine = i;
        // Keys above the first header belong to no section and are not indexed.
        if (!inSection)
            continue;
        const qsizetype equals = equalsOf(content);
        if (equals < 0)
            continue;
        const QString key = sectionKey(current, content.left(equals).trimmed());
        // Only the first line of a key is indexed, so value and setValue both use that line
        // however many copies follow.
        if (!doc.m_keys.contains(key))
            doc.m_keys.insert(key, Place{false, i});
    }
    return doc;
}

const QString& IniDocument::contentAt(const Place& place) const {
    return place.added ? m_added[place.index] : m_lines[place.index].content;
}

QString& IniDocument::contentAt(const Place& place) {
    return place.added ? m_added[place.index] : m_lines[place.index].content;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const QString trimmedKey = key.trimmed();
    if (trimmedKey.isEmpty())
        return std::nullopt;
    const auto it = m_keys.constFind(sectionKey(section.trimmed(), trimmedKey));
    if (it == m_keys.constEnd())
        return std::nullopt;
    const QString& content = contentAt(*it);
    // The value is all text after the first '=', trimmed and cut: "Rate = 1.25 " gives "1.25".
    return content.mid(content.indexOf(QLatin1Char('=')) + 1).trimmed().left(kMaxValueLength);
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString name = section.trimmed();
    const QString trimmedKey = key.trimmed();
    if (name.isEmpty() || !canStore(name, trimmedKey, value))
        return false;
    const QString index = sectionKey(name, trimmedKey);
    if (const auto it = m_keys.find(index); it != m_keys.end()) {
        QString& content = contentAt(*it);
        // Everything up to and including the '=' stays, so the key's spelling and spacing are
        // kept: "Page = 3" set to "5" becomes "Page =5".
        content = content.left(content.indexOf(QLatin1Char('=')) + 1) + value;
        return true;
    }
    // m_added is a deque, so appending keeps the references contentAt hands out valid; the line
    // stores the trimmed key as given.
    m_added.push_back(trimmedKey + QLatin1Char('=') + value);
    const size_t added = m_added.size() - 1;
    m_keys.insert(index, Place{true, added});
    const QString lower = name.toLower();
    auto section_ = m_sections.find(lower);
    // A section first met here keeps its name as given and enters m_newSections once; its keys
    // gather in news.
    if (section_ == m_sections.end()) {
        section_ = m_sections.insert(lower, Section{name, 0, false, {}});
        m_newSections.push_back(lower);
    }
    // Keys for a section in the file queue after its afterLine in the order they were added.
    if (section_->inFile)
        m_insert[section_->afterLine].push_back(added);
    else
        section_->news.push_back(added);
    return true;
}

// New lines use the first ending found in the file; a file without any line break, or an empty
// one, gets "\r\n".
QString IniDocument::endingForNewLines() const {
    for (const Line& line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return QStringLiteral("\r\n");
}

QByteArray IniDocument::bytes() const {
    const QString eol = endingForNewLines();
    QString text = m_lead;
    bool open = false;  // the text so far ends inside a line
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        text += line.content;
        text += line.ending;
        open = line.ending.isEmpty();
        const auto inserts = m_insert.find(i);
        if (inserts == m_insert.end())
            continue;
        // A last line without a break would run into the first added line, so eol comes first:
        // "[A]\nx=1" with y added gives "[A]\nx=1\ny=2\n".
        if (open)
            text += eol;
        for (const size_t added : inserts->second)
            text += m_added[added] + eol;
        open = false;
    }
    // New sections follow every line of the file, in the order their first key was set, each
    // header written with the name as first given.
    for (const QString& lower : m_newSections) {
        const Section& section = m_sections[lower];
        if (open)
            text += eol;
        text += QLatin1Char('[') + section.name + QLatin1Char(']') + eol;
        for (const size_t added : section.news)
            text += m_added[added] + eol;
        open = false;
    }
    return text.toLatin1();
}

// QSaveFile writes to a separate file and replaces the target only on commit; returning before
// commit leaves the old file as it was.
bool IniDocument::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = bytes();
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

}  // namespace qv
