#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/registry/FileIO.h"
#include "formats/registry/FileProgress.h"
#include "formats/colour/PictureMetadata.h"
#include "formats/registry/PictureSize.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// A format's reader; path is the file's own, for formats that keep part of a
// picture beside it. Readers of formats that can be large tell progress per row.
struct PictureReader {
    DecodedPicture (*decode)(std::span<const uint8_t> bytes, const std::string& path, const FileProgress& progress);
    // The same reader taking the file a piece at a time, so that a large
    // file is never held whole beside its picture; null for readers that
    // need all of it.
    DecodedPicture (*decodeFile)(ByteSource& file, const FileProgress& progress) = nullptr;

    // The picture as it is meant to be seen: upright and in sRGB.
    Bitmap operator()(std::span<const uint8_t> bytes, const std::string& path,
                      const FileProgress& progress = {}) const {
        return ApplyMetadata(decode(bytes, path, progress));
    }
    Bitmap operator()(ByteSource& file, const FileProgress& progress = {}) const {
        return ApplyMetadata(decodeFile(file, progress));
    }
};

// One readable picture format of the open dialog.
struct PictureFormat {
    std::string_view description;
    std::vector<std::string_view> extensions;  // lower case, no dot
    // The header test of recognition by content; null for formats that are
    // chosen by extension only.
    bool (*looksLike)(std::span<const uint8_t> bytes);
    // How many of the file's leading bytes looksLike reads, told from those
    // read so far (none at first): given that many, or the whole file when it
    // is shorter, the test answers as it would given all of it. Recognition
    // reads no more of a file than this.
    size_t (*looksAt)(std::span<const uint8_t> start);
    PictureReader read;
    // The size from the header alone, checked as read checks it, without
    // decoding a pixel; upright, as read gives the picture.
    PictureSize (*readSize)(std::span<const uint8_t> bytes);
};

// The registry, in registration order; recognition by content asks the
// formats that take part in this same order.
const std::vector<PictureFormat>& PictureFormats();
// GIF files are read by extension only and stay out of the open dialog.
const PictureFormat& GifFormat();

// The open dialog's filter: "All images|<all patterns>|<description> (<patterns>)|<patterns>|..."
std::string BuildFilter();

// The first format, in registry order, whose header test says yes; null when none does.
const PictureFormat* RecogniseByContent(std::span<const uint8_t> bytes);
// The same, reading only the leading bytes the tests look at.
const PictureFormat* RecogniseByContent(const std::string& path);

// The format of the file's extension (case ignored, "gif" included); throws
// Error "Unknown picture file extension (.%s)" when there is none.
const PictureFormat& FormatByExtension(const std::string& path);
Bitmap LoadByExtension(const std::string& path);

// The reader a file gets: recognised by content first, else by extension.
const PictureFormat& ChooseReader(std::span<const uint8_t> bytes, const std::string& path);
// Reads a picture the way the Load command does. The file is opened once:
// recognition reads the leading bytes its tests look at, then the reader
// reads the same open file from its start, piece by piece, or held whole
// with the bytes recognition read kept. Throws Error.
Bitmap LoadPicture(const std::string& path, const FileProgress& progress = {});

}  // namespace dotsmith
