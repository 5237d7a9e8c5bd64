/*
 * Reads EPS files with a DOS binary header: a magic number, then offset and length pairs for the
 * PostScript, metafile and TIFF sections. Only the TIFF preview is used, and the TIFF reader
 * decodes it for both the picture and its size.
 */
#include "formats/classic/Eps.h"

#include "formats/registry/ByteReader.h"
#include "formats/classic/Tiff.h"

namespace dotsmith {

namespace {

constexpr uint8_t kMagic[] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kHeaderSize = 30;

}  // namespace

bool LooksLikeEps(std::span<const uint8_t> bytes) {
    return bytes.size() >= kHeaderSize && std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin());
}

const size_t kLooksLikeEpsReads = kHeaderSize;

namespace {

std::span<const uint8_t> TiffPreview(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "EPS");
    if (!LooksLikeEps(bytes)) in.Fail("only files with a binary header and a TIFF preview are read");
    in.Skip(4 + 4 * 4);  // magic, PostScript and metafile sections
    const uint32_t tiffOffset = in.U32LE();
    const uint32_t tiffLength = in.U32LE();
    if (tiffOffset == 0 || tiffLength == 0) in.Fail("the file holds no TIFF preview");
    // The TIFF offset counts from the start of the file.
    in.Seek(tiffOffset);
    return in.Bytes(tiffLength);
}

}  // namespace

Bitmap ReadEps(std::span<const uint8_t> bytes) { return ReadTiff(TiffPreview(bytes)); }
PictureSize ReadEpsSize(std::span<const uint8_t> bytes) { return ReadTiffSize(TiffPreview(bytes)); }

}  // namespace dotsmith
