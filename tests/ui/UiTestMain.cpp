#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "common/CommandGuard.h"

// Leak checking is left to the engine tests: the toolkit and the print
// system keep caches and threads alive until the process ends.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    // The window tests need no display: they run on Qt's offscreen platform
    // unless told otherwise (also when ctest lists them).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, so its top-level error handler is tested too.
    dotsmith::ui::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName("Dotsmith");
    QApplication::setApplicationName("Dotsmith");
    // Settings (recent files, folders) go to a folder of this run's own:
    // tests run side by side and never touch the user's.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
