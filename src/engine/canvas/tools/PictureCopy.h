#pragma once
// Copies from one place of the painting to another, shared by the clone and
// paste modes.
#include "core/Geometry.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// A copy of an area of the painting whose top-left lands at dest.
struct AreaCopy {
    Rect source;
    Point dest;
};
// The part of the copy whose source pixels lie in the picture and land in
// it: what lies outside has no pixels to give, so the destination keeps its
// own there, and what lands outside is not copied at all.
AreaCopy ClipToPicture(const Bitmap& picture, const AreaCopy& copy);

// A plain copy of the clipped area onto the picture. The source is read as
// it was before the copy, so an overlapping copy arrives intact; only the
// area is copied, never the whole painting.
void CopyWithinPicture(Bitmap& picture, const AreaCopy& copy);

}  // namespace dotsmith
