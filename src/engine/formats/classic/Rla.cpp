/*
 * Decodes the colour channels of a Wavefront RLA image. ReadHeader pulls the active window,
 * channel counts and bit depth out of the fixed 740-byte header, and LooksLikeRla and
 * ReadCheckedHeader judge that same header at different strictness. ReadRla follows a table of
 * per-row offsets. For each row it decodes the colour channels one after another with
 * DecodeChannel into buffers reused across rows, then writes them to the picture.
 */
#include "formats/classic/Rla.h"

#include <cstring>
#include <vector>

#include "formats/registry/ByteReader.h"

namespace dotsmith {

namespace {

constexpr size_t kHeaderSize = 740;
constexpr uint16_t kRevision = 0xFFFE;
constexpr size_t kChannelNameOffset = 580;
constexpr size_t kChannelBitsOffset = 658;

struct RlaHeader {
    int width = 0;
    int height = 0;
    int storage = 0;
    int colourChannels = 0;
    int otherChannels = 0;
    int bitsPerChannel = 8;
    uint16_t revision = 0;
    bool activeWindowValid = false;
};

RlaHeader ReadHeader(ByteReader& in) {
    RlaHeader h;
    in.Skip(8);  // full window
    const int left = in.I16BE(), right = in.I16BE(), bottom = in.I16BE(), top = in.I16BE();
    // The window is inclusive at both ends: left 0, right 639 gives width 640, and bottom is the
    // lower y, so height is top - bottom + 1.
    h.activeWindowValid = left <= right && bottom <= top;
    h.width = right - left + 1;
    h.height = top - bottom + 1;
    in.Skip(2);  // frame
    h.storage = in.I16BE();
    h.colourChannels = in.I16BE();
    const int matte = in.I16BE(), auxiliary = in.I16BE();
    // Negative counts are treated as zero.
    h.otherChannels = std::max(matte, 0) + std::max(auxiliary, 0);
    h.revision = in.U16BE();
    // Jumps to the bits field at its fixed offset, then to the header's end, where the row offset
    // table begins.
    in.Seek(kChannelBitsOffset);
    const int bits = in.I16BE();
    // Zero or negative keeps the default of 8.
    if (bits > 0) h.bitsPerChannel = bits;
    in.Seek(kHeaderSize);
    return h;
}

// Runs: a signed count byte; from 0 up, the next byte is repeated count + 1
// times; below 0, -count literal bytes follow.
void DecodeChannel(ByteReader& in, std::vector<uint8_t>& out) {
    // Each channel of a row is a 16-bit big-endian byte count and that many run bytes; taking them
    // whole leaves in at the next channel however the runs decode. Example: count 2 then 0x40
    // gives three 0x40s, and count -3 copies three literal bytes; output past out.size() is
    // dropped, but a short row fails.
    const size_t length = in.U16BE();
    ByteReader run(in.Bytes(length), in.Format());
    size_t filled = 0;
    while (run.Remaining() > 0 && filled < out.size()) {
        const int count = int8_t(run.U8());
        if (count >= 0) {
            const uint8_t value = run.U8();
            for (int i = 0; i <= count && filled < out.size(); ++i) out[filled++] = value;
        } else {
            const auto literal = run.Bytes(size_t(-count));
            for (size_t i = 0; i < literal.size() && filled < out.size(); ++i) out[filled++] = literal[i];
        }
    }
    if (filled != out.size()) in.Fail("a row ends short");
}

}  // namespace

bool LooksLikeRla(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) return false;
    ByteReader in(bytes, "RLA");
    const RlaHeader h = ReadHeader(in);
    // No signature: a coherent header plus either the revision mark or the
    // channel name that writers put there.
    const bool marked = h.revision == kRevision ||
                        std::memcmp(bytes.data() + kChannelNameOffset, "rgb", 3) == 0;
    // ReadCheckedHeader is stricter and accepts only 1 or 3 colour channels.
    return marked && h.activeWindowValid && h.storage == 0 && h.colourChannels >= 1 && h.colourChannels <= 3;
}

const size_t kLooksLikeRlaReads = kHeaderSize;

namespace {

RlaHeader ReadCheckedHeader(ByteReader& in) {
    const RlaHeader h = ReadHeader(in);
    if (!h.activeWindowValid) in.Fail("bad picture size");
    if (h.storage != 0) in.Fail("only byte channels are read");
    // One channel is drawn as grey, three as RGB.
    if (h.colourChannels != 1 && h.colourChannels != 3) in.Fail("unsupported number of channels");
    if (h.bitsPerChannel != 8 && h.bitsPerChannel != 16) in.Fail("unsupported bits per channel");
    CheckPictureSize(h.width, h.height);
    return h;
}

}  // namespace

PictureSize ReadRlaSize(std::span<const uint8_t> bytes) { return SizeFromHeader(bytes, "RLA", ReadCheckedHeader); }

Bitmap ReadRla(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "RLA");
    const RlaHeader h = ReadCheckedHeader(in);
    // The offset table holds one 32-bit entry per row and is checked against the input before it
    // is allocated.
    in.NeedEncoded(size_t(h.height) * 4, 1);
    std::vector<uint32_t> offsets(size_t(h.height));
    for (uint32_t& offset : offsets) offset = in.U32BE();
    // 16-bit samples take two bytes each; only the first, high byte is used below.
    const int bytesPerSample = h.bitsPerChannel / 8;
    std::vector<std::vector<uint8_t>> channels(size_t(h.colourChannels),
                                               std::vector<uint8_t>(size_t(h.width) * size_t(bytesPerSample)));
    Bitmap picture(h.width, h.height);
    for (int row = 0; row < h.height; ++row) {
        // Each row is found through its own offset, so the order in which rows are stored in the
        // file does not matter.
        in.Seek(offsets[size_t(row)]);
        for (auto& channel : channels) {
            DecodeChannel(in, channel);
        }
        // Rows are stored bottom first; 16-bit samples big-endian.
        uint8_t* line = picture.RawScanLine(h.height - 1 - row);
        const auto& red = channels[0];
        // With one channel, the same buffer feeds all three components.
        const auto& green = channels[h.colourChannels == 3 ? 1 : 0];
        const auto& blue = channels[h.colourChannels == 3 ? 2 : 0];
        for (int x = 0; x < h.width; ++x) {
            const size_t i = size_t(x) * size_t(bytesPerSample);
            StorePixel(line + 3 * x, RGB(red[i], green[i], blue[i]));
        }
    }
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
