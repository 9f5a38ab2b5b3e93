// Loading the language dictionary from a file and looking words up: trimming, first key wins,
// line ends, missing folder or file, a line without TAB, and a file in a double-byte code page.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "shell/word_dict.h"
#include "shell_test_support.h"

using qv::CodePage;
using qv::WordDict;

namespace {

// The constructor makes the lang folder inside the temporary folder, so each test starts with the
// folder present and only the file varies. Members are built in declared order, so dir and env
// exist before words takes env.errors.
struct WordDictTest : ::testing::Test {
    WordDictTest() { QDir(dir.path()).mkdir(QStringLiteral("lang")); }

    QString langFolder() const { return dir.filePath(QStringLiteral("lang")); }
    // Writes the bytes exactly as given, so CR, LF and code-page bytes reach the loader unchanged,
    // and returns the full path for load().
    QString langFile(const QString& name, const QByteArray& bytes) const {
        const QString path = langFolder() + QLatin1Char('/') + name;
        qv::testing::writeBytes(path, bytes);
        return path;
    }
    void load(const QString& path) {
        // The code page is chosen from the file's path alone, so the name of the file, not its
        // bytes, decides how its text is decoded.
        words.Act_ReadFile_Lang(langFolder(), path, CodePage::forLanguageFile(path));
    }

    QTemporaryDir dir;
    qv::testing::ShellEnv env;
    WordDict words{env.errors};
};

}  // namespace

TEST_F(WordDictTest, LoadsTrimmedWordsAndKeepsTheFirstOfADuplicateKey) {
    // Six lines give four words. The blank and all-space lines add nothing, the second G102 is
    // dropped, and A045 keeps only the text before its second TAB. H186 is still read though the
    // file ends without CR LF. Spaces around each key and word are trimmed.
    load(langFile(QStringLiteral("DefinEng.dat"),
                  "M147 \t Reconnected \r\n"
                  "G102\tConnect\r\n"
                  "\r\n"
                  "     \r\n"
                  "G102\tSecond connect\r\n"
                  "A045\tOK\tanything after a second TAB\r\n"
                  "H186\tRefresh P/L"));  // no CR LF after the last line

    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_EQ(words.count(), 4);
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("M147")), QStringLiteral("Reconnected"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G102")), QStringLiteral("Connect"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("A045")), QStringLiteral("OK"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("H186")), QStringLiteral("Refresh P/L"));
    // The lookup trims its key too, so " M147 " finds the entry stored as M147.
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral(" M147 ")), QStringLiteral("Reconnected"));
}

TEST_F(WordDictTest, AMissingWordShowsAsItsTrimmedKey) {
    load(langFile(QStringLiteral("DefinEng.dat"), "G102\tConnect\r\n"));
    // An unknown key comes back trimmed: " Z999 " gives Z999.
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral(" Z999 ")), QStringLiteral("Z999"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("g102")),
              QStringLiteral("g102"));  // keys are case-sensitive
}

TEST_F(WordDictTest, AcceptsLoneLineFeeds) {
    // Lines ended by LF alone load like CR LF ones, and the final LF adds no extra entry, so the
    // count stays 2.
    load(langFile(QStringLiteral("DefinEng.dat"), "A001\tOne\nA002\tTwo\n"));
    EXPECT_EQ(words.count(), 2);
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("A001")), QStringLiteral("One"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("A002")), QStringLiteral("Two"));
}

TEST_F(WordDictTest, DecodesTheLanguageFilesCodePage) {
    // Each file's name picks its code page, and the two different byte sequences are expected to
    // give the same two characters. The second load also replaces the first file's word.
    load(langFile(QStringLiteral("DefinChi.dat"), "G102\t\xC4\xE3\xBA\xC3\r\n"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G102")), QStringLiteral("\u4F60\u597D"));
    load(langFile(QStringLiteral("DefinTB.dat"), "G102\t\xA7\x41\xA6\x6E\r\n"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G102")), QStringLiteral("\u4F60\u597D"));
}

TEST_F(WordDictTest, AnotherFileReplacesEveryWord) {
    load(langFile(QStringLiteral("DefinEng.dat"), "G102\tConnect\r\nG103\tRate\r\n"));
    // Loading empties the dictionary before reading, so G103 from the first file is gone and its
    // lookup falls back to the key.
    load(langFile(QStringLiteral("DefinTB.dat"), "G102\t\xA7\x41\r\n"));
    EXPECT_EQ(words.count(), 1);
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G103")), QStringLiteral("G103"));
}

// A text the program once wrote itself reads as it did where no language file holds its word.
TEST_F(WordDictTest, AFixedTextStandsInForAMissingWordAndNeverShowsItsKey) {
    load(langFile(QStringLiteral("DefinChi.dat"), "L016\t\xB5\xC7\xC2\xBC\xCA\xA7\xB0\xDC\r\n"));
    // wordOr trims its key as G_ReturnWords does and returns the file's word when there is one.
    // toStdString makes the comparison one of UTF-8 bytes.
    EXPECT_EQ(words.wordOr(QStringLiteral("L016"), QStringLiteral("Logon Failed")).toStdString(), "登录失败");
    EXPECT_EQ(words.wordOr(QStringLiteral(" L016 "), QStringLiteral("Logon Failed")).toStdString(),
              "登录失败");
    // L018 is not in the file, so the fixed text comes back rather than the key.
    EXPECT_EQ(words.wordOr(QStringLiteral("L018"), QStringLiteral("Relogin Fail")),
              QStringLiteral("Relogin Fail"));
    // After clear() every key is missing, so even L016 yields its fixed text.
    words.clear();
    EXPECT_EQ(words.wordOr(QStringLiteral("L016"), QStringLiteral("Logon Failed")),
              QStringLiteral("Logon Failed"));
}

TEST_F(WordDictTest, MissingFolderOrFileLeavesTheDictionaryEmpty) {
    const QString file = langFile(QStringLiteral("DefinEng.dat"), "G102\tConnect\r\n");
    load(file);
    ASSERT_EQ(words.count(), 1);

    // A folder that does not exist empties the dictionary even though the file is present, and
    // shows one box. A default CodePage is passed here.
    words.Act_ReadFile_Lang(dir.filePath(QStringLiteral("nolang")), file, CodePage());
    EXPECT_EQ(words.count(), 0);
    EXPECT_EQ(env.boxes.lastText(), QStringLiteral("Can't found Path"));

    load(file);
    // The folder exists but DefinChi.dat was never written, so this load, right after a successful
    // one, still ends with nothing.
    load(langFolder() + QStringLiteral("/DefinChi.dat"));
    EXPECT_EQ(words.count(), 0);
    EXPECT_EQ(env.boxes.lastText(), QStringLiteral("Can't found file"));
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G102")), QStringLiteral("G102"));
    // Only the two failures showed boxes; the successful loads showed none.
    EXPECT_EQ(env.boxes.shown().size(), 2u);
}

TEST_F(WordDictTest, ALineWithoutTabStopsTheLoadKeepingTheWordsBeforeIt) {
    // The second line has a space where the TAB should be, so loading stops there: G102 stays and
    // G104 after it is never read.
    load(langFile(QStringLiteral("DefinEng.dat"),
                  "G102\tConnect\r\n"
                  "G103 Rate\r\n"
                  "G104\tView\r\n"));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.lastText(),
              QStringLiteral("Error Detected: Class = CAction, Sub = Act_ReadFile_Lang()  09:07:03"));
    EXPECT_EQ(words.count(), 1);
    EXPECT_EQ(words.G_ReturnWords(QStringLiteral("G102")), QStringLiteral("Connect"));
    EXPECT_FALSE(words.contains(QStringLiteral("G104")));
    // The log names the failing line by its number counted from 1.
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("line 2"))) << env.log.lastLine().toStdString();
}
