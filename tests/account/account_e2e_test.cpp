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
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#ifdef QV_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

#include "account/change_password_window.h"
#include "account/news_window.h"
#include "app/terminal.h"
#include "tests/e2e/demo_server_process.h"

namespace qv {
namespace {

constexpr int kWaitMs = 20000;

bool copyFolder(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

class AccountAgainstDemoServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DemoServerProcess::isBuilt())
            GTEST_SKIP() << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"lang", "IMG"})
            ASSERT_TRUE(copyFolder(QStringLiteral(QV_RUNTIME_DIR "/") + QLatin1String(folder),
                                   dir.filePath(QLatin1String(folder))));
        port =
            server.start(0, {QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--no-suspend")});
        ASSERT_NE(port, 0) << "the demo server did not report its port";
        writeFile("login.txt", QStringLiteral("[ConnectSite]\r\nLast=D\r\n"
                                              "[DemoConnectionSettings]\r\nHost=127.0.0.1\r\nPort=%1\r\n"
                                              "ConnectThruProxy=0\r\n[ClientLogon]\r\nLogon=DEMO01\r\n")
                                   .arg(port));
    }

    void TearDown() override {
        if (terminal) {
            for (const QString& text : boxTexts())
                EXPECT_FALSE(text.startsWith(QStringLiteral("Error Detected"))) << text.toStdString();
        }
        terminal.reset();
        server.stop();
    }

    void writeFile(const char* name, const QString& text) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    void startTerminal() {
        terminal = std::make_unique<Terminal>(ProgramFolder(dir.path()), QStringLiteral("0.1.0"));
        terminal->start();
    }

    frmMain& main() { return terminal->mainWindow(); }
    const SessionState& state() const { return terminal->state(); }
    bool ready() const { return state().LoggedOn && state().InitialLoadDone && !state().ReconnectingFlag; }
    QAction* menu(const char* name) { return main().menuItem(QLatin1String(name)); }

    QStringList boxTexts() {
        QStringList texts;
        for (const QMessageBox* box : main().findChildren<QMessageBox*>(QStringLiteral("messageBox")))
            texts << box->text();
        return texts;
    }

    // Types the password into the log-on dialog (DEMO01 stands in it from login.txt) and presses OK.
    void logOn(const QString& password) {
        QWidget* login = main().findChild<QWidget*>(QStringLiteral("frmLogin"));
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(login->isVisible());
        auto* box = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        auto* ok = login->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_TRUE(box && ok);
        box->clear();
        QTest::keyClicks(box, password);
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    void logOnAndWaitUntilReady(const QString& password) {
        ASSERT_NO_FATAL_FAILURE(logOn(password));
        ASSERT_TRUE(QTest::qWaitFor([this] { return ready(); }, kWaitMs))
            << boxTexts().join(u'|').toStdString();
    }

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
        QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_FALSE(bytes.contains(secret.toLatin1())) << file.fileName().toStdString();
            EXPECT_FALSE(bytes.contains(secret.toUtf8().toHex())) << file.fileName().toStdString();
        }
    }

    QTemporaryDir dir;
    DemoServerProcess server;
    quint16 port = 0;
    std::unique_ptr<Terminal> terminal;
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
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("error.log"))));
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
                                .arg(QUrl::fromLocalFile(dir.filePath("news.html")).toString()));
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
