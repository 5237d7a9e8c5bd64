/*
 * Checks the quick-preview window on a 1600x1200 result that is larger than it can show at 1:1.
 * The picture is split into red and blue halves with a green band along the bottom, so seeing all
 * three colours means the whole image is shown. The fit action, found in the window's context
 * menu, switches between 1:1 and fitting the screen. Use copies the result at full size either
 * way.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QScreen>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "backdrops/QuickPreviewF.h"
#include "common/BitmapImage.h"

namespace dotsmith::ui {
namespace {

// Red on the left half, blue on the right, a green band along the bottom:
// only a whole view of it shows all three.
Bitmap ThreeColours(int width, int height) {
    // The bottom 40 rows are green. Above them, columns left of width/2 are red and the rest are
    // blue.
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, y >= height - 40 ? RGB(0, 255, 0) : x < width / 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    return picture;
}

// Reports whether any pixel of the grab has exactly this colour.
bool Shows(const QImage& shot, QColor colour) {
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == colour) return true;
    return false;
}

TEST(PreviewWindow, FitToScreenShowsALargeResultWholeAndUseStillTakesItAtFullSize) {
    TMainForm form;
    const Bitmap large = ThreeColours(1600, 1200);
    form.Painting().SetPicture(Bitmap(1600, 1200));
    form.ShowPreview(large);
    TQuickPreviewF& preview = form.Windows().PreviewWindow();
    QWidget* image = preview.findChild<QWidget*>("Image1");
    EXPECT_FALSE(preview.FitToScreen());  // 1:1 unless asked
    // At 1:1 only the top left shows, and the blue half starts at column 800.
    EXPECT_FALSE(Shows(image->grab().toImage(), Qt::blue));

    QAction* fit = preview.findChild<QAction*>("PreviewFit");
    ASSERT_TRUE(preview.actions().contains(fit));  // in the window's context menu
    EXPECT_EQ(fit->shortcut(), QKeySequence("F"));
    fit->trigger();
    EXPECT_TRUE(preview.FitToScreen());
    // Once fitted, the window's frame lies inside the screen's available area.
    EXPECT_TRUE(preview.screen()->availableGeometry().contains(preview.frameGeometry()));
    const QImage whole = image->grab().toImage();
    for (QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) EXPECT_TRUE(Shows(whole, colour));

    // Use takes the result at full size even while the preview is fitted, so its pixels match the
    // 1600x1200 source.
    preview.btnUseClick();
    EXPECT_EQ(form.Painting().Picture().Pixels(), large.Pixels());
    // The fit action switches back to 1:1.
    fit->trigger();
    EXPECT_FALSE(preview.FitToScreen());
}

}  // namespace
}  // namespace dotsmith::ui
