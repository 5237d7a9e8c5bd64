#pragma once
#include <algorithm>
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

// Where a reader takes its bytes from, a piece at a time: a file, so that a
// large one is never held whole, or bytes already in memory.
class ByteSource {
public:
    virtual size_t Size() const = 0;
    virtual size_t Position() const = 0;
    // To position, at most Size().
    virtual void Seek(size_t position) = 0;
    // Up to n bytes into out, fewer only at the end; throws FileError when
    // the file cannot be read.
    virtual size_t Read(uint8_t* out, size_t n) = 0;

protected:
    ~ByteSource() = default;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Size() const override { return bytes_.size(); }
    size_t Position() const override { return position_; }
    void Seek(size_t position) override { position_ = std::min(position, bytes_.size()); }
    size_t Read(uint8_t* out, size_t n) override;

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// A regular file, read through a small buffer of its own.
class FileSource final : public ByteSource {
public:
    // Throws Error naming the file and the reason.
    explicit FileSource(std::string path);
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    const std::string& Path() const { return path_; }
    size_t Size() const override { return size_; }
    size_t Position() const override { return position_; }
    void Seek(size_t position) override;
    size_t Read(uint8_t* out, size_t n) override;

private:
    // Up to n bytes at position_ straight from the file.
    size_t ReadFile(uint8_t* out, size_t n);

    std::string path_;
    int fd_ = -1;
    size_t size_ = 0;
    size_t position_ = 0;
    std::vector<uint8_t> buffer_;
    size_t bufferStart_ = 0;  // the file position of buffer_[0]
};

// As many leading bytes as a file holds.
inline constexpr size_t kWholeFile = SIZE_MAX;

// The leading bytes of an open file, read as far as they are asked for and
// kept: a look at the start of a file and a read of all of it after that
// read each byte once.
class LeadingBytes {
public:
    explicit LeadingBytes(FileSource& file) : file_(file) {}

    // The first n bytes, or all of them when the file holds fewer. Throws
    // Error naming the file and the reason, also when they do not fit in
    // memory or the file is shorter than it was when opened.
    std::span<const uint8_t> First(size_t n);
    std::span<const uint8_t> All() { return First(kWholeFile); }

private:
    FileSource& file_;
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
    void Put(std::span<const uint8_t> bytes) override;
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
