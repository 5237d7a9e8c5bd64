#include <gtest/gtest.h>

#include <QApplication>

// Leak checking is left to the engine tests: the toolkit and the print
// system keep caches and threads alive until the process ends.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    // The window tests need no display: they run on Qt's offscreen platform
    // unless told otherwise (also when ctest lists them).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Dotsmith");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
