#include "formats/RecoveryFile.h"

#include <array>
#include <cstring>

#include "formats/classic/Png.h"

namespace dotsmith {

namespace {

// Magic, modified mark (one byte), the document name's length (four bytes,
// low byte first), the name, then a PNG file to the end.
constexpr char kMagic[] = "DOTSMITH RECOVERY 1\n";
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
constexpr size_t kFixedSize = kMagicSize + 1 + 4;
constexpr size_t kMaxDocumentName = 64 * 1024;
// The PNG's signature and its IHDR chunk, which holds the picture's size.
constexpr size_t kPngHeaderSize = 8 + 8 + 13 + 4;
// Deflate never grows the filtered rows by more than a few bytes a stored
// block; this leaves room for that, the chunks' framing and the metadata.
constexpr double kMostPngGrowth = 1.05;
constexpr size_t kMostPngOverhead = 1 << 20;

[[noreturn]] void Damaged(const char* why) { throw Error(std::string("Damaged recovery copy: ") + why + "."); }

void ReadExactly(ByteSource& source, uint8_t* out, size_t n, const char* why) {
    if (source.Read(out, n) != n) Damaged(why);
}

// The bytes of a source from a position on, as a source of their own: the
// PNG reader sees the picture as a whole file.
class SourceFrom final : public ByteSource {
public:
    SourceFrom(ByteSource& whole, size_t start) : whole_(whole), start_(start) { whole_.Seek(start_); }

    size_t Size() const override { return whole_.Size() - start_; }
    size_t Position() const override { return whole_.Position() - start_; }
    void Seek(size_t position) override { whole_.Seek(start_ + std::min(position, Size())); }
    size_t Read(uint8_t* out, size_t n) override { return whole_.Read(out, n); }

private:
    ByteSource& whole_;
    size_t start_;
};

int64_t BigEndian32(const uint8_t* p) {
    return int64_t(p[0]) << 24 | int64_t(p[1]) << 16 | int64_t(p[2]) << 8 | int64_t(p[3]);
}

struct Layout {
    RecoveryHeader header;
    size_t pictureOffset = 0;
};

// Everything before the picture, and the picture's declared size checked;
// leaves the source at the picture's first byte.
Layout ReadLayout(ByteSource& source) {
    std::array<uint8_t, kFixedSize> fixed{};
    source.Seek(0);
    if (source.Read(fixed.data(), fixed.size()) != fixed.size() ||
        std::memcmp(fixed.data(), kMagic, kMagicSize) != 0) {
        Damaged("not a recovery file");
    }
    const uint8_t* mark = fixed.data() + kMagicSize;
    if (mark[0] > 1) Damaged("bad modified mark");
    const size_t nameSize = size_t(mark[1]) | size_t(mark[2]) << 8 | size_t(mark[3]) << 16 | size_t(mark[4]) << 24;
    if (nameSize > kMaxDocumentName || nameSize > source.Size() - kFixedSize) Damaged("document name cut off");
    Layout layout;
    layout.header.modified = mark[0] == 1;
    layout.header.document.resize(nameSize);
    ReadExactly(source, reinterpret_cast<uint8_t*>(layout.header.document.data()), nameSize, "document name cut off");
    layout.pictureOffset = kFixedSize + nameSize;

    std::array<uint8_t, kPngHeaderSize> png{};
    ReadExactly(source, png.data(), png.size(), "no picture");
    if (!LooksLikePng(png)) Damaged("no picture");
    if (std::memcmp(png.data() + 12, "IHDR", 4) != 0) Damaged("no picture");
    const int64_t width = BigEndian32(png.data() + 16), height = BigEndian32(png.data() + 20);
    CheckPictureSize(width, height);
    const double rows = (3.0 * double(width) + 1) * double(height);
    if (double(source.Size() - layout.pictureOffset) > rows * kMostPngGrowth + kMostPngOverhead) {
        Damaged("the file is far larger than its picture");
    }
    source.Seek(layout.pictureOffset);
    return layout;
}

}  // namespace

void WriteRecoveryFile(const std::string& path, const RecoveryHeader& header, const Bitmap& picture) {
    if (header.document.size() > kMaxDocumentName) throw Error("The document name is too long to recover.");
    std::vector<uint8_t> fixed(kMagic, kMagic + kMagicSize);
    const auto nameSize = uint32_t(header.document.size());
    fixed.insert(fixed.end(), {uint8_t(header.modified), uint8_t(nameSize), uint8_t(nameSize >> 8),
                               uint8_t(nameSize >> 16), uint8_t(nameSize >> 24)});
    fixed.insert(fixed.end(), header.document.begin(), header.document.end());
    AtomicFile file(path);
    file.Put(fixed);
    WritePng(picture, file, PngSettings{.compressionLevel = kFastestPngLevel});
    file.Commit();
}

RecoveryHeader ReadRecoveryHeader(ByteSource& source) { return ReadLayout(source).header; }

RecoveryCopy ReadRecoveryFile(ByteSource& source) {
    Layout layout = ReadLayout(source);
    SourceFrom png(source, layout.pictureOffset);
    return {std::move(layout.header.document), layout.header.modified, DecodePng(png).picture};
}

RecoveryHeader ReadRecoveryHeader(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    return ReadRecoveryHeader(source);
}

RecoveryCopy ReadRecoveryFile(std::span<const uint8_t> bytes) {
    MemorySource source(bytes);
    return ReadRecoveryFile(source);
}

}  // namespace dotsmith
