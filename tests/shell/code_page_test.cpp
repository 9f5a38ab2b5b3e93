// Code pages: known bytes of each language's code page decoded and encoded, the language file
// mapping, and the fallback to the system's conversion (iconv here).
#include <gtest/gtest.h>

#include "shell/code_page.h"
#include "shell/text_system.h"

using qv::CodePage;

namespace {

// Each sample is checked both ways, so its bytes and text must be an exact round-trip pair for
// that code page.
struct Sample {
    const char* codePage;
    QByteArray bytes;
    QString text;
};

// Bytes taken from the code pages' published tables.
const Sample kSamples[] = {
    {"windows-1252", QByteArray("caf\xE9 \x80 5"), QStringLiteral("caf\u00E9 \u20AC 5")},
    {"GBK", QByteArray("\xC4\xE3\xBA\xC3"), QStringLiteral("\u4F60\u597D")},
    {"GBK", QByteArray("EUR\xC3\xC0\xD4\xAA"), QStringLiteral("EUR\u7F8E\u5143")},
    {"Big5", QByteArray("\xA7\x41\xA6\x6E"), QStringLiteral("\u4F60\u597D")},
    {"Big5", QByteArray("HK\xAC\xFC\xA4\xB8"), QStringLiteral("HK\u7F8E\u5143")},
};

}  // namespace

TEST(CodePage, DecodesAndEncodesKnownBytes) {
    for (const Sample& s : kSamples) {
        const CodePage page{QByteArray(s.codePage)};
        EXPECT_EQ(page.decode(s.bytes), s.text) << s.codePage;
        EXPECT_EQ(page.encode(s.text), s.bytes) << s.codePage;
    }
}

// A lead byte with no trail byte at the end yields nothing here, whereas systemDecode below yields
// U+FFFD for it.
TEST(CodePage, DropsADoubleByteCharacterCutOffAtTheEnd) {
    EXPECT_EQ(CodePage("GBK").decode(QByteArray("AB\xC4\xE3\xBA")), QStringLiteral("AB\u4F60"));
}

TEST(CodePage, FollowsTheLanguageFileName) {
    const struct {
        const char* file;
        const char* codePage;
    } cases[] = {
        {"DefinEng.dat", "windows-1252"},
        {"DefinChi.dat", "GBK"},
        {"DefinTB.dat", "Big5"},
        {"definchi.DAT", "GBK"},
        {"/opt/q/lang/DEFINTB.dat", "Big5"},
        {"Other.dat", "windows-1252"},
        {"DefinChi.dat.bak", "windows-1252"},
    };
    // The mapping ignores letter case and the folder and looks only at the whole file name. A
    // suffix such as .bak, or any unknown name, falls back to windows-1252.
    for (const auto& c : cases)
        EXPECT_EQ(CodePage::forLanguageFile(QString::fromLatin1(c.file)).name(), QByteArray(c.codePage))
            << c.file;
}

// An unknown code page maps each byte to the code point of the same value, so 0xE9 becomes U+00E9
// and 0xFF becomes U+00FF.
TEST(CodePage, UnknownNameKeepsOneCharacterPerByte) {
    const CodePage page("no-such-code-page");
    EXPECT_EQ(page.decode(QByteArray("a\xE9\xFF")), QStringLiteral("a\u00E9\u00FF"));
}

// systemDecode returns an optional that is empty when the system does not know the code page. The
// name is also accepted in upper case, as BIG5.
TEST(SystemCodePageFallback, DecodesAndEncodesKnownBytes) {
    EXPECT_EQ(qv::text::systemDecode("GBK", QByteArray("\xC4\xE3\xBA\xC3")), QStringLiteral("\u4F60\u597D"));
    EXPECT_EQ(qv::text::systemDecode("BIG5", QByteArray("\xA7\x41\xA6\x6E")), QStringLiteral("\u4F60\u597D"));
    EXPECT_EQ(qv::text::systemEncode("GBK", QStringLiteral("a\u4F60")), QByteArray("a\xC4\xE3"));
    EXPECT_FALSE(qv::text::systemDecode("no-such-code-page", QByteArray("a")).has_value());
}

TEST(SystemCodePageFallback, BadBytesAndMissingCharactersAreReplacedNotDropped) {
    // 0xFF is no lead byte in GBK; a lead byte at the very end has no trail byte.
    EXPECT_EQ(qv::text::systemDecode("GBK", QByteArray("a\xFF"
                                                      "b\xC4")),
              QStringLiteral("a\uFFFDb\uFFFD"));
    // Each character that GBK lacks becomes one '?', including U+1F600, which is a surrogate pair
    // in the QString.
    EXPECT_EQ(qv::text::systemEncode("GBK", QStringLiteral("a\u0E01b\U0001F600c")), QByteArray("a?b?c"));
}
