#include "formats/registry/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

namespace dotsmith {

namespace {

// Large enough that a picture's rows cost few system calls.
constexpr size_t kWriteBuffer = size_t(1) << 20;
// Large enough that the codecs' small reads cost few system calls, small
// beside any picture.
constexpr size_t kReadBuffer = size_t(1) << 16;

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int err) {
    throw FileError(what + " \"" + path + "\": " + std::strerror(err));
}

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("Cannot write", path, errno);
        }
        done += size_t(n);
    }
}

// Where a save through path lands: the file its chain of symbolic links ends
// at, so saving over a link replaces the link's target and keeps the link.
std::filesystem::path FinalTarget(const std::string& path) {
    constexpr int kMostLinks = 40;  // as the system follows
    std::filesystem::path target(path);
    std::error_code error;
    for (int links = 0; links < kMostLinks && std::filesystem::is_symlink(target, error); ++links) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// mkstemp makes the file private to its owner: a replaced file keeps its own
// permissions, a new one gets those of any new file.
mode_t PermissionsFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes a rename beside file survive a power cut: the new name is on disk only
// once the folder itself is. Best effort: some file systems refuse it.
void SyncFolder(const std::string& file) {
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An open regular file and its size; throws Error for anything else. Opened
// without waiting, so a FIFO or a device is refused instead of hanging the
// reader (reads of a regular file never wait anyway).
int OpenRegularFile(const std::string& path, size_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) ThrowFileError("Cannot open", path, errno);
    struct stat info {};
    const int err = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (err != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (err != 0) ThrowFileError("Cannot read", path, err);
        throw FileError("Cannot read \"" + path + "\": it is not a regular file");
    }
    size = size_t(info.st_size);
    return fd;
}

// Room for size bytes; running out of memory is an Error naming the file.
template <typename Buffer>
void MakeRoom(Buffer& bytes, size_t size, const std::string& path) {
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        throw Error("Not enough memory to read \"" + path + "\".");
    }
}

// The same for a file still open as fd, closed when there is no room.
template <typename Buffer>
void MakeRoom(Buffer& bytes, size_t size, int fd, const std::string& path) {
    try {
        MakeRoom(bytes, size, path);
    } catch (const Error&) {
        ::close(fd);
        throw;
    }
}

// Reads size bytes of the open file into bytes, then closes it.
void ReadAndClose(int fd, uint8_t* bytes, size_t size, const std::string& path) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ThrowFileError("Cannot read", path, err);
        }
        done += size_t(n);
    }
    ::close(fd);
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit) {
    size_t size = 0;
    const int fd = OpenRegularFile(path, size);
    if (size > limit) {
        ::close(fd);
        throw FileError("Cannot read \"" + path + "\": the file is too large (" + std::to_string(size) +
                        " bytes; at most " + std::to_string(limit) + ")");
    }
    // One read of the known size: no regrowing copies of a large picture file.
    std::vector<uint8_t> bytes;
    MakeRoom(bytes, size, fd, path);
    ReadAndClose(fd, bytes.data(), size, path);
    return bytes;
}

FileStart ReadFileStart(const std::string& path, size_t limit) {
    size_t size = 0;
    const int fd = OpenRegularFile(path, size);
    FileStart start;
    start.whole = size <= limit;
    MakeRoom(start.bytes, std::min(size, limit), fd, path);
    ReadAndClose(fd, start.bytes.data(), start.bytes.size(), path);
    return start;
}

FileContents::FileContents(const std::string& path) {
    size_t size = 0;
    const int fd = OpenRegularFile(path, size);
    MakeRoom(bytes_, size, fd, path);
    ReadAndClose(fd, bytes_.data(), size, path);
}

// Out of line: inlined into an encoder, GCC 12 takes the growing vector for
// one of fixed size and warns of writes past its end.
void VectorSink::Put(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

size_t MemorySource::Read(uint8_t* out, size_t n) {
    const size_t count = std::min(n, bytes_.size() - position_);
    std::copy_n(bytes_.data() + position_, count, out);
    position_ += count;
    return count;
}

FileSource::FileSource(std::string path) : path_(std::move(path)) { fd_ = OpenRegularFile(path_, size_); }

FileSource::~FileSource() { ::close(fd_); }

void FileSource::Seek(size_t position) { position_ = std::min(position, size_); }

size_t FileSource::Read(uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n && position_ < size_) {
        const bool buffered = position_ >= bufferStart_ && position_ < bufferStart_ + buffer_.size();
        if (!buffered && n - done >= kReadBuffer) {
            const size_t count = ReadFile(out + done, n - done);
            if (count == 0) break;
            done += count;
            position_ += count;
            continue;
        }
        if (!buffered) {
            buffer_.resize(kReadBuffer);
            bufferStart_ = position_;
            buffer_.resize(ReadFile(buffer_.data(), kReadBuffer));
            if (buffer_.empty()) break;
        }
        const size_t count = std::min(n - done, bufferStart_ + buffer_.size() - position_);
        std::copy_n(buffer_.data() + (position_ - bufferStart_), count, out + done);
        done += count;
        position_ += count;
    }
    return done;
}

size_t FileSource::ReadFile(uint8_t* out, size_t n) {
    for (;;) {
        const ssize_t count = ::pread(fd_, out, n, off_t(position_));
        if (count >= 0) return size_t(count);
        if (errno != EINTR) ThrowFileError("Cannot read", path_, errno);
    }
}

std::span<const uint8_t> LeadingBytes::First(size_t n) {
    const size_t wanted = std::min(n, file_.Size());
    const size_t held = bytes_.size();
    if (wanted > held) {
        MakeRoom(bytes_, wanted, file_.Path());
        file_.Seek(held);
        if (file_.Read(bytes_.data() + held, wanted - held) != wanted - held) {
            ThrowFileError("Cannot read", file_.Path(), EIO);
        }
    }
    return {bytes_.data(), wanted};
}
AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    const std::filesystem::path target = FinalTarget(path_);
    target_ = target.string();
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Appended piece by piece: GCC 12 warns falsely about "literal" + string at -O3.
    std::string hidden = ".";
    hidden.append(target.filename().string()).append(".XXXXXX");
    temp_ = (folder / hidden).string();
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) ThrowFileError("Cannot write", path_, errno);
    buffer_.reserve(kWriteBuffer);
}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
}

void AtomicFile::Put(std::span<const uint8_t> bytes) {
    if (buffer_.size() + bytes.size() > kWriteBuffer) Flush();
    if (bytes.size() >= kWriteBuffer) {
        WriteAll(fd_, bytes, path_);
    } else {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
}

void AtomicFile::Flush() {
    WriteAll(fd_, buffer_, path_);
    buffer_.clear();
}

void AtomicFile::Fail(int err) const { ThrowFileError("Cannot write", path_, err); }

void AtomicFile::Commit() {
    Flush();
    if (::fsync(fd_) != 0) Fail(errno);
    ::fchmod(fd_, PermissionsFor(target_));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp_.c_str());
        Fail(err);
    }
    SyncFolder(temp_);
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    AtomicFile file(path);
    file.Put(bytes);
    file.Commit();
}

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace dotsmith
