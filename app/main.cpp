// The program: builds the terminal in the program folder and runs the event loop until the main
// window closes. --version and --help answer on standard output before any window system is
// touched, so they work on a machine with no display (a package check, a support call).
#include <QApplication>
#include <QFontDatabase>
#include <cstdio>
#include <cstring>

#include "account/web_engine_setup.h"
#include "app/terminal.h"

#define QV_STRINGIFY_(x) #x
#define QV_STRINGIFY(x) QV_STRINGIFY_(x)

namespace {

constexpr const char* kVersion =
    QV_STRINGIFY(QV_VERSION_MAJOR) "." QV_STRINGIFY(QV_VERSION_MINOR) "." QV_STRINGIFY(QV_VERSION_PATCH);

constexpr const char* kHelp =
    "Usage: quorvane [--version] [--help] [Qt options]\n"
    "\n"
    "A desktop trading terminal: log on to the dealing house's server, watch prices, deal,\n"
    "place and cancel orders, follow trades, orders and positions.\n"
    "\n"
    "Options:\n"
    "  --version   print the version and exit\n"
    "  -h, --help  print this help and exit\n"
    "Any other option goes to Qt (for example -platform offscreen).\n"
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

}  // namespace

int main(int argc, char** argv) {
    if (const int rc = answerInformationOption(argc, argv); rc >= 0)
        return rc;
    qv::prepareEmbeddedBrowser();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // Ties the windows to the installed menu entry (its icon and name in the task switcher).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));
    // The windows are laid out in twips for a narrow sans-serif face of Arial's metrics; with a
    // wider default face the grid columns would clip their texts.
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    qv::Terminal terminal(qv::ProgramFolder::locate(), QString::fromLatin1(kVersion));
    terminal.start();
    return app.exec();
}
