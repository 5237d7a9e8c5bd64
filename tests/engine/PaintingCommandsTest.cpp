/*
 * Tests the canvas painting commands (whitening, pasting at the origin, stretching, flips and
 * quarter turns) and the print rectangle. A numbered picture encodes each pixel's source
 * coordinates in its colour, so one pixel read after a command tells where it came from, and
 * Origin recomputes that colour for comparison. One test also runs the canvas-free picture
 * operations beside the canvas commands and requires identical pixels.
 */
#include <gtest/gtest.h>

#include "canvas/PaintingCommands.h"
#include "core/Error.h"
#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

class PaintingCommands : public testing::CanvasFixture {
protected:
    // A picture whose every pixel tells where it came from.
    static Bitmap Numbered(int w, int h) {
        Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x % 256, y % 256, (x / 256) * 16 + y / 256));
        return b;
    }
    static Colour Origin(int x, int y) { return RGB(x % 256, y % 256, (x / 256) * 16 + y / 256); }
};

TEST_F(PaintingCommands, WhitenKeepsTheSize) {
    canvas.SetPicture(Numbered(30, 20));
    WhitenPainting(canvas);
    EXPECT_EQ(canvas.Width(), 30);
    // A fresh Bitmap is white, so this compares against an all-white picture of the same size.
    EXPECT_EQ(canvas.Picture().Pixels(), Bitmap(30, 20).Pixels());
    EXPECT_EQ(canvas.Canvas().GetCopyMode(), CopyMode::SrcCopy);
}

TEST_F(PaintingCommands, PasteDrawsAtTheOriginAndCutsOffTheRest) {
    PasteAtOrigin(canvas, Numbered(400, 300));
    // The canvas ends 250 by 250, so only the pasted picture's unscaled top-left 250 by 250
    // survives.
    EXPECT_EQ(canvas.Width(), 250);
    EXPECT_EQ(canvas.Height(), 250);
    EXPECT_EQ(canvas.Picture().Pixel(249, 249), Origin(249, 249));
    EXPECT_EQ(canvas.Picture().Pixel(0, 0), Origin(0, 0));
}

TEST_F(PaintingCommands, StretchDoublesColumnsAndKeepsEverySecondRow) {
    canvas.SetPicture(Numbered(100, 100));
    Stretch(canvas, 200, 50);
    ASSERT_EQ(canvas.Width(), 200);
    ASSERT_EQ(canvas.Height(), 50);
    // Every second row is kept, starting with row 0 or row 1.
    const int firstRow = GreenOf(canvas.Picture().Pixel(0, 0));
    ASSERT_LE(firstRow, 1);
    // Column x comes from x / 2 because the width doubled; rows and columns are sampled sparsely
    // to keep the loop short.
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 200; x += 3)
            EXPECT_EQ(canvas.Picture().Pixel(x, y), Origin(x / 2, 2 * y + firstRow)) << x << "," << y;
}

TEST_F(PaintingCommands, QuarterTurnsCountCounterClockwise) {
    struct Case {
        const char* operation;
        int width, height;
        Point topLeftCameFrom;  // which old pixel lands at the new (0, 0)
    };
    const Case cases[] = {
        {"rot90", 200, 300, {299, 0}},     // the former top-right corner
        {"rot180", 300, 200, {299, 199}},
        {"rot270", 200, 300, {0, 199}},    // the former bottom-left corner
        {"fliphoriz", 300, 200, {0, 199}},
        {"flipvert", 300, 200, {299, 0}},
    };
    for (const Case& c : cases) {
        canvas.SetPicture(Numbered(300, 200));
        FlipOrRotate(canvas, c.operation);
        EXPECT_EQ(canvas.Width(), c.width) << c.operation;
        EXPECT_EQ(canvas.Height(), c.height) << c.operation;
        EXPECT_EQ(canvas.Picture().Pixel(0, 0), Origin(c.topLeftCameFrom.x, c.topLeftCameFrom.y)) << c.operation;
    }
    // An unknown operation name is refused with Error.
    EXPECT_THROW(FlipOrRotate(canvas, "rot45"), Error);
}

// The command line works on pictures without a canvas: the same operations
// must give the canvas's pictures, odd sizes and single pixels included.
TEST_F(PaintingCommands, PictureOperationsGiveTheCanvasCommandsResults) {
    // The sizes include one pixel and odd widths and heights.
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {7, 5}, {2, 9}}) {
        for (const char* operation : {"fliphoriz", "flipvert", "rot90", "rot180", "rot270"}) {
            canvas.SetPicture(Numbered(w, h));
            FlipOrRotate(canvas, operation);
            const Bitmap alone = FlippedOrRotated(canvas.PaintFX, Numbered(w, h), operation);
            EXPECT_EQ(alone.Width(), canvas.Width()) << operation << " " << w << "x" << h;
            EXPECT_EQ(alone.Pixels(), canvas.Picture().Pixels()) << operation << " " << w << "x" << h;
        }
        // Target sizes shrink to one pixel, double the width, and grow each side by an odd amount.
        for (const auto& [sw, sh] : {std::pair{1, 1}, {2 * w, h}, {w + 3, 2 * h + 1}}) {
            canvas.SetPicture(Numbered(w, h));
            Stretch(canvas, sw, sh);
            EXPECT_EQ(Stretched(Numbered(w, h), sw, sh).Pixels(), canvas.Picture().Pixels()) << sw << "x" << sh;
        }
    }
}

TEST(PrintRectangle, ScalesFromTheMarginWithoutMirroring) {
    // Every case starts at (200, 200), and right and bottom stay beyond it, so neither axis is
    // mirrored.
    EXPECT_EQ(PrintRectangle(250, 250), (Rect{200, 200, 1692, 1692}));
    EXPECT_EQ(PrintRectangle(100, 50), (Rect{200, 200, 677, 338}));
    // Too small to reach past the margin: keeps its scale from the margin.
    EXPECT_EQ(PrintRectangle(29, 10), (Rect{200, 200, 396, 268}));
    EXPECT_EQ(PrintRectangle(30, 29), (Rect{200, 200, 203, 396}));
}

}  // namespace
}  // namespace dotsmith
