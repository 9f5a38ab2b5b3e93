// The program's information options, run as a separate process with no window system at all: no
// QT_QPA_PLATFORM, no DISPLAY, no WAYLAND_DISPLAY. Had the program built its application object
// first, Qt would abort for want of a display and the exit code would show it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    // Were the terminal to start after all, it must not touch the developer's own folder.
    QTemporaryDir home;
    env.insert(QStringLiteral("QUORVANE_HOME"), home.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QV_RUNTIME_DIR "/quorvane"), arguments);
    ProgramRun run;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(CommandLine, InformationOptionsAnswerWithoutADisplay) {
    const QString versionLine = QStringLiteral("Quorvane " QV_PROJECT_VERSION "\n");
    struct Case {
        QStringList arguments;
        QString expectedStart;
        QString expectedText;
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, versionLine, versionLine},
        {{QStringLiteral("--help")}, QStringLiteral("Usage: quorvane"), QStringLiteral("QUORVANE_HOME")},
        {{QStringLiteral("-h")}, QStringLiteral("Usage: quorvane"), QStringLiteral("--version")},
        // Behind a Qt option the answer is the same.
        {{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--version")},
         versionLine,
         versionLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.expectedStart)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(c.expectedText)) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

// --demo: the terminal starts its own demo server, says where it listens, leaves the user's
// login.txt as it was, and takes the server down with it when it is asked to stop.
TEST(CommandLine, DemoRunsItsOwnServerAndStopsItWithTheTerminal) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("lang"))));
    const QByteArray login = "[ConnectSite]\r\nLast=P\r\n[ClientLogon]\r\nLogon=C001\r\n";
    {
        QFile file(home.filePath(QStringLiteral("login.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(login);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), home.path());
    QProcess terminal;
    terminal.setProcessEnvironment(env);
    terminal.start(QStringLiteral(QV_RUNTIME_DIR "/quorvane"), {QStringLiteral("--demo")});
    const auto stopTerminal = qScopeGuard([&terminal] {
        terminal.kill();
        terminal.waitForFinished();
    });

    QByteArray out;
    while (!out.contains('\n') && terminal.waitForReadyRead(20000))
        out += terminal.readAllStandardOutput();
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("^demo server listening on 127\\.0\\.0\\.1:(\\d+)\n"))
            .match(QString::fromLocal8Bit(out));
    ASSERT_TRUE(said.hasMatch()) << out.toStdString() << terminal.readAllStandardError().toStdString();
    const auto port = static_cast<quint16>(said.captured(1).toUInt());
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(probe.waitForConnected(5000)) << "nothing listens on " << port;
    probe.abort();

    terminal.terminate();
    ASSERT_TRUE(terminal.waitForFinished(20000));
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000)) << "the demo server outlived the terminal";

    QFile file(home.filePath(QStringLiteral("login.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), login);
}

// A trace that cannot be replayed is refused before any window is built, with the file's fault on
// standard error and exit code 2, never a crash; a missing value is refused the same way.
TEST(CommandLine, ReplayRefusesWhatIsNoTrace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    struct Case {
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("--replay"), write("junk.txt", QByteArray("\x7f""ELF\x00\x01junk", 10))},
         QStringLiteral("line 1: not a wire trace")},
        {{QStringLiteral("--replay"), write("bad.txt", "# Quorvane wire trace 1\n2024-05-01T09:30:00.125Z R 50 9 00\n")},
         QStringLiteral("line 2: the body has 1 bytes, not 9")},
        {{QStringLiteral("--replay"), write("empty.txt", "")}, QStringLiteral("empty")},
        {{QStringLiteral("--replay"), dir.filePath(QStringLiteral("missing.txt"))}, QStringLiteral("cannot open")},
        {{QStringLiteral("--replay")}, QStringLiteral("--replay needs a value")},
        {{QStringLiteral("--replay-speed"), QStringLiteral("fast")}, QStringLiteral("takes a number")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.expected)) << run.err.toStdString();
    }
}

// An option neither the terminal nor Qt knows is refused with the usage on standard error and exit
// code 2, before any window system is touched; Qt's own options, with their values, are let through
// (the runs below then stop at a bad replay speed, which shows that the option before it passed).
TEST(CommandLine, AnUnknownOptionPrintsTheUsageAndExitsWithTwo) {
    struct Case {
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("unknown option --bogus")},
        {{QStringLiteral("-x")}, QStringLiteral("unknown option -x")},
        {{QStringLiteral("--trace"), QStringLiteral("--tracee")}, QStringLiteral("unknown option --tracee")},
        {{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--replay-spee")},
         QStringLiteral("unknown option --replay-spee")},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--replay-speed"),
          QStringLiteral("fast")},
         QStringLiteral("takes a number")},
        {{QStringLiteral("--platform=offscreen"), QStringLiteral("-reverse"),
          QStringLiteral("--replay-speed"), QStringLiteral("fast")},
         QStringLiteral("takes a number")},
        {{QStringLiteral("--demo"), QStringLiteral("--replay-speed"), QStringLiteral("fast")},
         QStringLiteral("takes a number")},
        // A value is not an option, even one that looks like one.
        {{QStringLiteral("-qwindowtitle"), QStringLiteral("-odd-title-"), QStringLiteral("--replay-speed"),
          QStringLiteral("fast")},
         QStringLiteral("takes a number")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.expected)) << run.err.toStdString();
        EXPECT_EQ(run.err.contains(QStringLiteral("Usage: quorvane")), c.expected.startsWith(u"unknown"))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

}  // namespace
