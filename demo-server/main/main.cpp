// quorvane-demo-server: the bundled demo dealing server. Reads its data files (by default from the
// demo/ folder beside the executable, or the installed share/quorvane/demo/), listens on 127.0.0.1
// and runs until SIGINT or SIGTERM.
#include <sys/signalfd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "demo-server/demo_server.h"

namespace {

// SIGINT and SIGTERM are blocked and read from a signal descriptor by the event loop, so a stop
// request is handled like any other event and no handler runs in signal context.
bool watchSignals(QCoreApplication& app) {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    if (::sigprocmask(SIG_BLOCK, &mask, nullptr) != 0)
        return false;
    const int fd = ::signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0)
        return false;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
        signalfd_siginfo info{};
        while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        QCoreApplication::quit();
    });
    return true;
}

// demo/ beside the executable (the build tree), else the installed data folder; when neither
// exists, the first, so the error message names the place the build would use.
QString defaultDataFolder() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath("demo");
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = QDir::cleanPath(programDir.filePath("../share/quorvane/demo"));
    return QFileInfo(installed).isDir() ? installed : beside;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("quorvane-demo-server");
    std::signal(SIGPIPE, SIG_IGN);
    if (!watchSignals(app))
        std::fprintf(stderr, "cannot watch SIGINT/SIGTERM; stop the server with SIGKILL\n");

    qv::demo::ServerOptions options;
    QString message;
    bool helpOnly = false;
    const QString dataFolder = defaultDataFolder();
    if (!qv::demo::parseServerOptions(QCoreApplication::arguments(), dataFolder, &options, &message,
                                      &helpOnly)) {
        std::fprintf(helpOnly ? stdout : stderr, "%s\n", qPrintable(message));
        return helpOnly ? 0 : 2;
    }

    qv::demo::ContractCatalogue catalogue;
    QString error;
    if (!catalogue.loadFile(options.contractsPath, &error)) {
        std::fprintf(stderr, "contracts: %s\n", qPrintable(error));
        return 1;
    }
    qv::demo::AccountStore accounts;
    if (!accounts.loadFile(options.accountsPath, &error)) {
        std::fprintf(stderr, "accounts: %s\n", qPrintable(error));
        return 1;
    }

    qv::demo::DemoServer server(options, std::move(catalogue), std::move(accounts));
    // The server's log goes to standard output, one line each, as it happens.
    server.setLogSink([](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);

    const int rc = QCoreApplication::exec();
    server.log("shutting down");
    server.stop();
    // Let the farewell bytes and the closing handshakes go out.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    return rc;
}
