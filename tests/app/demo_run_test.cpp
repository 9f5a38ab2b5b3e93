// The demo run behind `quorvane --demo`, in process: the bundled server started on a free port, a
// program folder of the run's own that points the demo site at it and offers the demo account, a
// log-on that loads, and the server gone with the run.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>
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

}  // namespace
}  // namespace qv
