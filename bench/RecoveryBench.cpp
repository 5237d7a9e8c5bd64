// The cost of recovery copies on a 4000 x 3000 painting: what the window's
// thread spends per copy, the background write itself, and pointer moves
// drawing while a copy is written.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <filesystem>

#include "BenchPictures.h"
#include "app/MainForm.h"
#include "app/commands/RecoveryCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/RecoveryWriter.h"
#include "canvas/CanvasWidget.h"
#include "formats/RecoveryFile.h"

namespace dotsmith::ui {
namespace {

Bitmap Photo() { return StripedBytes(4000, 3000); }

TMainForm& Form() {
    static TMainForm* form = [] {
        auto* f = new TMainForm;
        f->show();
        f->Painting().SetPicture(Photo());
        f->ToolMenu().RunScript("drag 10 10 20 20\n");  // modified, as a painting with unsaved changes
        return f;
    }();
    return *form;
}

// The snapshot and the hand-over to the worker: all the window's thread does.
void BM_RecoveryCopyOnWindowThread(benchmark::State& state) {
    RecoveryWriter& recovery = Form().Recovery().Writer();
    for (auto _ : state) {
        recovery.WriteNow();
        state.PauseTiming();
        recovery.WaitForWrite();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecoveryCopyOnWindowThread)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RecoveryWriteInBackground(benchmark::State& state) {
    const Bitmap picture = Photo();
    const std::string path = (std::filesystem::temp_directory_path() / "dotsmith-bench.recovery").string();
    for (auto _ : state) WriteRecoveryFile(path, {"/home/user/photo.png", true}, picture);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecoveryWriteInBackground)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void SendMove(QWidget* canvas, QPointF at, QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// Freehand moves, each with its repaint: with no copy being written (0), and
// while one always is (1).
void BM_PointerMove(benchmark::State& state) {
    const bool writing = state.range(0) != 0;
    TMainForm& form = Form();
    RecoveryWriter& recovery = form.Recovery().Writer();
    QWidget* canvas = &form.PaintingView();
    form.SelectTool("freehand");
    SendMove(canvas, {100, 100}, QEvent::MouseButtonPress, Qt::LeftButton);
    int step = 0;
    int64_t movesDuringWrite = 0;
    for (auto _ : state) {
        if (writing && !recovery.Writing()) {
            state.PauseTiming();
            recovery.WriteNow();
            state.ResumeTiming();
        }
        ++step;
        SendMove(canvas, {100.0 + step % 400, 100.0 + (step / 400) % 400}, QEvent::MouseMove, Qt::LeftButton);
        QApplication::processEvents();
        movesDuringWrite += recovery.Writing();
    }
    SendMove(canvas, {100, 100}, QEvent::MouseButtonRelease, Qt::NoButton);
    recovery.WaitForWrite();
    state.counters["during_write"] = double(movesDuringWrite) / double(state.iterations());
}
BENCHMARK(BM_PointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace dotsmith::ui

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The copies go to a folder of this run's own.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
