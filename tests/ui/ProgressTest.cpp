#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/MainForm.h"
#include "common/ProgressRunner.h"
#include "core/Error.h"

namespace dotsmith::ui {
namespace {

TEST(Progress, LongWorkShowsHowFarItHasComeAndTheWindowKeepsRunning) {
    TMainForm form;
    int largestShown = -1;
    int timerTicks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++timerTicks;  // the window's own events go on during the work
        if (auto* dialog = form.findChild<QProgressDialog*>("ProgressDialog"))
            largestShown = std::max(largestShown, dialog->value());
    });
    watch.start(20);
    RunWithProgress(&form, "Saving", [](const FileProgress& progress) {
        for (int row = 1; row <= 10; ++row) {
            std::this_thread::sleep_for(std::chrono::milliseconds(90));
            progress(row, 10);
        }
    });
    EXPECT_GT(timerTicks, 10);
    EXPECT_GE(largestShown, 500);  // shown after half a second, past half way
    EXPECT_EQ(form.findChild<QProgressDialog*>("ProgressDialog"), nullptr);  // gone when done
}

TEST(Progress, AnErrorOfTheWorkReachesTheCaller) {
    TMainForm form;
    EXPECT_THROW(RunWithProgress(&form, "Loading", [](const FileProgress&) { throw Error("damaged"); }), Error);
}

}  // namespace
}  // namespace dotsmith::ui
