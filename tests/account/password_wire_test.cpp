// The password digest, request 1400 and reply 1401 against bytes written out by hand from the
// layout tables, with digests of published SHA-1 vectors and of non-ASCII passwords in each of the
// terminal's code pages (computed outside the terminal); and the checks the window applies first.
#include <gtest/gtest.h>

#include <QString>

#include "account/password_entry.h"
#include "account/password_messages.h"
#include "account/sha.h"
#include "tests/account/account_test_support.h"

namespace qv {
namespace {

using testing::AccountEnv;
using testing::appendText;
using testing::hex;

struct DigestCase {
    const char* text;      // UTF-8
    const char* codePage;  // the terminal's code page
    QByteArray bytes;      // the password's bytes in that code page, by hand
    const char* digest;
};

TEST(PasswordDigest, IsSha1OfTheCodePageBytesInUpperCaseHex) {
    const DigestCase cases[] = {
        // FIPS 180 examples.
        {"", "windows-1252", QByteArray(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "windows-1252", QByteArray("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "windows-1252",
         QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        // The demo account's password, as the demo accounts file stores it.
        {"demo1", "windows-1252", QByteArray("demo1"), "10F71961BD11DD33C1C95C771B98CF0E09D57B7C"},
        // Characters outside ASCII: one byte each in windows-1252, two per character in GBK and Big5.
        {"café€", "windows-1252", QByteArray("\x63\x61\x66\xE9\x80"),
         "BFC77B193D2050A6DF195F1D5CD203758056E808"},
        {"Ünï", "windows-1252", QByteArray("\xDC\x6E\xEF"), "138E48BB4A6796EB5B534F77C2BBB8A752F2AF63"},
        {"密码1", "GBK", QByteArray("\xC3\xDC\xC2\xEB\x31"), "BDAA35BCCEEAD88FA4FBF8B6E532FD9C56C942C4"},
        {"密碼1", "Big5", QByteArray("\xB1\x4B\xBD\x58\x31"), "DCBC0584AC7DA6B62A87C468C64428A759775C23"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.codePage);
        const CodePage codePage{QByteArray(c.codePage)};
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(hex(codePage.encode(text)), hex(c.bytes));
        EXPECT_EQ(clsSHA(codePage).SHA1(text).toStdString(), c.digest);
        EXPECT_EQ(passwordDigestField(text, codePage).toStdString(), std::string(c.digest) + " ");
    }
}

// 1400 as the layout gives it: header (id 1400, length 92), client code CHR(10) NUL-padded, then
// each digest field: 40 digits and one NUL.
std::vector<uint8_t> expectedRequest(const char* client, const char* oldDigest, const char* newDigest) {
    std::vector<uint8_t> bytes{0x78, 0x05, 0x5C, 0x00};
    appendText(bytes, client, 10);
    appendText(bytes, oldDigest, 41);
    appendText(bytes, newDigest, 41);
    return bytes;
}

TEST(ChangePasswordRequest, CarriesTheClientCodeAndBothDigestFieldsAsLaidOut) {
    AccountEnv env;
    struct Case {
        const char* client;
        const char* oldPassword;
        const char* newPassword;
        const char* codePage;
        const char* wireClient;
        const char* oldDigest;
        const char* newDigest;
    } cases[] = {
        {"DEMO01", "demo1", "abc123", "windows-1252", "DEMO01", "10F71961BD11DD33C1C95C771B98CF0E09D57B7C",
         "6367C48DD193D56EA7B0BAAD25B19455E529F5EE"},
        {"DEMO01", "abc123", "密码1", "GBK", "DEMO01", "6367C48DD193D56EA7B0BAAD25B19455E529F5EE",
         "BDAA35BCCEEAD88FA4FBF8B6E532FD9C56C942C4"},
        // A client code longer than its field is cut, never spilled into the digest.
        {"CLIENT12345", "abc", "demo1", "Big5", "CLIENT1234", "A9993E364706816ABA3E25717850C26C9CD0D89D",
         "10F71961BD11DD33C1C95C771B98CF0E09D57B7C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newPassword);
        const CodePage codePage{QByteArray(c.codePage)};
        RecordingSink sink;
        ASSERT_TRUE(CMsgSender::SendChangePasswordRequest(
            sink, env.errors, QString::fromUtf8(c.client),
            passwordDigestField(QString::fromUtf8(c.oldPassword), codePage),
            passwordDigestField(QString::fromUtf8(c.newPassword), codePage), codePage));
        EXPECT_EQ(sink.bytes().size(), 4u + 92u);
        EXPECT_EQ(hex(sink.bytes()), hex(expectedRequest(c.wireClient, c.oldDigest, c.newDigest)));
    }
    EXPECT_TRUE(env.boxes.shown().empty());
}

class BrokenSink : public MessageSink {
public:
    void sendBytes(ByteSpan) override { throw TerminalFault("not connected"); }
};

TEST(ChangePasswordRequest, AFailedWriteGivesTheStandardErrorBox) {
    AccountEnv env;
    BrokenSink sink;
    EXPECT_FALSE(CMsgSender::SendChangePasswordRequest(sink, env.errors, QStringLiteral("DEMO01"),
                                                       passwordDigestField(QStringLiteral("a"), CodePage()),
                                                       passwordDigestField(QStringLiteral("b"), CodePage())));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.lastText().toStdString(),
              "Error Detected: Class = CMsgSender, Sub = SendChangePasswordRequest()  09:07:03");
}

// A 1401 body by hand: the result byte, then the text NUL-padded to 100 bytes.
QByteArray replyBody(char result, const QByteArray& text) {
    QByteArray body(1, result);
    body += text;
    body += QByteArray(100 - text.size(), '\0');
    return body;
}

ByteSpan spanOf(const QByteArray& bytes) {
    return ByteSpan(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

TEST(ChangePasswordReply, ShowsTheResultWordASpaceAndTheServerText) {
    AccountEnv env;
    struct Case {
        char result;
        QByteArray text;
        const char* codePage;
        const char* shown;  // UTF-8
    } cases[] = {
        {'T', "OK", "windows-1252", "Successful OK"},
        {'F', "Old password is incorrect", "windows-1252", "Failed Old password is incorrect"},
        // Compared raw: only an upper-case T is success.
        {'t', "OK", "windows-1252", "Failed OK"},
        {'\0', "", "windows-1252", "Failed "},
        // Inner NULs become spaces, outer ones are trimmed.
        {'T', QByteArray("\0\0Pass\0word  ", 13), "windows-1252", "Successful Pass word"},
        // The server's text in the terminal's code page.
        {'T', "\xC3\xDC\xC2\xEB\xD2\xD1\xB8\xC4", "GBK", "Successful 密码已改"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const QByteArray body = replyBody(c.result, c.text);
        ASSERT_EQ(body.size(), 101);
        const ChangePasswordReply reply =
            decodeChangePasswordReply(FieldReader(spanOf(body)), CodePage(QByteArray(c.codePage)));
        EXPECT_EQ(changePasswordReplyText(reply, env.words).toStdString(), c.shown);
    }
}

TEST(ChangePasswordReply, EveryReplyIsShownAndAShortOneIsDroppedWithoutHarm) {
    AccountEnv env;
    SessionState state;
    MessageWindow messages(env.words, env.errors, QString());
    MessageDispatcher dispatcher;
    std::vector<int16_t> faults;
    dispatcher.setFaultReporter([&](int16_t id, const std::string&) { faults.push_back(id); });
    registerAccountHandlers(dispatcher, messages, env.words, state);

    const QByteArray changed = replyBody('T', "Password changed");
    dispatcher.AnalyzeData(101, msg::ChangePasswordReply, spanOf(changed));
    EXPECT_TRUE(messages.isShown());
    EXPECT_EQ(messages.text().toStdString(), "Successful Password changed");

    // A reply nobody is waiting for, or the same one twice, is shown again.
    messages.hideWindow();
    const QByteArray refused = replyBody('F', "Old password is incorrect");
    dispatcher.AnalyzeData(101, msg::ChangePasswordReply, spanOf(refused));
    dispatcher.AnalyzeData(101, msg::ChangePasswordReply, spanOf(refused));
    EXPECT_TRUE(messages.isShown());
    EXPECT_EQ(messages.text().toStdString(), "Failed Old password is incorrect");

    const QByteArray cut = refused.left(40);
    dispatcher.AnalyzeData(40, msg::ChangePasswordReply, spanOf(cut));
    EXPECT_EQ(faults, std::vector<int16_t>{msg::ChangePasswordReply});
    EXPECT_EQ(messages.text().toStdString(), "Failed Old password is incorrect");
    messages.unload();
}

TEST(ChangePasswordReply, OnlyAConfirmedChangeMakesTheNewPasswordTheReLogOnsOne) {
    AccountEnv env;
    SessionState state;
    MessageWindow messages(env.words, env.errors, QString());
    MessageDispatcher dispatcher;
    registerAccountHandlers(dispatcher, messages, env.words, state);
    state.UserPassword = QStringLiteral("demo1");

    state.PendingPasswords.add(QStringLiteral("Zebra77"));
    const QByteArray refused = replyBody('F', "Old password is incorrect");
    dispatcher.AnalyzeData(101, msg::ChangePasswordReply, spanOf(refused));
    EXPECT_EQ(state.UserPassword, QStringLiteral("demo1"));
    EXPECT_TRUE(state.PendingPasswords.isEmpty());

    state.PendingPasswords.add(QStringLiteral("Zebra77"));
    const QByteArray changed = replyBody('T', "Password changed");
    dispatcher.AnalyzeData(101, msg::ChangePasswordReply, spanOf(changed));
    EXPECT_EQ(state.UserPassword, QStringLiteral("Zebra77"));
    EXPECT_TRUE(state.PendingPasswords.isEmpty());

    // A second confirmation with nothing pending changes nothing.
    dispatcher.AnalyzeData(101, msg::ChangePasswordReply, spanOf(changed));
    EXPECT_EQ(state.UserPassword, QStringLiteral("Zebra77"));
    messages.unload();
}

TEST(PasswordEntry, TheChecksComeInOrderAndRefuseWhatALogOnCouldNotCarry) {
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        const char* codePage;
        PasswordEntry expected;
    } cases[] = {
        {"", "abc", "abc", "windows-1252", PasswordEntry::MissingBox},
        {"demo1", "", "abc", "windows-1252", PasswordEntry::MissingBox},
        {"demo1", "abc", "", "windows-1252", PasswordEntry::MissingBox},
        {"", "", "", "windows-1252", PasswordEntry::MissingBox},
        {"demo1", "abc", "ABC", "windows-1252", PasswordEntry::ConfirmationDiffers},
        {"demo1", "abc", "abc ", "windows-1252", PasswordEntry::ConfirmationDiffers},
        {"demo1", "abc", "abc", "windows-1252", PasswordEntry::Ready},
        // The new one may equal the old one; inner spaces are carried.
        {"demo1", "demo1", "demo1", "windows-1252", PasswordEntry::Ready},
        {"demo1", "a b", "a b", "windows-1252", PasswordEntry::Ready},
        {"demo1", "café€", "café€", "windows-1252", PasswordEntry::Ready},
        // The server trims the log-on's password field, so outer spaces would be lost there.
        {"demo1", " ab", " ab", "windows-1252", PasswordEntry::NotSendable},
        {"demo1", "ab ", "ab ", "windows-1252", PasswordEntry::NotSendable},
        // Characters the code page cannot hold would be sent as substitutes.
        {"demo1", "密码", "密码", "windows-1252", PasswordEntry::NotSendable},
        {"demo1", "密码", "密码", "GBK", PasswordEntry::Ready},
        {"demo1", "密碼", "密碼", "Big5", PasswordEntry::Ready},
        {"demo1", "码", "码", "Big5", PasswordEntry::NotSendable},
        // Five double-byte characters fill the log-on's 10 bytes; six do not fit.
        {"demo1", "密码密码密", "密码密码密", "GBK", PasswordEntry::Ready},
        {"demo1", "密码密码密码", "密码密码密码", "GBK", PasswordEntry::NotSendable},
        // The old password is the server's to judge.
        {"密码", "abc", "abc", "windows-1252", PasswordEntry::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldPassword) + "|" + c.newPassword + "|" + c.confirmation + " in " +
                     c.codePage);
        EXPECT_EQ(checkPasswordEntry(QString::fromUtf8(c.oldPassword), QString::fromUtf8(c.newPassword),
                                     QString::fromUtf8(c.confirmation), CodePage(QByteArray(c.codePage))),
                  c.expected);
    }
    EXPECT_STREQ(refusalKey(PasswordEntry::MissingBox), "M170");
    EXPECT_STREQ(refusalKey(PasswordEntry::ConfirmationDiffers), "M176");
    EXPECT_STREQ(refusalKey(PasswordEntry::NotSendable), "M177");
    EXPECT_EQ(refusalKey(PasswordEntry::Ready), nullptr);
}

}  // namespace
}  // namespace qv
