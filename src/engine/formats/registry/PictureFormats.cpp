#include "formats/registry/PictureFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "core/Error.h"
#include "formats/modern/Avif.h"
#include "formats/classic/Bmp.h"
#include "formats/classic/Cel.h"
#include "formats/classic/Cut.h"
#include "formats/classic/Eps.h"
#include "formats/registry/FileIO.h"
#include "formats/classic/Gif.h"
#include "formats/modern/Heif.h"
#include "formats/classic/Ico.h"
#include "formats/classic/Jpeg.h"
#include "formats/modern/Jxl.h"
#include "formats/classic/Metafile.h"
#include "formats/classic/Netpbm.h"
#include "formats/colour/Orientation.h"
#include "formats/classic/Pcd.h"
#include "formats/classic/Pcx.h"
#include "formats/classic/Png.h"
#include "formats/classic/Psd.h"
#include "formats/classic/Psp.h"
#include "formats/classic/Rla.h"
#include "formats/classic/Sgi.h"
#include "formats/classic/Tga.h"
#include "formats/classic/Tiff.h"
#include "formats/modern/Webp.h"

namespace dotsmith {

namespace {

using ReadMetadata = PictureMetadata (*)(std::span<const uint8_t>);

PictureMetadata NoMetadata(std::span<const uint8_t>) { return {}; }

// Metadata is read once the pixels are: a file that decodes is never
// refused for what its metadata holds.
template <ReadMetadata Metadata>
PictureMetadata MetadataOf(std::span<const uint8_t> bytes) {
    try {
        return Metadata(bytes);
    } catch (const Error&) {
        return {};
    }
}

// Adapts a reader that needs only the file's bytes and is done all at once.
template <Bitmap (*Read)(std::span<const uint8_t>), ReadMetadata Metadata = NoMetadata>
DecodedPicture FromBytes(std::span<const uint8_t> bytes, const std::string&, const FileProgress& progress) {
    Bitmap picture = Read(bytes);
    ReportRows(progress, picture.Height(), picture.Height());
    return {std::move(picture), MetadataOf<Metadata>(bytes)};
}

// Adapts a reader that needs the file's bytes and tells its own progress.
template <Bitmap (*Read)(std::span<const uint8_t>, const FileProgress&), ReadMetadata Metadata = NoMetadata>
DecodedPicture ByRows(std::span<const uint8_t> bytes, const std::string&, const FileProgress& progress) {
    Bitmap picture = Read(bytes, progress);
    return {std::move(picture), MetadataOf<Metadata>(bytes)};
}

// Adapts a reader that gives its metadata with the pixels.
template <DecodedPicture (*Read)(std::span<const uint8_t>, const FileProgress&)>
DecodedPicture WithMetadata(std::span<const uint8_t> bytes, const std::string&, const FileProgress& progress) {
    return Read(bytes, progress);
}

// The header's size, turned as the metadata says the picture is.
template <PictureSize (*ReadSize)(std::span<const uint8_t>), ReadMetadata Metadata>
PictureSize UprightSizeOf(std::span<const uint8_t> bytes) {
    return UprightSize(ReadSize(bytes), MetadataOf<Metadata>(bytes).orientation);
}

DecodedPicture ReadCutWithPalette(std::span<const uint8_t> bytes, const std::string& path,
                                  const FileProgress& progress) {
    Bitmap picture = ReadCut(bytes, ReadCutPaletteBeside(path));
    ReportRows(progress, picture.Height(), picture.Height());
    return {std::move(picture), {}};
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool LessIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) < Lower(b); }

std::string Pattern(std::vector<std::string_view> extensions) {
    std::sort(extensions.begin(), extensions.end(), LessIgnoringCase);
    std::string pattern;
    for (const std::string_view ext : extensions) {
        if (!pattern.empty()) pattern += "; ";
        pattern += "*.";
        pattern += ext;
    }
    return pattern;
}

// The text after the last "." of the file's name, as written.
std::string ExtensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

const std::vector<PictureFormat>& PictureFormats() {
    static const std::vector<PictureFormat> formats = {
        {"Windows bitmaps", {"bmp", "rle", "dib"}, nullptr, {FromBytes<ReadBmp>, DecodeBmp}, ReadBmpSize},
        {"Windows icons", {"ico"}, nullptr, {FromBytes<ReadIco>}, ReadIcoSize},
        {"Windows metafiles", {"wmf", "emf"}, nullptr, {FromBytes<ReadMetafile>}, ReadMetafileSize},
        {"JPG images", {"jfif", "jpg", "jpe", "jpeg"}, nullptr, {WithMetadata<ReadJpeg>, DecodeJpeg},
         UprightSizeOf<ReadJpegSize, ReadJpegMetadata>},
        {"Truevision images", {"win", "vst", "vda", "tga", "icb"}, LooksLikeTga, {FromBytes<ReadTga>}, ReadTgaSize},
        {"Tagged image file format images", {"tiff", "tif", "fax"}, LooksLikeTiff,
         {FromBytes<ReadTiff, ReadTiffMetadata>, DecodeTiff},
         ReadTiffSize},
        {"Encapsulated Postscript images", {"eps"}, LooksLikeEps, {FromBytes<ReadEps>}, ReadEpsSize},
        {"ZSoft Paintbrush images", {"pcx", "pcc", "scr"}, LooksLikePcx, {FromBytes<ReadPcx>}, ReadPcxSize},
        {"Alias/Wavefront images", {"rpf", "rla"}, LooksLikeRla, {FromBytes<ReadRla>}, ReadRlaSize},
        {"SGI images", {"sgi", "rgba", "rgb", "bw"}, LooksLikeSgi, {FromBytes<ReadSgi>}, ReadSgiSize},
        {"Photoshop images", {"psd", "pdd"}, LooksLikePsd, {FromBytes<ReadPsd>}, ReadPsdSize},
        {"Portable map images", {"ppm", "pgm", "pbm"}, LooksLikeNetpbm, {ByRows<ReadNetpbm>, DecodeNetpbm},
         ReadNetpbmSize},
        {"Autodesk images", {"cel", "pic"}, LooksLikeCel, {FromBytes<ReadCel>}, ReadCelSize},
        {"Kodak Photo-CD images", {"pcd"}, LooksLikePcd, {FromBytes<ReadPcd>}, ReadPcdSize},
        {"Dr. Halo images", {"cut"}, LooksLikeCut, {ReadCutWithPalette}, ReadCutSize},
        {"Paintshop Pro images", {"psp"}, LooksLikePsp, {FromBytes<ReadPsp>}, ReadPspSize},
        {"Portable network graphic images", {"png"}, LooksLikePng, {ByRows<ReadPng, ReadPngMetadata>, DecodePng},
         UprightSizeOf<ReadPngSize, ReadPngMetadata>},
        // Today's formats, through their reference libraries.
        {"WebP images", {"webp"}, LooksLikeWebp, {WithMetadata<ReadWebp>}, ReadWebpSize},
        // Before HEIF: AVIF files name HEIF's brands too.
        {"AVIF images", {"avif"}, LooksLikeAvif, {WithMetadata<ReadAvif>}, ReadAvifSize},
        {"HEIF images", {"heic", "heif"}, LooksLikeHeif, {WithMetadata<ReadHeif>}, ReadHeifSize},
        {"JPEG XL images", {"jxl"}, LooksLikeJxl, {WithMetadata<ReadJxl>}, ReadJxlSize},
    };
    return formats;
}

const PictureFormat& GifFormat() {
    static const PictureFormat gif{"GIF Bitmap", {"gif"}, nullptr, {FromBytes<ReadGif>}, ReadGifSize};
    return gif;
}

std::string BuildFilter() {
    std::set<std::string_view> all;
    std::vector<const PictureFormat*> byDescription;
    for (const PictureFormat& format : PictureFormats()) {
        all.insert(format.extensions.begin(), format.extensions.end());
        byDescription.push_back(&format);
    }
    std::sort(byDescription.begin(), byDescription.end(), [](const PictureFormat* a, const PictureFormat* b) {
        return LessIgnoringCase(a->description, b->description);
    });
    std::string filter = "All images|";
    filter += Pattern({all.begin(), all.end()});
    for (const PictureFormat* format : byDescription) {
        const std::string pattern = Pattern(format->extensions);
        filter.append("|").append(format->description).append(" (").append(pattern).append(")|").append(pattern);
    }
    return filter;
}

const PictureFormat* RecogniseByContent(std::span<const uint8_t> bytes) {
    for (const PictureFormat& format : PictureFormats()) {
        if (format.looksLike && format.looksLike(bytes)) return &format;
    }
    return nullptr;
}

const PictureFormat* RecogniseByContent(const std::string& path) { return RecogniseByContent(FileContents(path).Bytes()); }

const PictureFormat& FormatByExtension(const std::string& path) {
    const std::string ext = ExtensionOf(path);
    const std::string lower = Lower(ext);
    for (const PictureFormat& format : PictureFormats()) {
        if (std::find(format.extensions.begin(), format.extensions.end(), lower) != format.extensions.end()) {
            return format;
        }
    }
    if (lower == "gif") return GifFormat();
    throw Error("Unknown picture file extension (." + ext + ")");
}

namespace {

// Reads the file with format's reader: a piece at a time where the reader
// can, else from the whole file held in memory.
Bitmap ReadWith(const PictureFormat& format, const std::string& path, const FileProgress& progress) {
    if (format.read.decodeFile) {
        FileSource file(path);
        return format.read(file, progress);
    }
    const FileContents file(path);
    return format.read(file.Bytes(), path, progress);
}

}  // namespace

Bitmap LoadByExtension(const std::string& path) { return ReadWith(FormatByExtension(path), path, {}); }

const PictureFormat& ChooseReader(std::span<const uint8_t> bytes, const std::string& path) {
    const PictureFormat* recognised = RecogniseByContent(bytes);
    return recognised ? *recognised : FormatByExtension(path);
}

Bitmap LoadPicture(const std::string& path, const FileProgress& progress) {
    // Recognition may look at every byte; the bytes are let go again before
    // a reader that reads the file piece by piece makes the picture.
    const PictureFormat* format = nullptr;
    {
        const FileContents file(path);
        format = &ChooseReader(file.Bytes(), path);
        if (!format->read.decodeFile) return format->read(file.Bytes(), path, progress);
    }
    return ReadWith(*format, path, progress);
}

}  // namespace dotsmith
