// The widgets need one application object for the whole run.

#include <gtest/gtest.h>

#include <QApplication>

#include "private_runtime_folder.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateRuntimeFolder runtime;
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
