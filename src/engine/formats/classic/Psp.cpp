/*
 * Decodes the first raster layer of a Paint Shop Pro image. The file is a sequence of "~BK"-headed
 * blocks that NextBlock steps through up to a limit. ReadPsp keeps the attribute and palette
 * blocks it meets and, on reaching the layer bank, allocates the picture and lets
 * PaintFirstRasterLayer walk the nested layer and channel blocks. Every chunk reader relies on
 * ChunkEnd, which takes the chunk's end from the block header in version 3 and from a leading
 * length field in later versions. The attributes must come before the layer bank, and only a
 * palette read before the bank is used.
 */
#include "formats/classic/Psp.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/registry/ByteReader.h"
#include "formats/classic/Palette.h"

namespace dotsmith {

namespace {

constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";
// The signature sits in a fixed field of this size, and the version follows it.
constexpr size_t kSignatureSize = 32;
constexpr uint16_t kFirstReadVersion = 3;
constexpr uint16_t kFirstChunkSizedVersion = 4;
// Version 3 stores a layer's name in a fixed field of this size; later versions prefix it with a
// 16-bit length.
constexpr size_t kVersion3NameSize = 256;

enum BlockId : uint16_t {
    kImageAttributes = 0,
    kColourPalette = 2,
    kLayerBank = 3,
    kLayer = 4,
    kChannel = 5,
};
enum Compression : uint16_t { kNone = 0, kRunLength = 1, kDeflate = 2 };
enum ChannelType : uint16_t { kComposite = 0, kRed = 1, kGreen = 2, kBlue = 3 };
constexpr uint16_t kImageBitmap = 0;
// Serves both to reject channels whose packed length is too small for their size and as the ratio
// for the reader check made before allocation.
constexpr int kMaxRatio = 1032;  // deflate's best

struct Block {
    uint16_t id = 0;
    size_t start = 0;  // first byte after the block header
    // One past the block's last byte, already checked to lie within the limit given to NextBlock.
    size_t end = 0;
    // Version 3 gives the length of a block's leading chunk in the block
    // header, where later versions start each chunk with its own length.
    std::optional<size_t> firstChunkEnd;
};

// "~BK\0", the block's id, in version 3 the leading chunk's length, and the
// block's length.
std::optional<Block> NextBlock(ByteReader& in, size_t limit, uint16_t version) {
    // Blocks end when the position reaches limit, so a parent block's end bounds its children.
    if (in.Position() >= limit) return std::nullopt;
    if (in.U32BE() != 0x7E424B00) in.Fail("bad block header");
    Block block;
    block.id = in.U16LE();
    const bool chunksSized = version >= kFirstChunkSizedVersion;
    // Only version 3 has the first-chunk length, and it comes before the block length in the
    // header.
    const uint32_t firstChunkLength = chunksSized ? 0 : in.U32LE();
    const uint32_t length = in.U32LE();
    block.start = in.Position();
    // Compares against the room left rather than adding, so a huge length cannot wrap the sum; the
    // first-chunk length may not exceed the block either.
    if (length > limit - block.start) in.Fail("a block runs past its end");
    if (firstChunkLength > length) in.Fail("bad block header");
    block.end = block.start + length;
    if (!chunksSized) block.firstChunkEnd = block.start + firstChunkLength;
    return block;
}

struct Attributes {
    int width = 0;
    int height = 0;
    uint16_t compression = kNone;
    uint16_t bitDepth = 24;
    bool greyscale = false;
};

// Every chunk has a known length, so fields added by later versions are
// skipped.
size_t ChunkEnd(ByteReader& in, const Block& block) {
    // In version 3 nothing is read and every call for the block returns the end from its header;
    // otherwise the 32-bit length counts itself, so it must be at least 4 and fit in the file.
    // Example: a length of 46 read at offset 100 ends the chunk at 146.
    if (block.firstChunkEnd) return *block.firstChunkEnd;
    const size_t start = in.Position();
    const uint32_t length = in.U32LE();
    if (length < 4 || length > in.Size() - start) in.Fail("bad chunk length");
    return start + length;
}

Attributes ReadAttributes(ByteReader& in, const Block& block) {
    Attributes a;
    // Fields are read in file order and the reader then jumps to the chunk end, so fields it does
    // not know are skipped; the checks run after the seek.
    const size_t end = ChunkEnd(in, block);
    a.width = in.I32LE();
    a.height = in.I32LE();
    in.Skip(8 + 1);  // resolution and its unit
    a.compression = in.U16LE();
    a.bitDepth = in.U16LE();
    in.Skip(2 + 4);  // planes, colours
    a.greyscale = in.U8() != 0;
    in.Seek(end);
    if (a.width <= 0 || a.height <= 0) in.Fail("bad picture size");
    // 8-bit pictures are painted through a palette from the composite channel, 24-bit ones from
    // separate red, green and blue channels; see PaintsFrom.
    if (a.bitDepth != 8 && a.bitDepth != 24) in.Fail("only 8- and 24-bit pictures are read");
    if (a.compression > kDeflate) in.Fail("unsupported compression");
    CheckPictureSize(a.width, a.height);
    return a;
}

Palette ReadPalette(ByteReader& in, const Block& block) {
    const size_t end = ChunkEnd(in, block);
    // The chunk holds only the entry count; the entries follow the chunk, four bytes each in blue,
    // green, red order with the fourth byte unused.
    const uint32_t count = in.U32LE();
    if (count > 256) in.Fail("the colour table is too large");
    in.Seek(end);
    Palette palette;
    for (uint32_t i = 0; i < count; ++i) {
        const auto bgr = in.Bytes(4);
        palette.push_back(RGB(bgr[2], bgr[1], bgr[0]));
    }
    return palette;
}

struct LayerRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Computed in 64 bits and clamped so extreme coordinates cannot overflow; PaintLayer rejects
    // results that are not positive.
    int Width() const { return int(std::clamp<int64_t>(int64_t(right) - left, INT32_MIN, INT32_MAX)); }
    int Height() const { return int(std::clamp<int64_t>(int64_t(bottom) - top, INT32_MIN, INT32_MAX)); }
};

// Rows are padded to a multiple of four bytes: width 10 gives 12.
size_t RowBytes(int width) { return (size_t(width) + 3) / 4 * 4; }

// Runs: a count above 128 repeats the next byte (count - 128) times,
// otherwise count literal bytes follow.
std::vector<uint8_t> DecodeRunLength(ByteReader& in, size_t size) {
    // Example: 0x83 repeats the next byte 3 times and 0x05 copies the next 5 bytes; decoding stops
    // once size is reached or input runs out, and any other total, including a run that overshoots
    // size, fails.
    std::vector<uint8_t> out;
    while (out.size() < size && in.Remaining() > 0) {
        const uint8_t count = in.U8();
        if (count > 128) {
            out.insert(out.end(), size_t(count - 128), in.U8());
        } else {
            const auto literal = in.Bytes(count);
            out.insert(out.end(), literal.begin(), literal.end());
        }
    }
    if (out.size() != size) in.Fail("a channel does not decode to its size");
    return out;
}

std::vector<uint8_t> Inflate(ByteReader& in, std::span<const uint8_t> packed, size_t size) {
    std::vector<uint8_t> out(size);
    // uncompress takes produced as the room in out and returns the bytes written; a stream that
    // ends early or needs more room fails.
    uLongf produced = uLongf(size);
    if (uncompress(out.data(), &produced, packed.data(), uLong(packed.size())) != Z_OK || produced != size) {
        in.Fail("a channel does not decode to its size");
    }
    return out;
}

struct ChannelInfo {
    uint32_t packedLength = 0;
    uint32_t length = 0;
    uint16_t bitmapType = 0;
    uint16_t type = 0;
};

// Leaves the reader at the channel's packed pixels.
ChannelInfo ReadChannelInfo(ByteReader& in, const Block& block) {
    // Reads the fields it needs, then seeks to the chunk end, where the packed pixels begin.
    const size_t end = ChunkEnd(in, block);
    ChannelInfo info;
    info.packedLength = in.U32LE();
    info.length = in.U32LE();
    info.bitmapType = in.U16LE();
    info.type = in.U16LE();
    in.Seek(end);
    return info;
}

// The layer's pixels of one channel; decodes no more than the layer holds.
std::vector<uint8_t> DecodeChannel(ByteReader& in, const ChannelInfo& info, const Attributes& a, const LayerRect& rect) {
    // The stored length must equal the padded layer size, so a 10 × 5 layer needs 12 × 5 = 60
    // bytes; the packed bytes are taken from the outer reader first, so it ends past them whatever
    // the decoder does.
    const size_t expected = RowBytes(rect.Width()) * size_t(rect.Height());
    if (info.length != expected) in.Fail("a channel has the wrong size");
    const auto packed = in.Bytes(info.packedLength);
    ByteReader data(packed, in.Format());
    // A packed length below expected / kMaxRatio could not expand to the channel even at deflate's
    // best, so it fails before decoding.
    if (size_t(info.packedLength) < expected / kMaxRatio) in.Fail("file is truncated");
    switch (a.compression) {
        case kNone: {
            const auto raw = data.Bytes(expected);
            return {raw.begin(), raw.end()};
        }
        case kRunLength: return DecodeRunLength(data, expected);
        // Inflate works on the packed span directly and reports failures through the outer reader.
        default: return Inflate(in, packed, expected);
    }
}

// The channel types a picture of this depth is painted from.
bool PaintsFrom(const Attributes& a, uint16_t type) {
    // Only types 0 to 3 can pass, which keeps the ChannelsByType index in PaintLayer in range.
    return a.bitDepth == 24 ? type == kRed || type == kGreen || type == kBlue : type == kComposite;
}

LayerRect ReadLayerInfo(ByteReader& in, const Block& layer, bool& raster) {
    const size_t end = ChunkEnd(in, layer);
    // Version 3, which has a first-chunk end, uses the fixed name field; later versions give the
    // name's length first.
    in.Skip(layer.firstChunkEnd ? kVersion3NameSize : in.U16LE());  // name
    const uint8_t type = in.U8();
    // The rectangle kept after this one is the saved one, whose size sets each channel's expected
    // length.
    in.Skip(16);  // the layer's full rectangle
    LayerRect saved;
    saved.left = in.I32LE();
    saved.top = in.I32LE();
    saved.right = in.I32LE();
    saved.bottom = in.I32LE();
    in.Seek(end);
    // Version 4 calls raster layers 0, later versions 1.
    raster = type <= 1;
    return saved;
}

// A layer's channels by type; empty where the layer has none of that type.
using ChannelsByType = std::array<std::vector<uint8_t>, 4>;

void Paint(const Attributes& a, const Palette& palette, const LayerRect& rect, const ChannelsByType& byType,
           Bitmap& picture, const std::string& format) {
    const bool colour = a.bitDepth == 24;
    if (colour ? byType[kRed].empty() || byType[kGreen].empty() || byType[kBlue].empty() : byType[kComposite].empty()) {
        FailLoad(format, "a layer lacks colour channels");
    }
    // Greyscale pictures, and those with no palette block, read each index as a grey level.
    const Palette colours = a.greyscale || palette.empty() ? GreyPalette(256) : palette;
    const size_t rowBytes = RowBytes(rect.Width());
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < rect.Width(); ++x) {
            // Index into the padded rows: with width 10, pixel (3, 2) is byte 2 × 12 + 3 = 27.
            const size_t i = size_t(y) * rowBytes + size_t(x);
            const Colour c = colour ? RGB(byType[kRed][i], byType[kGreen][i], byType[kBlue][i])
                                    : PaletteEntry(colours, byType[kComposite][i], format);
            // Pixels are placed relative to the saved rectangle's top-left corner.
            picture.SetPixel(rect.left + x, rect.top + y, c);
        }
    }
}

// Paints the layer when it is a raster layer; tells whether it was.
bool PaintLayer(ByteReader& in, const Block& layer, uint16_t version, const Attributes& a, const Palette& palette,
                Bitmap& picture) {
    bool raster = false;
    const LayerRect rect = ReadLayerInfo(in, layer, raster);
    if (!raster) return false;
    // The size must be positive and no larger than the picture, and each corner coordinate's
    // magnitude must be within the picture's size.
    const bool fits = rect.Width() > 0 && rect.Height() > 0 && rect.Width() <= a.width && rect.Height() <= a.height &&
                      std::abs(int64_t(rect.left)) <= a.width && std::abs(int64_t(rect.top)) <= a.height;
    if (!fits) in.Fail("bad layer rectangle");
    // Past the layer info chunk comes a chunk of counts: later versions read its length and skip
    // it, while in version 3 ChunkEnd returns the same first-chunk end the reader already stands
    // at.
    in.Seek(ChunkEnd(in, layer));  // bitmap and channel counts
    // Masks, alpha and repeated channels are never painted, so they are
    // passed over undecoded: each could inflate to the layer's whole size.
    ChannelsByType channels;
    while (auto block = NextBlock(in, layer.end, version)) {
        if (block->id == kChannel) {
            const ChannelInfo info = ReadChannelInfo(in, *block);
            // The first image-bitmap channel of each needed type is decoded; later ones and other
            // kinds are left for the seek to the block end.
            if (info.bitmapType == kImageBitmap && PaintsFrom(a, info.type) && channels[info.type].empty()) {
                channels[info.type] = DecodeChannel(in, info, a, rect);
            }
        }
        // Each child block is left by its end, whatever the reader consumed inside it.
        in.Seek(block->end);
    }
    Paint(a, palette, rect, channels, picture, in.Format());
    return true;
}

bool PaintFirstRasterLayer(ByteReader& in, const Block& bank, uint16_t version, const Attributes& a,
                           const Palette& palette, Bitmap& picture) {
    // In version 3 the bank's leading chunk is skipped; otherwise child blocks start right after
    // the bank header.
    in.Seek(bank.firstChunkEnd.value_or(bank.start));
    while (auto block = NextBlock(in, bank.end, version)) {
        // Non-raster layers return false and are passed over, and the first raster layer ends the
        // walk.
        if (block->id == kLayer && PaintLayer(in, *block, version, a, palette, picture)) return true;
        in.Seek(block->end);
    }
    return false;
}

}  // namespace

bool LooksLikePsp(std::span<const uint8_t> bytes) {
    // Compares the signature text without its terminating NUL, and needs room for the version and
    // the two bytes after it.
    return bytes.size() >= kSignatureSize + 4 && std::memcmp(bytes.data(), kSignature, sizeof kSignature - 1) == 0;
}

const size_t kLooksLikePspReads = kSignatureSize + 4;

namespace {

// The file's major version; leaves the reader at the first block.
uint16_t ReadFileHeader(ByteReader& in, std::span<const uint8_t> bytes) {
    if (!LooksLikePsp(bytes)) in.Fail("not a Paint Shop Pro file");
    in.Seek(kSignatureSize);
    const uint16_t version = in.U16LE();
    if (version < kFirstReadVersion) in.Fail("files older than version 3 are not read");
    // Two bytes after the major version are skipped, leaving the reader at the first block.
    in.Skip(2);
    return version;
}

}  // namespace

PictureSize ReadPspSize(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PSP");
    const uint16_t version = ReadFileHeader(in, bytes);
    // The size comes from the first attributes block; blocks before it are skipped by their
    // lengths.
    while (auto block = NextBlock(in, in.Size(), version)) {
        if (block->id == kImageAttributes) {
            const Attributes a = ReadAttributes(in, *block);
            return {a.width, a.height};
        }
        in.Seek(block->end);
    }
    in.Fail("the file gives no picture size");
}

Bitmap ReadPsp(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PSP");
    const uint16_t version = ReadFileHeader(in, bytes);
    std::optional<Attributes> attributes;
    Palette palette;
    Bitmap picture;
    while (auto block = NextBlock(in, in.Size(), version)) {
        if (block->id == kImageAttributes) {
            // A later attributes or palette block replaces an earlier one.
            attributes = ReadAttributes(in, *block);
        } else if (block->id == kColourPalette) {
            palette = ReadPalette(in, *block);
        } else if (block->id == kLayerBank) {
            if (!attributes) in.Fail("the layers come before the picture's size");
            // The check runs before the picture is allocated, with width × height at the deflate
            // ratio the channels may reach.
            in.NeedEncoded(size_t(attributes->width) * size_t(attributes->height), kMaxRatio);
            picture = Bitmap(attributes->width, attributes->height);
            // Stopping at the first painted layer leaves any later blocks unread.
            if (PaintFirstRasterLayer(in, *block, version, *attributes, palette, picture)) break;
        }
        in.Seek(block->end);
    }
    if (picture.IsEmpty()) in.Fail("the file holds no raster layer");
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
