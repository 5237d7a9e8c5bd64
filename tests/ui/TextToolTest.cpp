/*
 * Exercises the text tool through the main window. A click opens a text box at that pixel, and
 * typed keys edit it without touching the painting. Ctrl+Return, an image effect or choosing
 * another tool commits the box, and Escape drops it. Committed text is compared with what
 * TextRenderer and DrawTextImage give on a fresh 200 by 120 bitmap in 24 point black. This checks
 * placement, editing and commit order, not how glyphs are drawn.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "app/commands/ImageCommands.h"
#include "canvas/CanvasWidget.h"
#include "text/TextRender.h"
#include "WindowInput.h"

namespace dotsmith::ui {
namespace {

using dotsmith::testing::Same;
using dotsmith::testing::Trigger;

// A white painting at zoom 1 with the text tool chosen by its key.
class TextWindow : public ::testing::Test {
protected:
    TextWindow() {
        form.Owner().Open(Bitmap(200, 120), "white", "Open");
        form.show();
        QApplication::setActiveWindow(&form);
        View().setFocus();
        // The X key chooses the text tool, as the first test confirms through the checked
        // Tool_Text action.
        QTest::keyClick(&View(), Qt::Key_X);
    }

    CanvasWidget& View() { return form.PaintingView(); }
    const Bitmap& Picture() { return form.Painting().Picture(); }
    void Click(QPointF at) {
        dotsmith::testing::SendMouse(&View(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        dotsmith::testing::SendMouse(&View(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void Type(const QString& keys) { QTest::keyClicks(&View(), keys); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&View(), key, modifiers); }

    // What the engine draws for text at a point in the tool's default style.
    Bitmap Expected(const std::string& text, Point at) {
        TextStyle style;
        style.sizePixels = PointsToPixels(24);
        Bitmap expected(200, 120);
        // The result is drawn on a fresh bitmap the size of the fixture's painting, so equality
        // also shows that nothing else reached the picture.
        DrawTextImage(expected, at, TextRenderer(style).Render(text), kBlack, std::nullopt);
        return expected;
    }

    TMainForm form;
};

TEST_F(TextWindow, TypedAndEditedTextIsCommittedAsTheEngineDrawsItAndUndoneInOneStep) {
    EXPECT_TRUE(form.findChild<QAction*>("Tool_Text")->isChecked());
    const Bitmap before = Picture();
    Click({10.5, 20.5});
    ASSERT_TRUE(form.Owner().HasPendingEdit());
    Type("Heo");  // the tool box's E stays a letter while typing
    // Traced: Heo, Left and ll give Hello. End, Backspace and o keep Hello, and Return starts a
    // new line. In wxrld the three letters before d are chosen and replaced, giving world. The !
    // is typed, then deleted with Left and Delete, leaving Hello\nworld.
    Key(Qt::Key_Left);
    Type("ll");
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Type("o");
    Key(Qt::Key_Return);
    Type("wxrld");
    Key(Qt::Key_Left);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
    Type("orl");  // replaces the chosen "xrl"
    Key(Qt::Key_End);
    Type("!");
    Key(Qt::Key_Left);
    Key(Qt::Key_Delete);
    // Letters typed into the box, such as L and E, do not switch the painting tool, which stays
    // freehand.
    EXPECT_EQ(form.Painting().Shape, "freehand");
    EXPECT_TRUE(Same(Picture(), before));  // nothing reaches the painting while the box is open
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form.Owner().HasPendingEdit());
    EXPECT_TRUE(Same(Picture(), Expected("Hello\nworld", {10, 20})));
    // The whole edit is one step named Text, so a single undo restores the blank picture.
    EXPECT_EQ(form.Owner().Document().Steps().UndoName(), "Text");
    Trigger(form, "EditUndo");
    EXPECT_TRUE(Same(Picture(), before));
}

TEST_F(TextWindow, EscapeDropsAndAnEffectOrAnotherToolCommitsFirst) {
    const Bitmap before = Picture();
    Click({5.5, 5.5});
    Type("gone");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form.Owner().HasPendingEdit());
    EXPECT_TRUE(Same(Picture(), before));
    Click({5.5, 5.5});
    Type("kept");
    // The effect commits the open box before it runs, so kept is on the picture afterwards.
    form.Image().ImageEffectsClick();
    EXPECT_TRUE(Same(Picture(), Expected("kept", {5, 5})));
    Click({5.5, 60.5});
    Type("too");
    // Choosing the line tool commits the second box, so the picture holds both texts.
    Trigger(form, "Tool_line");
    Bitmap both = Expected("kept", {5, 5});
    TextStyle style;
    style.sizePixels = PointsToPixels(24);
    DrawTextImage(both, {5, 60}, TextRenderer(style).Render("too"), kBlack, std::nullopt);
    EXPECT_TRUE(Same(Picture(), both));
}

TEST_F(TextWindow, RestylingAnOpenBoxRedrawsItsText) {
    Click({10.5, 10.5});
    Type("Bold");
    // Checked while the box is open, so the commit below draws the already typed text in bold.
    form.findChild<QCheckBox*>("TextBold")->setChecked(true);
    Key(Qt::Key_Return, Qt::ControlModifier);
    TextStyle style;
    style.sizePixels = PointsToPixels(24);
    style.bold = true;
    Bitmap expected(200, 120);
    DrawTextImage(expected, {10, 10}, TextRenderer(style).Render("Bold"), kBlack, std::nullopt);
    EXPECT_TRUE(Same(Picture(), expected));
    form.findChild<QCheckBox*>("TextBold")->setChecked(false);
}

}  // namespace
}  // namespace dotsmith::ui
