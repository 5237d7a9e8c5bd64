/*
 * Draws a Windows metafile into a bitmap by replaying its records through a MetafilePlayer.
 * ReadCheckedFrame first settles the picture's pixel size and logical window, from the placeable
 * header when there is one and otherwise from the first window-extent record, and leaves the
 * reader at the first record. ReadWmf then sets up the player's window and viewport so that
 * logical coordinates land on the picture, and walks the records (size in words, function,
 * parameters) up to an end record or the end of the data. PlayRecord reads each record's
 * parameters through Params and calls the matching player method; records it does not know are
 * skipped, but ones that create objects still take a slot.
 */
#include <vector>

#include "core/Numbers.h"
#include "formats/registry/ByteReader.h"
#include "formats/classic/Metafile.h"
#include "formats/classic/MetafilePlayer.h"

namespace dotsmith {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// Placeable headers give units per inch; this turns them into pixels.
constexpr int kScreenDpi = 96;

enum Function : uint16_t {
    kEof = 0x0000,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kMoveTo = 0x0214,
    kLineTo = 0x0213,
    kRectangle = 0x041B,
    kRoundRect = 0x061C,
    kEllipse = 0x0418,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kPolyPolygon = 0x0538,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// Records that make an object of a kind we do not draw with; each still
// takes a slot of the object table.
bool CreatesOtherObject(uint16_t function) {
    switch (function) {
        case 0x00F7:  // palette
        case 0x0142:  // DIB pattern brush
        case 0x01F9:  // pattern brush
        case 0x02FB:  // font
        case 0x06FF:  // region
            return true;
        default: return false;
    }
}

// A record's parameters, 16-bit words stored last parameter first.
class Params {
public:
    explicit Params(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int16_t Word(size_t i) const {
        if (i >= Words()) FailLoad("WMF", "a record is too short");
        // Word 0 is the record's last parameter; every read is bounds-checked, so a short record
        // fails the load instead of reading past its end.
        return int16_t(bytes_[2 * i] | bytes_[2 * i + 1] << 8);
    }
    // Low word at i, high word at i + 1.
    uint32_t Dword(size_t i) const { return uint16_t(Word(i)) | uint32_t(uint16_t(Word(i + 1))) << 16; }
    Point PointAt(size_t i) const { return {Word(i + 1), Word(i)}; }  // y first
    // left, top, right, bottom stored as bottom, right, top, left from word i.
    Rect RectAt(size_t i) const { return {Word(i + 3), Word(i + 2), Word(i + 1), Word(i)}; }
    std::vector<Point> Points(size_t first, size_t count) const {
        // Point arrays, unlike single points, are stored x then y in file order.
        if (first + 2 * count > Words()) FailLoad("WMF", "a record is too short");
        std::vector<Point> points;
        for (size_t k = 0; k < count; ++k) points.push_back({Word(first + 2 * k), Word(first + 2 * k + 1)});
        return points;
    }
    std::span<const uint8_t> From(size_t word) const {
        // Word equal to Words() is allowed and gives an empty span.
        if (word > Words()) FailLoad("WMF", "a record is too short");
        return bytes_.subspan(2 * word);
    }
    size_t Words() const { return bytes_.size() / 2; }

private:
    std::span<const uint8_t> bytes_;
};

// Word 0 counts the polygons, the next words give each one's vertex count, and the points follow.
// For two polygons of 3 and 4 points, the counts sit at words 1 and 2, and the points start at
// word 3 (six words) and then at word 9.
void PlayPolyPolygon(const Params& p, MetafilePlayer& player) {
    const size_t polygons = uint16_t(p.Word(0));
    size_t next = 1 + polygons;
    for (size_t i = 0; i < polygons; ++i) {
        const size_t count = uint16_t(p.Word(1 + i));
        player.Polygon(p.Points(next, count));
        next += 2 * count;
    }
}

void PlayRecord(uint16_t function, const Params& p, MetafilePlayer& player) {
    using Kind = MetafilePlayer::ArcKind;
    switch (function) {
        case kSetWindowOrg: player.SetWindowOrigin(p.PointAt(0)); break;
        case kSetWindowExt: player.SetWindowExtent(p.PointAt(0)); break;
        case kSetViewportOrg: player.SetViewportOrigin(p.PointAt(0)); break;
        case kSetViewportExt: player.SetViewportExtent(p.PointAt(0)); break;
        case kMoveTo: player.MoveTo(p.PointAt(0)); break;
        case kLineTo: player.LineTo(p.PointAt(0)); break;
        case kRectangle: player.Rectangle(p.RectAt(0)); break;
        case kEllipse: player.Ellipse(p.RectAt(0)); break;
        case kRoundRect: player.RoundRect(p.RectAt(2), p.PointAt(0)); break;
        case kArc: player.Arc(Kind::Arc, p.RectAt(4), p.PointAt(2), p.PointAt(0)); break;
        case kChord: player.Arc(Kind::Chord, p.RectAt(4), p.PointAt(2), p.PointAt(0)); break;
        case kPie: player.Arc(Kind::Pie, p.RectAt(4), p.PointAt(2), p.PointAt(0)); break;
        case kPolygon: player.Polygon(p.Points(1, uint16_t(p.Word(0)))); break;
        case kPolyline: player.Polyline(p.Points(1, uint16_t(p.Word(0)))); break;
        case kPolyPolygon: PlayPolyPolygon(p, player); break;
        case kCreatePen:
            // Word 2 is passed over; the colour is the double word at 3 and 4.
            player.CreatePen(player.LowestFreeSlot(), {uint16_t(p.Word(0)), p.Word(1), p.Dword(3)});
            break;
        case kCreateBrush:
            player.CreateBrush(player.LowestFreeSlot(), {uint16_t(p.Word(0)), p.Dword(1), uint16_t(p.Word(3))});
            break;
        case kSelectObject: player.Select(uint16_t(p.Word(0))); break;
        case kDeleteObject: player.Delete(uint16_t(p.Word(0))); break;
        case kStretchDib: {
            // rop, usage, source h, w, y, x, destination h, w, y, x, DIB
            const Point destSize{p.Word(8), p.Word(7)}, dest{p.Word(10), p.Word(9)};
            const Point srcSize{p.Word(4), p.Word(3)}, src{p.Word(6), p.Word(5)};
            player.DrawDib(MetafilePlayer::Box(dest, destSize), p.From(11),
                           MetafilePlayer::Box(src, srcSize));
            break;
        }
        case kDibStretchBlt: {
            // rop, source h, w, y, x, destination h, w, y, x, DIB
            const Point destSize{p.Word(7), p.Word(6)}, dest{p.Word(9), p.Word(8)};
            const Point srcSize{p.Word(3), p.Word(2)}, src{p.Word(5), p.Word(4)};
            // The rop takes words 0 and 1, so a record with nothing past word 9 carries no bitmap
            // and draws nothing.
            if (p.Words() > 10) {
                player.DrawDib(MetafilePlayer::Box(dest, destSize), p.From(10),
                               MetafilePlayer::Box(src, srcSize));
            }
            break;
        }
        case kDibBitBlt: {
            // rop, source y, x, height, width, destination y, x, DIB
            const Point size{p.Word(5), p.Word(4)}, dest{p.Word(7), p.Word(6)}, src{p.Word(3), p.Word(2)};
            if (p.Words() > 8) {
                player.DrawDib(MetafilePlayer::Box(dest, size), p.From(8),
                               MetafilePlayer::Box(src, size));
            }
            break;
        }
        default:
            // Any other function is ignored.
            if (CreatesOtherObject(function)) player.CreateOther(player.LowestFreeSlot());
            break;
    }
}

struct Frame {
    Rect window;  // logical
    int width = 0;
    int height = 0;
};

// The placeable header gives the picture's box in logical units and how
// many of them make an inch; without it the first window extent is the size.
Frame ReadFrame(ByteReader& in) {
    Frame frame;
    // The key is only read when the file is long enough for a whole placeable header; otherwise,
    // or when the key does not match, the reader goes back to the start.
    if (in.Size() >= 22 && in.U32LE() == kPlaceableKey) {
        in.Skip(2);
        const int left = in.I16LE(), top = in.I16LE(), right = in.I16LE(), bottom = in.I16LE();
        const int unitsPerInch = in.U16LE();
        in.Skip(6);
        if (unitsPerInch == 0 || right == left || bottom == top) in.Fail("bad picture size");
        frame.window = {left, top, right, bottom};
        // For example, a box 1440 units wide at 1440 units per inch gives 96 pixels.
        frame.width = RoundHalfEven(std::abs(right - left) * double(kScreenDpi) / unitsPerInch);
        frame.height = RoundHalfEven(std::abs(bottom - top) * double(kScreenDpi) / unitsPerInch);
        return frame;
    }
    in.Seek(0);
    return frame;
}

// Without a placeable header the picture's size is the window's extent, so
// the records are scanned for it first.
Point FirstWindowExtent(ByteReader in) {
    while (in.Remaining() >= 6) {
        const uint32_t words = in.U32LE();
        const uint16_t function = in.U16LE();
        // A size under 3 words cannot hold the record's own header. Comparing in words keeps 2 *
        // words from overflowing.
        if (words < 3 || words - 3 > in.Remaining() / 2) break;
        if (function == kSetWindowExt) {
            const int16_t y = in.I16LE(), x = in.I16LE();
            // The record stores y before x; the signs are dropped so that a flipped extent still
            // gives a positive size.
            return {std::abs(int(x)), std::abs(int(y))};
        }
        in.Skip(2 * size_t(words - 3));
    }
    in.Fail("the metafile gives no picture size");
}

// Leaves the reader at the first record.
Frame ReadCheckedFrame(ByteReader& in) {
    Frame frame = ReadFrame(in);
    const uint16_t type = in.U16LE();
    const uint16_t headerWords = in.U16LE();
    // The standard header is 9 words; the 14 bytes skipped are its remainder after type and size.
    if ((type != 1 && type != 2) || headerWords != 9) in.Fail("not a Windows metafile");
    in.Skip(14);
    // Zero width means there was no placeable header, or its box rounded to no pixels; the window
    // then starts at the origin and spans the extent one pixel per unit.
    if (frame.width == 0) {
        const Point extent = FirstWindowExtent(in);
        frame.window = {0, 0, extent.x, extent.y};
        frame.width = extent.x;
        frame.height = extent.y;
    }
    if (frame.width <= 0 || frame.height <= 0) in.Fail("bad picture size");
    CheckPictureSize(frame.width, frame.height);
    return frame;
}

}  // namespace

// Passes ReadCheckedFrame to SizeFromHeader, so the size comes from the same header checks that
// ReadWmf runs.
PictureSize ReadWmfSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "WMF", ReadCheckedFrame); }

Bitmap ReadWmf(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "WMF");
    const Frame frame = ReadCheckedFrame(in);
    MetafilePlayer player(frame.width, frame.height);
    player.SetWindowOrigin({frame.window.left, frame.window.top});
    player.SetWindowExtent({frame.window.Width(), frame.window.Height()});
    // The viewport in pixels against the window in logical units sets the scale, so the framed box
    // fills the picture.
    player.SetViewportExtent({frame.width, frame.height});
    while (in.Remaining() >= 6) {
        const uint32_t words = in.U32LE();
        const uint16_t function = in.U16LE();
        if (words < 3 || words - 3 > in.Remaining() / 2) in.Fail("a record runs past the end of the file");
        // The parameters are taken before the end-record test, so even the end record must fit
        // within the file.
        const auto params = in.Bytes(2 * size_t(words - 3));
        if (function == kEof) break;
        PlayRecord(function, Params(params), player);
    }
    return player.TakePicture();
}

}  // namespace dotsmith
