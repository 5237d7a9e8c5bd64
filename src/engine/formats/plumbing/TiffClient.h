#pragma once
#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Owned.h"
#include "formats/registry/FileIO.h"

namespace dotsmith {

// A file libtiff reads or writes through its client functions, never mapped,
// and the first error libtiff reported on it.
class TiffClientFile {
public:
    virtual tmsize_t Read(void* buffer, tmsize_t size) = 0;
    virtual tmsize_t Write(const void* buffer, tmsize_t size) = 0;
    virtual toff_t Seek(toff_t offset, int whence) = 0;
    virtual toff_t Size() const = 0;

    std::string error;

protected:
    ~TiffClientFile() = default;
};

// A file being read from a source. libtiff may seek past its end, where
// reads give nothing.
class TiffSourceFile : public TiffClientFile {
public:
    explicit TiffSourceFile(ByteSource& source) : source_(source) {}

    tmsize_t Read(void* buffer, tmsize_t size) override;
    tmsize_t Write(const void*, tmsize_t) override { return 0; }
    toff_t Seek(toff_t offset, int whence) override;
    toff_t Size() const override { return source_.Size(); }

protected:
    ~TiffSourceFile() = default;

private:
    ByteSource& source_;
    toff_t position_ = 0;
};

// A file being built in memory.
class TiffBuiltFile final : public TiffClientFile {
public:
    tmsize_t Read(void* buffer, tmsize_t size) override;
    tmsize_t Write(const void* buffer, tmsize_t size) override;
    toff_t Seek(toff_t offset, int whence) override;
    toff_t Size() const override { return bytes.size(); }

    std::vector<uint8_t> bytes;

private:
    toff_t position_ = 0;
};

using TiffPointer = Owned<TIFF, TIFFClose>;

struct TiffOpenSettings {
    const char* mode = "r";  // "r" or "w"
    // Told of warnings with the file as its user data; none leaves them to
    // libtiff's own handler.
    TIFFErrorHandlerExtR onWarning = nullptr;
    tmsize_t largestAllocation = 0;  // 0: libtiff's own limit
};

// A message libtiff gives a handler of a file it opened through
// OpenTiffClient, without the handle's name before it.
std::string TiffMessage(const char* format, va_list args);

// libtiff on file; null when libtiff refuses it, with file.error telling why.
TiffPointer OpenTiffClient(TiffClientFile& file, const TiffOpenSettings& settings);

}  // namespace dotsmith
