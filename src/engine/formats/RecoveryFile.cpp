#include "formats/RecoveryFile.h"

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

[[noreturn]] void Damaged(const char* why) { throw Error(std::string("Damaged recovery copy: ") + why + "."); }

struct Layout {
    RecoveryHeader header;
    size_t pictureOffset = 0;
};

Layout ReadLayout(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFixedSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        Damaged("not a recovery file");
    }
    const uint8_t* fixed = bytes.data() + kMagicSize;
    if (fixed[0] > 1) Damaged("bad modified mark");
    const size_t nameSize = size_t(fixed[1]) | size_t(fixed[2]) << 8 | size_t(fixed[3]) << 16 | size_t(fixed[4]) << 24;
    if (nameSize > kMaxDocumentName || nameSize > bytes.size() - kFixedSize) Damaged("document name cut off");
    Layout layout;
    layout.header.modified = fixed[0] == 1;
    layout.header.document.assign(reinterpret_cast<const char*>(bytes.data() + kFixedSize), nameSize);
    layout.pictureOffset = kFixedSize + nameSize;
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

RecoveryHeader ReadRecoveryHeader(std::span<const uint8_t> bytes) { return ReadLayout(bytes).header; }

RecoveryCopy ReadRecoveryFile(std::span<const uint8_t> bytes) {
    const Layout layout = ReadLayout(bytes);
    const std::span<const uint8_t> png = bytes.subspan(layout.pictureOffset);
    if (!LooksLikePng(png)) Damaged("no picture");
    return {layout.header.document, layout.header.modified, ReadPng(png)};
}

}  // namespace dotsmith
