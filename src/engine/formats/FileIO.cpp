/*
 * Moves whole files between disk and memory with POSIX calls and turns every failure into an Error
 * that names the file and the system's reason. ReadFileBytes sizes its buffer from fstat and reads
 * until the buffer is full. WriteFileAtomically writes into a hidden temporary file beside the
 * target, syncs it, gives it the right permissions and renames it over the target. It removes the
 * temporary file on any failure.
 */
#include "formats/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Error.h"

namespace dotsmith {

namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int err) {
    throw Error(what + " \"" + path + "\": " + std::strerror(err));
}

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may store fewer bytes than asked, so the loop resumes where it stopped, and an
        // interrupted call is retried.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("Cannot write", path, errno);
        }
        done += size_t(n);
    }
}

// mkstemp makes the file private to its owner: a replaced file keeps its own
// permissions, a new one gets those of any new file.
mode_t PermissionsFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open", path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A directory reports EISDIR; otherwise the stat error, or EINVAL when errno holds none.
        const int err = S_ISDIR(info.st_mode) ? EISDIR : errno ? errno : EINVAL;
        ::close(fd);
        ThrowFileError("Cannot read", path, err);
    }
    // One read of the known size: no regrowing copies of a large picture file.
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 means the file ended before the size fstat gave, and it is reported as EIO.
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ThrowFileError("Cannot read", path, err);
        }
        done += size_t(n);
    }
    ::close(fd);
    return bytes;
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Appended piece by piece: GCC 12 warns falsely about "literal" + string at -O3.
    std::string hidden = ".";
    // For pics/a.bmp this gives pics/.a.bmp.XXXXXX, which mkstemp fills in; staying in the same
    // folder lets rename replace the file in one step.
    hidden.append(target.filename().string()).append(".XXXXXX");
    std::string temp = (folder / hidden).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) ThrowFileError("Cannot write", path, errno);
    try {
        WriteAll(fd, bytes, path);
        // The bytes reach the disk before the rename makes them the file's content.
        if (::fsync(fd) != 0) ThrowFileError("Cannot write", path, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ::fchmod(fd, PermissionsFor(path));
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        ThrowFileError("Cannot write", path, err);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        ThrowFileError("Cannot write", path, err);
    }
}

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    // Photo.JPG gives jpg.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace dotsmith
