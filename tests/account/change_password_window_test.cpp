// frmChangePassword in an MDI area as the terminal holds it: its captions and boxes, the checks
// that keep it open with a message, the request it sends (against hand-written bytes), and that
// no typed password outlives the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "account/change_password_window.h"
#include "app/child_window.h"
#include "protocol/message_sink.h"
#include "session/session_state.h"
#include "shell/msgbox_window.h"
#include "tests/account/account_test_support.h"

namespace qv {
namespace {

using testing::appendText;
using testing::hex;

// Every write throws TerminalFault, so the window's send path always sees a failed write; the last
// test routes the form to it through the fixture's sink pointer.
class FailingSink : public MessageSink {
public:
    void sendBytes(ByteSpan) override { throw TerminalFault("not connected"); }
};

// Each test gets a fresh 1000 by 700 MDI area, a message window hosted in it, and a ChildWindow
// that builds frmChangePassword only when it is first shown.
class ChangePasswordWindow : public ::testing::Test {
protected:
    ChangePasswordWindow() {
        state.CurrentClientCode = QStringLiteral("DEMO01");
        area.resize(1000, 700);
        area.show();
        messages.setHost(&area);
    }
    // The password window is unloaded before the message window, because the form holds a
    // reference to messages from its construction.
    ~ChangePasswordWindow() override {
        window.unload();
        messages.unload();
    }

    frmChangePassword& open() { return window.show(); }

    void fill(const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
        frmChangePassword& form = *window.get();
        form.txtOldPass()->setText(oldPassword);
        form.txtNewPass()->setText(newPassword);
        form.txtConfirmPass()->setText(confirmation);
    }

    void pressOK() { QTest::mouseClick(window.get()->btnOK(), Qt::LeftButton); }

    // Lets a closed window finish going.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testing::AccountEnv env;
    SessionState state;
    QMdiArea area;
    MessageWindow messages{env.words, env.errors, QString()};
    RecordingSink recorded;
    // The factory lambda dereferences this pointer only when the window is built, so a test that
    // points it elsewhere before open() makes the form send through that sink.
    MessageSink* sink = &recorded;
    ChildWindow<frmChangePassword> window{&area,
                                          [this] {
        return new frmChangePassword({env.words, env.errors, messages, *sink, state, QString()});
                                          }};
};

TEST_F(ChangePasswordWindow, ShowsItsWordsAndSixCharacterStarredBoxes) {
    frmChangePassword& form = open();
    EXPECT_EQ(form.objectName().toStdString(), "frmChangePassword");
    EXPECT_EQ(form.windowTitle().toStdString(), "Change Password");
    EXPECT_EQ(form.lblTitle()->text().toStdString(), "Change Password");
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblOldPass"))->text().toStdString(), "Old Password:");
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblNewPass"))->text().toStdString(), "New Password:");
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblConfirmPass"))->text().toStdString(),
              "Confirm Password:");
    EXPECT_EQ(form.lblWarn()->text().toStdString(), "Passwords have 1 to 6 characters.");
    EXPECT_EQ(form.btnOK()->text().toStdString(), "OK");
    EXPECT_EQ(form.btnCancel()->text().toStdString(), "Cancel");

    // A fixed window: no minimise or maximise box, no resizing.
    QWidget* frame = form.frameWidget();
    EXPECT_NE(frame, &form);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    // At 15 twips per pixel, 5640 / 15 = 376 and 3855 / 15 = 257.
    EXPECT_EQ(frame->size(), QSize(376, 257));  // 5640 x 3855 twips

    for (QLineEdit* box : {form.txtOldPass(), form.txtNewPass(), form.txtConfirmPass()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // Typing far past the limit keeps the first six characters and nothing is shown.
        QTest::keyClicks(box, QString(200, u'x'));
        EXPECT_EQ(box->text().size(), 6);
        EXPECT_EQ(box->displayText(), QStringLiteral("******"));
    }
    // Showing the window and typing into its boxes writes no bytes.
    EXPECT_TRUE(recorded.bytes().empty());
}

// Each case trips a different check, in the order missing box, confirmation differs, then a new
// password the session's code page cannot carry.
TEST_F(ChangePasswordWindow, ARefusedEntryStaysOpenWithItsMessageAndSendsNothing) {
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        const char* message;
    } cases[] = {
        {"", "abc", "abc", "Invalid input, please check."},
        {"demo1", "abc", "", "Invalid input, please check."},
        {"demo1", "abc", "ABC", "The new passwords do not match."},
        {"demo1", "密码", "密码", "The new password cannot be used to log on."},
    };
    frmChangePassword& form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Hiding the message window before each case means isShown can only be true if this press
        // showed it again.
        messages.hideWindow();
        fill(QString::fromUtf8(c.oldPassword), QString::fromUtf8(c.newPassword),
             QString::fromUtf8(c.confirmation));
        pressOK();
        // Deferred deletes are run first, so a window that had wrongly closed would already be
        // gone and isLoaded would fail.
        settle();
        EXPECT_TRUE(messages.isShown());
        EXPECT_EQ(messages.text().toStdString(), c.message);
        ASSERT_TRUE(window.isLoaded());
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_TRUE(recorded.bytes().empty());
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ChangePasswordWindow, OKSendsBothDigestFieldsAndTheWindowGoesWithThePasswords) {
    state.codePage = CodePage(QByteArrayLiteral("GBK"));
    frmChangePassword& form = open();
    QTest::keyClicks(form.txtOldPass(), QStringLiteral("demo1"));
    form.txtNewPass()->setText(QString::fromUtf8("密码1"));
    form.txtConfirmPass()->setText(QString::fromUtf8("密码1"));
    // A QPointer turns null when its box is destroyed, which lets the test tell a box that was
    // emptied from one that was destroyed.
    const QPointer<QLineEdit> oldBox = form.txtOldPass();
    const QPointer<QLineEdit> newBox = form.txtNewPass();
    const QPointer<QLineEdit> confirmBox = form.txtConfirmPass();
    pressOK();

    // The header is id 1400 little-endian (0x0578) and body length 0x5C = 92, which is 10 bytes of
    // client code plus two 41-byte digest fields.
    std::vector<uint8_t> expected{0x78, 0x05, 0x5C, 0x00};
    appendText(expected, "DEMO01", 10);
    appendText(expected, "10F71961BD11DD33C1C95C771B98CF0E09D57B7C", 41);
    appendText(expected, "BDAA35BCCEEAD88FA4FBF8B6E532FD9C56C942C4", 41);
    EXPECT_EQ(hex(recorded.bytes()), hex(expected));

    // The boxes are emptied at once, and the window is destroyed rather than hidden.
    ASSERT_TRUE(oldBox && newBox && confirmBox);
    EXPECT_TRUE(oldBox->text().isEmpty() && newBox->text().isEmpty() && confirmBox->text().isEmpty());
    settle();
    EXPECT_FALSE(window.isLoaded());
    // Only after settle does the box pointer go null, which proves the form was deleted rather
    // than hidden.
    EXPECT_TRUE(oldBox.isNull());
    EXPECT_EQ(area.findChild<frmChangePassword*>(), nullptr);
    EXPECT_FALSE(messages.isShown());
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ChangePasswordWindow, CancelOrTheCloseBoxUnloadsWithoutSending) {
    // Pass 0 presses Cancel and pass 1 closes the MDI frame; both must empty the typed box before
    // the deferred delete runs.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Cancel" : "close box");
        frmChangePassword& form = open();
        fill(QStringLiteral("demo1"), QStringLiteral("abc"), QStringLiteral("abc"));
        const QPointer<QLineEdit> box = form.txtNewPass();
        if (way == 0)
            QTest::mouseClick(form.btnCancel(), Qt::LeftButton);
        else
            form.frameWidget()->close();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text().isEmpty());
        settle();
        EXPECT_FALSE(window.isLoaded());
    }
    EXPECT_TRUE(recorded.bytes().empty());
}

TEST_F(ChangePasswordWindow, ARequestThatCannotBeWrittenIsReportedAndTheWindowStays) {
    FailingSink failing;
    // The sink is swapped before open() because the factory reads it only when it builds the form.
    sink = &failing;
    open();
    fill(QStringLiteral("demo1"), QStringLiteral("abc"), QStringLiteral("abc"));
    pressOK();
    settle();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    // The time in the box is the clock that AccountEnv pins at 09:07:03.
    EXPECT_EQ(env.boxes.lastText().toStdString(),
              "Error Detected: Class = CMsgSender, Sub = SendChangePasswordRequest()  09:07:03");
    // After a failed write the window is still loaded, with its entries ready to send again.
    EXPECT_TRUE(window.isLoaded());
}

}  // namespace
}  // namespace qv
