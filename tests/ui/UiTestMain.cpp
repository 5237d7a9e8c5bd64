#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // The window tests need no display: they run on Qt's offscreen platform
    // unless told otherwise (also when ctest lists them).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Dotsmith");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
