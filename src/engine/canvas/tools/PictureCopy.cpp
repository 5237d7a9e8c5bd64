/*
 * Copies one area of the picture onto another place of it, clipped so that both the area read and
 * the area written lie inside the picture.
 */
#include "canvas/tools/PictureCopy.h"

#include "canvas/tools/BrushDiscs.h"
#include "surface/Surface.h"

namespace dotsmith {

namespace {
Rect Shifted(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
}  // namespace

AreaCopy ClipToPicture(const Bitmap& picture, const AreaCopy& copy) {
    // The offset from source to destination is kept, so both clips move together; e.g. source
    // {-2,0,4,4} to (10,0) gives dx=12 and becomes source {0,0,4,4} landing at (12,0).
    const int dx = copy.dest.x - copy.source.left;
    const int dy = copy.dest.y - copy.source.top;
    const Rect source = Intersection(copy.source, picture.Bounds());
    const Rect landing = Intersection(Shifted(source, dx, dy), picture.Bounds());
    return {Shifted(landing, -dx, -dy), {landing.left, landing.top}};
}

void CopyWithinPicture(Bitmap& picture, const AreaCopy& copy) {
    const AreaCopy clipped = ClipToPicture(picture, copy);
    // Nothing left after clipping means nothing is drawn.
    if (clipped.source.IsEmpty()) return;
    Surface(picture).Draw(clipped.dest.x, clipped.dest.y, CopyArea(picture, clipped.source));
}

}  // namespace dotsmith
