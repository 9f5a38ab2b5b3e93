// The account utilities in the whole terminal against the demo server: a password change through
// the menu and the window, after which the next log-on needs the new password and the old one is
// refused; the window unloaded by a lost connection; no typed password left in any file of the
// program folder; and the News entry, hidden without a news page and opening one window on it
// when the deployment names a page.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#ifdef QV_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

#include "account/change_password_window.h"
#include "account/news_window.h"
#include "app/terminal.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;

class AccountAgainstDemoServer : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startServer(demoServerArguments(3), QStringLiteral("DEMO01")));
    }

    void writeFile(const char* name, const QString& text) {
        ASSERT_TRUE(writeBytes(folder.file(QLatin1String(name)), text.toUtf8()));
    }

    QAction* menu(const char* name) { return main().menuItem(QLatin1String(name)); }

    frmChangePassword* passwordWindow() { return main().findChild<frmChangePassword*>(); }

    // Opens the window from the menu, fills the three boxes and presses OK.
    void changePassword(const QString& oldPassword, const QString& newPassword) {
        QAction* entry = menu("mnuChangePassword");
        ASSERT_TRUE(entry && entry->isEnabled());
        entry->trigger();
        frmChangePassword* window = passwordWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        QTest::keyClicks(window->txtOldPass(), oldPassword);
        QTest::keyClicks(window->txtNewPass(), newPassword);
        QTest::keyClicks(window->txtConfirmPass(), newPassword);
        QTest::mouseClick(window->btnOK(), Qt::LeftButton);
    }

    QString messageText() {
        const QLabel* text = main().findChild<QLabel*>(QStringLiteral("txtMsg"));
        return text && text->isVisible() ? text->text() : QString();
    }

    bool waitForMessage(const QString& expected) {
        return QTest::qWaitFor([&] { return messageText() == expected; }, kWaitMs);
    }

    // No file of the program folder holds the text in any of the forms it could be written in.
    void expectNoFileHolds(const QString& secret) {
        QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_FALSE(bytes.contains(secret.toLatin1())) << file.fileName().toStdString();
            EXPECT_FALSE(bytes.contains(secret.toUtf8().toHex())) << file.fileName().toStdString();
        }
    }
};

TEST_F(AccountAgainstDemoServer, AChangedPasswordIsTheOneTheNextLogOnNeeds) {
    startTerminal();
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1")));

    // A wrong old password: the server refuses and says why.
    ASSERT_NO_FATAL_FAILURE(changePassword(QStringLiteral("wrong"), QStringLiteral("nw1234")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Failed Old password is incorrect")))
        << messageText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return passwordWindow() == nullptr; }, kWaitMs));

    ASSERT_NO_FATAL_FAILURE(changePassword(QStringLiteral("demo1"), QStringLiteral("nw1234")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Successful Password changed"))) << messageText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return passwordWindow() == nullptr; }, kWaitMs));

    // The old password no longer logs on.
    menu("mnuDisconnect")->trigger();
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("demo1")));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return boxTexts().contains(QStringLiteral("Logon Failed")); }, kWaitMs))
        << boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(state().LoggedOn);

    // The new one does.
    menu("mnuDisconnect")->trigger();
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("nw1234")));
    EXPECT_EQ(state().CurrentClientCode.toStdString(), "DEMO01");

    for (const char* secret : {"nw1234", "demo1"})
        expectNoFileHolds(QLatin1String(secret));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("error.log"))));
}

TEST_F(AccountAgainstDemoServer, ALostConnectionUnloadsThePasswordWindowWithWhatWasTyped) {
    startTerminal();
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1")));
    menu("mnuChangePassword")->trigger();
    ASSERT_NE(passwordWindow(), nullptr);
    QTest::keyClicks(passwordWindow()->txtOldPass(), QStringLiteral("demo1"));

    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return state().ReconnectingFlag; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([this] { return passwordWindow() == nullptr; }, kWaitMs));
    EXPECT_FALSE(menu("mnuChangePassword")->isEnabled());
    menu("mnuDisconnect")->trigger();
}

TEST_F(AccountAgainstDemoServer, WithoutANewsPageTheNewsAndChartEntriesStayHidden) {
    startTerminal();
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1")));
    EXPECT_FALSE(menu("mnuNews")->isVisible());
    EXPECT_FALSE(menu("mnuChart")->isVisible());
    menu("mnuChart")->trigger();  // does nothing
    EXPECT_EQ(main().findChild<QWidget*>(QStringLiteral("frmNews")), nullptr);
}

#ifdef QV_HAVE_WEBENGINE
TEST_F(AccountAgainstDemoServer, ANewsPageOfTheDeploymentOpensInOneNewsWindow) {
    writeFile("news.html",
              QStringLiteral("<html><head><title>House news</title></head><body>News</body></html>"));
    writeFile("deploy.ini", QStringLiteral("[Deployment]\r\nNewsPage=%1\r\n")
                                .arg(QUrl::fromLocalFile(folder.file("news.html")).toString()));
    startTerminal();
    QAction* news = menu("mnuNews");
    EXPECT_TRUE(news->isVisible());
    EXPECT_FALSE(news->isEnabled());
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1")));
    ASSERT_TRUE(news->isEnabled());

    news->trigger();
    news->trigger();
    const QList<frmNews*> windows = main().findChildren<frmNews*>();
    ASSERT_EQ(windows.size(), 1);
    frmNews* window = windows.front();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->brwWebBrowser()->title() == QLatin1String("House news") && !window->isBusy(); },
        kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == QLatin1String("News"); }, kWaitMs));

    menu("mnuDisconnect")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return main().findChild<frmNews*>() == nullptr; }, kWaitMs));
}
#else
TEST_F(AccountAgainstDemoServer, ANewsPageWithoutTheBrowserKeepsTheNewsEntryHidden) {
    writeFile("deploy.ini", QStringLiteral("[Deployment]\r\nNewsPage=https://news.example.com/\r\n"));
    startTerminal();
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1")));
    EXPECT_FALSE(menu("mnuNews")->isVisible());
}
#endif

}  // namespace
}  // namespace qv
