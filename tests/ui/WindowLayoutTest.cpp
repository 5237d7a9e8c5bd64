/*
 * Checks that the main form writes its window layout and tool values to the user settings and
 * reads them back on the next start. Each test points user-scope native settings at a temporary
 * folder, and puts the old folder back afterwards. Restart closes the form, destroys it and builds
 * a fresh one, standing in for quitting and relaunching. The tests also cover places that lie off
 * every screen, the reset-layout action and the rule that keeps the tool box clear of the colour
 * map.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "backdrops/QuickPreviewF.h"
#include "toolwindows/ColorPicker.h"
#include "toolwindows/ToolBox.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {
namespace {

// Each test keeps its settings in a folder of its own, as a user's would be
// between two runs of the program.
class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings file is <folder>/<organisation>/<application>.conf.
        QDir folder = QFileInfo(QSettings().fileName()).dir();
        // setPath takes the base folder, not the organisation folder, so step up once to keep a
        // value TearDown can hand back.
        folder.cdUp();
        previous_ = folder.path();
        // Must come after the file name is read above; otherwise previous_ would name the
        // temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    // Restores the folder found in SetUp so later tests and the real settings are not left
    // pointing at a deleted directory.
    void TearDown() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous_); }
    // The program closed and started again on the same settings.
    std::unique_ptr<TMainForm> Restart(std::unique_ptr<TMainForm> form) {
        // The form must accept the close, and it is destroyed before the next is built, so only
        // one form uses the settings at a time.
        EXPECT_TRUE(form->close());
        form.reset();
        auto next = std::make_unique<TMainForm>();
        next->show();
        return next;
    }

    // Removed when the fixture is destroyed, so no test sees another's settings.
    QTemporaryDir settings_;
    QString previous_;
};

TEST_F(WindowLayout, WindowsReopenWhereTheyWereLeftWithTheirValues) {
    auto form = std::make_unique<TMainForm>();
    form->show();
    form->setGeometry(200, 100, 700, 500);
    form->Windows().ToolBox()->move(40, 420);
    form->Windows().ColorPicker()->move(500, 300);
    form->findChild<QAction*>("ColorMap1")->trigger();  // hidden through View
    form->findChild<QAction*>("ViewToolOptions")->trigger();
    form->Windows().ToolOptions().Edit("spirals")->setValue(7);
    form->Windows().PreviewWindow().findChild<QAction*>("PreviewFit")->trigger();

    form = Restart(std::move(form));
    EXPECT_EQ(form->geometry(), QRect(200, 100, 700, 500));
    EXPECT_EQ(form->Windows().ToolBox()->pos(), QPoint(40, 420));
    EXPECT_TRUE(form->Windows().ToolBox()->isVisible());
    EXPECT_EQ(form->Windows().ColorPicker()->pos(), QPoint(500, 300));
    EXPECT_FALSE(form->Windows().ColorPicker()->isVisible());
    EXPECT_FALSE(form->findChild<QAction*>("ColorMap1")->isChecked());
    EXPECT_TRUE(form->Windows().ToolOptions().isVisible());
    EXPECT_EQ(form->Windows().ToolOptions().Edit("spirals")->value(), 7);
    // The restored editor value must also reach the painting itself, not only the spin box.
    EXPECT_EQ(form->Painting().spirals, 7);
    EXPECT_TRUE(form->Windows().PreviewWindow().FitToScreen());
}

TEST_F(WindowLayout, APlaceOffEveryScreenFallsBackToTheFirstPlacement) {
    auto form = std::make_unique<TMainForm>();
    form->show();
    const QPoint firstToolBox = form->Windows().ToolBox()->pos();
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    // virtualGeometry spans all screens, so 500 pixels past its right edge lies on none of them.
    form->Windows().ToolBox()->move(screens.right() + 500, 100);  // on a monitor taken away since
    form->move(100, screens.bottom() + 400);

    form = Restart(std::move(form));
    EXPECT_EQ(form->Windows().ToolBox()->pos(), firstToolBox);
    // The same first-start geometry that reset layout gives below.
    EXPECT_EQ(form->geometry(), QRect(307, 135, 756, 602));
}

TEST_F(WindowLayout, ResetLayoutRestoresTheFirstStartPlaces) {
    auto form = std::make_unique<TMainForm>();
    form->show();
    const QPoint firstToolBox = form->Windows().ToolBox()->pos();
    form->Windows().ToolBox()->move(40, 420);
    form->Windows().ColorPicker()->move(500, 300);
    form->setGeometry(10, 20, 600, 400);
    // Resetting after a restart shows it uses the first places, not the ones just saved.
    form = Restart(std::move(form));

    form->findChild<QAction*>("ViewResetLayout")->trigger();
    EXPECT_EQ(form->geometry(), QRect(307, 135, 756, 602));
    EXPECT_EQ(form->Windows().ColorPicker()->pos(), QPoint(131, 135));
    EXPECT_EQ(form->Windows().ToolBox()->pos(), firstToolBox);
}

TEST_F(WindowLayout, TheToolBoxKeepsClearOfTheColourMap) {
    auto form = std::make_unique<TMainForm>();
    form->show();
    TToolBox& toolBox = *form->Windows().ToolBox();
    TColorPicker& colorMap = *form->Windows().ColorPicker();
    EXPECT_EQ(toolBox.pos(), QPoint(129, 359));
    EXPECT_FALSE(toolBox.frameGeometry().intersects(colorMap.frameGeometry()));

    // Taller frames than the first places suit, as some window managers draw.
    colorMap.move(131, 200);
    form->Windows().KeepToolBoxClearOfColorMap();
    EXPECT_EQ(toolBox.x(), 129);
    // QRect::bottom is inclusive, so bottom() + 1 puts the tool box directly below the colour map,
    // touching it without overlapping.
    EXPECT_EQ(toolBox.frameGeometry().top(), colorMap.frameGeometry().bottom() + 1);

    form->findChild<QAction*>("ViewResetLayout")->trigger();
    // After a reset the tool box must again stay clear, whatever the frame heights.
    EXPECT_FALSE(toolBox.frameGeometry().intersects(colorMap.frameGeometry()));
}

}  // namespace
}  // namespace dotsmith::ui
