#include "formats/PictureFile.h"

#include "core/Error.h"
#include "formats/Bmp.h"
#include "formats/FileIO.h"
#include "formats/Netpbm.h"

namespace dotsmith {

Bitmap LoadPictureFile(const std::string& path) {
    const std::string ext = LowerExtension(path);
    const auto bytes = ReadFileBytes(path);
    if (ext == "bmp" || ext == "dib") return ReadBmp(bytes);
    if (ext == "ppm" || ext == "pnm") return ReadNetpbm(bytes);
    throw Error("Unknown picture file extension (." + ext + ")");
}

void SavePictureFile(const std::string& path, const Bitmap& picture) {
    const std::string ext = LowerExtension(path);
    if (ext == "bmp") return WriteFileAtomically(path, EncodeBmp(picture));
    if (ext == "ppm") return WriteFileAtomically(path, EncodePpm(picture));
    throw Error("Cannot save \"" + path + "\": unknown picture file extension (." + ext + ")");
}

}  // namespace dotsmith
