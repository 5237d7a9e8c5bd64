// The selection in the window on a 4000 x 3000 painting: a pointer move
// dragging floating pixels of 2000 x 2000, and one step of the marching
// outline, each to the repainted screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "BenchPictures.h"
#include "app/MainForm.h"
#include "app/commands/SelectCommands.h"
#include "canvas/CanvasWidget.h"
#include "selection/SelectionShapes.h"

namespace dotsmith::ui {
namespace {

// Builds the shared window once: 1280 x 1000 and shown, so sent events lead to real repaints. It
// opens a 4000 x 3000 picture and triggers the ellipse select tool through its action's object
// name. processEvents lets the show and the open be handled before the first benchmark.
TMainForm& Form() {
    static TMainForm* form = [] {
        auto* f = new TMainForm;
        f->resize(1280, 1000);
        f->show();
        f->Owner().Open(GrainyGradients(4000, 3000), "photo", "Open");
        f->findChild<QAction*>("Tool_Ellipse Select")->trigger();
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

// Builds the event in the view's coordinates with its global position from mapToGlobal. sendEvent
// delivers it at once, and the repaint it causes happens in the caller's processEvents.
void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    CanvasWidget& view = Form().PaintingView();
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void BM_MoveFloatingSelection(benchmark::State& state) {
    TMainForm& form = Form();
    form.Owner().Document().Select(RectangleMask(4000, 3000, {100, 100, 2100, 2100}));
    Send(QEvent::MouseButtonPress, {500.5, 500.5}, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Alternates between offsets of 0 and 3 pixels, so each move lands somewhere other than
        // the last.
        const double offset = (step++ % 2) ? 3 : 0;
        Send(QEvent::MouseMove, {500.5 + offset, 500.5 + offset}, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The release and CancelPendingEdit end the drag before the shared window is used by the next
    // benchmark.
    Send(QEvent::MouseButtonRelease, {500.5, 500.5}, Qt::LeftButton, Qt::NoButton);
    form.Owner().CancelPendingEdit();
    QApplication::processEvents();
}
BENCHMARK(BM_MoveFloatingSelection)->Unit(benchmark::kMillisecond);

void BM_MarchingOutlineStep(benchmark::State& state) {
    TMainForm& form = Form();
    form.Owner().Document().Select(EllipseMask(4000, 3000, {100, 100, 2100, 2100}, true));
    SelectionTools& tools = form.Selections().Tools();
    tools.ShowSelection();
    QApplication::processEvents();
    for (auto _ : state) {
        // Outline() returns a const reference, so const_cast is needed to advance the outline by
        // one step. processEvents then carries that step through to the repaint.
        const_cast<MarchingOutline&>(tools.Outline()).March();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MarchingOutlineStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotsmith::ui
