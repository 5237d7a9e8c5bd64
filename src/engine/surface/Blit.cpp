// Copying pixels between bitmaps: CopyRect, Draw, StretchDraw and BrushCopy.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "surface/Ink.h"
#include "surface/Surface.h"

namespace dotsmith {

namespace {

__extension__ typedef __int128 Int128;

// One axis of a copy: which source row or column each destination row or
// column samples. The nearest one, centre to centre; mirrored when exactly
// one of the two ranges is given backwards.
struct Axis {
    int64_t destStart = 0;
    int64_t destCount = 0;
    int64_t srcStart = 0;
    int64_t srcCount = 0;
    bool mirrored = false;

    static Axis Between(int64_t destFrom, int64_t destTo, int64_t srcFrom, int64_t srcTo) {
        return {std::min(destFrom, destTo), std::abs(destTo - destFrom), std::min(srcFrom, srcTo),
                std::abs(srcTo - srcFrom), (destTo < destFrom) != (srcTo < srcFrom)};
    }

    int64_t SourceOf(int64_t d) const {
        const Int128 i = d - destStart;
        const int64_t k = int64_t((2 * i + 1) * srcCount / (2 * Int128(destCount)));
        return mirrored ? srcStart + srcCount - 1 - k : srcStart + k;
    }

    // For each destination index in [0, limit) that the copy covers, the
    // source index in [0, srcLimit), or -1; first is the first such index.
    std::vector<int> Samples(int limit, int srcLimit, int& first) const {
        std::vector<int> out;
        first = int(std::clamp<int64_t>(destStart, 0, limit));
        const int end = int(std::clamp<int64_t>(destStart + destCount, 0, limit));
        if (srcCount == 0) return out;
        out.reserve(size_t(std::max(0, end - first)));
        for (int d = first; d < end; ++d) {
            const int64_t s = SourceOf(d);
            out.push_back(s >= 0 && s < srcLimit ? int(s) : -1);
        }
        return out;
    }
};

// Where each visible destination pixel of a copy takes its source pixel from.
struct SampleMap {
    int left = 0;
    int top = 0;
    std::vector<int> columns;  // source column per destination column from left, or -1
    std::vector<int> rows;     // source row per destination row from top, or -1

    bool contiguous = false;  // consecutive source columns: rows move as blocks

    bool ColumnsAreContiguous() const {
        for (size_t i = 1; i < columns.size(); ++i) {
            if (columns[i] != columns[i - 1] + 1 || columns[i - 1] < 0) return false;
        }
        return !columns.empty() && columns.front() >= 0;
    }

    // The destination pixels that have a source pixel (a mapping is monotone,
    // so they form one rectangle).
    Rect Covered() const {
        const auto valid = [](int s) { return s >= 0; };
        const auto firstColumn = std::find_if(columns.begin(), columns.end(), valid);
        const auto lastColumn = std::find_if(columns.rbegin(), columns.rend(), valid);
        const auto firstRow = std::find_if(rows.begin(), rows.end(), valid);
        const auto lastRow = std::find_if(rows.rbegin(), rows.rend(), valid);
        if (firstColumn == columns.end() || firstRow == rows.end()) return {};
        return {left + int(firstColumn - columns.begin()), top + int(firstRow - rows.begin()),
                left + int(columns.rend() - lastColumn), top + int(rows.rend() - lastRow)};
    }
};

struct CopyArea {
    int64_t destLeft, destTop, destRight, destBottom;
    Rect src;
};

Rect VisibleDestination(const CopyArea& area, const Rect& bounds) {
    const auto column = [&](int64_t x) { return int(std::clamp<int64_t>(x, bounds.left, bounds.right)); };
    const auto row = [&](int64_t y) { return int(std::clamp<int64_t>(y, bounds.top, bounds.bottom)); };
    return {column(std::min(area.destLeft, area.destRight)), row(std::min(area.destTop, area.destBottom)),
            column(std::max(area.destLeft, area.destRight)), row(std::max(area.destTop, area.destBottom))};
}

SampleMap MapSamples(const Bitmap& target, const Bitmap& source, const CopyArea& area) {
    SampleMap map;
    const Axis across = Axis::Between(area.destLeft, area.destRight, area.src.left, area.src.right);
    const Axis down = Axis::Between(area.destTop, area.destBottom, area.src.top, area.src.bottom);
    map.columns = across.Samples(target.Width(), source.Width(), map.left);
    map.rows = down.Samples(target.Height(), source.Height(), map.top);
    map.contiguous = map.ColumnsAreContiguous();
    return map;
}

// Runs rowOp(destination row, source row, map, y) on every destination row
// that has a source row, then marks what was covered dirty. A copy of a
// bitmap onto itself reads from a snapshot, so overlapping areas move intact.
template <typename RowOp>
void CopyRows(Bitmap& target, const Bitmap& source, const CopyArea& area, RowOp rowOp) {
    std::optional<Bitmap> snapshot;
    if (&source == &target) snapshot.emplace(source);
    const Bitmap& from = snapshot ? *snapshot : source;
    const SampleMap map = MapSamples(target, from, area);
    for (size_t r = 0; r < map.rows.size(); ++r) {
        if (map.rows[r] < 0) continue;
        const int y = map.top + int(r);
        rowOp(target.RawScanLine(y), from.ScanLine(map.rows[r]), map, y);
    }
    target.MarkDirty(map.Covered());
}

// Source copy or source invert, leaving out a transparent colour if any.
void CopyPixels(Bitmap& target, const Bitmap& source, const CopyArea& area, CopyMode mode,
                std::optional<Colour> transparent) {
    if (mode == CopyMode::Whiteness) {
        const Rect dest = VisibleDestination(area, target.Bounds());
        for (int y = dest.top; y < dest.bottom; ++y) {
            FillPixels(target.RawScanLine(y) + size_t(dest.left) * 3, size_t(dest.Width()), kWhite);
        }
        target.MarkDirty(dest);
        return;
    }
    CopyRows(target, source, area, [&](uint8_t* dest, const uint8_t* src, const SampleMap& map, int) {
        uint8_t* out = dest + size_t(map.left) * 3;
        if (mode == CopyMode::SrcCopy && !transparent && map.contiguous) {
            std::memcpy(out, src + size_t(map.columns.front()) * 3, map.columns.size() * 3);
            return;
        }
        for (size_t i = 0; i < map.columns.size(); ++i, out += 3) {
            if (map.columns[i] < 0) continue;
            const uint8_t* in = src + size_t(map.columns[i]) * 3;
            if (transparent && LoadPixel(in) == *transparent) continue;
            if (mode == CopyMode::SrcInvert) {
                XorPixels(out, 1, LoadPixel(in));
            } else {
                std::memcpy(out, in, 3);
            }
        }
    });
}

std::optional<Colour> TransparentColourOf(const Bitmap& source) {
    if (!source.Transparent()) return std::nullopt;
    return source.TransparentColor();
}

}  // namespace

void Surface::CopyRect(const Rect& destRect, const Bitmap& source, const Rect& srcRect) {
    CopyPixels(*target_, source, {destRect.left, destRect.top, destRect.right, destRect.bottom, srcRect}, copyMode_,
               std::nullopt);
}

void Surface::Draw(int x, int y, const Bitmap& source) {
    const CopyArea area{x, y, int64_t(x) + source.Width(), int64_t(y) + source.Height(), source.Bounds()};
    CopyPixels(*target_, source, area, copyMode_, TransparentColourOf(source));
}

void Surface::StretchDraw(const Rect& destRect, const Bitmap& source) {
    const CopyArea area{destRect.left, destRect.top, destRect.right, destRect.bottom, source.Bounds()};
    CopyPixels(*target_, source, area, copyMode_, TransparentColourOf(source));
}

void Surface::BrushCopy(const Rect& destRect, const Bitmap& source, const Rect& srcRect, Colour replaced) {
    const Colour key = ColorToRGB(replaced);
    const Ink brush = BrushInk(brush_);
    const CopyArea area{destRect.left, destRect.top, destRect.right, destRect.bottom, srcRect};
    CopyRows(*target_, source, area, [&](uint8_t* dest, const uint8_t* src, const SampleMap& map, int y) {
        const uint8_t hatchRow = brush.hatch ? (*brush.hatch)[size_t(y & 7)] : 0xFF;
        for (size_t i = 0; i < map.columns.size(); ++i) {
            if (map.columns[i] < 0) continue;
            const int x = map.left + int(i);
            uint8_t* out = dest + size_t(x) * 3;
            const uint8_t* in = src + size_t(map.columns[i]) * 3;
            if (LoadPixel(in) != key) {
                std::memcpy(out, in, 3);
            } else if (brush.visible && (hatchRow & (0x80 >> (x & 7)))) {
                StorePixel(out, brush.colour);
            }
        }
    });
}

}  // namespace dotsmith
