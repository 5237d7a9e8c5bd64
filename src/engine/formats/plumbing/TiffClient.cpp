/*
 * Connects libtiff to TiffClientFile objects. OpenTiffClient passes the file as the client handle,
 * and the Client functions cast that handle back and forward each read, write, seek and size query
 * to the file's virtual methods. KeepError stores the first error libtiff reports in file.error,
 * with the handle's name stripped by TiffMessage. TiffSourceFile reads a ByteSource at its own
 * position, and TiffBuiltFile grows a byte vector as it is written. The file must outlive the
 * returned TIFF, because the callbacks and the error handler hold a pointer to it.
 */
#include "formats/plumbing/TiffClient.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

namespace dotsmith {

namespace {

TiffClientFile& FileOf(thandle_t handle) { return *static_cast<TiffClientFile*>(handle); }

tmsize_t ClientRead(thandle_t handle, void* buffer, tmsize_t size) { return FileOf(handle).Read(buffer, size); }
tmsize_t ClientWrite(thandle_t handle, void* buffer, tmsize_t size) { return FileOf(handle).Write(buffer, size); }
toff_t ClientSeek(thandle_t handle, toff_t offset, int whence) { return FileOf(handle).Seek(offset, whence); }
toff_t ClientSize(thandle_t handle) { return FileOf(handle).Size(); }
// Closing does nothing, because the caller owns the file.
int ClientClose(thandle_t) { return 0; }

// libtiff names a file by the name its handle was opened under, and puts
// that name before many of its messages.
constexpr std::string_view kHandleName = "TIFF";

// Later errors are dropped. A nonzero return tells libtiff the message was handled.
int KeepError(TIFF*, void* userData, const char*, const char* format, va_list args) {
    auto* file = static_cast<TiffClientFile*>(userData);
    if (file->error.empty()) file->error = TiffMessage(format, args);
    return 1;
}

// The position of a seek from base, or -1 where it would pass any offset.
toff_t SeekFrom(toff_t base, toff_t offset) { return offset > UINT64_MAX - base ? toff_t(-1) : base + offset; }

// Any whence other than SEEK_SET or SEEK_CUR counts from the end.
toff_t Base(int whence, toff_t position, toff_t size) {
    return whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position : size;
}

}  // namespace

tmsize_t TiffSourceFile::Read(void* buffer, tmsize_t size) {
    // Reading at or past the end gives 0 bytes, not an error.
    if (size <= 0 || position_ >= source_.Size()) return 0;
    size_t count = 0;
    try {
        // The source is moved to this file's own position before every read, so its own position
        // never needs to match.
        source_.Seek(size_t(position_));
        count = source_.Read(static_cast<uint8_t*>(buffer), size_t(size));
    } catch (const std::exception& e) {
        // Exceptions must not cross libtiff's C frames; the read fails with -1 and keeps the
        // message.
        if (error.empty()) error = e.what();
        return -1;
    }
    position_ += count;
    return tmsize_t(count);
}

toff_t TiffSourceFile::Seek(toff_t offset, int whence) {
    const toff_t position = SeekFrom(Base(whence, position_, Size()), offset);
    // When the seek would overflow, the position stays as it was and -1 goes back to libtiff.
    if (position != toff_t(-1)) position_ = position;
    return position;
}

tmsize_t TiffBuiltFile::Read(void* buffer, tmsize_t size) {
    if (size <= 0 || position_ >= bytes.size()) return 0;
    // Reads stop at the bytes written so far.
    const size_t n = std::min<size_t>(size_t(size), bytes.size() - size_t(position_));
    std::memcpy(buffer, bytes.data() + position_, n);
    position_ += n;
    return tmsize_t(n);
}

tmsize_t TiffBuiltFile::Write(const void* buffer, tmsize_t size) {
    if (size <= 0) return 0;
    const size_t end = size_t(position_) + size_t(size);
    // Writing after a seek past the end leaves a gap, which resize fills with zeros.
    if (end > bytes.size()) bytes.resize(end);
    std::memcpy(bytes.data() + position_, buffer, size_t(size));
    position_ = end;
    return size;
}

toff_t TiffBuiltFile::Seek(toff_t offset, int whence) {
    const toff_t position = SeekFrom(Base(whence, position_, Size()), offset);
    if (position != toff_t(-1)) position_ = position;
    return position;
}

std::string TiffMessage(const char* format, va_list args) {
    char text[512];
    // Messages longer than 511 characters are cut short.
    std::vsnprintf(text, sizeof text, format, args);
    // The readers' and writers' messages name the format themselves.
    std::string_view message(text);
    // "TIFF: Bad value" becomes "Bad value"; "TIFFReadDirectory: ..." stays whole, because ": "
    // must follow the name directly.
    if (message.starts_with(kHandleName) && message.substr(kHandleName.size()).starts_with(": ")) {
        message.remove_prefix(kHandleName.size() + 2);
    }
    return std::string(message);
}

TiffPointer OpenTiffClient(TiffClientFile& file, const TiffOpenSettings& settings) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &file);
    if (settings.onWarning) TIFFOpenOptionsSetWarningHandlerExtR(options.get(), settings.onWarning, &file);
    if (settings.largestAllocation > 0) TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), settings.largestAllocation);
    // "m": no memory mapping; every read goes through the client's own.
    const std::string mode = std::string(settings.mode) + "m";
    // kHandleName views a string literal, so data() is null-terminated.
    return TiffPointer(TIFFClientOpenExt(kHandleName.data(), mode.c_str(), &file, ClientRead, ClientWrite, ClientSeek, ClientClose,
                                         ClientSize, nullptr, nullptr, options.get()));
}

}  // namespace dotsmith
