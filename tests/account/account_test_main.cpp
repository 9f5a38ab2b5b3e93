// The main of the account test programs: one QApplication, offscreen unless a platform was chosen,
// prepared for the news window's embedded browser before it is built.
#include <gtest/gtest.h>

#include <QApplication>

#include "account/web_engine_setup.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::prepareEmbeddedBrowser();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
