#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureSize.h"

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

// Bounds-checked reading of a file, held in memory or read from a source a
// piece at a time. Every read past the end throws Error("<format>: file is
// truncated"), so readers can treat their input as hostile without checking
// each field.
class ByteReader {
public:
    ByteReader(std::span<const uint8_t> bytes, std::string format)
        : window_(bytes), size_(bytes.size()), format_(std::move(format)) {}
    // The spans Bytes gives then last only until the next read.
    ByteReader(ByteSource& source, std::string format)
        : source_(&source), size_(source.Size()), format_(std::move(format)) {}

    size_t Size() const { return size_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    void Seek(size_t pos) {
        if (pos > size_) Fail("an offset points past the end of the file");
        pos_ = pos;
        // The window always holds the position or ends right at it.
        if (pos_ < start_ || pos_ > start_ + window_.size()) {
            start_ = pos_;
            window_ = {};
        }
    }
    void Skip(size_t n) {
        if (n > Remaining()) Fail("file is truncated");
        Seek(pos_ + n);
    }

    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16LE() {
        const uint8_t* p = Take(2);
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t U32LE() {
        const uint8_t* p = Take(4);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t I32LE() { return int32_t(U32LE()); }
    int16_t I16LE() { return int16_t(U16LE()); }
    int16_t I16BE() { return int16_t(U16BE()); }
    uint16_t U16BE() {
        const uint8_t* p = Take(2);
        return uint16_t((p[0] << 8) | p[1]);
    }
    uint32_t U32BE() {
        const uint8_t* p = Take(4);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }
    // NeedEncoded of the rest of the file.
    void NeedEncoded(size_t decodedBytes, size_t bestRatio) const {
        dotsmith::NeedEncoded(Remaining(), decodedBytes, bestRatio, format_);
    }

    // n bytes from the current position, which moves past them.
    std::span<const uint8_t> Bytes(size_t n) { return {Take(n), n}; }

    [[noreturn]] void Fail(const std::string& problem) const { FailLoad(format_, problem); }
    const std::string& Format() const { return format_; }

private:
    // The n bytes at the position, which moves past them.
    const uint8_t* Take(size_t n) {
        if (n > start_ + window_.size() - pos_) Fetch(n);
        const uint8_t* p = window_.data() + (pos_ - start_);
        pos_ += n;
        return p;
    }

    // Reads the window on from the position: at least n bytes, more to
    // spare the source small reads.
    void Fetch(size_t n) {
        constexpr size_t kPiece = size_t(1) << 16;
        if (!source_ || n > Remaining()) Fail("file is truncated");
        storage_.resize(std::min(std::max(n, kPiece), Remaining()));
        source_->Seek(pos_);
        const size_t count = source_->Read(storage_.data(), storage_.size());
        if (count < n) Fail("file is truncated");  // shortened while being read
        start_ = pos_;
        window_ = std::span<const uint8_t>(storage_).first(count);
    }

    ByteSource* source_ = nullptr;
    std::vector<uint8_t> storage_;
    std::span<const uint8_t> window_;  // the bytes at hand, from start_ on
    size_t start_ = 0;
    size_t size_ = 0;
    size_t pos_ = 0;
    std::string format_;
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
