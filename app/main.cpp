// The program: builds the terminal in the program folder and runs the event loop until the main
// window closes.
#include <QApplication>
#include <QFontDatabase>

#include "account/web_engine_setup.h"
#include "app/terminal.h"

#define QV_STRINGIFY_(x) #x
#define QV_STRINGIFY(x) QV_STRINGIFY_(x)

int main(int argc, char** argv) {
    qv::prepareEmbeddedBrowser();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // The windows are laid out in twips for a narrow sans-serif face of Arial's metrics; with a
    // wider default face the grid columns would clip their texts.
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const QString version = QStringLiteral(
        QV_STRINGIFY(QV_VERSION_MAJOR) "." QV_STRINGIFY(QV_VERSION_MINOR) "." QV_STRINGIFY(QV_VERSION_PATCH));
    qv::Terminal terminal(qv::ProgramFolder::locate(), version);
    terminal.start();
    return app.exec();
}
