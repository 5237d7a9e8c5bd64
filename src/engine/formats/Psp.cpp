/*
 * Reads a Paint Shop Pro file of version 4 or later as a chain of blocks, each with an id and a
 * length. The image attributes give the size, the bit depth and the compression, and a colour
 * palette block may also appear. The first raster layer inside a layer bank is decoded channel by
 * channel and painted into a new Bitmap, and reading stops there. Nested blocks are bounded by
 * their parent's end. Every step seeks to the recorded end of the block or chunk, so unknown
 * fields and blocks are skipped.
 */
#include "formats/Psp.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/Palette.h"

namespace dotsmith {

namespace {

// Compared without its terminating NUL; kSignatureSize is the full width of the signature field,
// and the version follows it.
constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";
constexpr size_t kSignatureSize = 32;
constexpr uint16_t kFirstReadVersion = 4;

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
// Used as the largest expansion assumed from packed bytes to pixels when rejecting files too short
// for their size.
constexpr int kMaxRatio = 1032;  // deflate's best

struct Block {
    uint16_t id = 0;
    // end is exclusive and never lies past the limit the block was read within.
    size_t start = 0;  // first byte after the block header
    size_t end = 0;
};

// "~BK\0", the block's id and its length.
std::optional<Block> NextBlock(ByteReader& in, size_t limit) {
    // limit is the file size for top-level blocks or the enclosing block's end for nested ones.
    if (in.Position() >= limit) return std::nullopt;
    if (in.U32BE() != 0x7E424B00) in.Fail("bad block header");
    Block block;
    block.id = in.U16LE();
    const uint32_t length = in.U32LE();
    block.start = in.Position();
    // Subtracting instead of adding start + length cannot overflow.
    if (length > limit - block.start) in.Fail("a block runs past its end");
    block.end = block.start + length;
    return block;
}

struct Attributes {
    int width = 0;
    int height = 0;
    uint16_t compression = kNone;
    uint16_t bitDepth = 24;
    bool greyscale = false;
};

// Every chunk starts with its own length, so fields added by later versions
// are skipped.
size_t ChunkEnd(ByteReader& in) {
    const size_t start = in.Position();
    const uint32_t length = in.U32LE();
    // The length counts its own four bytes. A length of 46 read at position 100 ends the chunk at
    // 146, and anything under 4 is refused.
    if (length < 4 || length > in.Size() - start) in.Fail("bad chunk length");
    return start + length;
}

Attributes ReadAttributes(ByteReader& in) {
    Attributes a;
    const size_t end = ChunkEnd(in);
    a.width = in.I32LE();
    a.height = in.I32LE();
    in.Skip(8 + 1);  // resolution and its unit
    a.compression = in.U16LE();
    a.bitDepth = in.U16LE();
    in.Skip(2 + 4);  // planes, colours
    a.greyscale = in.U8() != 0;
    // Skips any fields that follow greyscale, up to the chunk's end.
    in.Seek(end);
    if (a.width <= 0 || a.height <= 0) in.Fail("bad picture size");
    if (a.bitDepth != 8 && a.bitDepth != 24) in.Fail("only 8- and 24-bit pictures are read");
    if (a.compression > kDeflate) in.Fail("unsupported compression");
    return a;
}

Palette ReadPalette(ByteReader& in) {
    const size_t end = ChunkEnd(in);
    const uint32_t count = in.U32LE();
    if (count > 256) in.Fail("the colour table is too large");
    // The entries come after the chunk. Each takes four bytes, blue, green and red, with the
    // fourth ignored.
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
    // Computed in 64 bits and clamped, so extreme coordinates cannot overflow. A negative width
    // survives and is refused by PaintLayer.
    int Width() const { return int(std::clamp<int64_t>(int64_t(right) - left, INT32_MIN, INT32_MAX)); }
    int Height() const { return int(std::clamp<int64_t>(int64_t(bottom) - top, INT32_MIN, INT32_MAX)); }
};

// Stored rows are padded to a multiple of four bytes: a width of 5 takes 8.
size_t RowBytes(int width) { return (size_t(width) + 3) / 4 * 4; }

// Runs: a count above 128 repeats the next byte (count - 128) times,
// otherwise count literal bytes follow.
std::vector<uint8_t> DecodeRunLength(ByteReader& in, size_t size) {
    std::vector<uint8_t> out;
    // A count of 0 adds nothing and a count of 128 is 128 literals. 129 repeats one byte once.
    while (out.size() < size && in.Remaining() > 0) {
        const uint8_t count = in.U8();
        if (count > 128) {
            out.insert(out.end(), size_t(count - 128), in.U8());
        } else {
            const auto literal = in.Bytes(count);
            out.insert(out.end(), literal.begin(), literal.end());
        }
    }
    // A last run that overshoots size is refused as well as a short one.
    if (out.size() != size) in.Fail("a channel does not decode to its size");
    return out;
}

std::vector<uint8_t> Inflate(ByteReader& in, std::span<const uint8_t> packed, size_t size) {
    std::vector<uint8_t> out(size);
    uLongf produced = uLongf(size);
    // uncompress inflates the whole zlib stream at once; in is passed only so the failure names
    // the format.
    if (uncompress(out.data(), &produced, packed.data(), uLong(packed.size())) != Z_OK || produced != size) {
        in.Fail("a channel does not decode to its size");
    }
    return out;
}

struct Channel {
    uint16_t type = 0;
    std::vector<uint8_t> pixels;
};

std::optional<Channel> ReadChannel(ByteReader& in, const Attributes& a, const LayerRect& rect) {
    const size_t end = ChunkEnd(in);
    const uint32_t packedLength = in.U32LE();
    const uint32_t length = in.U32LE();
    const uint16_t bitmapType = in.U16LE();
    Channel channel;
    channel.type = in.U16LE();
    in.Seek(end);
    // Non-image bitmaps are skipped; the caller then seeks past the block.
    if (bitmapType != kImageBitmap) return std::nullopt;
    // The unpacked size includes each row's padding.
    const size_t expected = RowBytes(rect.Width()) * size_t(rect.Height());
    if (length != expected) in.Fail("a channel has the wrong size");
    const auto packed = in.Bytes(packedLength);
    ByteReader data(packed, in.Format());
    // At kMaxRatio, 1,032,000 expected bytes need at least 1000 packed bytes.
    if (size_t(packedLength) < expected / kMaxRatio) in.Fail("file is truncated");
    switch (a.compression) {
        case kNone: {
            const auto raw = data.Bytes(expected);
            channel.pixels.assign(raw.begin(), raw.end());
            break;
        }
        case kRunLength: channel.pixels = DecodeRunLength(data, expected); break;
        // Only deflate reaches here, because ReadAttributes refuses higher compression values.
        default: channel.pixels = Inflate(in, packed, expected); break;
    }
    return channel;
}

LayerRect ReadLayerInfo(ByteReader& in, bool& raster) {
    const size_t end = ChunkEnd(in);
    // A name is stored as a 16-bit length followed by that many bytes.
    in.Skip(in.U16LE());  // name
    const uint8_t type = in.U8();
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

void Paint(const Attributes& a, const Palette& palette, const LayerRect& rect, const std::vector<Channel>& channels,
           Bitmap& picture, const std::string& format) {
    // Channels of unknown type are ignored, and a later channel of the same type replaces an
    // earlier one.
    std::array<const Channel*, 4> byType{};
    for (const Channel& c : channels) {
        if (c.type < byType.size()) byType[c.type] = &c;
    }
    const bool colour = a.bitDepth == 24;
    // 24-bit pictures need red, green and blue channels, and 8-bit ones need the composite
    // channel.
    if (colour ? !(byType[kRed] && byType[kGreen] && byType[kBlue]) : !byType[kComposite]) {
        FailLoad(format, "a layer lacks colour channels");
    }
    // Greyscale files and 8-bit files without a palette are shown through a grey ramp.
    const Palette colours = a.greyscale || palette.empty() ? GreyPalette(256) : palette;
    const size_t rowBytes = RowBytes(rect.Width());
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < rect.Width(); ++x) {
            // Indexes into the padded rows, not by width.
            const size_t i = size_t(y) * rowBytes + size_t(x);
            const Colour c = colour ? RGB(byType[kRed]->pixels[i], byType[kGreen]->pixels[i], byType[kBlue]->pixels[i])
                                    : PaletteEntry(colours, byType[kComposite]->pixels[i], format);
            picture.SetPixel(rect.left + x, rect.top + y, c);
        }
    }
}

// Paints the layer when it is a raster layer; tells whether it was.
bool PaintLayer(ByteReader& in, const Block& layer, const Attributes& a, const Palette& palette, Bitmap& picture) {
    bool raster = false;
    const LayerRect rect = ReadLayerInfo(in, raster);
    if (!raster) return false;
    // The layer must have a positive size no larger than the picture, with offsets within the
    // picture's size either way.
    const bool fits = rect.Width() > 0 && rect.Height() > 0 && rect.Width() <= a.width && rect.Height() <= a.height &&
                      std::abs(int64_t(rect.left)) <= a.width && std::abs(int64_t(rect.top)) <= a.height;
    if (!fits) in.Fail("bad layer rectangle");
    // Skips the chunk that follows the layer information.
    in.Seek(ChunkEnd(in));  // bitmap and channel counts
    std::vector<Channel> channels;
    while (auto block = NextBlock(in, layer.end)) {
        if (block->id == kChannel) {
            if (auto channel = ReadChannel(in, a, rect)) channels.push_back(std::move(*channel));
        }
        in.Seek(block->end);
    }
    Paint(a, palette, rect, channels, picture, in.Format());
    return true;
}

bool PaintFirstRasterLayer(ByteReader& in, const Block& bank, const Attributes& a, const Palette& palette,
                           Bitmap& picture) {
    // Layers that are not raster layers are skipped, and the search goes on to the bank's end.
    while (auto block = NextBlock(in, bank.end)) {
        if (block->id == kLayer && PaintLayer(in, *block, a, palette, picture)) return true;
        in.Seek(block->end);
    }
    return false;
}

}  // namespace

bool LooksLikePsp(std::span<const uint8_t> bytes) {
    // Also requires room for the version fields that follow the signature field.
    return bytes.size() >= kSignatureSize + 4 && std::memcmp(bytes.data(), kSignature, sizeof kSignature - 1) == 0;
}

Bitmap ReadPsp(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "PSP");
    if (!LooksLikePsp(bytes)) in.Fail("not a Paint Shop Pro file");
    in.Seek(kSignatureSize);
    if (in.U16LE() < kFirstReadVersion) in.Fail("files older than version 4 are not read");
    in.Skip(2);
    std::optional<Attributes> attributes;
    Palette palette;
    Bitmap picture;
    while (auto block = NextBlock(in, in.Size())) {
        if (block->id == kImageAttributes) {
            attributes = ReadAttributes(in);
            // Checked as soon as it is read, before any Bitmap of that size is made.
            CheckPictureSize(attributes->width, attributes->height);
        } else if (block->id == kColourPalette) {
            palette = ReadPalette(in);
        } else if (block->id == kLayerBank) {
            // The layer's painting depends on the attributes, so they must come first.
            if (!attributes) in.Fail("the layers come before the picture's size");
            // NeedEncoded is given the pixel count and kMaxRatio before the Bitmap is allocated.
            in.NeedEncoded(size_t(attributes->width) * size_t(attributes->height), kMaxRatio);
            picture = Bitmap(attributes->width, attributes->height);
            // Stops after the first raster layer; otherwise reading goes on with later blocks.
            if (PaintFirstRasterLayer(in, *block, *attributes, palette, picture)) break;
        }
        // Seeks to the block's end whatever the reading above consumed.
        in.Seek(block->end);
    }
    if (picture.IsEmpty()) in.Fail("the file holds no raster layer");
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
