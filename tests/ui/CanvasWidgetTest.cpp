/*
 * Drives the painting view of a shown main form with synthetic mouse events and checks the
 * picture, the status bar and which areas were repainted. PaintRecorder is installed as an event
 * filter after the first processEvents, so the first full paint is left out and only later
 * repaints are collected. It adds up regions and never consumes an event. SquareOverlay supplies
 * bounds and drawing for the overlay test, which adds it, moves it, reports the move with
 * OverlayChanged and removes it again. The last two tests check how fractional pointer positions
 * map to pixels and that the view takes the picture's size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/MainForm.h"
#include "canvas/CanvasWidget.h"
#include "WindowInput.h"

namespace dotsmith::ui {
namespace {

// Remembers the area of every paint event a widget gets.
class PaintRecorder : public QObject {
public:
    // Union of every paint region seen so far. It is never cleared, so a test reads it after the
    // events it cares about.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the widget still handle the paint, so recording does not change
        // what is drawn.
        return false;
    }
};

using testing::SendMouse;

TEST(CanvasWidget, ForwardsTheGestureAndRepaintsOnlyWhatChanged) {
    TMainForm form;
    form.show();
    CanvasWidget& view = form.PaintingView();
    // Flushes the first full paint before the recorder is attached, so painted holds only the
    // repaints caused by the gesture.
    QApplication::processEvents();
    PaintRecorder recorder;
    view.installEventFilter(&recorder);

    // A press at (100,100) and a move to (110,104) with the left button held. The stroke spans x
    // 100..110 and y 100..104, which is 11 x 5 pixels, the box the repainted area must fit inside.
    SendMouse(&view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseMove, {110, 104}, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form.Painting().Picture().Pixel(100, 100), kBlack);  // the freehand stroke
    // Status field 1 shows the pointer's pixel as "x, y".
    EXPECT_EQ(form.StatusText(1), "110, 104");
    ASSERT_FALSE(recorder.painted.isEmpty());
    // On failure the message prints the repainted bounding box as x,y wxh.
    EXPECT_TRUE(QRect(100, 100, 11, 5).contains(recorder.painted.boundingRect()))
        << recorder.painted.boundingRect().x() << "," << recorder.painted.boundingRect().y() << " "
        << recorder.painted.boundingRect().width() << "x" << recorder.painted.boundingRect().height();

    // A move outside the canvas while the button is held still draws.
    SendMouse(&view, QEvent::MouseMove, {300, 104}, Qt::NoButton, Qt::LeftButton);
    // Column 249 is the last one of the starting 250-pixel-wide painting. The stroke towards x 300
    // must reach that edge.
    EXPECT_EQ(form.Painting().Picture().Pixel(249, 104), kBlack);
    SendMouse(&view, QEvent::MouseButtonRelease, {300, 104}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.StatusText(0), "");  // released outside: no click, no refresh yet
}

// A square outline that a tool would show while it is open.
class SquareOverlay : public CanvasOverlay {
public:
    // The outline's rectangle. A test moves it and then calls OverlayChanged.
    QRect square{20, 20, 10, 10};
    // With a one-pixel pen, drawRect covers one pixel past the rect's right and bottom, so the
    // bounds grow by one. (20,20,10,10) becomes 11 x 11, the size the repaint check expects.
    QRect Bounds(const CanvasWidget&) const override { return square.adjusted(0, 0, 1, 1); }
    void Paint(QPainter& painter, const CanvasWidget&) const override {
        painter.setPen(Qt::red);
        painter.drawRect(square);
    }
};

// An overlay shows above the picture without becoming part of it, and moving
// it repaints where it was and where it is, nothing else.
TEST(CanvasWidget, AnOverlayPaintsAboveThePictureAndRepaintsOnlyItsPlaces) {
    TMainForm form;
    form.show();
    CanvasWidget& view = form.PaintingView();
    QApplication::processEvents();
    // A copy of the picture taken before the overlay is added, to show that the overlay writes
    // nothing into it.
    const Bitmap before = form.Painting().Picture();
    SquareOverlay overlay;
    view.AddOverlay(overlay);
    QApplication::processEvents();
    // grab renders the widget with its overlays. Point (20,25) lies on the square's left edge.
    EXPECT_EQ(view.grab().toImage().pixelColor(20, 25), QColor(Qt::red));
    EXPECT_EQ(form.Painting().Picture().Pixels(), before.Pixels());

    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    // Moving 40 pixels right puts the square at (60,20). The old and new bounds, each 11 x 11,
    // must be the whole repainted region.
    overlay.square.translate(40, 0);
    view.OverlayChanged(overlay);
    QApplication::processEvents();
    EXPECT_EQ(recorder.painted, QRegion(QRect(20, 20, 11, 11)) + QRegion(QRect(60, 20, 11, 11)));
    EXPECT_EQ(view.grab().toImage().pixelColor(60, 25), QColor(Qt::red));
    // The old place shows the white picture again.
    EXPECT_EQ(view.grab().toImage().pixelColor(20, 25), QColor(Qt::white));
    // Detached here because overlay is destroyed before form, whose view it was added to.
    view.RemoveOverlay(overlay);
}

TEST(CanvasWidget, AFractionalPositionIsThePixelUnderThePointer) {
    TMainForm form;
    CanvasWidget& view = form.PaintingView();
    // Positions are floored, not rounded: 10.7 gives 10, -0.4 gives -1, and 249.99 stays in the
    // last column, 249.
    const std::pair<QPointF, const char*> cases[] = {
        {{10.7, 20.6}, "10, 20"}, {{10.0, 20.0}, "10, 20"}, {{-0.4, 5.5}, "-1, 5"}, {{249.99, 0.2}, "249, 0"}};
    for (auto [at, shown] : cases) {
        // A move with no button pressed. The form is never shown in this test.
        SendMouse(&view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(form.StatusText(1), shown) << at.x() << "," << at.y();
    }
}

TEST(CanvasWidget, FollowsThePicturesSize) {
    TMainForm form;
    form.Painting().SetPicture(Bitmap(40, 30));
    // RefreshFromPicture is called after SetPicture, and the view is then expected to take the
    // picture's 40 x 30 size.
    form.PaintingView().RefreshFromPicture();
    EXPECT_EQ(form.PaintingView().size(), QSize(40, 30));
}

}  // namespace
}  // namespace dotsmith::ui
