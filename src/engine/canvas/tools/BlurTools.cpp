// Textures softened over the whole picture: "blurlines", "blurrects",
// "blurovals", "blurpoly" and "blurcurves" draw the texture of their
// "tex..." tool, then blur the picture with the ring kernel (the boxes after
// a Gaussian blur).
#include <array>
#include <cstdint>
#include <vector>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "canvas/tools/TextureFigures.h"
#include "core/Numbers.h"
#include "effects/RowBands.h"

namespace dotsmith {

namespace {

constexpr int kRingSide = 5;
constexpr int kRingReach = 2;   // the ring lies this many pixels out
constexpr int kRingCells = 16;  // the weights' total
constexpr int kGaussianPasses = 4;

// The ring is the 5 x 5 square without its inner 3 x 3, so its sums are
// those of the two squares, taken row by row and then down the columns.
struct RowSums {
    std::vector<uint16_t> outer;  // of the 5 pixels centred on each pixel
    std::vector<uint16_t> inner;  // of the 3
};

// One row's sums per channel byte, the edge pixels standing in beyond its ends.
void SumRow(const uint8_t* row, int width, std::vector<uint8_t>& padded, RowSums& sums) {
    const size_t rowBytes = size_t(width) * 3;
    padded.resize(rowBytes + 2 * kRingReach * 3);
    for (int i = 0; i < kRingReach; ++i) {
        std::copy_n(row, 3, padded.begin() + i * 3);
        std::copy_n(row + rowBytes - 3, 3, padded.begin() + ptrdiff_t(rowBytes) + (kRingReach + i) * 3);
    }
    std::copy_n(row, rowBytes, padded.begin() + kRingReach * 3);
    sums.outer.resize(rowBytes);
    sums.inner.resize(rowBytes);
    for (size_t i = 0; i < rowBytes; ++i) {
        const uint8_t* p = padded.data() + i;  // two pixels left of byte i
        const int inner = p[3] + p[6] + p[9];
        sums.inner[i] = uint16_t(inner);
        sums.outer[i] = uint16_t(inner + p[0] + p[12]);
    }
}

int ClampedRow(int y, int height) { return ClampRange(y, 0, height - 1); }

// Rows [first, end) of the blur of source into target.
void RingBlurRows(const Bitmap& source, Bitmap& target, int first, int end) {
    const int width = source.Width(), height = source.Height();
    std::array<RowSums, kRingSide> slots;
    std::vector<uint8_t> padded;
    const auto slotOf = [&slots](int y) -> RowSums& {
        return slots[size_t((y % kRingSide + kRingSide) % kRingSide)];
    };
    const auto sumInto = [&](int y) { SumRow(source.ScanLine(ClampedRow(y, height)), width, padded, slotOf(y)); };
    for (int y = first - kRingReach; y < first + kRingReach; ++y) sumInto(y);
    for (int y = first; y < end; ++y) {
        sumInto(y + kRingReach);
        const uint16_t* outer[] = {slotOf(y - 2).outer.data(), slotOf(y - 1).outer.data(), slotOf(y).outer.data(),
                                   slotOf(y + 1).outer.data(), slotOf(y + 2).outer.data()};
        const uint16_t* inner[] = {slotOf(y - 1).inner.data(), slotOf(y).inner.data(), slotOf(y + 1).inner.data()};
        uint8_t* out = target.RawScanLine(y);
        for (size_t i = 0; i < source.RowBytes(); ++i) {
            const int ring = outer[0][i] + outer[1][i] + outer[2][i] + outer[3][i] + outer[4][i] -
                             (inner[0][i] + inner[1][i] + inner[2][i]);
            out[i] = ClampByte(ring / kRingCells);
        }
    }
}

void SoftenPicture(TkryDrawImage& canvas, bool gaussianFirst) {
    canvas.CaptureWholePicture();
    canvas.WorkBitmap.SetPixelFormat24();
    if (gaussianFirst) canvas.PaintFX.GaussianBlur(canvas.WorkBitmap, kGaussianPasses);
    Gesture().RingKernel = RingKernel();
    RingBlur(canvas.WorkBitmap);
    canvas.Picture().Assign(canvas.WorkBitmap);
}

ToolStep BlurRelease(TextureMark mark, bool gaussianFirst) {
    return [mark, gaussianFirst](ToolEvent& e) {
        DrawTexture(e.canvas, e.gesture.StartPoint, e.At(), mark);
        SoftenPicture(e.canvas, gaussianFirst);
    };
}

}  // namespace

RingWeights RingKernel() {
    RingWeights weights{};
    for (int j = 0; j < kRingSide; ++j) {
        for (int i = 0; i < kRingSide; ++i) {
            const bool onRing = i == 0 || j == 0 || i == kRingSide - 1 || j == kRingSide - 1;
            weights[size_t(j * kRingSide + i)] = onRing ? 1 : 0;
        }
    }
    return weights;
}

// The sums of the five source rows around each row are kept in a ring of
// slots, one new row summed per row written. Each band of rows starts its
// own ring, so bands run side by side.
void RingBlur(Bitmap& bitmap) {
    if (bitmap.IsEmpty()) return;
    const Bitmap source = bitmap;
    ForEachRowBand(bitmap.Height(), int64_t(bitmap.RowBytes()), [&](int first, int end) {
        RingBlurRows(source, bitmap, first, end);
    });
    bitmap.MarkDirty(bitmap.Bounds());
}

void RegisterBlurTools(ToolTable& tools) {
    tools.Add("blurlines", {.release = BlurRelease(TextureMark::Lines, false)});
    tools.Add("blurrects", {.release = BlurRelease(TextureMark::Rects, true)});
    tools.Add("blurovals", {.release = BlurRelease(TextureMark::Ovals, true)});
    tools.Add("blurpoly", {.release = BlurRelease(TextureMark::Poly, false)});
    tools.Add("blurcurves", {.release = BlurRelease(TextureMark::Curves, false)});
}

}  // namespace dotsmith
