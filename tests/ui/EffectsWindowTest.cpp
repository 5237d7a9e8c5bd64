/*
 * GoogleTest UI tests that drive the painting-effects window and the shared preview window of a
 * main form. The fixture gives each test a fresh form with a 40 x 30 test painting and opens the
 * effects window. Click and Move stand in for the user and then wait for the preview run. Most
 * checks compare preview pixels with CommandResult, which runs the same effect command directly on
 * the painting as it is now. The last tests cover the backdrop window feeding the same preview,
 * and LatestJob keeping only the newest result when two runners share one order.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QToolTip>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <future>

#include "WindowInput.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "backdrops/QuickPreviewF.h"
#include "backdrops/ZirovavQBF.h"
#include "canvas/GestureState.h"
#include "common/LatestJob.h"
#include "effects/ZirovavEffectsF.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::HandleCentre;

// A painting with a few colours, so that effects visibly change it.
Bitmap TestPainting(int w = 40, int h = 30) {
    // For the default 40 x 30 the channels stay in range: red reaches 39*6 = 234, green 29*8 = 232
    // and blue (39+29)*3 = 204.
    Bitmap picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.SetPixel(x, y, RGB(x * 6, y * 8, (x + y) * 3));
    return picture;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    // A size mismatch returns before the loop, which would otherwise read past the smaller bitmap.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// The effect command run directly, as the command line runs it.
Bitmap CommandResult(const TkryDrawImage& canvas, const char* effect, EffectSliders sliders) {
    // RunEffectCommand gets a local Bitmap to change, with the painting's own effect settings
    // passed in through the context.
    Bitmap work = canvas.Picture();
    const EffectContext context{canvas.PaintFX, canvas.SplitLightCurve};
    EffectOutcome outcome = RunEffectCommand(FindEffect(effect), work, sliders, context);
    // outcome.preview says where the result lives: NewBitmap means outcome.newBitmap, and anything
    // else means work as the command left it.
    return outcome.preview == EffectPreview::NewBitmap ? outcome.newBitmap : work;
}

class EffectsWindow : public ::testing::Test {
protected:
    // The painting is set first, so the rotation sliders open centred on 40 x 30, as the first
    // test checks (20 and 15).
    void SetUp() override {
        form.Painting().SetPicture(TestPainting());
        form.findChild<QAction*>("ImageEffects")->trigger();
    }

    // The ASSERTs here end only this helper, not the calling test, so a missing node still lets
    // the caller go on.
    void Click(const char* treePath) {
        QTreeWidgetItem* node = effects().Node(treePath);
        ASSERT_NE(node, nullptr) << treePath;
        effects().ETree()->setCurrentItem(node);
        // This runs the selected node as a click in the list would, and the preview must arrive
        // before the test reads it.
        effects().EListClick();
        ASSERT_TRUE(effects().WaitForPreview());
    }
    // setValue alone starts a rerun, and the wait makes sure its result is shown before the caller
    // compares pixels.
    void Move(QScrollBar* slider, int position) {
        slider->setValue(position);
        ASSERT_TRUE(effects().WaitForPreview());
    }

    // Both windows belong to the form's window set; the tests only reach them through it.
    TZirovavEffectsF& effects() { return form.Windows().EffectsWindow(); }
    TQuickPreviewF& preview() { return form.Windows().PreviewWindow(); }

    // Each test gets its own form, built before SetUp runs.
    TMainForm form;
};

TEST_F(EffectsWindow, ShowsTheTreeAndCentresTheRotationSliders) {
    EXPECT_TRUE(effects().isVisible());
    EXPECT_EQ(effects().windowTitle(), "Painting Effects...");
    // These counts and UserRole numbers are the values stored in the tree, checked as they stand.
    EXPECT_EQ(effects().ETree()->topLevelItemCount(), 29);
    EXPECT_EQ(effects().Node("Wings")->childCount(), 8);
    EXPECT_EQ(effects().Node("Wings/Wavy")->data(0, Qt::UserRole).toInt(), 24);
    EXPECT_EQ(effects().Node("Blur")->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(effects().Node("Ripple")->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(effects().CxBar()->maximum(), 40);
    EXPECT_EQ(effects().CxBar()->value(), 20);
    EXPECT_EQ(effects().CyBar()->value(), 15);
    // The preview window is still hidden because nothing has run yet.
    EXPECT_FALSE(preview().isVisible());  // no effect is selected yet
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // Only a move is sent with NoButton as its button; press and release name the left button, and
    // `held` is the button state after the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST_F(EffectsWindow, ASliderShowsItsValueBesideTheHandleWhileDragged) {
    Click("Rotate");
    QScrollBar* bar = effects().EBar();
    // The press lands on the handle, so the 60-pixel move down drags it and raises the value above
    // 0.
    const QPoint handle = HandleCentre(bar);
    SendMouse(bar, QEvent::MouseButtonPress, handle, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, handle + QPoint(0, 60), Qt::LeftButton);
    ASSERT_GT(bar->value(), 0);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString("angle %1\u00b0").arg(bar->value()));
    SendMouse(bar, QEvent::MouseButtonRelease, handle + QPoint(0, 60), Qt::NoButton);
    // After release the tip stays on the bar as its tooltip, matching the text shown during the
    // drag.
    EXPECT_EQ(bar->toolTip(), QToolTip::text());  // what hovering shows
    ASSERT_TRUE(effects().WaitForPreview());
}

// The tips read the sliders as the selected effect does.
TEST_F(EffectsWindow, SliderTipsSayWhatTheSelectedEffectReads) {
    // Each case names its slider by a pointer to a const member, so one table can reach EBar,
    // CxBar or ExtraBar, called on effects() at 135.
    const struct {
        const char* effect;
        QScrollBar* (TZirovavEffectsF::*slider)() const;
        int position;
        const char* tip;
    } cases[] = {
        {"Contrast", &TZirovavEffectsF::EBar, 40, "amount 40"},
        {"Contrast", &TZirovavEffectsF::CxBar, 7, "7"},
        {"Fisheye", &TZirovavEffectsF::EBar, 60, "strength 0.60"},
        {"Rotate", &TZirovavEffectsF::CxBar, 12, "centre x 12 px"},
        {"Emboss", &TZirovavEffectsF::EBar, 30, "30"},
        {"MandelBrot", &TZirovavEffectsF::EBar, 50, "left -0.85"},
        {"MandelBrot", &TZirovavEffectsF::ExtraBar, 100, "top -0.600"},
        {"Plasma", &TZirovavEffectsF::ExtraBar, 25, "turbulence 25"},
        {"Colors/Red", &TZirovavEffectsF::ExtraBar, 9, "low 9"},
    };
    for (const auto& c : cases) {
        // The effect is chosen before the move, so each tip reads the slider as that effect does,
        // with different units and scales per case.
        Click(c.effect);
        Move((effects().*c.slider)(), c.position);
        EXPECT_EQ((effects().*c.slider)()->toolTip(), c.tip) << c.effect;
    }
    // ExtraBar was last moved to 9 under Colors/Red ("low 9"), and Rotate reads the same position
    // as a plain "9".
    Click("Rotate");  // choosing another effect rereads a slider that stayed put
    EXPECT_EQ(effects().ExtraBar()->toolTip(), "9");
}

TEST_F(EffectsWindow, ClickingAnEffectSetsItsRangeAndRunsItAtItsPresetPosition) {
    // The slider is moved before any effect is chosen, so the later value of 0 shows that Click
    // resets it to Contrast's preset.
    Move(effects().EBar(), 40);
    Click("Contrast");
    EXPECT_EQ(effects().EBar()->maximum(), 100);
    EXPECT_EQ(effects().EBar()->value(), 0);
    ASSERT_TRUE(preview().isVisible());
    // A contrast of 0 leaves every pixel as the painting has it.
    EXPECT_TRUE(SamePixels(preview().Picture(), form.Painting().Picture()));  // contrast 0

    Click("Mosaic");
    EXPECT_EQ(effects().EBar()->value(), 15);
    // The sliders are given as {EBar, ExtraBar, CxBar, CyBar}: Mosaic's preset 15, ExtraBar at 1,
    // and the centres 20 and 15.
    EXPECT_TRUE(SamePixels(preview().Picture(), CommandResult(form.Painting(), "Mosaic", {15, 1, 20, 15})));
}

TEST_F(EffectsWindow, ANewRangeBelowTheOldMinimumIsTaken) {
    // This leaves a range whose minimum lies above all of Gaussian Blur's 0..20, so applying the
    // new bounds must not clamp against the old ones.
    effects().SetEffectRange(100, 55, 60);
    Click("Blur/Gaussian Blur");
    EXPECT_EQ(effects().EBar()->minimum(), 0);
    EXPECT_EQ(effects().EBar()->maximum(), 20);
    EXPECT_EQ(effects().EBar()->value(), 0);
}

TEST_F(EffectsWindow, RippleGroupActsAsContrastAndOtherGroupsDoNothing) {
    // Ripple (UserRole 0) takes Contrast's 0..100 range and gives the same pixels as Contrast at
    // 30.
    Click("Ripple");
    EXPECT_EQ(effects().EBar()->maximum(), 100);
    Move(effects().EBar(), 30);
    EXPECT_TRUE(SamePixels(preview().Picture(), CommandResult(form.Painting(), "Contrast", {30, 1, 20, 15})));

    // Hiding first means a visible preview at 172 could only come from a run that Wings started.
    preview().hide();
    Click("Wings");
    Move(effects().EBar(), 31);
    EXPECT_FALSE(preview().isVisible());
}

TEST_F(EffectsWindow, EverySliderRerunsFromThePaintingAsItIsNow) {
    Click("Brightness");
    // 50, then 20, then 50 again must equal the first 50, which holds only if every run starts
    // from the painting and not from the last preview.
    Move(effects().EBar(), 50);
    const Bitmap first = preview().Picture();
    Move(effects().EBar(), 20);
    Move(effects().EBar(), 50);
    EXPECT_TRUE(SamePixels(preview().Picture(), first));  // back and forth never accumulates

    form.Painting().Canvas().SetBrushColor(kBlack);
    // This fills the whole 40 x 30 painting with black, so a rerun that still used the old picture
    // would not match.
    form.Painting().Canvas().FillRect({0, 0, 40, 30});
    Move(effects().ExtraBar(), 7);  // unused by Brightness, yet it reruns
    EXPECT_TRUE(SamePixels(preview().Picture(), CommandResult(form.Painting(), "Brightness", {50, 7, 20, 15})));
}

TEST_F(EffectsWindow, ABurstOfSliderChangesShowsTheLastPosition) {
    Click("Saturation");
    // Sixty changes are queued without waiting, and a single wait must end on the result for 60,
    // not on an earlier position.
    for (int position = 1; position <= 60; ++position) effects().EBar()->setValue(position);
    ASSERT_TRUE(effects().WaitForPreview());
    EXPECT_TRUE(SamePixels(preview().Picture(), CommandResult(form.Painting(), "Saturation", {60, 1, 20, 15})));
}

TEST_F(EffectsWindow, UseTakesThePreviewAndClosingDiscardsOnlyTheView) {
    Click("Posterize");
    Move(effects().EBar(), 64);
    const Bitmap before = form.Painting().Picture();
    // Closing the preview hides it but keeps its picture, which Use applies below.
    preview().close();
    EXPECT_TRUE(SamePixels(form.Painting().Picture(), before));

    preview().btnUseClick();
    EXPECT_FALSE(preview().isVisible());
    EXPECT_TRUE(SamePixels(form.Painting().Picture(), preview().Picture()));
    EXPECT_FALSE(SamePixels(form.Painting().Picture(), before));
    // Use puts the preview into the painting and marks it modified.
    EXPECT_TRUE(form.Painting().Picture().Modified());
}

TEST_F(EffectsWindow, UseAfterThePaintingWasResizedDrawsTheOldSizeAtTheCorner) {
    Click("Colors/XRed");
    const Bitmap shown = preview().Picture();
    // The painting is resized after the 40 x 30 preview was made, so Use meets a 60 x 20 painting.
    form.Painting().Canvas().SetSize(60, 20);
    const Colour beyond = form.Painting().Picture().Pixel(50, 10);
    preview().btnUseClick();
    const Bitmap& painting = form.Painting().Picture();
    EXPECT_EQ(painting.Width(), 60);
    // The preview is drawn from the top-left corner: (39,19) and (0,0) come from it, and its rows
    // from 20 down fall outside.
    EXPECT_EQ(painting.Pixel(39, 19), shown.Pixel(39, 19));
    EXPECT_EQ(painting.Pixel(0, 0), shown.Pixel(0, 0));
    EXPECT_EQ(painting.Pixel(50, 10), beyond);  // beyond the preview: as it was
}

}  // namespace
}  // namespace dotsmith::ui

namespace dotsmith::ui {
namespace {

TEST(ImageMenu, BackgroundShowsTheBackdropWindowWhoseRunFillsThePreview) {
    TMainForm form;
    form.findChild<QAction*>("ImageBackground")->trigger();
    EXPECT_TRUE(form.Windows().BackdropWindow().isVisible());
    form.Windows().BackdropWindow().QBListClick(1);
    // This polls up to 500 times with a 10 ms sleep, about five seconds, handling events until the
    // backdrop run shows the preview.
    for (int i = 0; i < 500 && !form.Windows().PreviewWindow().isVisible(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_TRUE(form.Windows().PreviewWindow().isVisible());
    // This fresh form has the 250-wide starting painting, which the undo at 257 also goes back to.
    EXPECT_EQ(form.Windows().PreviewWindow().Picture().Width(), 250);
}

TEST_F(EffectsWindow, ARunSelectsTheWholePaintingForThePasteTools) {
    Gesture().SelectionRect = {5, 6, 12, 14};
    Click("Mosaic");
    // With inclusive corners the whole 40 x 30 painting is {0, 0, 39, 29}.
    EXPECT_EQ(Gesture().SelectionRect, (Rect{0, 0, 39, 29}));
}

TEST_F(EffectsWindow, RotationSlidersFollowAPaintingOfAnotherSizeWhileOpen) {
    QTemporaryDir folder;
    const QString wide = folder.filePath("wide.bmp");
    SavePictureFile(wide.toStdString(), Bitmap(100, 60));
    // The file is loaded while the effects window is open, and the sliders must follow: maxima 100
    // and 60, centres at half, 50 and 30.
    form.Files().LoadPicture(wide);
    EXPECT_EQ(effects().CxBar()->maximum(), 100);
    EXPECT_EQ(effects().CxBar()->value(), 50);
    EXPECT_EQ(effects().CyBar()->maximum(), 60);
    EXPECT_EQ(effects().CyBar()->value(), 30);
    form.findChild<QAction*>("EditUndo")->trigger();  // back to the 250 x 250 starting painting
    EXPECT_EQ(effects().CxBar()->maximum(), 250);
    EXPECT_EQ(effects().CyBar()->value(), 125);
}

TEST_F(EffectsWindow, ThePreviewShowsTheNewestRequestOfEitherWindow) {
    Click("Mosaic");
    TZirovavQBF& backdrops = form.Windows().BackdropWindow();
    // The ASSERTs end only this lambda, so a timeout still lets the pixel check run and fail.
    const auto waitForBoth = [&] {
        ASSERT_TRUE(effects().WaitForPreview());
        ASSERT_TRUE(backdrops.PreviewJob().WaitUntilIdle());
    };
    effects().EBar()->setValue(20);
    // The backdrop request comes after the effect's, so it is the newest and the preview must show
    // it.
    backdrops.trkFactorChange(100);
    waitForBoth();
    Bitmap backdrop(40, 30);
    // QuickBack with the same parameters on a 40 x 30 bitmap gives the picture the backdrop run
    // should have shown.
    QuickBack(backdrops.Parameters(), backdrop);
    EXPECT_TRUE(SamePixels(preview().Picture(), backdrop));

    backdrops.trkFactorChange(120);
    // Now the effect request is newer, so Mosaic at 25 must win even though the backdrop run was
    // asked for earlier.
    effects().EBar()->setValue(25);
    waitForBoth();
    EXPECT_TRUE(SamePixels(preview().Picture(), CommandResult(form.Painting(), "Mosaic", {25, 1, 20, 15})));
}

// Two runners feeding one view: a slow result must not replace a newer one
// of the other runner that was shown first.
TEST(LatestJob, AResultOlderThanTheNewestRequestOfASharingRunnerIsDropped) {
    LatestJob effects;
    LatestJob backdrops;
    // The two runners now rank their requests in one shared order.
    effects.ShareOrderWith(backdrops);
    std::promise<void> finishEffect;
    std::shared_future<void> effectMayFinish = finishEffect.get_future().share();
    QStringList shown;
    // The effect request is made first and then blocks until the promise is set, so it finishes
    // after the newer backdrop request.
    effects.Request([&shown, effectMayFinish]() -> LatestJob::Deliver {
        effectMayFinish.wait();
        // Request takes work that returns a Deliver callback; showing a result means running that
        // callback.
        return [&shown] { shown << "effect"; };
    });
    backdrops.Request([&shown]() -> LatestJob::Deliver { return [&shown] { shown << "backdrop"; }; });
    // The backdrop result is delivered while the effect work is still blocked.
    ASSERT_TRUE(backdrops.WaitUntilIdle());
    // Releasing the effect now makes it finish after a newer request of the sharing runner was
    // already shown.
    finishEffect.set_value();
    ASSERT_TRUE(effects.WaitUntilIdle());
    // Only the backdrop was shown, so the late effect delivery was dropped.
    EXPECT_EQ(shown, QStringList{"backdrop"});
}

}  // namespace
}  // namespace dotsmith::ui
