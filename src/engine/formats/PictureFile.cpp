#include "formats/PictureFile.h"

#include "core/Error.h"
#include "formats/Bmp.h"
#include "formats/FileIO.h"
#include "formats/Gif.h"
#include "formats/Netpbm.h"
#include "formats/PictureFormats.h"
#include "formats/Png.h"

namespace dotsmith {

namespace {

// Encoding errors name the format; the user also needs to know which file.
template <typename Encode>
void WriteEncoded(const std::string& path, const Bitmap& picture, Encode encode) {
    std::vector<uint8_t> bytes;
    try {
        bytes = encode(picture);
    } catch (const Error& e) {
        throw Error("Cannot write \"" + path + "\": " + e.what());
    }
    WriteFileAtomically(path, bytes);
}

}  // namespace

Bitmap LoadPictureFile(const std::string& path) { return LoadPicture(path); }

void WriteBmpFile(const std::string& path, const Bitmap& picture) { WriteEncoded(path, picture, EncodeBmp); }
void WriteGifFile(const std::string& path, const Bitmap& picture) { WriteEncoded(path, picture, EncodeGif); }
void WritePngFile(const std::string& path, const Bitmap& picture) { WriteEncoded(path, picture, EncodePng); }

void SavePictureFile(const std::string& path, const Bitmap& picture) {
    const std::string ext = LowerExtension(path);
    if (ext == "bmp") return WriteBmpFile(path, picture);
    if (ext == "gif") return WriteGifFile(path, picture);
    if (ext == "png") return WritePngFile(path, picture);
    if (ext == "ppm") return WriteEncoded(path, picture, EncodePpm);
    throw Error("Cannot save \"" + path + "\": unknown picture file extension (." + ext + ")");
}

}  // namespace dotsmith
