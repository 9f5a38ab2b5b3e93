// clsIniFile: reading by case-insensitive section and key, first key wins, the 255-character cap,
// the logic-error box, and writes that change one line and keep every other byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "shell/ini_error_box.h"
#include "shell_test_support.h"

using qv::clsIniFile;
using qv::MessageBoxService;
using qv::testing::readBytes;
using qv::testing::writeBytes;

namespace {

// Members are built in declaration order, so dir exists before path is taken from it, and path is
// set before the constructor body binds ini to it. The file does not exist until a test writes it.
struct IniFileTest : ::testing::Test {
    IniFileTest() { ini.setFullPath(path); }

    // The section is reset before every call because clsIniFile keeps it as state between calls.
    QString get(const QString& section, const QString& entry, const QString& fallback = QString()) {
        ini.setSectionName(section);
        return ini.GetString(entry, fallback);
    }
    bool put(const QString& section, const QString& entry, const QString& value) {
        ini.setSectionName(section);
        return ini.PutString(entry, value);
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("login.txt"));
    clsIniFile ini;
};

// Odd bytes (0xE9, 0x80, 0xFF), a comment, a key with spaces, a duplicate key in another case, an
// empty value, an over-long line, a damaged header, a section repeated, no break after the last line.
const QByteArray kLoginFile =
    "; settings of the last log-on\r\n"
    "[Login]\r\n"
    "Host=10.0.0.1\r\n"
    "  Proxy Name =  corp \xE9\x80\xFF proxy  \r\n"
    "port=56789\r\n"
    "PORT=11111\r\n"
    "Empty=\r\n"
    "\r\n"
    "[Other]\r\n"
    "Port=1\r\n" +
    QByteArray(100000, 'x') +
    "\r\n"
    "Host=other\r\n"
    "[Broken\r\n"
    "Secret=hidden\r\n"
    "[login]\r\n"
    "Late=2";

}  // namespace

// Sections and keys match without regard to case or outer spaces, and values are trimmed but keep
// inner spaces. Each odd byte reads back as the character of the same value. The first of port and
// PORT wins, and a key that is present but empty gives an empty string even when a fallback is
// given. The damaged header ends [Other], so Secret is not found there. The 100000-byte line does
// not stop Host=other from being read, and the repeated [login] section is searched too.
TEST_F(IniFileTest, ReadsTheFirstMatchingKeyOfTheSection) {
    writeBytes(path, kLoginFile);
    const struct {
        const char* section;
        const char* entry;
        const char* fallback;
        QString expected;
    } cases[] = {
        {"Login", "Host", "", QStringLiteral("10.0.0.1")},
        {"LOGIN", "proxy name", "", QStringLiteral("corp \u00E9\u0080\u00FF proxy")},
        {"Login", "Port", "56790", QStringLiteral("56789")},
        {" Login ", " Port ", "", QStringLiteral("56789")},
        {"Login", "Empty", "", QString()},
        {"Login", "Empty", "given", QString()},
        {"Login", "Missing", "56790", QStringLiteral("56790")},
        {"Other", "Port", "", QStringLiteral("1")},
        {"Other", "Host", "", QStringLiteral("other")},
        {"Other", "Secret", "none", QStringLiteral("none")},
        {"Login", "Late", "", QStringLiteral("2")},
        {"Nowhere", "Host", "dflt", QStringLiteral("dflt")},
        {"Login", "", "dflt", QStringLiteral("dflt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(QString::fromLatin1(c.section), QString::fromLatin1(c.entry),
                      QString::fromLatin1(c.fallback)),
                  c.expected)
            << c.section << "/" << c.entry;
    // Misses and fallbacks set no error.
    EXPECT_EQ(ini.error(), qv::IniError::None);
}

// A missing file gives the default. A folder at the path gives the default too, PutString fails,
// and the folder is left in place.
TEST_F(IniFileTest, AFileThatCannotBeReadGivesTheDefault) {
    EXPECT_EQ(get(QStringLiteral("Login"), QStringLiteral("Port"), QStringLiteral("56790")),
              QStringLiteral("56790"));
    QDir(dir.path()).mkdir(QStringLiteral("login.txt"));  // a folder where the file should be
    EXPECT_EQ(get(QStringLiteral("Login"), QStringLiteral("Port"), QStringLiteral("56790")),
              QStringLiteral("56790"));
    EXPECT_FALSE(put(QStringLiteral("Login"), QStringLiteral("Port"), QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// The 255-character cap applies to the fallback as well: 300 characters come back as 255.
TEST_F(IniFileTest, ReturnsAtMost255Characters) {
    const QByteArray value(300, 'v');
    writeBytes(path, "[Login]\r\nLong=" + value + "\r\n");
    EXPECT_EQ(get(QStringLiteral("Login"), QStringLiteral("Long")), QString(255, QLatin1Char('v')));
    EXPECT_EQ(get(QStringLiteral("Login"), QStringLiteral("None"), QString(300, QLatin1Char('d'))),
              QString(255, QLatin1Char('d')));
}

// The reader shows nothing: it tells its caller, and a window that asked shows the logic-error box
// the settings files have always shown.
TEST_F(IniFileTest, NoSectionIsToldToTheCallerAndLeavesTheFileAlone) {
    writeBytes(path, "[Login]\r\nPort=1\r\n");
    for (const QString& section : {QString(), QStringLiteral("   ")}) {
        qv::RecordingMessageBoxService boxes;
        EXPECT_EQ(get(section, QStringLiteral("Port"), QStringLiteral("56790")), QString());
        EXPECT_EQ(ini.error(), qv::IniError::NoSection);
        EXPECT_TRUE(qv::showIniError(boxes, ini));
        EXPECT_FALSE(put(section, QStringLiteral("Port"), QStringLiteral("2")));
        EXPECT_EQ(ini.error(), qv::IniError::NoSection);
        EXPECT_TRUE(qv::showIniError(boxes, ini));
        ASSERT_EQ(boxes.shown().size(), 2u);
        for (const auto& box : boxes.shown()) {
            EXPECT_EQ(box.text, QStringLiteral("[Section] and FileName Not Registered in Private.Ini!"));
            EXPECT_EQ(box.title, QStringLiteral("IniFile Logic Error"));
            EXPECT_EQ(box.icon, MessageBoxService::Icon::Information);
        }
    }
    EXPECT_EQ(readBytes(path), QByteArray("[Login]\r\nPort=1\r\n"));

    // A request with a section goes through and clears what the last one refused.
    qv::RecordingMessageBoxService boxes;
    // A successful call resets the error to None, so showIniError returns false and shows nothing.
    EXPECT_EQ(get(QStringLiteral("login"), QStringLiteral("port")), QStringLiteral("1"));
    EXPECT_EQ(ini.error(), qv::IniError::None);
    EXPECT_FALSE(qv::showIniError(boxes, ini));
    EXPECT_TRUE(boxes.shown().empty());
}

// The folder has no trailing slash, and the extension has no dot.
TEST_F(IniFileTest, FullPathDerivesItsParts) {
    ini.setSectionName(QStringLiteral("Login"));
    ini.setFullPath(QStringLiteral("/opt/quorvane/login.txt"));
    EXPECT_EQ(ini.FullPath(), QStringLiteral("/opt/quorvane/login.txt"));
    EXPECT_EQ(ini.FilePath(), QStringLiteral("/opt/quorvane"));
    EXPECT_EQ(ini.FileName(), QStringLiteral("login.txt"));
    EXPECT_EQ(ini.FileExt(), QStringLiteral("txt"));
}

// A new file gets CRLF line ends. Each section is appended in the order first written, and each
// key is added at the end of its section.
TEST_F(IniFileTest, PutStringCreatesTheFileAndTheSection) {
    EXPECT_TRUE(put(QStringLiteral("Login"), QStringLiteral("Host"), QStringLiteral("10.0.0.1")));
    EXPECT_TRUE(put(QStringLiteral("Login"), QStringLiteral("Port"), QStringLiteral("56790")));
    EXPECT_TRUE(put(QStringLiteral("Site"), QStringLiteral("LoginSite"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(path),
              QByteArray("[Login]\r\nHost=10.0.0.1\r\nPort=56790\r\n[Site]\r\nLoginSite=1\r\n"));
}

// The first Login key is rewritten under its own spelling "port". User goes after the last line of
// the first Login section, not into the repeated [login], and é is written as the single byte
// 0xE9. Because the file ends without a break, "\r\n" first closes Late=2, and then [New] follows.
TEST_F(IniFileTest, PutStringChangesOneLineAndKeepsEveryOtherByte) {
    writeBytes(path, kLoginFile);
    EXPECT_TRUE(put(QStringLiteral("LOGIN"), QStringLiteral("Port"), QStringLiteral("12345")));
    EXPECT_TRUE(put(QStringLiteral("Login"), QStringLiteral("User"), QStringLiteral("C\u00E9001")));
    EXPECT_TRUE(put(QStringLiteral("Other"), QStringLiteral("Host"), QStringLiteral("there")));
    EXPECT_TRUE(put(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")));

    QByteArray expected = kLoginFile;
    expected.replace("port=56789\r\n", "port=12345\r\n");
    expected.replace("Empty=\r\n",
                     "Empty=\r\nUser=C\xE9"
                     "001\r\n");
    expected.replace("Host=other\r\n", "Host=there\r\n");
    expected += "\r\n[New]\r\nKey=v\r\n";
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(get(QStringLiteral("login"), QStringLiteral("PORT")), QStringLiteral("12345"));
}

TEST_F(IniFileTest, PutStringAddsToALastSectionWithoutFinalBreak) {
    // The missing break after Host=a is added before the new key, in the file's own LF style.
    writeBytes(path, "[Login]\nHost=a");
    EXPECT_TRUE(put(QStringLiteral("Login"), QStringLiteral("Port"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(path), QByteArray("[Login]\nHost=a\nPort=1\n"));  // the file's own line ends
}

// A line break in the value, a character Latin-1 cannot hold, and '=' in the key are each refused.
// So are a key starting with '[' or ';', a blank key, and ']' in the section. Every case returns
// false and writes nothing.
TEST_F(IniFileTest, PutStringRefusesWhatCouldNotBeReadBack) {
    writeBytes(path, "[Login]\r\nHost=a\r\n");
    const struct {
        const char* section;
        QString entry;
        QString value;
    } cases[] = {
        {"Login", QStringLiteral("Host"), QStringLiteral("a\r\nPort=666")},
        {"Login", QStringLiteral("Host"), QStringLiteral("\u4F60")},
        {"Login", QStringLiteral("Ho=st"), QStringLiteral("b")},
        {"Login", QStringLiteral("[Host]"), QStringLiteral("b")},
        {"Login", QStringLiteral(";Host"), QStringLiteral("b")},
        {"Login", QStringLiteral("  "), QStringLiteral("b")},
        {"Lo]gin", QStringLiteral("Host"), QStringLiteral("b")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(put(QString::fromLatin1(c.section), c.entry, c.value)) << c.entry.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("[Login]\r\nHost=a\r\n"));
}

// The byte order mark does not stop the first header from being found, and a write keeps its three
// bytes.
TEST_F(IniFileTest, AByteOrderMarkBeforeTheFirstHeaderIsKeptButNotRead) {
    writeBytes(path, "\xEF\xBB\xBF[Login]\r\nHost=a\r\n");
    EXPECT_EQ(get(QStringLiteral("Login"), QStringLiteral("Host")), QStringLiteral("a"));
    EXPECT_TRUE(put(QStringLiteral("Login"), QStringLiteral("Host"), QStringLiteral("b")));
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF[Login]\r\nHost=b\r\n"));
}
