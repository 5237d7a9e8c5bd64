#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/Error.h"
#include "formats/PictureSize.h"

namespace dotsmith {

// The one wording of every reader's complaint: "Cannot load image. PCX: bad header."
[[noreturn]] inline void FailLoad(const std::string& format, const std::string& problem) {
    throw Error("Cannot load image. " + format + ": " + problem + ".");
}

// Refuses, before anything is allocated for it, a header that promises more
// decoded bytes than the available bytes of the file can give at the
// format's best compression ratio.
inline void NeedEncoded(size_t available, size_t decodedBytes, size_t bestRatio, const std::string& format) {
    if (available < decodedBytes / bestRatio) FailLoad(format, "file is truncated");
}

// Bounds-checked reading of a file held in memory. Every read past the end
// throws Error("<format>: file is truncated"), so readers can treat their
// input as hostile without checking each field.
class ByteReader {
public:
    ByteReader(std::span<const uint8_t> bytes, std::string format)
        : bytes_(bytes), format_(std::move(format)) {}

    size_t Size() const { return bytes_.size(); }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }
    void Seek(size_t pos) {
        if (pos > bytes_.size()) Fail("an offset points past the end of the file");
        pos_ = pos;
    }
    void Skip(size_t n) {
        Need(n);
        pos_ += n;
    }

    uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    uint16_t U16LE() {
        Need(2);
        const uint16_t v = uint16_t(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32LE() {
        Need(4);
        const uint32_t v = uint32_t(bytes_[pos_]) | (uint32_t(bytes_[pos_ + 1]) << 8) |
                           (uint32_t(bytes_[pos_ + 2]) << 16) | (uint32_t(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    int32_t I32LE() { return int32_t(U32LE()); }
    int16_t I16LE() { return int16_t(U16LE()); }
    int16_t I16BE() { return int16_t(U16BE()); }
    uint16_t U16BE() {
        Need(2);
        const uint16_t v = uint16_t((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    uint32_t U32BE() {
        Need(4);
        const uint32_t v = (uint32_t(bytes_[pos_]) << 24) | (uint32_t(bytes_[pos_ + 1]) << 16) |
                           (uint32_t(bytes_[pos_ + 2]) << 8) | uint32_t(bytes_[pos_ + 3]);
        pos_ += 4;
        return v;
    }
    // NeedEncoded of the rest of the file.
    void NeedEncoded(size_t decodedBytes, size_t bestRatio) const {
        dotsmith::NeedEncoded(Remaining(), decodedBytes, bestRatio, format_);
    }

    // n bytes from the current position, which moves past them.
    std::span<const uint8_t> Bytes(size_t n) {
        Need(n);
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

    [[noreturn]] void Fail(const std::string& problem) const { FailLoad(format_, problem); }
    const std::string& Format() const { return format_; }

private:
    void Need(size_t n) const {
        if (n > bytes_.size() - pos_) Fail("file is truncated");
    }

    std::span<const uint8_t> bytes_;
    std::string format_;
    size_t pos_ = 0;
};

// The size a header gives, read by a reader's own header function (which
// takes a ByteReader and checks what it reads).
template <typename ReadHeader>
PictureSize SizeFromHeader(std::span<const uint8_t> bytes, const std::string& format, ReadHeader readHeader) {
    ByteReader in(bytes, format);
    const auto header = readHeader(in);
    return {header.width, header.height};
}

}  // namespace dotsmith
