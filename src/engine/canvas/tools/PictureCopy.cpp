#include "canvas/tools/PictureCopy.h"

#include "canvas/tools/BrushDiscs.h"
#include "surface/Surface.h"

namespace dotsmith {

AreaCopy ClipSourceToPicture(const Bitmap& picture, const AreaCopy& copy) {
    const Rect inside = Intersection(copy.source, picture.Bounds());
    return {inside, {copy.dest.x + inside.left - copy.source.left, copy.dest.y + inside.top - copy.source.top}};
}

void CopyWithinPicture(Bitmap& picture, const AreaCopy& copy) {
    const AreaCopy clipped = ClipSourceToPicture(picture, copy);
    if (clipped.source.IsEmpty()) return;
    Surface(picture).Draw(clipped.dest.x, clipped.dest.y, CopyArea(picture, clipped.source));
}

}  // namespace dotsmith
