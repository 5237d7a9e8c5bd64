/*
 * Copies any QImage into a Bitmap row by row, after converting it to the 24-bit BGR layout that
 * ImageView also reads.
 */
#include "common/BitmapImage.h"

#include <cstring>

namespace dotsmith::ui {

Bitmap BitmapFromImage(const QImage& image) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    Bitmap bitmap(bgr.width(), bgr.height());
    for (int y = 0; y < bgr.height(); ++y) {
        std::memcpy(bitmap.RawScanLine(y), bgr.constScanLine(y), bitmap.RowBytes());
    }
    bitmap.SetModified(false);
    return bitmap;
}

}  // namespace dotsmith::ui
