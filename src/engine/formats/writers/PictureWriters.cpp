/*
 * Keeps the table of save formats: each writer's name, dialog text, extensions, which settings it
 * takes with their defaults, and its write function. Thin wrappers fit the formats that take no
 * settings to that function's signature. A save looks up the writer by lowercase extension, then
 * ResolveOptions refuses settings the format lacks and fills in defaults before write is called.
 * BuildSaveFilter turns the listed writers into the save dialog's filter string.
 */
#include "formats/writers/PictureWriters.h"

#include <algorithm>

#include "core/Error.h"
#include "formats/writers/AvifWriter.h"
#include "formats/classic/Bmp.h"
#include "formats/classic/Gif.h"
#include "formats/writers/JpegWriter.h"
#include "formats/classic/Netpbm.h"
#include "formats/classic/Png.h"
#include "formats/writers/TiffWriter.h"
#include "formats/writers/WebpWriter.h"

namespace dotsmith {

namespace {

// The first three save formats predate the settings; they take none.
void WriteBmpFormat(const Bitmap& picture, ByteSink& sink, const SaveOptions&, const FileProgress& progress) {
    WriteBmp(picture, sink, progress);
}

// GIF is encoded whole in memory, put at once, and its progress told once, finished.
void WriteGifFormat(const Bitmap& picture, ByteSink& sink, const SaveOptions&, const FileProgress& progress) {
    sink.Put(EncodeGif(picture));
    ReportRows(progress, picture.Height(), picture.Height());
}

void WritePngFormat(const Bitmap& picture, ByteSink& sink, const SaveOptions&, const FileProgress& progress) {
    // PNG is given empty PNG options of its own, whatever the caller asked for.
    WritePng(picture, sink, {}, progress);
}

void WritePpmFormat(const Bitmap& picture, ByteSink& sink, const SaveOptions&, const FileProgress& progress) {
    WritePpm(picture, sink, progress);
}

// An absent value takes fallback unchecked; a given one must lie in [low, high], bounds included:
// with 1 and 100, 0 throws "The quality must lie between 1 and 100."
int CheckedSetting(const std::optional<int>& value, int fallback, int low, int high, const std::string& what) {
    if (!value) return fallback;
    if (*value < low || *value > high) {
        throw Error("The " + what + " must lie between " + std::to_string(low) + " and " + std::to_string(high) + ".");
    }
    return *value;
}

}  // namespace

// Table order is the save dialog's order and decides which writer an extension finds first.
const std::vector<PictureWriter>& PictureWriters() {
    // Default qualities: JPEG's is where its artefacts stop showing on a
    // painting's hard edges; WebP and AVIF reach the same look lower on
    // their own scales. AVIF's speed keeps a 12-megapixel save to seconds.
    static const std::vector<PictureWriter> writers = {
        {.name = "BMP", .description = "Bitmap Files", .extensions = {"bmp"}, .write = WriteBmpFormat},
        {.name = "GIF", .description = "CompuServe Image", .extensions = {"gif"}, .write = WriteGifFormat},
        {.name = "PNG",
         .description = "Portable Network Graphic Image",
         .extensions = {"png"},
         .write = WritePngFormat},
        {.name = "JPEG",
         .description = "JPEG Image",
         .extensions = {"jpg", "jpeg", "jpe", "jfif"},
         .defaultQuality = 90,
         .write = WriteJpeg},
        {.name = "WebP",
         .description = "WebP Image",
         .extensions = {"webp"},
         .defaultQuality = 80,
         .takesLossless = true,
         .write = WriteWebp},
        {.name = "AVIF",
         .description = "AVIF Image",
         .extensions = {"avif"},
         .defaultQuality = 60,
         .defaultSpeed = 8,
         .write = WriteAvif},
        {.name = "TIFF", .description = "TIFF Image", .extensions = {"tif", "tiff"}, .write = WriteTiff},
        // Raw pixels for tools, not offered to painters.
        {.name = "PPM",
         .description = "Portable Pixmap",
         .extensions = {"ppm"},
         .listed = false,
         .write = WritePpmFormat},
    };
    return writers;
}

// Returns a pointer into the static table, or null for an extension no writer lists.
const PictureWriter* WriterByExtension(const std::string& path) {
    const std::string ext = LowerExtension(path);
    for (const PictureWriter& writer : PictureWriters()) {
        if (std::find(writer.extensions.begin(), writer.extensions.end(), ext) != writer.extensions.end()) {
            return &writer;
        }
    }
    return nullptr;
}

// Extensions keep table order, unsorted: "Bitmap Files (*.bmp)|*.bmp|…|JPEG Image (*.jpg; *.jpeg;
// *.jpe; *.jfif)|…"; unlisted PPM is left out.
std::string BuildSaveFilter() {
    std::string filter;
    for (const PictureWriter& writer : PictureWriters()) {
        if (!writer.listed) continue;
        std::string pattern;
        for (const std::string_view ext : writer.extensions) {
            pattern.append(pattern.empty() ? "" : "; ").append("*.").append(ext);
        }
        filter.append(filter.empty() ? "" : "|").append(writer.description);
        filter.append(" (").append(pattern).append(")|").append(pattern);
    }
    return filter;
}

// Settings the format lacks are refused, not ignored, before any default is filled: PNG with a
// quality throws "PNG files take no quality.", while JPEG with none resolves to 90. lossless is
// passed on as given.
SaveOptions ResolveOptions(const PictureWriter& writer, const SaveOptions& options) {
    const std::string name(writer.name);
    if (options.quality && !writer.TakesQuality()) throw Error(name + " files take no quality.");
    if (options.lossless && !writer.takesLossless) throw Error(name + " files have no lossless mode.");
    if (options.speed && !writer.TakesSpeed()) throw Error(name + " files take no speed.");
    SaveOptions resolved = options;
    if (writer.TakesQuality()) {
        resolved.quality =
            CheckedSetting(options.quality, writer.defaultQuality, kLowestQuality, kHighestQuality, "quality");
    }
    if (writer.TakesSpeed()) {
        resolved.speed = CheckedSetting(options.speed, writer.defaultSpeed, kSlowestSpeed, kFastestSpeed, "speed");
    }
    return resolved;
}

}  // namespace dotsmith
