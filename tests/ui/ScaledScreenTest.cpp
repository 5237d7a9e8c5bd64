#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>

#include "app/MainForm.h"
#include "app/commands/ViewCommands.h"
#include "canvas/CanvasWidget.h"
#include "common/BitmapImage.h"

// This program runs once for each screen scale (QT_SCALE_FACTOR, set by the
// build); SCALED_SUITE names its tests after the scale.
namespace dotsmith::ui {
namespace {

double Ratio() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

// Every pixel its own colour.
Bitmap Checkered(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, RGB(x * 6, y * 8, (x + y) % 2 ? 255 : 0));
    return picture;
}

// A pointer event where the system would put it: on a device pixel, given to
// the window in device-independent units.
void SendMouseAtDevicePixel(QWidget* w, QEvent::Type type, QPoint device, Qt::MouseButtons held) {
    const QPointF at = QPointF(device) / Ratio();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class SCALED_SUITE : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        ASSERT_DOUBLE_EQ(view().devicePixelRatioF(), Ratio());
    }
    CanvasWidget& view() { return form.PaintingView(); }
    TMainForm form;
};

// Pixel-exact at every zoom below the grid's: each device pixel shows one
// picture pixel's colour unblended, and the one a pointer there would hit.
TEST_F(SCALED_SUITE, EveryDevicePixelShowsThePicturePixelThePointerThereHits) {
    const Bitmap picture = Checkered(40, 30);
    form.Painting().SetPicture(picture);
    view().RefreshFromPicture();
    for (double zoom : {1.0, 2.0, 3.0, 0.5}) {
        form.View().SetZoom(zoom, {});
        const QImage shot = view().grab().toImage();
        ASSERT_EQ(shot.width(), int(std::ceil(40 * zoom * Ratio()))) << zoom;
        int wrong = 0;
        for (int dy = 0; dy < shot.height(); ++dy) {
            for (int dx = 0; dx < shot.width(); ++dx) {
                const Point hit = view().PicturePoint(QPointF(dx, dy) / Ratio());
                // The widget ends on a whole unit: a sliver of it can lie past the picture.
                if (hit.x >= picture.Width() || hit.y >= picture.Height()) continue;
                if (ToQColor(picture.Pixel(hit.x, hit.y)) != shot.pixelColor(dx, dy)) {
                    if (wrong++ == 0) ADD_FAILURE() << "zoom " << zoom << ", device pixel " << dx << "," << dy;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << zoom;
    }
}

// What the user sees under the pointer where a stroke starts is painted.
TEST_F(SCALED_SUITE, AStrokeLandsOnThePixelShownUnderThePointer) {
    for (double zoom : {1.0, 3.0}) {
        form.View().SetZoom(zoom, {});
        for (QPoint start : {QPoint(1, 1), QPoint(4, 7), QPoint(31, 13), QPoint(100, 62)}) {
            form.Painting().SetPicture(Bitmap(250, 250));
            view().RefreshFromPicture();
            SendMouseAtDevicePixel(&view(), QEvent::MouseButtonPress, start, Qt::LeftButton);
            SendMouseAtDevicePixel(&view(), QEvent::MouseMove, start + QPoint(40, 0), Qt::LeftButton);
            SendMouseAtDevicePixel(&view(), QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::NoButton);
            const QImage shot = view().grab().toImage();
            EXPECT_EQ(shot.pixelColor(start), QColor(Qt::black)) << "zoom " << zoom << " at " << start.x() << ","
                                                                  << start.y();
        }
    }
}

}  // namespace
}  // namespace dotsmith::ui
