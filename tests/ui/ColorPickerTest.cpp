#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "toolwindows/ColorPicker.h"

namespace dotsmith::ui {
namespace {

TEST(ColorPicker, LeftPickOnDefaultsTopLeftGoesToSwatchAndPen) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    EXPECT_EQ(picker.windowTitle(), "Color Map :: Default");
    picker.MDown(Qt::LeftButton, {0, 0});
    picker.MMove({0, 0});
    EXPECT_EQ(form.ForegroundColour(), RGB(255, 248, 249));
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, kBlack);  // only on release
    picker.MUp(Qt::LeftButton, {0, 0});
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, RGB(255, 248, 249));
}

TEST(ColorPicker, RightDragFollowsTheSwatchAndSetsTheBrushOnRelease) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    form.Painting().Canvas().SetBrushStyle(BrushStyle::Clear);
    picker.MDown(Qt::RightButton, {10, 10});
    picker.MMove({20, 10});
    const Colour during = form.BackgroundColour();
    EXPECT_EQ(during, picker.Map().Pixel(20, 10));
    picker.MMove({500, 10});  // outside the map: no pixel, nothing picked
    EXPECT_EQ(form.BackgroundColour(), during);
    picker.MUp(Qt::RightButton, {30, 40});
    EXPECT_EQ(form.Painting().Canvas().GetBrush().color, picker.Map().Pixel(30, 40));
    EXPECT_EQ(form.Painting().Canvas().GetBrush().style, BrushStyle::Solid);
}

TEST(ColorPicker, ADragReleasedOffTheMapDrawsWithWhatTheSwatchShows) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    picker.MDown(Qt::LeftButton, {10, 10});
    picker.MMove({20, 10});
    picker.MMove({500, 10});
    picker.MUp(Qt::LeftButton, {500, 10});
    EXPECT_EQ(form.ForegroundColour(), picker.Map().Pixel(20, 10));
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, form.ForegroundColour());
}

TEST(ColorPicker, MiddleButtonPicksNothing) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    picker.MDown(Qt::MiddleButton, {50, 50});
    picker.MMove({50, 50});
    picker.MUp(Qt::MiddleButton, {50, 50});
    EXPECT_EQ(form.ForegroundColour(), kBlack);
    EXPECT_EQ(form.BackgroundColour(), kWhite);
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, kBlack);
}

TEST(ColorPicker, SelectorChangesMapsButTypedTextOnlyTheCaption) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    auto* selector = picker.findChild<QComboBox*>("ChartPicker");
    selector->setCurrentIndex(selector->findText("Circular"));
    EXPECT_EQ(picker.windowTitle(), "Color Map :: Circular");
    picker.MDown(Qt::LeftButton, {1, 1});
    picker.MUp(Qt::LeftButton, {1, 1});
    EXPECT_EQ(form.ForegroundColour(), kBlack);  // the black surroundings
    const Bitmap circular = picker.Map();
    selector->setEditText("Sunset");
    EXPECT_EQ(picker.windowTitle(), "Color Map :: Sunset");
    EXPECT_EQ(picker.Map().Pixels(), circular.Pixels());
}

TEST(ColorPicker, HiddenKeepsItsMapClosedComesBackFresh) {
    TMainForm form;
    form.show();
    QAction* entry = form.findChild<QAction*>("ColorMap1");
    TColorPicker* first = form.Windows().ColorPicker();
    auto* selector = first->findChild<QComboBox*>("ChartPicker");
    selector->setCurrentIndex(selector->findText("Ambient"));

    entry->trigger();  // unchecks: hides
    EXPECT_FALSE(first->isVisible());
    entry->trigger();  // checks: the same window again
    EXPECT_EQ(form.Windows().ColorPicker(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Color Map :: Ambient");

    first->close();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(form.Windows().ColorMapShown());
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_NE(form.Windows().ColorPicker(), first);
    EXPECT_EQ(form.Windows().ColorPicker()->windowTitle(), "Color Map :: Default");
}

}  // namespace
}  // namespace dotsmith::ui
