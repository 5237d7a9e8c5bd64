#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#include "ModalDriver.h"
#include "WindowInput.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "common/ProgressRunner.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::Drag;
using testing::Same;
using testing::Trigger;

TEST(Progress, LongWorkShowsHowFarItHasComeAndTheWindowKeepsRunning) {
    TMainForm form;
    LongWork work;
    int largestShown = -1;
    int timerTicks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++timerTicks;  // the window's own events go on during the work
        if (auto* dialog = form.findChild<QProgressDialog*>("ProgressDialog"))
            largestShown = std::max(largestShown, dialog->value());
    });
    watch.start(20);
    work.Run(&form, "Saving", [](const FileProgress& progress) {
        for (int row = 1; row <= 10; ++row) {
            std::this_thread::sleep_for(std::chrono::milliseconds(90));
            progress(row, 10);
        }
    });
    EXPECT_GT(timerTicks, 10);
    EXPECT_GE(largestShown, 500);  // shown after half a second, past half way
    EXPECT_EQ(form.findChild<QProgressDialog*>("ProgressDialog"), nullptr);  // gone when done
}

TEST(Progress, AStepThatTellsNothingMovesTheBarToAndFroAndTheScaleComesBackAfterIt) {
    TMainForm form;
    LongWork work;
    // The work goes on to its next step once the window has shown the last one.
    std::atomic<int> stepShown{0};
    const auto awaitShown = [&](int step) {
        for (int turn = 0; turn < 3000 && stepShown < step; ++turn) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = form.findChild<QProgressDialog*>("ProgressDialog");
        if (!dialog) return;
        const bool busy = dialog->minimum() == 0 && dialog->maximum() == 0;
        if (stepShown == 0 && !busy && dialog->value() > 0) stepShown = 1;  // a third of the way
        if (stepShown == 1 && busy) stepShown = 2;
        if (stepShown == 2 && !busy && dialog->value() > dialog->maximum() / 2) stepShown = 3;
    });
    watch.start(10);
    work.Run(&form, "Saving", [&](const FileProgress& progress) {
        progress(1, 3);
        awaitShown(1);
        ReportUnmeasuredStep(progress);
        awaitShown(2);
        progress(2, 3);
        awaitShown(3);
        progress(3, 3);
    });
    EXPECT_EQ(stepShown, 3);
}

TEST(Progress, AnErrorOfTheWorkReachesTheCaller) {
    TMainForm form;
    LongWork work;
    EXPECT_THROW(work.Run(&form, "Loading", [](const FileProgress&) { throw Error("damaged"); }), Error);
}

// An error of another part of the program during the work opens its box over
// the progress: the box takes its keys, and the work and the program go on.
TEST(Progress, AMessageBoxOpenedDuringTheWorkIsAnsweredAndTheWorkEnds) {
    TMainForm form;
    form.show();
    LongWork work;
    std::atomic<bool> answered{false};
    QElapsedTimer waited;
    waited.start();
    QTimer::singleShot(0, [] { throw Error("Forced failure"); });  // shown by the application's guard
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box->windowHandle(), &escape);
        if (!box->isVisible()) {
            answered = true;
        } else if (waited.elapsed() > 10000) {
            box->done(0);  // unanswerable: closed behind the gate's back so that the test ends
        }
    });
    answer.start(20);
    work.Run(&form, "Saving", [&](const FileProgress&) {
        while (!answered && waited.elapsed() < 12000) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    EXPECT_TRUE(answered);
}

// The window's loads and saves, on a picture large enough that its work is
// still running when the window's event loop first turns.
class BusyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SavePictureFile(large.toStdString(), Bitmap(3000, 2000));
        form.show();
    }

    // Runs act from the first turn of the event loop, which the work's wait
    // provides; remembers whether the window was busy then.
    void WhileBusy(std::function<void()> act) {
        QTimer::singleShot(0, [this, act] {
            wasBusy = form.Files().Busy();
            act();
        });
    }
    void PressCancel() {
        WhileBusy([this] { form.findChild<QProgressDialog*>("ProgressDialog")->findChild<QPushButton*>()->click(); });
    }
    // A file dragged onto the window and let go: the drop goes where the
    // drag was taken in.
    void DropFile(const QString& path) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
    }
    void PressKey(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(form.windowHandle(), &press);
    }
    QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    const QString large = folder.filePath("large.bmp");
    TMainForm form;
    bool wasBusy = false;
};

TEST_F(BusyWindow, InputDuringASaveIsRefusedAndADropIsLoadedOnceItHasEnded) {
    const QString small = folder.filePath("small.bmp");
    SavePictureFile(small.toStdString(), Bitmap(30, 20));
    form.Files().LoadPicture(large);
    Drag(form.PaintingView(), {10, 10}, {200, 150});
    const Bitmap asSaved = form.Painting().Picture();
    WhileBusy([this, small] {
        Drag(form.PaintingView(), {300, 10}, {400, 150});
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        DropFile(small);
        form.close();
    });
    Trigger(form, "FileSave");
    ASSERT_TRUE(wasBusy);
    EXPECT_TRUE(Same(form.Painting().Picture(), asSaved));
    EXPECT_TRUE(Same(LoadPictureFile(large.toStdString()), asSaved));
    EXPECT_FALSE(form.Painting().Picture().Modified());
    EXPECT_TRUE(form.isVisible());

    QApplication::processEvents();  // the drop, handed on after the save
    EXPECT_EQ(form.Painting().Width(), 30);
    EXPECT_EQ(form.DocumentName(), small);
}

// A close asked for while the work runs waits for it, then runs as usual:
// after a load the window closes; after a cancelled save the painting is
// still modified, so the save question comes.
TEST_F(BusyWindow, ACloseDuringTheWorkWaitsAndThenAsksTheUsualQuestion) {
    bool visibleDuringWork = false;
    WhileBusy([this, &visibleDuringWork] {
        form.windowHandle()->close();
        QApplication::processEvents();
        visibleDuringWork = form.isVisible();
    });
    form.Files().LoadPicture(large);
    ASSERT_TRUE(wasBusy);
    EXPECT_TRUE(visibleDuringWork);
    EXPECT_EQ(form.DocumentName(), large);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());

    form.show();
    Drag(form.PaintingView(), {10, 10}, {200, 150});
    QString question;
    WhileBusy([this, &question] {
        form.windowHandle()->close();
        form.findChild<QProgressDialog*>("ProgressDialog")->findChild<QPushButton*>()->click();
        testing::AnswerMessageBox(QMessageBox::Cancel, &question);
    });
    Trigger(form, "FileSave");
    ASSERT_TRUE(wasBusy);
    EXPECT_TRUE(question.isEmpty());  // not asked during the work
    QApplication::processEvents();
    EXPECT_EQ(question, "Save changes to large.bmp?");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Painting().Picture().Modified());
}

TEST_F(BusyWindow, ACancelledSaveLeavesTheOldFileAndTheModifiedMark) {
    form.Files().LoadPicture(large);
    const QByteArray before = FileBytes(large);
    Drag(form.PaintingView(), {10, 10}, {200, 150});
    PressCancel();
    Trigger(form, "FileSave");
    ASSERT_TRUE(wasBusy);
    EXPECT_EQ(FileBytes(large), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"large.bmp"});
    EXPECT_TRUE(form.Painting().Picture().Modified());
}

TEST_F(BusyWindow, ACancelledLoadLeavesThePaintingAsItWas) {
    const QString small = folder.filePath("small.bmp");
    SavePictureFile(small.toStdString(), Bitmap(30, 20));
    form.Files().LoadPicture(small);
    PressCancel();
    form.Files().DropFiles({QUrl::fromLocalFile(large)});
    ASSERT_TRUE(wasBusy);
    EXPECT_EQ(form.Painting().Width(), 30);
    EXPECT_EQ(form.DocumentName(), small);
    EXPECT_FALSE(form.Painting().Picture().Modified());
}

}  // namespace
}  // namespace dotsmith::ui
