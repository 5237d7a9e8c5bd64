/*
 * Plays an enhanced metafile into a bitmap. ReadBounds checks the header's type and signature and
 * takes the inclusive device bounds. ReadEmf sizes a MetafilePlayer from those bounds and moves
 * its device origin to their top-left corner. It then walks records from offset 0, each a type and
 * a size that counts its own 8 bytes, until an EOF record or the end of the data. PlayRecord reads
 * each record's parameters through a reader limited to that record and ignores any type it does
 * not handle. ReadMetafile and ReadMetafileSize use LooksLikeEmf to choose between this path and
 * the WMF one.
 */
#include <vector>

#include "formats/registry/ByteReader.h"
#include "formats/classic/Metafile.h"
#include "formats/classic/MetafilePlayer.h"

namespace dotsmith {

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
// The high bit of a selected handle marks a stock object, and the remaining bits are its index.
constexpr uint32_t kStockObject = 0x80000000;

enum RecordType : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyPolygon = 8,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kMoveTo = 27,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kStretchDibits = 81,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyPolygon16 = 91,
    kExtCreatePen = 95,
};

Point ReadPoint(ByteReader& in) {
    const int x = in.I32LE();
    return {x, in.I32LE()};
}

Rect ReadRect(ByteReader& in) {
    const int left = in.I32LE(), top = in.I32LE(), right = in.I32LE();
    return {left, top, right, in.I32LE()};
}

// Points after a bounds rectangle and a count; 16-bit points in the "16" records.
std::vector<Point> ReadPoints(ByteReader& in, size_t count, bool small) {
    // Counts that could not fit in the bytes left are refused before reserving: 4 bytes per 16-bit
    // point and 8 per 32-bit point. A huge count therefore cannot allocate a vast vector.
    if (count > in.Remaining() / (small ? 4 : 8)) in.Fail("a record runs past its end");
    std::vector<Point> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (small) {
            const int x = in.I16LE();
            points.push_back({x, in.I16LE()});
        } else {
            points.push_back(ReadPoint(in));
        }
    }
    return points;
}

std::vector<Point> ReadPolyPoints(ByteReader& in, bool small) {
    in.Skip(16);  // bounds
    return ReadPoints(in, in.U32LE(), small);
}

// The layout is bounds, a polygon count, a total point count, one point count per polygon, and
// then all the points. Each polygon is drawn on its own.
void PlayPolyPolygon(ByteReader& in, bool small, MetafilePlayer& player) {
    in.Skip(16);
    const uint32_t polygons = in.U32LE();
    in.Skip(4);  // total points
    // The same guard applies to the counts, at 4 bytes each.
    if (polygons > in.Remaining() / 4) in.Fail("a record runs past its end");
    std::vector<uint32_t> counts(polygons);
    for (uint32_t& c : counts) c = in.U32LE();
    for (const uint32_t c : counts) player.Polygon(ReadPoints(in, c, small));
}

// Bounds, destination x and y, source x, y, width and height, where the
// bitmap's header and bits are, usage, raster operation, destination size.
void PlayStretchDibits(ByteReader& in, std::span<const uint8_t> record, MetafilePlayer& player) {
    in.Skip(16);
    const Point dest = ReadPoint(in);
    const Point src = ReadPoint(in);
    const Point srcSize = ReadPoint(in);
    const uint32_t headerOffset = in.U32LE(), headerSize = in.U32LE(), bitsOffset = in.U32LE(), bitsSize = in.U32LE();
    in.Skip(8);
    const Point destSize = ReadPoint(in);
    // A record with no bitmap header has nothing to draw.
    if (headerSize == 0) return;
    // Offsets count from the record's start, 8 bytes before its parameters.
    ByteReader whole(record, in.Format());
    // Offsets include the 8 bytes of type and size that the record span lacks: a header offset of
    // 76 is byte 68 of the span.
    const auto part = [&](uint32_t offset, uint32_t size) {
        if (offset < 8) in.Fail("bad bitmap offset");
        whole.Seek(offset - 8);
        return whole.Bytes(size);
    };
    const auto header = part(headerOffset, headerSize);
    const auto bits = part(bitsOffset, bitsSize);
    // The header and the bits are joined into one buffer for DrawDib.
    std::vector<uint8_t> dib(header.begin(), header.end());
    dib.insert(dib.end(), bits.begin(), bits.end());
    player.DrawDib(MetafilePlayer::Box(dest, destSize), dib,
                   MetafilePlayer::Box(src, srcSize));
}

void PlayRecord(uint32_t type, ByteReader& in, std::span<const uint8_t> record, MetafilePlayer& player) {
    using Kind = MetafilePlayer::ArcKind;
    switch (type) {
        case kSetWindowExt: player.SetWindowExtent(ReadPoint(in)); break;
        case kSetWindowOrg: player.SetWindowOrigin(ReadPoint(in)); break;
        case kSetViewportExt: player.SetViewportExtent(ReadPoint(in)); break;
        case kSetViewportOrg: player.SetViewportOrigin(ReadPoint(in)); break;
        case kMoveTo: player.MoveTo(ReadPoint(in)); break;
        case kLineTo: player.LineTo(ReadPoint(in)); break;
        case kRectangle: player.Rectangle(ReadRect(in)); break;
        case kEllipse: player.Ellipse(ReadRect(in)); break;
        case kRoundRect: {
            const Rect box = ReadRect(in);
            player.RoundRect(box, ReadPoint(in));
            break;
        }
        case kArc:
        case kChord:
        case kPie: {
            const Rect box = ReadRect(in);
            const Point start = ReadPoint(in);
            const Kind kind = type == kArc ? Kind::Arc : type == kChord ? Kind::Chord : Kind::Pie;
            player.Arc(kind, box, start, ReadPoint(in));
            break;
        }
        case kPolygon: case kPolygon16: player.Polygon(ReadPolyPoints(in, type == kPolygon16)); break;
        case kPolyline: case kPolyline16: player.Polyline(ReadPolyPoints(in, type == kPolyline16)); break;
        case kPolyBezier: case kPolyBezier16: player.PolyBezier(ReadPolyPoints(in, type == kPolyBezier16)); break;
        case kPolyPolygon: case kPolyPolygon16: PlayPolyPolygon(in, type == kPolyPolygon16, player); break;
        case kCreatePen: {
            const uint32_t slot = in.U32LE();
            const uint32_t style = in.U32LE();
            const int width = in.I32LE();
            in.Skip(4);
            // The width is read as one 32-bit value and the next 4 bytes are skipped before the
            // colour.
            player.CreatePen(slot, {style, width, in.U32LE()});
            break;
        }
        case kExtCreatePen: {
            const uint32_t slot = in.U32LE();
            in.Skip(16);  // a pattern bitmap we do not use
            const uint32_t style = in.U32LE();
            // The extended pen's width is unsigned, so it is clamped to INT32_MAX to fit an int.
            const int width = int(std::min<uint32_t>(in.U32LE(), INT32_MAX));
            in.Skip(4);
            player.CreatePen(slot, {style, width, in.U32LE()});
            break;
        }
        case kCreateBrush: {
            const uint32_t slot = in.U32LE();
            const uint32_t style = in.U32LE();
            const Colour colour = in.U32LE();
            // The brush takes its style, its colour and a third 32-bit value, in file order.
            player.CreateBrush(slot, {style, colour, in.U32LE()});
            break;
        }
        case kSelectObject: {
            const uint32_t slot = in.U32LE();
            if (slot & kStockObject) {
                player.SelectStock(slot & ~kStockObject);
            } else {
                player.Select(slot);
            }
            break;
        }
        case kDeleteObject: player.Delete(in.U32LE()); break;
        case kStretchDibits: PlayStretchDibits(in, record, player); break;
        default: break;
    }
}

// The picture's bounds: inclusive, in device pixels.
Rect ReadBounds(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "EMF");
    if (!LooksLikeEmf(bytes)) in.Fail("not an enhanced metafile");
    in.Skip(8);
    const Rect bounds = ReadRect(in);
    // The bounds are inclusive, so left 0 and right 99 give width 100. The sums are done in 64
    // bits so extreme coordinates cannot overflow before the check.
    const int64_t width = int64_t(bounds.right) - bounds.left + 1, height = int64_t(bounds.bottom) - bounds.top + 1;
    if (width <= 0 || height <= 0) in.Fail("bad picture size");
    CheckPictureSize(width, height);
    return bounds;
}

PictureSize SizeOf(const Rect& bounds) { return {bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1}; }

}  // namespace

bool LooksLikeEmf(std::span<const uint8_t> bytes) {
    // 44 bytes reach the record type at offset 0 and the signature at offset 40.
    if (bytes.size() < 44) return false;
    ByteReader in(bytes, "EMF");
    const uint32_t type = in.U32LE();
    in.Seek(40);
    return type == kHeader && in.U32LE() == kSignature;
}

PictureSize ReadEmfSize(std::span<const uint8_t> bytes) { return SizeOf(ReadBounds(bytes)); }

Bitmap ReadEmf(std::span<const uint8_t> bytes) {
    const Rect bounds = ReadBounds(bytes);
    ByteReader in(bytes, "EMF");
    MetafilePlayer player(SizeOf(bounds).width, SizeOf(bounds).height);
    player.SetDeviceOrigin({bounds.left, bounds.top});
    // Playing starts at the header record, whose type 1 PlayRecord ignores.
    in.Seek(0);
    while (in.Remaining() >= 8) {
        const uint32_t type = in.U32LE();
        const uint32_t size = in.U32LE();
        // A size below 8 or beyond the remaining data fails. Fewer than 8 trailing bytes simply
        // end the loop.
        if (size < 8 || size - 8 > in.Remaining()) in.Fail("a record runs past the end of the file");
        const auto record = in.Bytes(size - 8);
        if (type == kEof) break;
        ByteReader params(record, "EMF");
        PlayRecord(type, params, record, player);
    }
    return player.TakePicture();
}

Bitmap ReadMetafile(std::span<const uint8_t> bytes) { return LooksLikeEmf(bytes) ? ReadEmf(bytes) : ReadWmf(bytes); }
PictureSize ReadMetafileSize(std::span<const uint8_t> bytes) {
    return LooksLikeEmf(bytes) ? ReadEmfSize(bytes) : ReadWmfSize(bytes);
}

}  // namespace dotsmith
