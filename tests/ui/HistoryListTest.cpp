// View > History with real clicks on its rows.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "WindowInput.h"
#include "app/MainForm.h"
#include "app/commands/HistoryCommands.h"
#include "toolwindows/HistoryList.h"

namespace dotsmith::ui {
namespace {

using testing::Drag;
using testing::Same;
using testing::Trigger;

// Gives the first row drawn in a bold font, or -1 if there is none. The list marks the current
// step this way.
int BoldRow(const QListWidget& rows) {
    for (int row = 0; row < rows.count(); ++row) {
        if (rows.item(row)->font().bold()) return row;
    }
    return -1;
}

// Clicks the centre of the row on the viewport, so the selection goes through the list's own mouse
// handling.
void ClickRow(QListWidget& rows, int row) {
    const QRect place = rows.visualItemRect(rows.item(row));
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// Six named steps: strokes and figures of several tools.
void DrawSixSteps(TMainForm& form) {
    // Each drag starts 20 px further right and ends 25 px right and 10 px lower than the one
    // before. For example, step 5 runs from (110,10) to (165,140), so every undo changes the
    // picture.
    const char* tools[] = {"freehand", "rectangle", "ellipse", "line", "freehand", "rectangle"};
    for (int i = 0; i < 6; ++i) {
        form.SelectTool(tools[i]);
        Drag(form.PaintingView(), {10.0 + 20 * i, 10}, {40.0 + 25 * i, 90.0 + 10 * i});
    }
}

// Both windows get the same six steps. One moves through the history by clicking rows, the other
// by the Edit menu, and their pictures must match after every move.
TEST(HistoryList, AClickGoesBackAsUndoDoesAndDrawingThenDropsTheRedoBranch) {
    TMainForm byList, byUndo;
    DrawSixSteps(byList);
    DrawSixSteps(byUndo);
    Trigger(byList, "ViewHistory");
    THistoryList& list = byList.Steps().HistoryList();
    ASSERT_TRUE(list.isVisible());
    QListWidget& rows = *list.Rows();
    // There are seven rows: "Start" for the state before any step, then one row per step.
    ASSERT_EQ(rows.count(), 7);
    EXPECT_EQ(rows.item(0)->text(), "Start");
    EXPECT_EQ(rows.item(6)->text(), QString::fromStdString(byList.Owner().Document().Steps().UndoName()));
    EXPECT_EQ(BoldRow(rows), 6);

    // Row 1 is the state after the first step, so going there from row 6 equals five undos.
    ClickRow(rows, 1);  // five steps back
    for (int i = 0; i < 5; ++i) Trigger(byUndo, "EditUndo");
    EXPECT_TRUE(Same(byList.Painting().Picture(), byUndo.Painting().Picture()));
    EXPECT_EQ(BoldRow(rows), 1);
    EXPECT_EQ(rows.currentRow(), 1);
    EXPECT_EQ(rows.count(), 7);  // the steps after it can still be redone
    EXPECT_EQ(byList.MenuAction("EditRedo")->text(), byUndo.MenuAction("EditRedo")->text());

    // Going from row 1 to row 4 equals three redos.
    ClickRow(rows, 4);  // and three forward again
    for (int i = 0; i < 3; ++i) Trigger(byUndo, "EditRedo");
    EXPECT_TRUE(Same(byList.Painting().Picture(), byUndo.Painting().Picture()));
    // Both windows return to the state after the first step before drawing again.
    ClickRow(rows, 1);
    for (int i = 0; i < 3; ++i) Trigger(byUndo, "EditUndo");

    byList.SelectTool("ellipse");
    byUndo.SelectTool("ellipse");
    Drag(byList.PaintingView(), {100, 100}, {200, 180});
    Drag(byUndo.PaintingView(), {100, 100}, {200, 180});
    EXPECT_TRUE(Same(byList.Painting().Picture(), byUndo.Painting().Picture()));
    // Drawing from row 1 drops rows 2 to 6 and adds the ellipse, leaving Start, the first step and
    // the ellipse.
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.item(2)->text(), QString::fromStdString(byList.Owner().Document().Steps().UndoName()));
    EXPECT_EQ(BoldRow(rows), 2);
    EXPECT_FALSE(byList.Owner().Document().Steps().CanRedo());
    // The Start row gives back the blank 250x250 picture.
    ClickRow(rows, 0);  // back to the start
    EXPECT_TRUE(Same(byList.Painting().Picture(), Bitmap(250, 250)));
}

}  // namespace
}  // namespace dotsmith::ui
