// The whole-file INI reader and writer of the page file reads and writes exactly as clsIniFile does,
// so a file written by one is read the same by the other: checked on files with the awkward parts
// (case, repeated sections, damaged headers, comments, blank lines, a missing last line end, a
// byte-order mark, bytes beyond ASCII).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ratemon/ini_document.h"
#include "shell/ini_file.h"
#include "tests/common/error_env.h"

using namespace qv;

namespace {

// Each entry is one page file that both readers get: empty; CRLF; lower-case names with spaces
// around "=" and no final line end; comment and blank lines; LF only, with a section repeated and
// a key given twice; broken and spaced headers, a commented key and a key without "="; a
// byte-order mark with bytes beyond ASCII; a key before any section.
const QByteArray kFiles[] = {
    "",
    "[EURUSD]\r\nVirtualPage=.P1\r\n",
    "[eurusd]\r\nvirtualpage = .P2 \r\n[GBPUSD]\r\nVirtualPage=.P3",
    "; comment\r\n[EURUSD]\r\nOther=1\r\n\r\n\r\n[USDJPY]\r\nVirtualPage=.P4\r\n",
    "[EURUSD]\nOther=1\n[GBPUSD]\nVirtualPage=.P1\n[EURUSD]\nVirtualPage=.P9\nVirtualPage=.P8\n",
    "[EURUSD\r\nVirtualPage=.P5\r\n[ USDCHF ]\r\n;VirtualPage=.P6\r\nVirtualPage\r\n",
    "\xEF\xBB\xBF[EURUSD]\r\nVirtualPage=.P7\r\nx=\xE9\xFF\r\n",
    "VirtualPage=.P1\r\n[EURUSD]\r\n",
};

// clsIniFile reads this name and IniDocument saves to it, so each case overwrites the last one's
// file.
QString path(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("pages.ini"));
}

// A failed ASSERT here returns only from this helper, but gtest still records the failure for the
// test.
void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IniDocument, ReadsEachValueAsClsIniFile) {
    qv::testing::ErrorEnv env;
    QTemporaryDir dir;
    // The same bytes go to disk for clsIniFile and straight to IniDocument::parse, so both readers
    // see identical input.
    for (const QByteArray& bytes : kFiles) {
        SCOPED_TRACE(bytes.toStdString());
        write(path(dir), bytes);
        const IniDocument doc = IniDocument::parse(bytes);
        clsIniFile ini;
        ini.setFullPath(path(dir));
        // Both "EURUSD" and "eurusd" are asked for, and some pairs are in no file, to compare case
        // handling and absence.
        for (const char* section : {"EURUSD", "eurusd", "GBPUSD", "USDJPY", "USDCHF", "AUDUSD"})
            for (const char* key : {"VirtualPage", "Other", "x"}) {
                ini.setSectionName(QLatin1String(section));
                const QString expected = ini.GetString(QLatin1String(key), QStringLiteral("<none>"));
                EXPECT_EQ(
                    doc.value(QLatin1String(section), QLatin1String(key)).value_or(QStringLiteral("<none>")),
                    expected)
                    << section << " " << key;
            }
    }
    // ErrorEnv collects message boxes; reading a damaged file must show none.
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(IniDocument, WritesTheBytesClsIniFileWouldWrite) {
    qv::testing::ErrorEnv env;
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    // Existing keys, new keys in existing sections, new sections, the same key twice.
    const struct {
        const char *section, *key, *value;
    } writes[] = {
        {"EURUSD", "VirtualPage", ".P12"}, {"GBPUSD", "VirtualPage", ".H"}, {"NZDUSD", "VirtualPage", ".P2"},
        {"usdchf", "VirtualPage", ".P3"},  {"NZDUSD", "Other", "x"},        {"eurusd", "virtualpage", ".P1"},
        {"AUDUSD", "VirtualPage", ".P4"},  {"USDJPY", "Other", "2"},
    };
    // clsIniFile writes each change into "other", while IniDocument saves once at the end; the two
    // files' bytes must then match.
    for (const QByteArray& bytes : kFiles) {
        SCOPED_TRACE(bytes.toStdString());
        write(path(dir), bytes);
        write(other, bytes);
        IniDocument doc = IniDocument::parse(bytes);
        clsIniFile ini;
        ini.setFullPath(other);
        for (const auto& w : writes) {
            ini.setSectionName(QLatin1String(w.section));
            ASSERT_TRUE(ini.PutString(QLatin1String(w.key), QLatin1String(w.value)));
            ASSERT_TRUE(doc.setValue(QLatin1String(w.section), QLatin1String(w.key), QLatin1String(w.value)));
            // The value must read back at once, even where the file holds the key twice.
            EXPECT_EQ(doc.value(QLatin1String(w.section), QLatin1String(w.key)), QLatin1String(w.value));
        }
        ASSERT_TRUE(doc.save(path(dir)));
        // Compared as std::string so that a mismatch prints both files' bytes.
        EXPECT_EQ(read(path(dir)).toStdString(), read(other).toStdString());
    }
}

TEST(IniDocument, RefusesWhatCouldNotBeReadBackAndKeepsAnUnreadableFile) {
    IniDocument doc;
    // Section names with "]" or a line break, keys with "=", a value with a non-Latin-1 character,
    // and an empty section are each refused.
    EXPECT_FALSE(
        doc.setValue(QStringLiteral("EUR]USD"), QStringLiteral("VirtualPage"), QStringLiteral(".P1")));
    EXPECT_FALSE(
        doc.setValue(QStringLiteral("EUR\nUSD"), QStringLiteral("VirtualPage"), QStringLiteral(".P1")));
    EXPECT_FALSE(
        doc.setValue(QStringLiteral("EURUSD"), QStringLiteral("Virtual=Page"), QStringLiteral(".P1")));
    EXPECT_FALSE(
        doc.setValue(QStringLiteral("EURUSD"), QStringLiteral("VirtualPage"), QStringLiteral("\u4e2d")));
    EXPECT_FALSE(doc.setValue(QString(), QStringLiteral("VirtualPage"), QStringLiteral(".P1")));
    // The refused writes left the document's bytes empty.
    EXPECT_TRUE(doc.bytes().isEmpty());

    QTemporaryDir dir;
    // A missing file loads as a document, but a folder at that path does not.
    EXPECT_TRUE(IniDocument::load(dir.filePath(QStringLiteral("missing.ini"))).has_value());
    // A folder where the file should be cannot be read as one.
    EXPECT_FALSE(IniDocument::load(dir.path()).has_value());
}

}  // namespace
