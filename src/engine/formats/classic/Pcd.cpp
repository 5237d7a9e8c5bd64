#include "formats/classic/Pcd.h"

#include <cstring>

#include "core/Numbers.h"
#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

constexpr size_t kSignatureOffset = 0x800;
constexpr size_t kBaseImageOffset = 0x30000;
constexpr int kBaseWidth = 768;
constexpr int kBaseHeight = 512;

// PhotoYCC: luma scaled by 1.3584 and two chroma channels centred on 156
// and 137.
Colour YccToRgb(int y, int c1, int c2) {
    const double luma = 1.3584 * y;
    const double chroma1 = 2.2179 * (c1 - 156);
    const double chroma2 = 1.8215 * (c2 - 137);
    return RGB(ClampByte(RoundHalfEven(luma + chroma2)),
               ClampByte(RoundHalfEven(luma - 0.194 * chroma1 - 0.509 * chroma2)),
               ClampByte(RoundHalfEven(luma + chroma1)));
}

}  // namespace

bool LooksLikePcd(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignatureOffset + 7 && std::memcmp(bytes.data() + kSignatureOffset, "PCD_IPI", 7) == 0;
}

const size_t kLooksLikePcdReads = kSignatureOffset + 7;

// Only the base image is read, and it always has the same size.
PictureSize ReadPcdSize(std::span<const uint8_t> bytes) {
    if (!LooksLikePcd(bytes)) FailLoad("PCD", "not a Photo CD image pack");
    return {kBaseWidth, kBaseHeight};
}

Bitmap ReadPcd(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PCD");
    if (!LooksLikePcd(bytes)) in.Fail("not a Photo CD image pack");
    in.Seek(kBaseImageOffset);
    in.NeedEncoded(size_t(kBaseWidth) * kBaseHeight * 3 / 2, 1);
    // Pairs of rows share their chroma: two luma rows, then one row of each
    // chroma channel at half the width.
    Bitmap picture(kBaseWidth, kBaseHeight);
    for (int y = 0; y < kBaseHeight; y += 2) {
        const auto luma = in.Bytes(2 * kBaseWidth);
        const auto chroma1 = in.Bytes(kBaseWidth / 2);
        const auto chroma2 = in.Bytes(kBaseWidth / 2);
        for (int dy = 0; dy < 2; ++dy) {
            uint8_t* row = picture.RawScanLine(y + dy);
            for (int x = 0; x < kBaseWidth; ++x) {
                StorePixel(row + 3 * x, YccToRgb(luma[size_t(dy * kBaseWidth + x)], chroma1[size_t(x / 2)],
                                                 chroma2[size_t(x / 2)]));
            }
        }
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
