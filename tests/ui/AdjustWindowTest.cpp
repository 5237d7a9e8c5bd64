#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "ModalDriver.h"
#include "WindowInput.h"
#include "adjust/AdjustDialog.h"
#include "adjust/CurveEditor.h"
#include "adjust/HistogramView.h"
#include "app/MainForm.h"

namespace dotsmith::ui {
namespace {

using testing::HandleCentre;
using testing::SendMouse;
using testing::Same;
using testing::Trigger;
using testing::WhenModalAppears;

// A painting of many tones, loaded so that it starts unmodified with no steps.
Bitmap TestPainting() {
    Bitmap picture(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) picture.SetPixel(x, y, RGB(x * 5, y * 7 + 20, (x + y) * 3));
    return picture;
}

Bitmap Adjusted(const Bitmap& picture, const AdjustSettings& settings) {
    Bitmap result;
    ApplyAdjustment(settings, picture, result);
    return result;
}

// Presses the slider's handle, moves it by dx in two steps and lets go.
void DragHandle(QSlider* slider, int dx) {
    const QPoint from = HandleCentre(slider);
    const QPoint to = from + QPoint(dx, 0);
    SendMouse(slider, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

template <typename Widget>
Widget* Find(QWidget* dialog, const char* name) {
    auto* found = dialog->findChild<Widget*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class AdjustWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form.Owner().Open(TestPainting(), "tones.png", "");
        form.Owner().ResetHistory();
        original = form.Painting().Picture();
        wasModified = original.Modified();
    }

    // Opens the menu entry's dialog and runs answer on it while it is shown.
    void InDialog(const char* entry, std::function<void(AdjustDialog&)> answer) {
        bool answered = false;
        WhenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<AdjustDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            answered = true;
            ASSERT_TRUE(dialog->Preview().WaitUntilIdle());
            answer(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        Trigger(form, entry);
        EXPECT_TRUE(answered);
    }

    const Bitmap& Painting() { return form.Painting().Picture(); }
    const History& Steps() { return form.Owner().Document().Steps(); }

    TMainForm form;
    Bitmap original;
    bool wasModified = false;
};

// A drag of the gamma slider shows on the painting; Preview off shows the
// painting as it was and on again the setting; Cancel leaves every byte, the
// modified mark and the history as they were.
TEST_F(AdjustWindow, SliderDragPreviewsAndCancelRestoresExactly) {
    InDialog("AdjustLevels", [&](AdjustDialog& dialog) {
        EXPECT_TRUE(Same(Painting(), original));  // the initial values change nothing
        QSlider* gamma = Find<QSlider>(&dialog, "gammaSlider");
        DragHandle(gamma, 60);
        ASSERT_TRUE(dialog.Preview().WaitUntilIdle());
        EXPECT_GT(dialog.Settings().Number("gamma"), 1);
        EXPECT_EQ(Find<QDoubleSpinBox>(&dialog, "gammaBox")->value(), dialog.Settings().Number("gamma"));
        const Bitmap previewed = Adjusted(original, dialog.Settings());
        EXPECT_FALSE(Same(previewed, original));
        EXPECT_TRUE(Same(Painting(), previewed));

        QCheckBox* preview = Find<QCheckBox>(&dialog, "Preview");
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(6, preview->height() / 2));
        ASSERT_FALSE(preview->isChecked());
        EXPECT_TRUE(Same(Painting(), original));
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(6, preview->height() / 2));
        ASSERT_TRUE(dialog.Preview().WaitUntilIdle());
        EXPECT_TRUE(Same(Painting(), previewed));

        QTest::mouseClick(Find<QPushButton>(&dialog, "Cancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(Same(Painting(), original));
    EXPECT_EQ(Painting().Modified(), wasModified);
    EXPECT_FALSE(Steps().CanUndo());
}

// A typed hue is taken; OK makes one step, "Undo Hue/Saturation", which
// takes the painting back; the dialog opens again with the hue it was left
// with, and Reset returns to the initial values.
TEST_F(AdjustWindow, OkIsOneNamedUndoStepAndTheValuesAreRemembered) {
    AdjustSettings expected(*FindAdjustment("hsl"));
    expected.SetText("hue", "90");
    InDialog("AdjustHsl", [&](AdjustDialog& dialog) {
        QDoubleSpinBox* hue = Find<QDoubleSpinBox>(&dialog, "hueBox");
        hue->selectAll();
        QTest::keyClicks(hue, "90");
        ASSERT_TRUE(dialog.Preview().WaitUntilIdle());
        EXPECT_EQ(Find<QSlider>(&dialog, "hueSlider")->value(), 90);
        QTest::mouseClick(Find<QPushButton>(&dialog, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(Same(Painting(), Adjusted(original, expected)));
    EXPECT_EQ(Steps().Steps(), 1u);
    EXPECT_EQ(form.MenuAction("EditUndo")->text(), "&Undo Hue/Saturation");
    Trigger(form, "EditUndo");
    EXPECT_TRUE(Same(Painting(), original));

    InDialog("AdjustHsl", [&](AdjustDialog& dialog) {
        EXPECT_EQ(Find<QDoubleSpinBox>(&dialog, "hueBox")->value(), 90);
        QTest::mouseClick(Find<QPushButton>(&dialog, "Reset"), Qt::LeftButton);
        EXPECT_EQ(Find<QSlider>(&dialog, "hueSlider")->value(), 0);
        ASSERT_TRUE(dialog.Preview().WaitUntilIdle());
        EXPECT_TRUE(Same(Painting(), original));
    });
}

// Auto sets the ends from the shown channel's histogram, which the view draws.
TEST_F(AdjustWindow, LevelsAutoReadsTheHistogram) {
    InDialog("AdjustLevels", [&](AdjustDialog& dialog) {
        auto* histogram = Find<HistogramView>(&dialog, "Histogram");
        EXPECT_GT(histogram->BarHeight(20), 0);  // the lowest green
        EXPECT_EQ(histogram->BarHeight(254), 0);
        Find<QComboBox>(&dialog, "channelList")->setCurrentIndex(2);  // green: 20 to 237
        QTest::mouseClick(Find<QPushButton>(&dialog, "Auto"), Qt::LeftButton);
        EXPECT_EQ(Find<QSlider>(&dialog, "blackSlider")->value(), 20);
        EXPECT_EQ(Find<QSlider>(&dialog, "whiteSlider")->value(), 237);
        // The black dragged past the white takes the white along.
        DragHandle(Find<QSlider>(&dialog, "blackSlider"), 400);
        EXPECT_EQ(dialog.Settings().Number("white"), dialog.Settings().Number("black"));
        QTest::mouseClick(Find<QPushButton>(&dialog, "OK"), Qt::LeftButton);
    });
    EXPECT_EQ(Steps().UndoName(), "Levels");
}

// A press on the curve away from its points adds one; dragging that point
// far out of the box removes it again.
TEST_F(AdjustWindow, CurvePointsAddedByClickAndRemovedByDragOut) {
    InDialog("AdjustCurves", [&](AdjustDialog& dialog) {
        auto* curve = Find<CurveEditor>(&dialog, "pointsCurve");
        const QPointF at = curve->WidgetPoint({64, 128});
        SendMouse(curve, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(curve, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(dialog.Settings().Text("points"), "0,0:64,128:255,255");
        ASSERT_TRUE(dialog.Preview().WaitUntilIdle());
        EXPECT_TRUE(Same(Painting(), Adjusted(original, dialog.Settings())));

        SendMouse(curve, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(curve, QEvent::MouseMove, at + QPointF(10, -20), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(dialog.Settings().Text("points"), "0,0:74,148:255,255");
        SendMouse(curve, QEvent::MouseMove, QPointF(-40, 100), Qt::NoButton, Qt::LeftButton);
        SendMouse(curve, QEvent::MouseButtonRelease, QPointF(-40, 100), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(dialog.Settings().Text("points"), "0,0:255,255");
        EXPECT_EQ(curve->Points().size(), 2u);
    });
}

TEST_F(AdjustWindow, OneClickAdjustmentsAreOneStepEach) {
    Trigger(form, "AdjustInvert");
    EXPECT_EQ(Painting().Pixel(3, 2), RGB(255 - 15, 255 - 34, 255 - 15));
    EXPECT_EQ(Steps().UndoName(), "Invert Colours");
    Trigger(form, "AdjustGreyscale");
    EXPECT_EQ(Steps().UndoName(), "Greyscale");
    Trigger(form, "EditUndo");
    Trigger(form, "EditUndo");
    EXPECT_TRUE(Same(Painting(), original));
}

}  // namespace
}  // namespace dotsmith::ui
