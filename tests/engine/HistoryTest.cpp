/*
 * Tests for History, the undo store that each test drives the same way: Reset takes a picture's
 * starting state and document name, then changes to the Bitmap alternate with Record, Undo and
 * Redo. Record returns whether it took a step, comparing the picture with the last recorded state,
 * inside a hint rectangle when one is given. The tests check restored pixels, the document name
 * each step carries, the step and byte counts under the bounds passed at construction, and the
 * saved mark.
 */
#include <gtest/gtest.h>

#include <functional>

#include "canvas/History.h"
#include "support/HistoryPictures.h"

namespace dotsmith {
namespace {

using testing::Pattern;
using testing::Same;

// Fills the half-open box, columns left to right - 1 and rows top to bottom - 1, so {0, 0, 100,
// 100} covers a whole 100 x 100 picture.
void FillBox(Bitmap& b, Rect r, Colour c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) b.SetPixel(x, y, c);
}

TEST(History, UndoThenRedoIsBitIdenticalForEveryKindOfChange) {
    // Pixel edits, growing and shrinking sizes and a wholesale Assign are all covered, since a
    // step may hold a changed area or a whole picture.
    const std::pair<const char*, std::function<void(Bitmap&)>> changes[] = {
        {"one pixel", [](Bitmap& b) { b.SetPixel(3, 4, kBlack); }},
        {"a box", [](Bitmap& b) { FillBox(b, {2, 2, 9, 6}, RGB(1, 2, 3)); }},
        {"scattered pixels", [](Bitmap& b) { b.SetPixel(0, 0, kBlack); b.SetPixel(19, 14, kBlack); }},
        {"a larger size", [](Bitmap& b) { b.SetSize(25, 18, RGB(9, 9, 9)); }},
        {"a smaller size", [](Bitmap& b) { b.SetSize(7, 3); }},
        {"a new picture", [](Bitmap& b) { b.Assign(Bitmap(20, 15)); }},
    };
    for (const auto& [name, change] : changes) {
        Bitmap picture = Pattern(20, 15);
        History history;
        history.Reset(picture, "a.png");
        const Bitmap before = picture;
        change(picture);
        // ASSERT, because without a recorded step the Undo and Redo below would have nothing to
        // trade.
        ASSERT_TRUE(history.Record(picture, "a.png")) << name;
        const Bitmap after = picture;
        history.Undo(picture);
        EXPECT_TRUE(Same(picture, before)) << name;
        history.Redo(picture);
        EXPECT_TRUE(Same(picture, after)) << name;
        // A second Undo shows that Redo left the step able to be undone again.
        history.Undo(picture);
        EXPECT_TRUE(Same(picture, before)) << name << " (second undo)";
    }
}

TEST(History, StoresOnlyTheRectangleThatDiffersInsideTheHint) {
    Bitmap picture = Pattern(400, 300);
    History history;
    history.Reset(picture, "");
    picture.SetPixel(100, 50, kBlack);
    picture.SetPixel(103, 52, kBlack);
    // The changed pixels (100, 50) and (103, 52) span a 4 x 3 area, 36 bytes at 3 a pixel; 1024
    // bounds whatever else a step holds.
    EXPECT_TRUE(history.Record(picture, "", {0, 0, 400, 300}));
    EXPECT_LT(history.Bytes(), 4 * 3 * 3 + 1024);  // a 4 x 3 area
    EXPECT_FALSE(history.Record(picture, ""));      // nothing new
    picture.SetPixel(5, 5, RGB(1, 1, 1));
    // The hint excludes (5, 5), so Record finds no difference within it and takes no step.
    EXPECT_FALSE(history.Record(picture, "", {200, 200, 300, 300}));  // outside the hint
}

TEST(History, CarriesTheDocumentNameOfNewAndLoad) {
    Bitmap picture = Pattern(10, 10);
    History history;
    history.Reset(picture, "old.bmp");
    picture.Assign(Bitmap(5, 5));
    history.Record(picture, "New Painting");
    history.Undo(picture);
    // Undo also restores the name the step's starting state had.
    EXPECT_EQ(history.Document(), "old.bmp");
    EXPECT_EQ(picture.Width(), 10);
    history.Redo(picture);
    EXPECT_EQ(history.Document(), "New Painting");

    history.Rename("saved.png");  // Save As: later steps keep the new name
    picture.SetPixel(0, 0, kBlack);
    history.Record(picture, "saved.png");
    history.Undo(picture);
    EXPECT_EQ(history.Document(), "saved.png");
}

TEST(History, EvictsTheOldestStepsPastItsBounds) {
    Bitmap picture(100, 100);
    // Each fill changes all 10000 pixels, about 30000 bytes, so of five such steps only the two
    // newest stay under maxBytes.
    History history({.maxSteps = 100, .maxBytes = 3 * 30000});  // room for about three 100 x 100 steps
    history.Reset(picture, "");
    for (int i = 0; i < 5; ++i) {
        FillBox(picture, {0, 0, 100, 100}, RGB(i, i, i));
        history.Record(picture, "");
    }
    EXPECT_EQ(history.Steps(), 2u);
    EXPECT_LE(history.Bytes(), 3u * 30000);
    while (history.CanUndo()) history.Undo(picture);
    // The picture ends grey 4; undoing the two kept steps gives grey 3, then grey 2.
    EXPECT_EQ(picture.Pixel(50, 50), RGB(2, 2, 2));  // steps 0 and 1 are gone: undo stops after them

    // With only maxSteps set, five one-pixel steps leave the newest three.
    History counted({.maxSteps = 3});
    counted.Reset(picture, "");
    for (int i = 0; i < 5; ++i) {
        picture.SetPixel(i, 0, kBlack);
        counted.Record(picture, "");
    }
    EXPECT_EQ(counted.Steps(), 3u);
}

// Undoing a resize trades the step's whole picture for the painting's, so the
// step's size changes; dropping the redo branch afterwards must subtract what
// the step holds then. Real sizes: a 4000 x 3000 picture is 36 MB.
TEST(History, ByteCountStaysExactWhenResizesAreUndoneAndTheirBranchDropped) {
    const struct {
        const char* name;
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {"enlarged", 100, 100, 4000, 3000},
        {"shrunk", 4000, 3000, 100, 100},
    };
    constexpr int kRounds = 20;
    for (const auto& c : cases) {
        Bitmap picture(c.fromWidth, c.fromHeight);
        History history;  // 512 MiB: the rounds below fit many times over
        history.Reset(picture, "");
        for (int i = 0; i < kRounds; ++i) {
            picture.SetSize(c.toWidth, c.toHeight);
            history.Record(picture, "");
            history.Undo(picture);
            ASSERT_EQ(picture.Width(), c.fromWidth) << c.name;
            picture.SetPixel(i, 0, kBlack);  // a new branch drops the resize
            history.Record(picture, "");
        }
        EXPECT_EQ(history.Steps(), size_t(kRounds)) << c.name;
        // Each kept step holds one pixel; a dropped resize still counted at its 36 MB would break
        // this bound.
        EXPECT_LT(history.Bytes(), size_t(kRounds) * 1024) << c.name;  // one pixel a step
        int undos = 0;
        for (; history.CanUndo(); ++undos) history.Undo(picture);
        EXPECT_EQ(undos, kRounds) << c.name;
        // Round 0 set (0, 0), so undoing every step brings back the untouched white of a new
        // Bitmap.
        EXPECT_EQ(picture.Pixel(0, 0), kWhite) << c.name;
    }
}

TEST(History, ByteCountFollowsTheWholePictureAStepHoldsAfterUndo) {
    Bitmap picture(100, 100);
    History history;
    history.Reset(picture, "");
    picture.SetSize(4000, 3000);
    history.Record(picture, "");
    const size_t small = history.Bytes();
    EXPECT_LT(small, size_t(100 * 100 * 3 + 1024));
    history.Undo(picture);  // the step now keeps the large picture
    // 4000 x 3000 x 3 = 36,000,000 bytes, now held by the undone step.
    EXPECT_GE(history.Bytes(), size_t(4000) * 3000 * 3);
    history.Redo(picture);
    EXPECT_EQ(history.Bytes(), small);

    // 40 << 20 is 41,943,040 bytes: above one 36,000,000-byte picture, below two.
    History bounded({.maxBytes = 40u << 20});  // one large picture fits, two do not
    bounded.Reset(picture, "");
    for (int i = 0; i < 3; ++i) {
        // Sizes alternate 100 x 100, 4000 x 3000, 100 x 100, so the large picture enters and
        // leaves the steps.
        picture.SetSize(i % 2 ? 4000 : 100, i % 2 ? 3000 : 100);
        bounded.Record(picture, "");
        EXPECT_LE(bounded.Bytes(), 40u << 20) << "after step " << i;
    }
}

TEST(History, KnowsWhenUndoAndRedoComeBackToTheSavedState) {
    Bitmap picture = Pattern(10, 10);
    History history;
    history.Reset(picture, "a.png");
    // The state Reset takes counts as saved.
    EXPECT_TRUE(history.AtSaved());
    picture.SetPixel(1, 1, kBlack);
    history.Record(picture, "a.png");
    EXPECT_FALSE(history.AtSaved());
    history.MarkSaved();
    picture.SetPixel(2, 2, kBlack);
    history.Record(picture, "a.png");
    history.Undo(picture);
    // Undoing the step recorded after MarkSaved returns exactly to the marked state.
    EXPECT_TRUE(history.AtSaved());
    history.Undo(picture);
    EXPECT_FALSE(history.AtSaved());
    picture.SetPixel(3, 3, kBlack);  // a new branch: the saved state cannot come back
    history.Record(picture, "a.png");
    history.Undo(picture);
    history.Redo(picture);
    EXPECT_FALSE(history.AtSaved());
}

}  // namespace
}  // namespace dotsmith
