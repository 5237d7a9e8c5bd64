// A tablet pen's pressure in the freehand pen, the pixel brushes and the
// airbrush, and the freehand pen's smoothing, through replay scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "canvas/PenPressure.h"
#include "core/Error.h"
#include "support/CanvasFixture.h"
#include "support/TestPictures.h"

namespace dotsmith {
namespace {

using testing::Same;

class PenPressure : public testing::CanvasFixture {
protected:
    // The rows a short horizontal stroke covers at column 60.
    int StrokeWidthAt(double pressure) {
        const std::string p = std::to_string(pressure);
        // Each call starts a new 250 x 250 canvas, but settings from earlier replays (shape, pen
        // width, PressureUse, PressureCurve) carry through it, as the first test relies on;
        // std::to_string writes six decimals, so 0.3 goes in as "0.300000".
        Replay("new 250 250\ndown left 40 100 pressure " + p + "\nmove 80 100 pressure " + p + "\nup left 80 100\n");
        int rows = 0;
        // Only black pixels count, so this measures a stroke drawn in black; column 60 lies midway
        // along the stroke from x 40 to x 80.
        for (int y = 0; y < canvas.Height(); ++y) rows += canvas.Picture().Pixel(60, y) == kBlack;
        return rows;
    }
};

TEST_F(PenPressure, WidthFollowsTheCurveFromLightToFullPressure) {
    Replay("set Shape freehand\npen width 20\nset PressureUse width\n");
    struct Curve {
        const char* name;
        double (*share)(double);
    };
    for (const Curve& curve : {Curve{"soft", [](double p) { return std::sqrt(p); }},
                               Curve{"linear", [](double p) { return p; }},
                               Curve{"firm", [](double p) { return p * p; }}}) {
        Replay(std::string("set PressureCurve ") + curve.name + "\n");
        for (int tenths = 1; tenths <= 10; ++tenths) {
            const double pressure = tenths / 10.0;
            // The curve's share of the 20-pixel pen, rounded, and never below one row: soft at 0.1
            // gives 20 * 0.316 = 6.3, so 6; firm at 0.3 gives 20 * 0.09 = 1.8, so 2; firm at 0.1
            // gives 0.2, which rounds to 0 and is raised to 1.
            const int expected = std::max(1, int(std::nearbyint(20 * curve.share(pressure))));
            EXPECT_EQ(StrokeWidthAt(pressure), expected) << curve.name << " at " << pressure;
        }
    }
    // Pressure scales each stroke without changing the width stored on the pen.
    EXPECT_EQ(canvas.Canvas().GetPen().width, 20);  // the pen itself is left as it was
}

// Pressure off, or a mouse's events, draw exactly what they drew before there was pressure.
TEST_F(PenPressure, OffOrWithoutPressureTheStrokesAreUnchanged) {
    const auto stroke = [](const std::string& pressure) {
        // An empty suffix leaves every event without a pressure, as a mouse sends them.
        std::string script = "down left 30 40" + pressure + "\n";
        for (int i = 1; i <= 12; ++i) {
            // Integer division spaces the twelve points along the line: at i = 6 the point is (30
            // + 85, 40 + 70) = (115, 110), and i = 12 lands on (200, 180), where the stroke is
            // lifted.
            script += "move " + std::to_string(30 + 170 * i / 12) + " " + std::to_string(40 + 140 * i / 12) + pressure + "\n";
        }
        return script + "up left 200 180\n";
    };
    for (const char* tool : {"freehand", "redbrush", "darkerbrush", "airbrush"}) {
        // The fixed seed makes the airbrush spray the same dots in all three replays, so the
        // pictures can be compared pixel for pixel.
        const std::string setUp = std::string("new 250 250\nset seed 5\nset AirBrush.Interval -1\npen width 9\nset Shape ") + tool + "\n";
        Replay(setUp + stroke(""));
        const Bitmap plain = canvas.Picture();
        Replay(setUp + "set PressureUse off\n" + stroke(" pressure 0.2"));
        EXPECT_TRUE(Same(canvas.Picture(), plain)) << tool << " with pressure off";
        Replay(setUp + "set PressureUse width\n" + stroke(""));
        EXPECT_TRUE(Same(canvas.Picture(), plain)) << tool << " from a mouse";
        // PressureUse survives "new", and the plain run of the next tool sets none, so it has to
        // be turned off here or that run would use width.
        Replay("set PressureUse off\n");
    }
}

TEST_F(PenPressure, BrushesTakeWidthAndTheAirbrushDensity) {
    const auto darkness = [&] {
        long sum = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) sum += 255 - RedOf(canvas.Picture().Pixel(x, y));
        return sum;
    };
    struct Case {
        const char* setting;
        const char* tool;
    };
    for (const Case& c : {Case{"set PressureUse width\npen width 12\n", "bluebrush"},
                          Case{"set PressureUse density\nset AirBrush.Intensity 80\n", "airbrush"},
                          Case{"set PressureUse width\nset AirBrush.Size 100\n", "airbrush"}}) {
        long marks[2];
        for (const double pressure : {0.3, 1.0}) {
            const std::string p = std::to_string(pressure);
            Replay(std::string("new 250 250\n") + c.setting + "set seed 1\nset AirBrush.Interval -1\nset Shape " + c.tool +
                   "\ndown left 100 100 pressure " + p + "\nmove 120 110 pressure " + p + "\nup left 120 110\n");
            // The bool picks the slot: 0.3 stores into marks[0] and 1.0 into marks[1].
            marks[pressure == 1.0] = darkness();
        }
        EXPECT_GT(marks[1], marks[0]) << c.setting << c.tool;
        // Even light pressure must leave some mark.
        EXPECT_GT(marks[0], 0) << c.setting << c.tool;
    }
}

TEST_F(PenPressure, SmoothingEvensOutAZigzagAndZeroFollowsThePointer) {
    std::string zigzag = "down left 20 100\n";
    // Points step 10 pixels to the right and alternate rows: odd steps go to row 80, even steps to
    // row 120.
    for (int i = 1; i <= 20; ++i) zigzag += "move " + std::to_string(20 + 10 * i) + (i % 2 ? " 80\n" : " 120\n");
    zigzag += "up left 220 120\n";
    const auto rowsTouched = [&] {
        int top = canvas.Height(), bottom = -1;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.Picture().Pixel(x, y) == kBlack) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top + 1;
    };
    Replay("set Shape freehand\n" + zigzag);
    const Bitmap plain = canvas.Picture();
    // Unsmoothed, the line reaches from row 80 to row 120 inclusive, which is 41 rows.
    EXPECT_EQ(rowsTouched(), 41);
    Replay("new 250 250\nset Smoothing 0\n" + zigzag);
    EXPECT_TRUE(Same(canvas.Picture(), plain));
    Replay("new 250 250\nset Smoothing 80\n" + zigzag);
    // Smoothed, the drawn path swings across fewer than half of the 41 rows.
    EXPECT_LT(rowsTouched(), 20);
}

TEST_F(PenPressure, ScriptsRefuseAPressureOutOfRangeAndUnknownChoices) {
    for (const char* line : {"move 1 1 pressure 1.5", "move 1 1 pressure -0.1", "move 1 1 pressure heavy",
                                    "set PressureUse tilt", "set PressureCurve steep", "set Smoothing 101"}) {
        // Each bad line is replayed alone and must throw Error: the pressures lie outside 0 to 1
        // or are not numbers, and 101 is above the largest smoothing the scripts accept.
        EXPECT_THROW(Replay(std::string(line) + "\n"), Error) << line;
    }
}

}  // namespace
}  // namespace dotsmith
