/*
 * Sets process-wide browser settings before QApplication exists, and leaves an already set sandbox
 * variable untouched.
 */
#include "account/web_engine_setup.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "platform/platform.h"

namespace qv {

void prepareEmbeddedBrowser() {
#ifdef QV_HAVE_WEBENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (platform::runsAsRoot() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

}  // namespace qv
