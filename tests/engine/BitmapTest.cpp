#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "support/AllocationWatch.h"
#include "surface/Bitmap.h"
#include "surface/PictureMemory.h"
#include "core/Error.h"

namespace dotsmith {
namespace {

// Freed picture memory is kept for a picture of the same size only while
// as much is in use; the rest goes back to the system.
TEST(PictureMemory, KeepsFreedBlocksOnlyWhileAsMuchIsInUse) {
    const PictureMemoryUse start = PictureMemoryInUse();
    const size_t large = size_t(2000) * 1000 * 3;  // beyond what the heap serves
    {
        Bitmap painting(2000, 1000);
        const uint8_t* freedBlock = nullptr;
        {
            const Bitmap preview(2000, 1000);
            freedBlock = preview.Pixels().data();
        }
        EXPECT_GT(PictureMemoryInUse().kept, start.kept);
        const Bitmap next = Bitmap::Unfilled(2000, 1000);
        EXPECT_EQ(next.Pixels().data(), freedBlock);  // reused, already faulted in
        EXPECT_GE(PictureMemoryInUse().live, start.live + 2 * large);
    }
    // Nothing large in use any more: nothing kept either.
    EXPECT_EQ(PictureMemoryInUse().live, start.live);
    EXPECT_LE(PictureMemoryInUse().kept, start.live);
}

// Pictures are freed while a failed allocation unwinds, when no memory is to
// be had: giving their blocks back must not ask for any.
TEST(PictureMemoryDeathTest, FreeingLargePicturesAsksForNoMemory) {
    EXPECT_EXIT(
        {
            std::vector<Bitmap> pictures;
            for (const int height : {1000, 1000, 1200, 1500}) pictures.emplace_back(2000, height);
            {
                const testing::AllocationWatch noMemory({.budget = 0});
                while (!pictures.empty()) pictures.pop_back();
            }
            std::exit(PictureMemoryInUse().kept <= PictureMemoryInUse().live ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Bitmap, NewBitmapIsWhiteAndUnmodified) {
    Bitmap b(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Pixel(x, y), kWhite);
    EXPECT_FALSE(b.Modified());
    EXPECT_TRUE(b.DirtyRect().IsEmpty());
}

TEST(Bitmap, PixelsOutsideReadInvalidAndWriteNothing) {
    Bitmap b(2, 2);
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(b.Pixel(x, y), kInvalidColour);
        b.SetPixel(x, y, kBlack);
    }
    EXPECT_FALSE(b.Modified());
}

TEST(Bitmap, StoresBlueGreenRedAndMarksDirty) {
    Bitmap b(4, 4);
    b.SetPixel(1, 2, RGB(1, 2, 3));
    const uint8_t* p = std::as_const(b).ScanLine(2) + 3;
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);
    EXPECT_TRUE(b.Modified());
    b.SetPixel(3, 0, kBlack);
    EXPECT_EQ(b.TakeDirtyRect(), (Rect{1, 0, 4, 3}));
    EXPECT_TRUE(b.DirtyRect().IsEmpty());
}

TEST(Bitmap, ResizeKeepsTopLeftAndFillsAddedArea) {
    Bitmap b(2, 2);
    b.SetPixel(1, 1, kBlack);
    b.SetSize(3, 3, RGB(255, 0, 0));
    EXPECT_EQ(b.Pixel(1, 1), kBlack);
    EXPECT_EQ(b.Pixel(0, 0), kWhite);
    EXPECT_EQ(b.Pixel(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(b.Pixel(0, 2), RGB(255, 0, 0));
    b.SetSize(1, 1);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Pixel(0, 0), kWhite);
}

TEST(Bitmap, RefusesSizesItCannotHold) {
    EXPECT_THROW(Bitmap(100000, 100000), Error);
    Bitmap b(1, 1);
    EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), Error);
    EXPECT_EQ(b.Width(), 1);
    // Sizes whose product wraps 64 bits are refused too.
    EXPECT_THROW(CheckPictureSize(4611686018427388004, 4), Error);
    EXPECT_THROW(CheckPictureSize(INT64_MAX, 0), Error);
}

}  // namespace
}  // namespace dotsmith
