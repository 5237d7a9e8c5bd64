// A tablet pen on the canvas: synthesised tablet events, as the window system
// hands them to the widget, with their pressure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointingDevice>
#include <QTabletEvent>
#include <cmath>
#include <sstream>

#include "WindowInput.h"
#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "canvas/CanvasWidget.h"
#include "canvas/Replay.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {
namespace {

using testing::Same;

// Owned by the application, so that it goes while the toolkit is still there
// rather than among the program's last destructors.
const QPointingDevice* Stylus() {
    static const QPointingDevice* pen = new QPointingDevice(
        "test stylus", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(), QPointingDeviceUniqueId(),
        qApp);
    return pen;
}

// One tablet event at a picture point (the view is at 1:1), written down as
// a script line the way the canvas took it.
void SendPen(QWidget& view, QEvent::Type type, QPoint at, double pressure, std::string& script) {
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, Stylus(), QPointF(at), view.mapToGlobal(QPointF(at)), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, held);
    QApplication::sendEvent(&view, &event);
    EXPECT_TRUE(event.isAccepted());
    const char* command = type == QEvent::TabletPress ? "down left " : type == QEvent::TabletMove ? "move " : "up left ";
    std::ostringstream line;
    line << command << at.x() << ' ' << at.y() << " pressure " << pressure << '\n';
    script += line.str();
}

int BlackRowsAt(const Bitmap& picture, int x) {
    int rows = 0;
    for (int y = 0; y < picture.Height(); ++y) rows += picture.Pixel(x, y) == kBlack;
    return rows;
}

TEST(PenTablet, PressureSetsTheWidthByTheCurveAndTheStrokeReplaysByteForByte) {
    TMainForm form;
    form.SelectTool("freehand");
    form.Painting().Canvas().SetPenWidth(16);
    TToolOptions& options = form.Windows().ToolOptions();
    options.findChild<QComboBox*>("PressureUse")->setCurrentText("Width");
    options.findChild<QComboBox*>("PressureCurve")->setCurrentText("Firm");
    std::string script = "pen width 16\nset PressureUse width\nset PressureCurve firm\nset Shape freehand\n";
    CanvasWidget& view = form.PaintingView();
    SendPen(view, QEvent::TabletPress, {10, 120}, 0.1, script);
    for (int tenths = 1; tenths <= 10; ++tenths) SendPen(view, QEvent::TabletMove, {10 + 22 * tenths, 120}, tenths / 10.0, script);
    SendPen(view, QEvent::TabletRelease, {230, 120}, 1.0, script);

    const Bitmap drawn = form.Painting().Picture();
    for (int tenths = 1; tenths <= 10; ++tenths) {
        const double pressure = tenths / 10.0;
        const int expected = std::max(1, int(std::nearbyint(16 * pressure * pressure)));
        EXPECT_EQ(BlackRowsAt(drawn, 10 + 22 * tenths - 11), expected) << "at pressure " << pressure;
    }
    EXPECT_EQ(form.Painting().Canvas().GetPen().width, 16);

    ResetGesture();
    TkryDrawImage replayed;
    SetUpStartingPainting(replayed);
    std::istringstream lines(script);
    RunReplayScript(replayed, lines);
    EXPECT_TRUE(Same(replayed.Picture(), drawn)) << script;
}

// A mouse after the pen draws as a mouse always did: the pressure goes with the pen.
TEST(PenTablet, AMouseAfterThePenHasNoPressure) {
    TMainForm form;
    form.SelectTool("freehand");
    form.Painting().Canvas().SetPenWidth(10);
    form.Painting().PenPressureUse = PressureUse::Width;
    std::string ignored;
    SendPen(form.PaintingView(), QEvent::TabletPress, {10, 30}, 0.1, ignored);
    SendPen(form.PaintingView(), QEvent::TabletRelease, {10, 30}, 0.1, ignored);
    testing::Drag(form.PaintingView(), {20, 200}, {220, 200});
    EXPECT_EQ(BlackRowsAt(form.Painting().Picture(), 120), 10);
}

}  // namespace
}  // namespace dotsmith::ui
