#include "account/web_engine_setup.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

namespace qv {

void prepareEmbeddedBrowser() {
#ifdef QV_HAVE_WEBENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

}  // namespace qv
