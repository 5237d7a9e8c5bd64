#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Error.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// A failure of the file system rather than of the picture; its text already
// names the file.
class FileError : public Error {
public:
    using Error::Error;
};

// The whole file; throws Error naming the file and the reason, also when the
// file holds more than limit bytes.
std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit = SIZE_MAX);

// At most limit bytes from the start of a file, for what its header says.
struct FileStart {
    std::vector<uint8_t> bytes;
    bool whole = false;  // the file holds no more than these
};
// Throws Error naming the file and the reason.
FileStart ReadFileStart(const std::string& path, size_t limit);

// A file's whole content, read into memory as a picture's is kept. Not
// mapped: a mapped file that another program shortens kills the reader.
class FileContents {
public:
    // Throws Error naming the file and the reason.
    explicit FileContents(const std::string& path);

    std::span<const uint8_t> Bytes() const { return bytes_; }

private:
    PixelStore bytes_;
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
// temporary file. A path that is a symbolic link is written through: the
// temporary file goes beside the link's target and replaces the target.
// Every failure throws Error naming path and the reason.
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
    std::string target_;  // path with its symbolic links followed
    std::string temp_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
};

// Writes bytes to path through an AtomicFile.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// The extension without its dot, lower-cased; empty when there is none.
std::string LowerExtension(const std::string& path);

}  // namespace dotsmith
