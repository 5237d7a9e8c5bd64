/*
 * Drives the selection tools through a real main window, sending mouse and key events to its
 * painting view and then checking the selection mask, the painting's pixels and the undo list.
 * Each test starts from the fixture's 40 by 30 pattern at zoom 1, so widget and pixel coordinates
 * agree and a point such as 2.5 falls in the middle of pixel 2. Moving selected pixels goes
 * through a floating stage. While the pixels float, the painting is unchanged and the owner
 * reports a pending edit. Enter, an image effect or another tool commits them as one undo step,
 * and Escape or Undo drops them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QTest>

#include "app/commands/ImageCommands.h"
#include "app/commands/SelectCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "backdrops/QuickPreviewF.h"
#include "canvas/PaintingCommands.h"
#include "common/BitmapImage.h"
#include "selection/FloatingSelection.h"
#include "selection/SelectionEdits.h"
#include "selection/SelectionShapes.h"
#include "WindowInput.h"

namespace dotsmith::ui {
namespace {

using dotsmith::testing::Same;
using dotsmith::testing::Trigger;

// A picture whose every pixel differs from its neighbours.
Bitmap Pattern(int w, int h) {
    // Red follows x, green follows y and blue their exclusive or, so tests can compare single
    // pixels against the source position they should have come from.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x * 9, y * 7, (x ^ y) * 5));
    return b;
}

// A painting of a pattern at zoom 1, shown and active so that keys reach its shortcuts.
class SelectionWindow : public ::testing::Test {
protected:
    SelectionWindow() {
        // gtest builds a new fixture for each test, so every test gets its own form with a freshly
        // opened pattern.
        form.Owner().Open(Pattern(40, 30), "pattern", "Open");
        form.show();
        QApplication::setActiveWindow(&form);
        form.PaintingView().setFocus();
    }

    CanvasWidget& View() { return form.PaintingView(); }
    const Bitmap& Picture() { return form.Painting().Picture(); }
    const PaintingDocument& Document() { return form.Owner().Document(); }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {}) {
        // The global position is mapped from the view so both positions in the event name the same
        // point. sendEvent is synchronous, so the tool has handled the event when Mouse returns.
        QMouseEvent event(type, at, View().mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(&View(), &event);
    }
    // Sends a press, a move to the midpoint, a move to the end and a release, each with the same
    // modifiers, so the tool sees one move before the last. From (2.5, 3.5) to (11.5, 8.5), the
    // middle move lands at (7, 6).
    void DragWith(QPointF from, QPointF to, Qt::KeyboardModifiers keys = {}) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, keys);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, keys);
    }
    // A press and release at one point with no move between, which lets go of a selection as the
    // first test shows.
    void Click(QPointF at, Qt::KeyboardModifiers keys = {}) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
    }
    void Key(int key, Qt::KeyboardModifiers keys = {}) { QTest::keyClick(&View(), Qt::Key(key), keys); }
    void Choose(const char* tool) { Trigger(form, tool); }

    TMainForm form;
};

TEST_F(SelectionWindow, ToolsAndModesMakeTheMasksOfTheirShapes) {
    Choose("Tool_Rectangle Select");
    DragWith({2.5, 3.5}, {11.5, 8.5});  // pixels 2..11 by 3..8
    // Right and bottom edges are exclusive: pixels 2 to 11 give a right edge of 12.
    EXPECT_EQ(Document().Selection(), RectangleMask(40, 30, {2, 3, 12, 9}));
    DragWith({10.5, 3.5}, {19.5, 8.5}, Qt::ShiftModifier);  // adds
    // The union of columns 2..11 and 10..19 spans 2 to 19, so the right edge is 20. Both drags
    // cover the same rows 3..8.
    EXPECT_EQ(Document().Selection().Bounds(), (Rect{2, 3, 20, 9}));
    DragWith({5.5, 0.5}, {7.5, 29.5}, Qt::ControlModifier);  // subtracts a column
    // The Ctrl drag covers columns 5 to 7 in every row, so pixel 6 is cleared while column 8 keeps
    // its 255.
    EXPECT_EQ(Document().Selection().At(6, 5), 0);
    EXPECT_EQ(Document().Selection().At(8, 5), 255);
    Click({30.5, 20.5});  // a click lets go
    EXPECT_FALSE(Document().HasSelection());

    // The wand on a two-colour painting: the clicked half, then with Shift each pixel of its colour.
    Bitmap halves(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 10 || x >= 30) halves.SetPixel(x, y, kBlack);
    // Opening a new painting replaces the pattern. Columns 0..9 and 30..39 are black, and the
    // middle band keeps the new bitmap's starting colour.
    form.Owner().Open(halves, "halves", "Open");
    Key(Qt::Key_W);
    EXPECT_TRUE(form.findChild<QAction*>("Tool_Magic Wand")->isChecked());
    Click({2.5, 2.5});
    // A plain click takes only the black band joined to the clicked pixel: columns 0 to 9 in all
    // 30 rows, not the band from 30 to 39.
    EXPECT_EQ(Document().Selection(), RectangleMask(40, 30, {0, 0, 10, 30}));
    Click({2.5, 2.5}, Qt::ShiftModifier);
    // The expectation is WandMask called directly on the bitmap from pixel (0, 0), so it follows
    // whatever that function gives for these arguments.
    EXPECT_EQ(Document().Selection(), WandMask(halves, {0, 0}, 0, true));

    // A free outline of clicks, closed by Enter.
    Trigger(form, "SelectNone");
    Key(Qt::Key_F);
    for (const QPointF at : {QPointF(0, 0), QPointF(20, 0), QPointF(20, 20)}) Click(at);
    Key(Qt::Key_Return);
    // The clicks make a triangle with corners (0,0), (20,0) and (20,20). Its inside is where y is
    // below x, so (18, 2) is in and (2, 18) is out.
    EXPECT_EQ(Document().Selection().Bounds(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(Document().Selection().At(18, 2), 255);
    EXPECT_EQ(Document().Selection().At(2, 18), 0);
}

TEST_F(SelectionWindow, MovingLiftsCommitsAsOneStepAndUndoesExactly) {
    const Bitmap before = Picture();
    Choose("Tool_Rectangle Select");
    DragWith({0.5, 0.5}, {9.5, 9.5});
    DragWith({5.5, 5.5}, {25.5, 15.5});  // moves the pixels 20 right, 10 down
    // Floating: the painting itself is untouched until committed.
    EXPECT_TRUE(Same(Picture(), before));
    EXPECT_TRUE(form.Owner().HasPendingEdit());
    // The drag moved 20 right and 10 down. Right adds 1 and Shift+Down adds 10 more, which is
    // where the expected offsets of 21 and 20 come from.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Return);
    EXPECT_FALSE(form.Owner().HasPendingEdit());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Each of the 100 source pixels must land 21 right and 20 down. ASSERT stops at the
            // first wrong pixel instead of reporting all of them.
            ASSERT_EQ(Picture().Pixel(x + 21, y + 20), before.Pixel(x, y));
            ASSERT_EQ(Picture().Pixel(x, y), kWhite);  // the hole in the background colour
        }
    }
    // The mask moves with the pixels: 10 by 10 from (21, 20), ending exactly at the picture's
    // bottom edge of 30.
    EXPECT_EQ(Document().Selection().Bounds(), (Rect{21, 20, 31, 30}));
    const Bitmap moved = Picture();
    // Lift, drag, nudges and commit form a single step, so one undo restores the picture and one
    // redo brings back the moved result.
    EXPECT_EQ(Document().Steps().UndoName(), "Move Selection");
    Trigger(form, "EditUndo");
    EXPECT_TRUE(Same(Picture(), before));
    Trigger(form, "EditRedo");
    EXPECT_TRUE(Same(Picture(), moved));
}

TEST_F(SelectionWindow, EscapeUndoAndACopyLeaveThePaintingAsItWas) {
    const Bitmap before = Picture();
    // Recorded so the test can show that dropping the float adds no undo step.
    const std::string lastStep = Document().Steps().UndoName();
    Key(Qt::Key_M, Qt::ShiftModifier);
    EXPECT_EQ(form.Selections().Tools().Chosen(), SelectionTool::Ellipse);
    DragWith({0.5, 0.5}, {19.5, 19.5});
    // Starting inside the ellipse, this lifts its pixels and moves them 20 right and 2 down.
    DragWith({10.5, 10.5}, {30.5, 12.5});
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Same(Picture(), before));
    EXPECT_FALSE(form.Owner().HasPendingEdit());
    DragWith({10.5, 10.5}, {30.5, 12.5});
    Trigger(form, "EditUndo");  // cancels the float, undoes nothing else
    EXPECT_TRUE(Same(Picture(), before));
    // The top undo name is unchanged, so Undo removed only the float and no earlier step.
    EXPECT_EQ(Document().Steps().UndoName(), lastStep);
    // Ctrl+drag moves a copy: no hole.
    DragWith({10.5, 10.5}, {30.5, 10.5}, Qt::ControlModifier);
    Key(Qt::Key_Enter);
    EXPECT_EQ(Picture().Pixel(10, 10), before.Pixel(10, 10));
    EXPECT_EQ(Picture().Pixel(30, 10), before.Pixel(10, 10));
}

TEST_F(SelectionWindow, CommandsThatNeedThePaintingCommitTheFloatFirst) {
    Choose("Tool_Rectangle Select");
    DragWith({0.5, 0.5}, {4.5, 4.5});
    // The 5 by 5 block is lifted and moved 10 right, so its top row covers x 10 to 14.
    DragWith({1.5, 1.5}, {11.5, 1.5});
    // Read while the block floats, so this is the untouched source pixel that must appear at (10,
    // 0) after the commit.
    const Colour lifted = Picture().Pixel(0, 0);
    form.Image().ImageEffectsClick();
    EXPECT_FALSE(form.Owner().HasPendingEdit());
    EXPECT_EQ(Picture().Pixel(10, 0), lifted);
    // Choosing a painting tool commits as well.
    DragWith({10.5, 0.5}, {10.5, 10.5});
    EXPECT_TRUE(form.Owner().HasPendingEdit());
    Trigger(form, "Tool_line");
    EXPECT_FALSE(form.Owner().HasPendingEdit());
    EXPECT_EQ(View().PointerTool(), nullptr);
}

TEST_F(SelectionWindow, HandlesScaleFromTheOppositeCornerAndTurn) {
    Choose("Tool_Rectangle Select");
    DragWith({10.5, 10.5}, {19.5, 19.5});  // 10 x 10 at (10, 10)
    Key(Qt::Key_Right);                      // lifted, one pixel right
    // Taken by reference so the placement checks below see the effect of each later drag.
    FloatingSelection& floating = form.Selections().Tools().Floating();
    ASSERT_TRUE(floating.Active());
    // The bottom-right grip dragged 10 pixels further: the top-left corner stays.
    DragWith({21, 20}, {31, 30});
    EXPECT_EQ(floating.Placement(), (FloatPlacement{11, 10, 20, 20, 0}));
    // The turning grip dragged a quarter turn about the centre, snapped with Shift.
    const QPointF grip = floating.HandlePoint(FloatingSelection::kRotateHandle, View());
    // The target is 40 right of the block's centre (21, 20) and 0.3 below it. The angle comes out
    // exactly a quarter turn only because Shift snaps it.
    DragWith(grip, QPointF(21 + 40, 20.3), Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(floating.Placement().angle, M_PI / 2);
}

TEST_F(SelectionWindow, ClipboardEffectsAndFillKeepToTheSelection) {
    const Bitmap before = Picture();
    Choose("Tool_Ellipse Select");
    DragWith({0.5, 0.5}, {9.5, 9.5});
    const SelectionMask ellipse = Document().Selection();
    Trigger(form, "EditCopy");
    // The copy has the selection's 10 by 10 bounding box. Pixels outside the ellipse, such as the
    // corner, are fully transparent.
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(10, 10));
    EXPECT_EQ(qAlpha(copied.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(copied.pixel(5, 5)), 255);
    // Masking with 0xFFFFFF drops the alpha byte, so only red, green and blue are compared with
    // the painting's centre pixel.
    EXPECT_EQ(copied.pixel(5, 5) & 0xFFFFFF, QColor(RedOf(before.Pixel(5, 5)), GreenOf(before.Pixel(5, 5)), BlueOf(before.Pixel(5, 5))).rgb() & 0xFFFFFF);

    // An effect's result reaches the painting only inside the selection, blended by it.
    Bitmap black(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) black.SetPixel(x, y, kBlack);
    form.Windows().ShowPreview(Bitmap(black));
    Bitmap expected = black;
    // The expectation comes from KeepChangeInside with the same ellipse mask, so this checks that
    // the preview applies the mask, not how the blend is computed.
    KeepChangeInside(expected, before, ellipse);
    EXPECT_TRUE(Same(form.findChild<TQuickPreviewF*>()->Picture(), expected));

    // Paste floats at the top-left; committed unmoved it is the plain paste.
    QApplication::clipboard()->setImage(ImageView(Pattern(6, 5)).copy());
    Trigger(form, "EditPaste");
    EXPECT_TRUE(form.Owner().HasPendingEdit());
    Key(Qt::Key_Return);
    TkryDrawImage plain;
    plain.SetPicture(before);
    // The expected result pastes the same pattern directly onto a separate drawing object that
    // holds the old picture.
    PasteAtOrigin(plain, Pattern(6, 5));
    EXPECT_TRUE(Same(Picture(), plain.Picture()));
}

TEST_F(SelectionWindow, ResizeAndFlipActOnTheFloatingPixels) {
    const Bitmap before = Picture();
    form.findChild<QComboBox*>("SelectionResampling")->setCurrentIndex(0);  // nearest neighbour
    Choose("Tool_Rectangle Select");
    DragWith({0.5, 0.5}, {3.5, 1.5});  // 4 x 2
    // Down lifts the 4 by 2 block and moves it one row.
    Key(Qt::Key_Down);
    form.Selections().FlipOrRotateFloating("rot270");  // a quarter turn to the right, about the centre
    // With nearest neighbour, stretching the turned 2 by 4 block to 2 by 8 repeats rows instead of
    // mixing them.
    form.Selections().ResizeFloating(2, 8);
    EXPECT_TRUE(Same(Picture(), before));
    Key(Qt::Key_Return);
    // The 2 x 4 turned block stretched to 2 x 8: each source row twice.
    const Rect area = Document().Selection().Bounds();
    ASSERT_EQ(area.Width(), 2);
    ASSERT_EQ(area.Height(), 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Result pixel (x, y) comes from turned row y / 2, and the right quarter turn maps
            // that to source (y / 2, 1 - x). For x 0 and y 5 it reads source (2, 1).
            ASSERT_EQ(Picture().Pixel(area.left + x, area.top + y), before.Pixel(y / 2, 1 - x)) << x << "," << y;
        }
    }
}

TEST_F(SelectionWindow, AdjustmentsKeepToTheSelection) {
    const Bitmap before = Picture();
    Choose("Tool_Rectangle Select");
    DragWith({0.5, 0.5}, {9.5, 9.5});
    Trigger(form, "AdjustInvert");
    // Inside the 0..9 square, pixel (5, 5) has every colour bit flipped, while (15, 5) lies
    // outside and stays.
    EXPECT_EQ(Picture().Pixel(5, 5), ColorToRGB(before.Pixel(5, 5)) ^ 0xFFFFFF);
    EXPECT_EQ(Picture().Pixel(15, 5), before.Pixel(15, 5));
}

TEST_F(SelectionWindow, SelectMenuCropsInvertsAndDeletes) {
    const Bitmap before = Picture();
    Choose("Tool_Rectangle Select");
    // Columns 3 to 12 and rows 4 to 9: a 10 by 6 block, the size the crop below must give.
    DragWith({3.5, 4.5}, {12.5, 9.5});
    Trigger(form, "SelectInvert");
    EXPECT_EQ(Document().Selection().At(3, 4), 0);
    EXPECT_EQ(Document().Selection().At(0, 0), 255);
    // A second invert restores the block, so Delete acts on it and not on its surroundings.
    Trigger(form, "SelectInvert");
    Trigger(form, "SelectDelete");
    EXPECT_EQ(Picture().Pixel(3, 4), kWhite);
    EXPECT_EQ(Picture().Pixel(2, 4), before.Pixel(2, 4));
    // Undo brings back the deleted pixels, so the crop copies the original ones. The crop's origin
    // is the block's top-left (3, 4).
    Trigger(form, "EditUndo");
    Trigger(form, "SelectCrop");
    ASSERT_EQ(Picture().Width(), 10);
    ASSERT_EQ(Picture().Height(), 6);
    EXPECT_EQ(Picture().Pixel(0, 0), before.Pixel(3, 4));
    EXPECT_FALSE(Document().HasSelection());
    // Cropping dropped the selection, and Select All now covers the whole new 10 by 6 picture.
    Trigger(form, "SelectAll");
    EXPECT_EQ(Document().Selection().Bounds(), (Rect{0, 0, 10, 6}));
    Trigger(form, "SelectNone");
    EXPECT_FALSE(Document().HasSelection());
}

}  // namespace
}  // namespace dotsmith::ui
