#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "canvas/DrawImage.h"
#include "canvas/Replay.h"
#include "support/RecordingHost.h"

namespace dotsmith::testing {

// A canvas in the program's starting state (250 x 250 white, solid white
// brush, black pen) with a fresh gesture state and a recording host.
class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture() {
        ResetGesture();
        SetUpStartingPainting(canvas);
    }

    void Replay(const std::string& script) {
        std::istringstream in(script);
        RunReplayScript(canvas, in);
    }

    // A white bitmap of the painting's size, with its surface's pen and brush
    // set as the canvas's: draw the expected picture on it.
    Bitmap Blank() const { return Bitmap(canvas.Width(), canvas.Height()); }

    static int CountDifferences(const Bitmap& a, const Bitmap& b) {
        int count = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) count += a.Pixel(x, y) != b.Pixel(x, y);
        return count;
    }

    void ExpectPicture(const Bitmap& expected) {
        ASSERT_EQ(canvas.Width(), expected.Width());
        ASSERT_EQ(canvas.Height(), expected.Height());
        EXPECT_EQ(CountDifferences(canvas.Picture(), expected), 0);
    }

    RecordingHost host;
    TkryDrawImage canvas{&host};
};

}  // namespace dotsmith::testing
