/*
 * Tells whether an ISO media file's opening file-type box names a brand, and how many leading
 * bytes that check needs. The box is laid out as a 4-byte big-endian size, "ftyp", a 4-byte major
 * brand, a 4-byte minor version, then 4-byte compatible brands up to the box's end.
 */
#include "formats/modern/FileTypeBox.h"

#include <algorithm>
#include <cstring>

namespace dotsmith {

namespace {

constexpr size_t kMajorBrand = 8;
constexpr size_t kCompatibleBrands = 16;

// The size of the file-type box the file opens with; 0 when it opens with none.
size_t FileTypeBoxSize(std::span<const uint8_t> bytes) {
    // Sixteen bytes cover the size, the type, the major brand and the minor version.
    if (bytes.size() < kCompatibleBrands || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0) return 0;
    return size_t(bytes[0]) << 24 | size_t(bytes[1]) << 16 | size_t(bytes[2]) << 8 | bytes[3];
}

}  // namespace

bool HasFileTypeBrand(std::span<const uint8_t> bytes, std::initializer_list<std::string_view> brands) {
    const size_t boxSize = FileTypeBoxSize(bytes);
    if (boxSize < kCompatibleBrands) return false;
    // A box longer than the bytes given is scanned only as far as the bytes go.
    const size_t end = std::min(boxSize, bytes.size());
    const auto named = [&](size_t at) {
        const std::string_view brand(reinterpret_cast<const char*>(bytes.data() + at), 4);
        return std::find(brands.begin(), brands.end(), brand) != brands.end();
    };
    if (named(kMajorBrand)) return true;
    for (size_t at = kCompatibleBrands; at + 4 <= end; at += 4) {
        if (named(at)) return true;
    }
    return false;
}

// At least 16 bytes are asked for, even when no box is seen yet or its size is smaller.
size_t HasFileTypeBrandReads(std::span<const uint8_t> start) {
    return std::max(FileTypeBoxSize(start), kCompatibleBrands);
}

}  // namespace dotsmith
