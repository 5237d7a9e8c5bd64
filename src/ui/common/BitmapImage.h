#pragma once
#include <QImage>
#include <QRect>

#include "surface/Bitmap.h"
#include "core/Geometry.h"

namespace dotsmith::ui {

// A QImage that reads the bitmap's own pixels (no copy); valid while the
// bitmap keeps its size.
inline QImage ImageView(const Bitmap& bitmap) {
    return QImage(bitmap.IsEmpty() ? nullptr : bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(),
                  qsizetype(bitmap.RowBytes()), QImage::Format_BGR888);
}

// A bitmap holding a copy of any QImage.
Bitmap BitmapFromImage(const QImage& image);

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

inline QColor ToQColor(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline Colour FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace dotsmith::ui
