// The test side of the end-to-end fixture: a test of the whole terminal against a demo server
// process of its own, in a program folder of its own (terminal_fixture.h). It starts the server with
// the test's arguments, writes the login.txt that names it, builds the terminal as the program does
// and logs on through the log-on dialog as the user does; at the end of each test it fails on an
// error box or on faults written to error.log.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "app/terminal.h"
#include "tests/e2e/demo_server_process.h"
#include "tests/e2e/terminal_fixture.h"

namespace qv::e2e {

// Generous: a loaded two-core machine may take seconds over a log-on; a healthy run never waits
// this long.
inline constexpr int kWaitMs = 20000;

// The server's arguments: the seed of its random walk, no suspensions, and its price tick when one
// is given (its own default otherwise).
inline QStringList demoServerArguments(int seed, int tickMs = 0) {
    QStringList arguments{QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--no-suspend")};
    if (tickMs > 0)
        arguments << QStringLiteral("--tick-ms") << QString::number(tickMs);
    return arguments;
}

class TerminalTest : public ::testing::Test {
protected:
    // The program folder with lang/ and IMG/, the server started with the arguments on a free port
    // and a login.txt naming it and the user. Skips the test where the server is not built.
    void startServer(const QStringList& arguments, const QString& user) {
        if (!DemoServerProcess::isBuilt())
            GTEST_SKIP() << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
        ASSERT_TRUE(folder.prepare(QStringLiteral(QV_RUNTIME_DIR)))
            << "lang/ or IMG/ is missing from " << QV_RUNTIME_DIR;
        serverArguments = arguments;
        port = server.start(0, arguments);
        ASSERT_NE(port, 0) << "the demo server did not report its port";
        ASSERT_TRUE(folder.writeLogin(port, user));
    }

    // The terminal object of the program folder, started: its log-on dialog is showing.
    void startTerminal() {
        terminal = std::make_unique<Terminal>(ProgramFolder(folder.path()), QStringLiteral("0.1.0"));
        terminal->start();
    }

    void startServerAndTerminal(const QStringList& arguments, const QString& user) {
        ASSERT_NO_FATAL_FAILURE(startServer(arguments, user));
        if (!IsSkipped())
            startTerminal();
    }

    // A box that reports a fault (whatever else the test saw) or a fault written to error.log fails
    // the test.
    void TearDown() override {
        if (terminal) {
            for (const QMessageBox* box : main().findChildren<QMessageBox*>())
                EXPECT_FALSE(box->text().startsWith(QStringLiteral("Error Detected")))
                    << box->text().toStdString();
            QFile log(folder.file(QStringLiteral("error.log")));
            if (log.open(QIODevice::ReadOnly))
                ADD_FAILURE() << "faults were logged:\n" << log.readAll().toStdString();
        }
        terminal.reset();
        server.stop();
    }

    // True once the server's log holds the text. Its log reaches the test through a pipe that may
    // lag behind what the terminal has already received over the socket, so this waits for it.
    bool serverSays(const QString& text) {
        return QTest::qWaitFor([&] { return server.output().contains(text); }, kWaitMs);
    }

    frmMain& main() { return terminal->mainWindow(); }
    const SessionState& state() const { return terminal->state(); }
    bool ready() const { return state().LoggedOn && state().InitialLoadDone && !state().ReconnectingFlag; }
    QWidget* loginDialog() { return main().findChild<QWidget*>(QStringLiteral("frmLogin")); }

    // The texts of the message boxes the terminal has shown and not yet deleted.
    QStringList boxTexts() {
        QStringList texts;
        for (const QMessageBox* box : main().findChildren<QMessageBox*>(QStringLiteral("messageBox")))
            texts << box->text();
        return texts;
    }

    // Types the password into the showing log-on dialog (the user is the one login.txt names),
    // chooses the language option when one is named ("optChi") and presses OK.
    void logOn(const QString& password, const char* languageOption = nullptr) {
        QWidget* login = loginDialog();
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(login->isVisible());
        auto* box = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        auto* ok = login->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_TRUE(box && ok);
        if (languageOption) {
            auto* option = login->findChild<QRadioButton*>(QLatin1String(languageOption));
            ASSERT_NE(option, nullptr) << languageOption;
            option->setChecked(true);
        }
        box->clear();
        QTest::keyClicks(box, password);
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    void waitUntilReady() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return ready(); }, kWaitMs))
            << boxTexts().join(u'|').toStdString();
    }

    void logOnAndWaitUntilReady(const QString& password, const char* languageOption = nullptr) {
        ASSERT_NO_FATAL_FAILURE(logOn(password, languageOption));
        ASSERT_NO_FATAL_FAILURE(waitUntilReady());
    }

    // Destroyed in the reverse order: the terminal before the server, the folder last.
    ScratchProgramFolder folder;
    DemoServerProcess server;
    QStringList serverArguments;  // the server's first start, for a start again on the same port
    quint16 port = 0;
    std::unique_ptr<Terminal> terminal;
};

}  // namespace qv::e2e
