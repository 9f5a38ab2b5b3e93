// The session's own windows and messages in the words of the language file: the log-on dialog
// (which changes language as soon as one is chosen), the link dialog, and the boxes of the log-on.
// The simplified Chinese file is the one the terminal ships.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>

#include "session/config_dialog.h"
#include "session_harness.h"

namespace qv::testing {
namespace {

class SessionWords : public SessionHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SessionHarness::SetUp());
        writeFile(dir.filePath(QStringLiteral("lang/DefinChi.dat")),
                  readFile(QStringLiteral(QV_SOURCE_DIR "/assets/lang/DefinChi.dat")));
    }
    QRadioButton* option(const char* name) { return login.findChild<QRadioButton*>(QLatin1String(name)); }
    std::string text(const char* name) {
        const QWidget* widget = login.findChild<QWidget*>(QLatin1String(name));
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            return label->text().toStdString();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            return button->text().toStdString();
        return std::string("<no ") + name + ">";
    }
    void logOnInChinese() {
        session->Form_Load();
        option("optChi")->click();
        login.txtPassword()->setText(QStringLiteral("secret"));
        session->cmdOK_Click();
        socket.setState(ClientSocket::State::Connected);
        session->Winsock1_Connect();
    }
};

// Choosing a language loads its words at once: the dialog, and every window told of the words, speak
// it before OK. Back to English, the dialog's own texts read as the program wrote them.
TEST_F(SessionWords, TheLogOnDialogSpeaksTheLanguageJustChosen) {
    session->Form_Load();
    EXPECT_EQ(text("lblTitle"), "Log on");
    QSignalSpy wordsChanged(session.get(), &SessionController::menuWordsChanged);
    option("optChi")->click();
    EXPECT_EQ(wordsChanged.count(), 1);
    EXPECT_EQ(state.codePage.name(), QByteArray("GBK"));
    const std::pair<const char*, const char*> chinese[] = {
        {"lblTitle", "登录"},       {"lblUserName", "用户名"},
        {"lblPassword", "密码"},    {"lblLanguage", "语言"},
        {"cmdLink", "连接设置..."}, {"cmdOK", "确定"},
        {"cmdCancel", "取消"},      {"lblDemoSubtitle", "外汇模拟交易平台"},
    };
    for (const auto& [name, word] : chinese)
        EXPECT_EQ(text(name), word) << name;

    option("optEng")->click();
    EXPECT_EQ(wordsChanged.count(), 2);
    EXPECT_EQ(text("lblTitle"), "Log on");
    EXPECT_EQ(text("cmdLink"), "Link...");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SessionWords, TheLogOnsBoxesSpeakTheWords) {
    logOnInChinese();
    deliver(16);
    EXPECT_EQ(boxes.lastText().toStdString(), "登录失败");
    EXPECT_EQ(text("lblLogonFailure"), "登录失败：服务器不接受此用户名和密码，请重新输入密码。");

    logOnInChinese();
    deliver(15);
    EXPECT_EQ(boxes.lastText().toStdString(), "注意：您现在连接的是 Osmeria 模拟交易网站！");
}

TEST_F(SessionWords, TheLinkDialogSpeaksTheWords) {
    words.Act_ReadFile_Lang(dir.filePath(QStringLiteral("lang")),
                            dir.filePath(QStringLiteral("lang/DefinChi.dat")),
                            CodePage::forLanguageFile(QStringLiteral("DefinChi.dat")));
    frmConfig config(settings, *loginFile, boxes, QString());
    config.setWords(&words);
    config.showDialog();
    EXPECT_EQ(config.windowTitle().toStdString(), "连接设置");
    EXPECT_EQ(config.findChild<QGroupBox*>(QStringLiteral("fraIP"))->title().toStdString(), "IP设置");
    EXPECT_EQ(config.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text().toStdString(), "确定");
    config.txtSocketPort()->setText(QStringLiteral("12a"));
    config.cmdOK_Click();
    EXPECT_EQ(boxes.lastText().toStdString(), "端口号无效！");
}

}  // namespace
}  // namespace qv::testing
