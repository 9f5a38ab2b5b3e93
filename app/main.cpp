// The program: builds the terminal in the program folder and runs the event loop until the main
// window closes. --version and --help answer on standard output before any window system is
// touched, so they work on a machine with no display (a package check, a support call).
#include <QApplication>
#include <QFontDatabase>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "account/web_engine_setup.h"
#include "app/demo_run.h"
#include "app/terminal.h"
#include "platform/platform.h"

#define QV_STRINGIFY_(x) #x
#define QV_STRINGIFY(x) QV_STRINGIFY_(x)

namespace {

constexpr const char* kVersion =
    QV_STRINGIFY(QV_VERSION_MAJOR) "." QV_STRINGIFY(QV_VERSION_MINOR) "." QV_STRINGIFY(QV_VERSION_PATCH);

constexpr const char* kHelp =
    "Usage: quorvane [--version] [--help] [--demo] [--trace] [--replay FILE [--replay-speed X]]\n"
    "                [Qt options]\n"
    "\n"
    "A desktop trading terminal: log on to the dealing house's server, watch prices, deal,\n"
    "place and cancel orders, follow trades, orders and positions.\n"
    "\n"
    "Options:\n"
    "  --version   print the version and exit\n"
    "  -h, --help  print this help and exit\n"
    "  --demo      try the terminal without a dealing house: starts the bundled demo server\n"
    "              on a free local port for this run only (log on as DEMO01, password demo1);\n"
    "              the server stops when the terminal exits; login.txt is left as it is\n"
    "  --trace     write every message of the connection, both directions, with its time to\n"
    "              WireTrace-yyyyMMdd-HHmmss.txt in the program folder (passwords masked);\n"
    "              also on with WireTrace=1 in the [Support] section of deploy.ini\n"
    "  --replay FILE\n"
    "              play a wire trace's server messages into the terminal, without a server\n"
    "  --replay-speed X\n"
    "              1 (the default) at the recorded pace, 10 ten times faster, 0 at once\n"
    "Qt's own options (for example -platform offscreen, -style fusion) go to Qt; any other option\n"
    "is refused with this text and exit code 2.\n"
    "\n"
    "Environment:\n"
    "  QUORVANE_HOME  the program folder (login.txt, deploy.ini, error.log, lang/, IMG/);\n"
    "                 by default the program's own folder when it holds lang/, else the\n"
    "                 user's data folder, filled from the installed files on first run.\n";

// The exit code when an argument asks for information only, or -1 to start the terminal. Only
// whole arguments count, and only up to a "--".
int answerInformationOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("Quorvane %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    return -1;
}

// How many values follow one of Qt's own options (-platform offscreen, --platform offscreen,
// -platform=offscreen, -reverse), or -1 when Qt does not know it either.
int qtOptionValues(const char* arg) {
    static constexpr const char* kWithValue[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display",    "geometry",
        "style",       "stylesheet",         "qmljsdebugger", "fontengine", "dialogs",
    };
    static constexpr const char* kFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};
    std::string name = arg + (std::strncmp(arg, "--", 2) == 0 ? 2 : 1);
    const size_t equals = name.find('=');
    const bool valueGiven = equals != std::string::npos;
    if (valueGiven)
        name.resize(equals);
    for (const char* option : kWithValue)
        if (name == option)
            return valueGiven ? 0 : 1;
    for (const char* flag : kFlags)
        if (name == flag && !valueGiven)
            return 0;
    return -1;
}

// Reads --trace, --replay FILE and --replay-speed X, and passes over --demo and Qt's own options.
// Returns false, after saying why on standard error, when an option is unknown (with the usage) or
// incomplete, or the trace cannot be read.
bool readOptions(int argc, char** argv, qv::WireOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "--trace") == 0) {
            options.trace = true;
        } else if (std::strcmp(arg, "--demo") == 0) {
            // Read by wantsDemo.
        } else if (arg[0] == '-' && std::strcmp(arg, "--replay") != 0 &&
                   std::strcmp(arg, "--replay-speed") != 0) {
            const int values = qtOptionValues(arg);
            if (values < 0) {
                std::fprintf(stderr, "quorvane: unknown option %s\n\n%s", arg, kHelp);
                return false;
            }
            i += values;
        } else if (std::strcmp(arg, "--replay") == 0 || std::strcmp(arg, "--replay-speed") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorvane: %s needs a value\n", arg);
                return false;
            }
            const char* value = argv[++i];
            if (std::strcmp(arg, "--replay-speed") == 0) {
                char* end = nullptr;
                options.replaySpeed = std::strtod(value, &end);
                if (end == value || *end != '\0') {
                    std::fprintf(stderr, "quorvane: --replay-speed takes a number, not %s\n", value);
                    return false;
                }
                continue;
            }
            std::ifstream file(value, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "quorvane: cannot open the wire trace %s\n", value);
                return false;
            }
            std::ostringstream text;
            text << file.rdbuf();
            try {
                qv::trace::Parsed parsed = qv::trace::parse(text.str());
                if (parsed.truncated)
                    std::fprintf(stderr, "quorvane: %s ends in a cut-off line; replaying what comes before it\n",
                                 value);
                options.replay = true;
                options.replayRecords = std::move(parsed.records);
            } catch (const qv::trace::TraceError& error) {
                std::fprintf(stderr, "quorvane: %s is not a wire trace that can be replayed: %s\n", value,
                             error.what());
                return false;
            }
        }
    }
    return true;
}

bool wantsDemo(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--demo") == 0)
            return true;
    }
    return false;
}

// Starts the demo server for this run and says where it listens. The run ends cleanly on a stop
// request, so the server is stopped with it.
bool startDemo(qv::DemoRun& demo, const qv::ProgramFolder& userFolder) {
    // Watched before the server starts: a stop request that came between the start and the watch
    // would end the program at once and leave the server running.
    qv::platform::watchStopRequests([] {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    QString error;
    if (!demo.start(qv::DemoRun::serverBesideProgram(QCoreApplication::applicationDirPath()), userFolder,
                    error)) {
        std::fprintf(stderr, "quorvane: --demo: %s\n", qPrintable(error));
        return false;
    }
    std::printf("demo server listening on 127.0.0.1:%u\n", static_cast<unsigned>(demo.port()));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int rc = answerInformationOption(argc, argv); rc >= 0)
        return rc;
    qv::WireOptions wire;
    if (!readOptions(argc, argv, wire))
        return 2;
    qv::prepareEmbeddedBrowser();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // Ties the windows to the installed menu entry (its icon and name in the task switcher).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));
    // The windows are laid out in twips for a narrow sans-serif face of Arial's metrics; with a
    // wider default face the grid columns would clip their texts.
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    qv::ProgramFolder folder = qv::ProgramFolder::locate();
    std::optional<qv::DemoRun> demo;  // outlives the terminal: the server stops after it
    if (wantsDemo(argc, argv)) {
        if (!startDemo(demo.emplace(), folder))
            return 1;
        folder = demo->folder();
    }
    qv::Terminal terminal(folder, QString::fromLatin1(kVersion), std::move(wire));
    terminal.start();
    return app.exec();
}
