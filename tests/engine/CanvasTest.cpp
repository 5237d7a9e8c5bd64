/*
 * Checks TkryDrawImage, the drawing canvas: its defaults on construction, capturing the picture or
 * a selection into WorkBitmap, the colour-picked callback and the fresh drawing surface that comes
 * with a new picture. Selection and copy mode live in the shared Gesture() state, which tests set
 * before calling CaptureSelection. Small geometry and colour helpers are checked with worked
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/DrawImage.h"
#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

using testing::CanvasFixture;

TEST(Canvas, ConstructedCanvasIsLoadedWithItsDefaults) {
    // Gesture state is shared, so it is reset to get the constructor's selection, the whole 256 by
    // 256 picture.
    ResetGesture();
    TkryDrawImage canvas;
    EXPECT_EQ(canvas.Width(), 256);
    EXPECT_EQ(canvas.Height(), 256);
    EXPECT_EQ(canvas.Picture().Pixel(0, 0), kWhite);
    EXPECT_EQ(canvas.Picture().Pixel(255, 255), kWhite);
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Clear);
    EXPECT_EQ(canvas.Canvas().GetPen().color, kBlack);
    EXPECT_EQ(canvas.Shape, "line");
    EXPECT_EQ(canvas.stars, 1);
    EXPECT_EQ(canvas.starpoints, 5);
    EXPECT_EQ(canvas.blocks, 32);
    EXPECT_EQ(canvas.spirals, 3);
    EXPECT_FALSE(canvas.polygonchecked);
    EXPECT_EQ(Gesture().SelectionRect, (Rect{0, 0, 256, 256}));
}

TEST_F(CanvasFixture, CaptureWholePictureCopiesEveryPixel) {
    Bitmap picture(250, 180);
    picture.SetPixel(0, 0, RGB(1, 2, 3));
    picture.SetPixel(249, 179, RGB(4, 5, 6));
    picture.SetPixel(100, 50, RGB(7, 8, 9));
    canvas.SetPicture(picture);
    canvas.CaptureWholePicture();
    // The selection holds inclusive corners: a 250 by 180 picture gives 0, 0, 249, 179.
    EXPECT_EQ(Gesture().SelectionRect, (Rect{0, 0, 249, 179}));
    EXPECT_EQ(canvas.WorkBitmap.Width(), 250);
    EXPECT_EQ(canvas.WorkBitmap.Height(), 180);
    EXPECT_EQ(canvas.WorkBitmap.Pixels(), picture.Pixels());
}

TEST_F(CanvasFixture, CaptureSelectionByInvertStoresInvertedPixels) {
    canvas.Picture().SetPixel(11, 21, RGB(10, 20, 30));
    // Inclusive corners, so 10 to 12 by 20 to 22 is 3 by 3 pixels.
    Gesture().SelectionRect = {10, 20, 12, 22};
    Gesture().WorkCopyMode = CopyMode::SrcInvert;
    canvas.ClearWorkBitmap(kWhite);
    canvas.CaptureSelection();
    ASSERT_EQ(canvas.WorkBitmap.Width(), 3);
    ASSERT_EQ(canvas.WorkBitmap.Height(), 3);
    // Inverting gives 255 minus each channel: 255 - 10 = 245, and so on; the white pixel at the
    // corner becomes black.
    EXPECT_EQ(canvas.WorkBitmap.Pixel(1, 1), RGB(245, 235, 225));
    EXPECT_EQ(canvas.WorkBitmap.Pixel(0, 0), kBlack);
}

TEST_F(CanvasFixture, SelectionDraggedBackwardsCapturesTheSameArea) {
    canvas.Picture().SetPixel(10, 20, RGB(10, 20, 30));
    // The corners are given in reverse, yet the same 3 by 3 area starting at (10, 20) is captured.
    Gesture().SelectionRect = {12, 22, 10, 20};
    Gesture().WorkCopyMode = CopyMode::SrcCopy;
    canvas.ClearWorkBitmap(kWhite);
    canvas.CaptureSelection();
    ASSERT_EQ(canvas.WorkBitmap.Width(), 3);
    EXPECT_EQ(canvas.WorkBitmap.Pixel(0, 0), RGB(10, 20, 30));
}

TEST(CanvasGeometry, RotateAndPointAlong) {
    // Rotating (10, 0) about the origin by a quarter turn gives (0, 10); PointAlong with 0.5 gives
    // the midpoint.
    EXPECT_EQ(RotatePoint({0, 0}, {10, 0}, std::numbers::pi / 2), (Point{0, 10}));
    EXPECT_EQ(RotatePoint({5, 5}, {5, 0}, std::numbers::pi), (Point{5, 10}));
    EXPECT_EQ(PointAlong({0, 0}, {10, 20}, 0.5), (Point{5, 10}));
    EXPECT_EQ(PointAlong({3, 4}, {13, 4}, 1.0), (Point{13, 4}));
    EXPECT_EQ(PointAlong({3, 4}, {3, 4}, 0.7), (Point{3, 4}));
}

TEST(CanvasGeometry, MixColorsAveragesEachChannel) {
    // Each channel is averaged and rounded down: (0 + 255) / 2 = 127, (100 + 101) / 2 = 100.
    EXPECT_EQ(MixColors(RGB(0, 100, 255), RGB(255, 101, 0)), RGB(127, 100, 127));
}

TEST_F(CanvasFixture, FireColorPickedWithoutHandlerDoesNothing) {
    // With no handler set, firing must do nothing and must not throw.
    canvas.FireColorPicked(kBlack);
    int calls = 0;
    canvas.onColorPicked = [&](TkryDrawImage& sender, Colour c) {
        EXPECT_EQ(&sender, &canvas);
        EXPECT_EQ(c, RGB(1, 2, 3));
        ++calls;
    };
    canvas.FireColorPicked(RGB(1, 2, 3));
    EXPECT_EQ(calls, 1);
}

TEST_F(CanvasFixture, NewPictureComesWithAFreshDrawingSurface) {
    canvas.Canvas().SetPenColor(RGB(255, 0, 0));
    canvas.Canvas().SetPenWidth(7);
    canvas.Canvas().SetBrushStyle(BrushStyle::Cross);
    // The new surface brings back a black pen of width 1 and a solid brush, and the new picture
    // counts as modified.
    canvas.SetPicture(Bitmap(10, 10));
    EXPECT_EQ(canvas.Canvas().GetPen().color, kBlack);
    EXPECT_EQ(canvas.Canvas().GetPen().width, 1);
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Solid);
    EXPECT_TRUE(canvas.Picture().Modified());
}

}  // namespace
}  // namespace dotsmith
