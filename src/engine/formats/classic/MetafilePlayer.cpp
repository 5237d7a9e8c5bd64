/*
 * Turns metafile drawing calls into calls on a Surface that paints into the player's own Bitmap,
 * mapping every logical coordinate to a device pixel first. Record parsers set the window,
 * viewport and device origins and extents, fill the numbered object table, select pens and
 * brushes, and issue drawing calls; TakePicture then hands the finished bitmap out. A pen's width
 * is scaled when the pen is applied, so extents set later leave the current pen unchanged. Mapped
 * coordinates are clamped to plus or minus 2^20.
 */
#include "formats/classic/MetafilePlayer.h"

#include <algorithm>

#include "core/Numbers.h"
#include "formats/registry/ByteReader.h"
#include "formats/classic/Dib.h"

namespace dotsmith {

namespace {

// Far enough outside any picture we hold to clip the same, near enough that
// the drawing surface's arithmetic never overflows.
constexpr int kCoordinateLimit = 1 << 20;
// A hostile file could number its objects up to 2^32.
constexpr size_t kMaxObjects = 1 << 16;

// Only the low four bits choose the style; 0 and every value from 7 to 15 draw solid.
PenStyle PenStyleOf(uint32_t style) {
    switch (style & 0x0F) {
        case 1: return PenStyle::Dash;
        case 2: return PenStyle::Dot;
        case 3: return PenStyle::DashDot;
        case 4: return PenStyle::DashDotDot;
        case 5: return PenStyle::Clear;
        case 6: return PenStyle::InsideFrame;
        default: return PenStyle::Solid;
    }
}

// Solid 0, none 1, hatched 2 with its hatch; pattern brushes show as solid.
BrushStyle BrushStyleOf(const MetafilePlayer::BrushRecord& brush) {
    if (brush.style == 1) return BrushStyle::Clear;
    if (brush.style != 2) return BrushStyle::Solid;
    constexpr BrushStyle kHatches[] = {BrushStyle::Horizontal, BrushStyle::Vertical, BrushStyle::FDiagonal,
                                       BrushStyle::BDiagonal, BrushStyle::Cross, BrushStyle::DiagCross};
    // Hatch values 0 to 5 index the table in order; any larger hatch falls back to solid.
    return brush.hatch < 6 ? kHatches[brush.hatch] : BrushStyle::Solid;
}

}  // namespace

// Sums in 64 bits before clamping, so an origin near the int limit plus a large size cannot
// overflow: origin x 2000000 with size 10 gives left and right both 1048576.
Rect MetafilePlayer::Box(Point origin, Point size) {
    const auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit)); };
    return {clamp(origin.x), clamp(origin.y), clamp(int64_t(origin.x) + size.x), clamp(int64_t(origin.y) + size.y)};
}

// picture_ is declared before surface_, so the bitmap exists when the surface is bound to it;
// stock 0 and 7 make a white brush and a black pen the defaults.
MetafilePlayer::MetafilePlayer(int width, int height) : picture_(width, height), surface_(picture_) {
    SelectStock(0);  // white brush
    SelectStock(7);  // black pen
}

// A zero extent is ignored and the previous one kept, since Device divides by the window extent; a
// negative extent is accepted and flips that axis.
void MetafilePlayer::SetWindowExtent(Point e) {
    if (e.x != 0 && e.y != 0) windowExtent_ = e;
}

// Likewise a zero viewport extent, which would map every point onto one pixel, is ignored.
void MetafilePlayer::SetViewportExtent(Point e) {
    if (e.x != 0 && e.y != 0) viewportExtent_ = e;
}

Point MetafilePlayer::Device(Point logical) const {
    const auto map = [](int value, int windowOrigin, int windowExtent, int viewportOrigin, int viewportExtent,
                        int deviceOrigin) {
        // With window extent 1000 and viewport extent 100 and all origins 0, logical 250 maps to
        // 25, and with window extent -1000 it maps to -25.
        const double device = double(int64_t(value) - windowOrigin) * viewportExtent / windowExtent + viewportOrigin -
                              deviceOrigin;
        // Clamping happens on the double, before rounding and the conversion to int, so no
        // out-of-range value reaches the int cast.
        return int(RoundHalfEven64(std::clamp<double>(device, -kCoordinateLimit, kCoordinateLimit)));
    };
    return {map(logical.x, windowOrigin_.x, windowExtent_.x, viewportOrigin_.x, viewportExtent_.x, deviceOrigin_.x),
            map(logical.y, windowOrigin_.y, windowExtent_.y, viewportOrigin_.y, viewportExtent_.y, deviceOrigin_.y)};
}

// Corners are mapped one by one and not reordered, so a negative extent can give left greater than
// right.
Rect MetafilePlayer::Device(Rect logical) const {
    const Point a = Device(Point{logical.left, logical.top});
    const Point b = Device(Point{logical.right, logical.bottom});
    return {a.x, a.y, b.x, b.y};
}

std::vector<Point> MetafilePlayer::Device(std::span<const Point> logical) const {
    std::vector<Point> points;
    points.reserve(logical.size());
    for (const Point p : logical) points.push_back(Device(p));
    return points;
}

// Slots grow on demand below 65536; numbers skipped over become Free entries, so a pen created in
// slot 5 of an empty table leaves slots 0 to 4 free.
MetafilePlayer::Object& MetafilePlayer::Slot(size_t slot) {
    if (slot >= kMaxObjects) FailLoad("Metafile", "an object number is out of range");
    if (slot >= objects_.size()) objects_.resize(slot + 1);
    return objects_[slot];
}

void MetafilePlayer::CreatePen(size_t slot, const PenRecord& pen) {
    Object& o = Slot(slot);
    o.kind = Object::Kind::Pen;
    o.pen = pen;
}

void MetafilePlayer::CreateBrush(size_t slot, const BrushRecord& brush) {
    Object& o = Slot(slot);
    o.kind = Object::Kind::Brush;
    o.brush = brush;
}

void MetafilePlayer::CreateOther(size_t slot) { Slot(slot).kind = Object::Kind::Other; }

// Returns the table size when no slot is free; Slot then grows the table to fit that number.
size_t MetafilePlayer::LowestFreeSlot() const {
    const auto free = std::find_if(objects_.begin(), objects_.end(),
                                   [](const Object& o) { return o.kind == Object::Kind::Free; });
    return size_t(free - objects_.begin());
}

// Numbers beyond the table, Free slots and Other objects change nothing, leaving the previously
// applied pen and brush in force.
void MetafilePlayer::Select(size_t slot) {
    if (slot >= objects_.size()) return;
    const Object& o = objects_[slot];
    if (o.kind == Object::Kind::Pen) ApplyPen(o.pen);
    if (o.kind == Object::Kind::Brush) ApplyBrush(o.brush);
}

// The stock objects: white, light grey, grey, dark grey, black and null
// brushes (0-5), then white, black and null pens (6-8).
void MetafilePlayer::SelectStock(uint32_t index) {
    constexpr Colour kStockBrushes[] = {kWhite, RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), kBlack};
    // Indices above 8 are ignored. Brush records read style, colour, hatch and pen records style,
    // width, colour, so the null brush is style 1 and the null pen style 5.
    if (index < 5) ApplyBrush({0, kStockBrushes[index], 0});
    if (index == 5) ApplyBrush({1, kWhite, 0});
    if (index == 6) ApplyPen({0, 0, kWhite});
    if (index == 7) ApplyPen({0, 0, kBlack});
    if (index == 8) ApplyPen({5, 0, kBlack});
}

// Freeing a slot leaves the surface's current pen and brush as they were; it only lets
// LowestFreeSlot hand the number out again.
void MetafilePlayer::Delete(size_t slot) {
    if (slot < objects_.size()) objects_[slot].kind = Object::Kind::Free;
}

void MetafilePlayer::ApplyPen(const PenRecord& pen) {
    // Only the horizontal extents set the scale, and its absolute value is taken, so a flipped
    // axis does not make widths negative.
    const double scale = std::abs(double(viewportExtent_.x) / windowExtent_.x);
    Pen p;
    p.color = pen.colour;
    p.style = PenStyleOf(pen.style);
    // Capped at 1e6 before rounding so that the int conversion stays in range, then held to 1 to
    // 1000 pixels: width 0 draws 1 pixel wide, and width 3 with viewport 200 over window 100 draws
    // 6.
    p.width = std::clamp(RoundHalfEven(std::min(pen.width * scale, 1e6)), 1, 1000);
    surface_.SetPen(p);
}

void MetafilePlayer::ApplyBrush(const BrushRecord& brush) { surface_.SetBrush({brush.colour, BrushStyleOf(brush)}); }

void MetafilePlayer::MoveTo(Point p) {
    const Point d = Device(p);
    surface_.MoveTo(d.x, d.y);
}

void MetafilePlayer::LineTo(Point p) {
    const Point d = Device(p);
    surface_.LineTo(d.x, d.y);
}

void MetafilePlayer::Rectangle(Rect r) {
    const Rect d = Device(r);
    surface_.Rectangle(d.left, d.top, d.right, d.bottom);
}

void MetafilePlayer::RoundRect(Rect r, Point corner) {
    const Rect d = Device(r);
    // The corner is a size, not a position, so it is mapped as a distance from the mapped origin,
    // which cancels the window and viewport origins.
    const Point zero = Device(Point{0, 0});
    const Point c = Device(corner);
    surface_.RoundRect(d.left, d.top, d.right, d.bottom, std::abs(c.x - zero.x), std::abs(c.y - zero.y));
}

void MetafilePlayer::Ellipse(Rect r) {
    const Rect d = Device(r);
    surface_.Ellipse(d.left, d.top, d.right, d.bottom);
}

void MetafilePlayer::Arc(ArcKind kind, Rect r, Point start, Point end) {
    const Rect d = Device(r);
    const Point s = Device(start), e = Device(end);
    switch (kind) {
        case ArcKind::Arc: surface_.Arc(d.left, d.top, d.right, d.bottom, s.x, s.y, e.x, e.y); break;
        case ArcKind::Chord: surface_.Chord(d.left, d.top, d.right, d.bottom, s.x, s.y, e.x, e.y); break;
        case ArcKind::Pie: surface_.Pie(d.left, d.top, d.right, d.bottom, s.x, s.y, e.x, e.y); break;
    }
}

void MetafilePlayer::Polygon(std::span<const Point> points) { surface_.Polygon(Device(points)); }
void MetafilePlayer::Polyline(std::span<const Point> points) { surface_.Polyline(Device(points)); }
void MetafilePlayer::PolyBezier(std::span<const Point> points) { surface_.PolyBezier(Device(points)); }

void MetafilePlayer::DrawDib(Rect dest, std::span<const uint8_t> source, Rect srcRect) {
    ByteReader in(source, "Metafile");
    const DibHeader header = ReadDibHeader(in);
    const Bitmap bitmap = DecodeDibPixels(in, header);
    // Turns bottom-up row numbers into top-down ones: in a DIB 100 rows high, rows 10 to 30
    // counted from the bottom become top 70 and bottom 90.
    if (!header.topDown) srcRect = Box({srcRect.left, bitmap.Height() - srcRect.bottom}, {srcRect.Width(), srcRect.Height()});
    // Normalizing and intersecting with the bitmap's bounds keep the source rectangle inside the
    // decoded pixels; only the destination goes through the logical mapping.
    surface_.CopyRect(Device(dest), bitmap, Intersection(Normalized(srcRect), bitmap.Bounds()));
}

// Meant to be called once, after the last record; the modified flag and dirty rectangle are
// cleared before the bitmap is moved out.
Bitmap MetafilePlayer::TakePicture() {
    picture_.SetModified(false);
    picture_.TakeDirtyRect();
    return std::move(picture_);
}

}  // namespace dotsmith
