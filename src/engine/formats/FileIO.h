#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Error.h"

namespace dotsmith {

// A failure of the file system rather than of the picture; its text already
// names the file.
class FileError : public Error {
public:
    using Error::Error;
};

// The whole file; throws Error naming the file and the reason.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// A file's bytes mapped into memory, read-only: a reader walks them straight
// into the picture's rows, with no copy of the file in between.
class MappedFile {
public:
    // Throws Error naming the file and the reason.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Where an encoder puts its bytes, in order.
class ByteSink {
public:
    virtual void Put(std::span<const uint8_t> bytes) = 0;

protected:
    ~ByteSink() = default;
};

// Collects the bytes in memory, for callers that want the encoded file itself.
class VectorSink final : public ByteSink {
public:
    void Put(std::span<const uint8_t> bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// A temporary file beside path, renamed over path by Commit, so a failed
// write never destroys the old file: destroyed uncommitted, it removes the
// temporary file. Every failure throws Error naming path and the reason.
class AtomicFile final : public ByteSink {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Put(std::span<const uint8_t> bytes) override;
    void Commit();

private:
    void Flush();
    [[noreturn]] void Fail(int err) const;

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
};

// Writes bytes to path through an AtomicFile.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// The extension without its dot, lower-cased; empty when there is none.
std::string LowerExtension(const std::string& path);

}  // namespace dotsmith
