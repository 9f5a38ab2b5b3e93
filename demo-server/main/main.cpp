// quorvane-demo-server: the bundled demo dealing server. Reads its data files (by default from the
// demo/ folder beside the executable, or the installed share/quorvane/demo/), listens on 127.0.0.1
// and runs until it is asked to stop (SIGINT or SIGTERM; Ctrl+C or the console closed on Windows).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <cstdio>

#include "demo-server/demo_server.h"
#include "platform/platform.h"

namespace {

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
    // The stop request arrives on a thread of its own and is handled as an event of the loop.
    if (!qv::platform::watchStopRequests([&app] {
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        }))
        std::fprintf(stderr, "cannot watch the stop request; stop the server with SIGKILL\n");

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
