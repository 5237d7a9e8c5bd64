/*
 * Tests the floating tool box, whose buttons each open a menu of tool variants. The last variant
 * chosen becomes the button's tooltip and the tool that a later click on that button selects. The
 * View menu's ToolBox action hides and reshows the same window. Closing the window makes the next
 * trigger build a new one with the first variants again. Each tool's key selects it and is named
 * in the tooltip shown on hover. The current tool is read from the painting's Shape and from
 * status field 2.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "toolwindows/ToolBox.h"

namespace dotsmith::ui {
namespace {

class ToolBox : public ::testing::Test {
protected:
    // Goes through the form's window list on every call, because closing the box replaces it with
    // a new object.
    TToolBox& Box() { return *form.Windows().ToolBox(); }
    QToolButton* Button(const char* name) { return Box().findChild<QToolButton*>(name); }
    // Matches the entry's visible text exactly, so the table must use the menu's own spelling,
    // such as the lower-case arc. A missing entry fails the test but lets it continue.
    void ChooseEntry(const char* menu, const char* entry) {
        for (QAction* action : Box().findChild<QMenu*>(menu)->actions()) {
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << entry << " in " << menu;
    }
    void ClickFace(const char* button) { Button(button)->click(); }
    std::string Tool() { return form.Painting().Shape; }
    QAction* ViewToolBox() { return form.findChild<QAction*>("ViewToolBox"); }

    TMainForm form;
};

TEST_F(ToolBox, StartsShownWithTheFirstVariantOfEachButton) {
    ASSERT_NE(form.Windows().ToolBox(), nullptr);
    EXPECT_TRUE(Box().isVisible());
    EXPECT_EQ(Box().windowTitle(), "Tool Box");
    EXPECT_EQ(form.StatusText(2), "Tool:: freehand");
    EXPECT_EQ(Button("MbPencil")->toolTip(), "Freehand");
    EXPECT_EQ(Button("MbLine")->toolTip(), "Line");
    EXPECT_EQ(Button("MbRectangle")->toolTip(), "Rectangle");
    EXPECT_EQ(Button("MbCone")->toolTip(), "Cone");
    // The Lines menu offers exactly the four entries the next test walks through.
    EXPECT_EQ(Box().findChild<QMenu*>("Lines")->actions().size(), 4);
}

// Each entry selects its tool, refreshes the status bar at once, and its
// button shows (and repeats) it from then on.
TEST_F(ToolBox, EveryEntrySelectsItsToolAndBecomesTheFacesVariant) {
    // One row per entry: the menu and its text, the button that takes it, the tool name it selects
    // and the hint the button then shows.
    struct Case {
        const char* menu;
        const char* entry;
        const char* button;
        const char* tool;
        const char* hint;
    };
    const Case cases[] = {
        {"Lines", "Line", "MbLine", "line", "Line"},
        {"Lines", "Polyline", "MbLine", "polyline", "Polyline"},
        {"Lines", "Bezier", "MbLine", "bezier", "Bezier"},
        {"Lines", "arc", "MbLine", "arc", "Arc"},
        {"Shapes", "Rectangle", "MbRectangle", "rectangle", "Rectangle"},
        {"Shapes", "Round Rectangle", "MbRectangle", "roundrect", "Rounded Rectangle"},
        {"Shapes", "Triangle", "MbRectangle", "triangle", "Triangle"},
        {"Shapes", "Ellipse", "MbRectangle", "ellipse", "Ellipse"},
        {"ThreeD", "Cone", "MbCone", "cone", "Cone"},
        {"ThreeD", "Globe", "MbCone", "globe", "Globe"},
    };
    for (const Case& c : cases) {
        ChooseEntry(c.menu, c.entry);
        EXPECT_EQ(Tool(), c.tool) << c.entry;
        EXPECT_EQ(form.StatusText(2), QString("Tool:: ") + c.tool) << c.entry;
        EXPECT_EQ(Button(c.button)->toolTip(), c.hint) << c.entry;
        // Going to freehand and back through the face shows that the button repeats the chosen
        // variant, not its first one.
        ClickFace("MbPencil");
        EXPECT_EQ(Tool(), "freehand");
        ClickFace(c.button);
        EXPECT_EQ(Tool(), c.tool) << c.entry;
        EXPECT_EQ(form.StatusText(2), QString("Tool:: ") + c.tool) << c.entry;
    }
}

TEST_F(ToolBox, GlobeThenTheConeFaceSelectsGlobeBothTimes) {
    ChooseEntry("ThreeD", "Globe");
    EXPECT_EQ(Tool(), "globe");
    // The Cone face now repeats Globe, and its tooltip follows the variant.
    ClickFace("MbCone");
    EXPECT_EQ(Tool(), "globe");
    EXPECT_EQ(Button("MbCone")->toolTip(), "Globe");
}

TEST_F(ToolBox, HidingFromTheViewMenuKeepsTheWindowAndItsVariants) {
    ChooseEntry("Lines", "Bezier");
    TToolBox* first = form.Windows().ToolBox();
    // Triggered twice, once to hide and once to show. The same window object and its Bezier face
    // survive.
    ViewToolBox()->trigger();
    EXPECT_FALSE(ViewToolBox()->isChecked());
    EXPECT_FALSE(first->isVisible());
    ViewToolBox()->trigger();
    EXPECT_TRUE(ViewToolBox()->isChecked());
    EXPECT_EQ(form.Windows().ToolBox(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Button("MbLine")->toolTip(), "Bezier");
}

TEST_F(ToolBox, ClosingGivesAFreshToolBoxAtTheNextViewToolBox) {
    ChooseEntry("Lines", "Bezier");
    Box().move(400, 300);
    // A QPointer becomes null if the closed box is deleted, so the comparison below stays valid
    // whether or not it is.
    QPointer<TToolBox> closed = form.Windows().ToolBox();
    EXPECT_TRUE(closed->close());
    EXPECT_FALSE(closed->isVisible());
    EXPECT_FALSE(ViewToolBox()->isChecked());
    EXPECT_FALSE(form.Windows().ToolBoxShown());

    ViewToolBox()->trigger();
    EXPECT_TRUE(ViewToolBox()->isChecked());
    EXPECT_TRUE(form.Windows().ToolBoxShown());
    EXPECT_NE(form.Windows().ToolBox(), closed.data());
    EXPECT_TRUE(Box().isVisible());
    // The new box does not take the closed one's moved position of (400, 300).
    EXPECT_EQ(Box().pos(), QPoint(129, 359));
    // The new box starts with the first variant again, so the earlier Bezier choice is gone.
    EXPECT_EQ(Button("MbLine")->toolTip(), "Line");
    ClickFace("MbLine");
    EXPECT_EQ(Tool(), "line");
}

// Every tool has a key that works while the main window has the focus; the
// button's tip names the key of the tool it shows, after its hint.
TEST_F(ToolBox, EachToolsKeySelectsItAndTheTipNamesTheKey) {
    form.show();
    form.activateWindow();
    // The keys are sent to the form, which must be the active window before the first one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        Qt::Key key;
        const char* tool;
        const char* button;
        const char* tip;
    } cases[] = {
        {Qt::Key_L, "line", "MbLine", "Line (L)"},
        {Qt::Key_Y, "polyline", "MbLine", "Polyline (Y)"},
        {Qt::Key_B, "bezier", "MbLine", "Bezier (B)"},
        {Qt::Key_A, "arc", "MbLine", "Arc (A)"},
        {Qt::Key_R, "rectangle", "MbRectangle", "Rectangle (R)"},
        {Qt::Key_O, "roundrect", "MbRectangle", "Rounded Rectangle (O)"},
        {Qt::Key_T, "triangle", "MbRectangle", "Triangle (T)"},
        {Qt::Key_E, "ellipse", "MbRectangle", "Ellipse (E)"},
        {Qt::Key_G, "globe", "MbCone", "Globe (G)"},
        {Qt::Key_C, "cone", "MbCone", "Cone (C)"},
        {Qt::Key_P, "freehand", "MbPencil", "Freehand (P)"},
    };
    for (const auto& c : cases) {
        QTest::keyClick(&form, c.key);
        EXPECT_EQ(Tool(), c.tool);
        EXPECT_EQ(form.StatusText(2), QString("Tool:: ") + c.tool);
        QToolButton* button = Button(c.button);
        // Sends the help event a hovering mouse would. The tooltip shown adds the key to the hint,
        // while the button's own toolTip property is left alone.
        QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &hover);
        EXPECT_EQ(QToolTip::text(), c.tip);
    }
    // E was the last key for this button, so its stored hint is Ellipse without the key.
    EXPECT_EQ(Button("MbRectangle")->toolTip(), "Ellipse");  // the hint itself stays as it was
}

}  // namespace
}  // namespace dotsmith::ui
