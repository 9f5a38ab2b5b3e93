// The demo run behind `quorvane --demo`, in process: the bundled server started on a free port, a
// program folder of the run's own that points the demo site at it and offers the demo account, a
// log-on that loads, and the server gone with the run.
#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "app/demo_run.h"
#include "app/terminal.h"

namespace qv {
namespace {

TEST(DemoRun, PointsTheTerminalAtItsOwnServerAndStopsItAtTheEnd) {
    const QString serverProgram = DemoRun::serverBesideProgram(QStringLiteral(QV_RUNTIME_DIR));
    if (serverProgram.isEmpty())
        GTEST_SKIP() << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
    quint16 port = 0;
    {
        DemoRun demo;
        QString error;
        ASSERT_TRUE(demo.start(serverProgram, ProgramFolder(QStringLiteral(QV_RUNTIME_DIR)), error))
            << error.toStdString();
        port = demo.port();
        ASSERT_NE(port, 0);

        Terminal terminal(demo.folder(), QStringLiteral("0.1.0"));
        terminal.start();
        auto* login = terminal.mainWindow().findChild<frmLogin*>(QStringLiteral("frmLogin"));
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->userName(), QStringLiteral("DEMO01"));
        EXPECT_EQ(login->loginSite(), QStringLiteral("D"));
        login->txtPassword()->setText(QStringLiteral("demo1"));
        login->cmdOK()->click();
        EXPECT_TRUE(QTest::qWaitFor([&terminal] { return terminal.state().InitialLoadDone; }, 30000));
    }
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000)) << "the demo server outlived the run";
}

// The demo run speaks the language the user last chose; a value that names no language file of the
// terminal's (a path, a damaged file) gives none, so the run starts in English.
TEST(DemoRun, StartsInTheUsersLastLanguage) {
    struct Case {
        QByteArray login;
        QString expected;
    };
    const Case cases[] = {
        {"[ClientLogon]\r\nLogon=C1\r\nLanguageFileName=DefinChi.dat\r\n", QStringLiteral("DefinChi.dat")},
        {"[ClientLogon]\r\nLanguageFileName= DefinTB.dat \r\n", QStringLiteral("DefinTB.dat")},
        {"[ClientLogon]\r\nLanguageFileName=../../etc/passwd\r\n", QString()},
        {"[ClientLogon]\r\nLogon=C1\r\n", QString()},
        {"\x01\x02 not a settings file", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("login.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.login);
        file.close();
        EXPECT_EQ(DemoRun::userLanguage(ProgramFolder(dir.path())), c.expected);
    }
    QTemporaryDir empty;
    EXPECT_EQ(DemoRun::userLanguage(ProgramFolder(empty.path())), QString());
}

}  // namespace
}  // namespace qv
