/*
 * Keeps the table of readable picture formats and chooses among them. Template adapters bring each
 * format's reader to one decode signature, adding a single end-of-read progress report and
 * failure-tolerant metadata where the reader lacks them. Recognition asks the header tests in
 * registry order, growing the leading bytes each test reads until its reach settles, and the
 * file's extension decides only when no test says yes. LoadPicture opens the file once, recognises
 * it, then decodes the same open file piece by piece or held whole. GIF lies outside the table,
 * reached only by its extension, and both join the open dialog's filter string.
 */
#include "formats/registry/PictureFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "core/Error.h"
#include "formats/modern/Avif.h"
#include "formats/modern/FileTypeBox.h"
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

// The default metadata reader of the adapters: an empty PictureMetadata for formats whose metadata
// is not read.
PictureMetadata NoMetadata(std::span<const uint8_t>) { return {}; }

// Metadata is read once the pixels are: a file that decodes is never
// refused for what its metadata holds.
template <ReadMetadata Metadata>
PictureMetadata MetadataOf(std::span<const uint8_t> bytes) {
    // Only Error is caught; any other exception type thrown here still leaves the load.
    try {
        return Metadata(bytes);
    } catch (const Error&) {
        return {};
    }
}

// Adapts a reader that needs only the file's bytes and is done all at once.
template <Bitmap (*Read)(std::span<const uint8_t>), ReadMetadata Metadata = NoMetadata>
DecodedPicture FromBytes(std::span<const uint8_t> bytes, const std::string&, const FileProgress& progress) {
    // The reader decodes all at once, so progress is told once, finished: a 480-row picture gives
    // the single call (480, 480), which is also the last call done == total that FileProgress asks
    // for.
    Bitmap picture = Read(bytes);
    ReportRows(progress, picture.Height(), picture.Height());
    // Metadata is read after the pixels, so a file whose pixels fail throws before its metadata is
    // looked at.
    return {std::move(picture), MetadataOf<Metadata>(bytes)};
}

// Adapts a reader that needs the file's bytes and tells its own progress.
template <Bitmap (*Read)(std::span<const uint8_t>, const FileProgress&), ReadMetadata Metadata = NoMetadata>
DecodedPicture ByRows(std::span<const uint8_t> bytes, const std::string&, const FileProgress& progress) {
    // The reader makes its own progress calls; none is added here.
    Bitmap picture = Read(bytes, progress);
    return {std::move(picture), MetadataOf<Metadata>(bytes)};
}

// Adapts a reader that gives its metadata with the pixels.
template <DecodedPicture (*Read)(std::span<const uint8_t>, const FileProgress&)>
DecodedPicture WithMetadata(std::span<const uint8_t> bytes, const std::string&, const FileProgress& progress) {
    // The reader returns metadata itself, so MetadataOf's catch does not apply and its metadata
    // failures leave as it throws them.
    return Read(bytes, progress);
}

// The header's size, turned as the metadata says the picture is.
template <PictureSize (*ReadSize)(std::span<const uint8_t>), ReadMetadata Metadata>
PictureSize UprightSizeOf(std::span<const uint8_t> bytes) {
    // The metadata's orientation goes with the header size to UprightSize so that readSize agrees
    // with the picture read gives; unreadable metadata counts as none, through MetadataOf.
    return UprightSize(ReadSize(bytes), MetadataOf<Metadata>(bytes).orientation);
}

// The reach of a header test that reads a fixed number of leading bytes.
template <const size_t& kBytes>
size_t Reads(std::span<const uint8_t>) {
    // The reach ignores what was seen, so LooksLike takes two rounds: the first fetches kBytes
    // (fewer if the file is shorter), the second asks the same count, gets no more, and runs the
    // test.
    return kBytes;
}

// Dr. Halo's palette is found beside the file, which is why this reader takes path and has no
// piece-by-piece form; progress is told once at the end and no metadata is read.
DecodedPicture ReadCutWithPalette(std::span<const uint8_t> bytes, const std::string& path,
                                  const FileProgress& progress) {
    Bitmap picture = ReadCut(bytes, ReadCutPaletteBeside(path));
    ReportRows(progress, picture.Height(), picture.Height());
    return {std::move(picture), {}};
}

// Each byte goes to tolower as unsigned char, since a negative char value there is undefined
// behaviour.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// Builds two lowercase copies on every comparison.
bool LessIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) < Lower(b); }

// Takes its list by value so it can sort its own copy: {"bmp", "rle", "dib"} gives "*.bmp; *.dib;
// *.rle"; an empty list gives "".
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
    // Only the file name counts, so a dot in a directory name is never taken: "a.d/photo" gives
    // "", "x.tar.gz" gives "gz", "name." gives "".
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

// Built once on first use. Order decides recognition: the first format whose header test says yes
// wins. Entries whose looksLike is null are reached only by extension.
const std::vector<PictureFormat>& PictureFormats() {
    static const std::vector<PictureFormat> formats = {
        {"Windows bitmaps", {"bmp", "rle", "dib"}, nullptr, nullptr, {FromBytes<ReadBmp>, DecodeBmp}, ReadBmpSize},
        {"Windows icons", {"ico"}, nullptr, nullptr, {FromBytes<ReadIco>}, ReadIcoSize},
        {"Windows metafiles", {"wmf", "emf"}, nullptr, nullptr, {FromBytes<ReadMetafile>}, ReadMetafileSize},
        {"JPG images", {"jfif", "jpg", "jpe", "jpeg"}, nullptr, nullptr, {WithMetadata<ReadJpeg>, DecodeJpeg},
         UprightSizeOf<ReadJpegSize, ReadJpegMetadata>},
        {"Truevision images", {"win", "vst", "vda", "tga", "icb"}, LooksLikeTga, LooksLikeTgaReads,
         {FromBytes<ReadTga>}, ReadTgaSize},
        {"Tagged image file format images", {"tiff", "tif", "fax"}, LooksLikeTiff, Reads<kLooksLikeTiffReads>,
         {FromBytes<ReadTiff, ReadTiffMetadata>, DecodeTiff}, ReadTiffSize},
        {"Encapsulated Postscript images", {"eps"}, LooksLikeEps, Reads<kLooksLikeEpsReads>, {FromBytes<ReadEps>},
         ReadEpsSize},
        {"ZSoft Paintbrush images", {"pcx", "pcc", "scr"}, LooksLikePcx, Reads<kLooksLikePcxReads>,
         {FromBytes<ReadPcx>}, ReadPcxSize},
        {"Alias/Wavefront images", {"rpf", "rla"}, LooksLikeRla, Reads<kLooksLikeRlaReads>, {FromBytes<ReadRla>},
         ReadRlaSize},
        {"SGI images", {"sgi", "rgba", "rgb", "bw"}, LooksLikeSgi, Reads<kLooksLikeSgiReads>, {FromBytes<ReadSgi>},
         ReadSgiSize},
        {"Photoshop images", {"psd", "pdd"}, LooksLikePsd, Reads<kLooksLikePsdReads>, {FromBytes<ReadPsd>},
         ReadPsdSize},
        {"Portable map images", {"ppm", "pgm", "pbm"}, LooksLikeNetpbm, Reads<kLooksLikeNetpbmReads>,
         {ByRows<ReadNetpbm>, DecodeNetpbm}, ReadNetpbmSize},
        {"Autodesk images", {"cel", "pic"}, LooksLikeCel, Reads<kLooksLikeCelReads>, {FromBytes<ReadCel>},
         ReadCelSize},
        {"Kodak Photo-CD images", {"pcd"}, LooksLikePcd, Reads<kLooksLikePcdReads>, {FromBytes<ReadPcd>},
         ReadPcdSize},
        {"Dr. Halo images", {"cut"}, LooksLikeCut, LooksLikeCutReads, {ReadCutWithPalette}, ReadCutSize},
        {"Paintshop Pro images", {"psp"}, LooksLikePsp, Reads<kLooksLikePspReads>, {FromBytes<ReadPsp>},
         ReadPspSize},
        {"Portable network graphic images", {"png"}, LooksLikePng, Reads<kLooksLikePngReads>,
         {ByRows<ReadPng, ReadPngMetadata>, DecodePng}, UprightSizeOf<ReadPngSize, ReadPngMetadata>},
        // Today's formats, through their reference libraries.
        {"WebP images", {"webp"}, LooksLikeWebp, Reads<kLooksLikeWebpReads>, {WithMetadata<ReadWebp>},
         ReadWebpSize},
        // Before HEIF: AVIF files name HEIF's brands too.
        {"AVIF images", {"avif"}, LooksLikeAvif, HasFileTypeBrandReads, {WithMetadata<ReadAvif>}, ReadAvifSize},
        {"HEIF images", {"heic", "heif"}, LooksLikeHeif, HasFileTypeBrandReads, {WithMetadata<ReadHeif>},
         ReadHeifSize},
        {"JPEG XL images", {"jxl"}, LooksLikeJxl, Reads<kLooksLikeJxlReads>, {WithMetadata<ReadJxl>}, ReadJxlSize},
    };
    // Callers keep pointers and references into this static vector, which stay valid for the rest
    // of the program.
    return formats;
}

// Being outside PictureFormats(), GIF is never asked by recognition; FormatByExtension turns to it
// only after the table.
const PictureFormat& GifFormat() {
    static const PictureFormat gif{"GIF Bitmap", {"gif"}, nullptr, nullptr, {FromBytes<ReadGif>}, ReadGifSize};
    return gif;
}

// GIF, read by its extension alone, has an entry of its own as well.
std::string BuildFilter() {
    // The set drops any extension listed twice; Pattern re-sorts them ignoring case.
    std::set<std::string_view> all;
    std::vector<const PictureFormat*> byDescription;
    // The string_views point into the static tables, which outlive this function.
    const auto list = [&](const PictureFormat& format) {
        all.insert(format.extensions.begin(), format.extensions.end());
        byDescription.push_back(&format);
    };
    for (const PictureFormat& format : PictureFormats()) list(format);
    list(GifFormat());
    // Sorting ignoring case puts "GIF Bitmap" among the others by letter rather than by byte
    // value.
    std::sort(byDescription.begin(), byDescription.end(), [](const PictureFormat* a, const PictureFormat* b) {
        return LessIgnoringCase(a->description, b->description);
    });
    // The result begins "All images|*.avif; *.bmp; …|Alias/Wavefront images (*.rla; *.rpf)|*.rla;
    // *.rpf|Autodesk images …".
    std::string filter = "All images|";
    filter += Pattern({all.begin(), all.end()});
    for (const PictureFormat* format : byDescription) {
        const std::string pattern = Pattern(format->extensions);
        filter.append("|").append(format->description).append(" (").append(pattern).append(")|").append(pattern);
    }
    return filter;
}

// Each test is given the whole span, so no reach is consulted.
const PictureFormat* RecogniseByContent(std::span<const uint8_t> bytes) {
    for (const PictureFormat& format : PictureFormats()) {
        if (format.looksLike && format.looksLike(bytes)) return &format;
    }
    return nullptr;
}

namespace {

// Whether the file is format's: its header test given the leading bytes it
// reads, read a little more each time the bytes read so far tell it to look
// further.
bool LooksLike(const PictureFormat& format, LeadingBytes& file) {
    // With no bytes seen, looksAt names the first reach; each round fetches that many and stops
    // once the file gives no more than already seen, because the reach was met or the file is
    // shorter. An empty file gets the test on an empty span at once. looksAt must settle for this
    // loop to end.
    std::span<const uint8_t> seen;
    for (;;) {
        const std::span<const uint8_t> wanted = file.First(format.looksAt(seen));
        if (wanted.size() == seen.size()) return format.looksLike(wanted);
        seen = wanted;
    }
}

// One LeadingBytes serves every test, so bytes read for an earlier format are read from the file
// only once.
const PictureFormat* Recognise(LeadingBytes& file) {
    for (const PictureFormat& format : PictureFormats()) {
        if (format.looksLike && LooksLike(format, file)) return &format;
    }
    return nullptr;
}

}  // namespace

// The file stays open only for this call.
const PictureFormat* RecogniseByContent(const std::string& path) {
    FileSource file(path);
    LeadingBytes start(file);
    return Recognise(start);
}

const PictureFormat& FormatByExtension(const std::string& path) {
    // The extension is kept as written for the message and lowered for matching: "Photo.JPG" finds
    // the JPEG entry; a name with no dot gives "(.)".
    const std::string ext = ExtensionOf(path);
    const std::string lower = Lower(ext);
    for (const PictureFormat& format : PictureFormats()) {
        if (std::find(format.extensions.begin(), format.extensions.end(), lower) != format.extensions.end()) {
            return format;
        }
    }
    // GIF only after the table, so a table entry listing "gif" would take precedence.
    if (lower == "gif") return GifFormat();
    throw Error("Unknown picture file extension (." + ext + ")");
}

namespace {

// Reads the open file with format's reader: a piece at a time from its start
// where the reader can, else held whole, the leading bytes already read kept.
Bitmap ReadWith(const PictureFormat& format, FileSource& file, LeadingBytes& start, const FileProgress& progress) {
    // Recognition has already read from the file, moving its position; without Seek(0) the reader
    // would begin mid-file.
    if (format.read.decodeFile) {
        file.Seek(0);
        return format.read(file, progress);
    }
    // All() returns the whole file, reusing the bytes recognition already read.
    return format.read(start.All(), file.Path(), progress);
}

// With no recognised format, an unknown extension throws Error here.
const PictureFormat& RecognisedElseByExtension(const PictureFormat* recognised, const std::string& path) {
    return recognised ? *recognised : FormatByExtension(path);
}

}  // namespace

// Skips the header tests and tells no progress.
Bitmap LoadByExtension(const std::string& path) {
    const PictureFormat& format = FormatByExtension(path);
    FileSource file(path);
    LeadingBytes start(file);
    return ReadWith(format, file, start, {});
}

// For bytes already in memory, as ReadPictureHeader's first megabyte or whole file.
const PictureFormat& ChooseReader(std::span<const uint8_t> bytes, const std::string& path) {
    return RecognisedElseByExtension(RecogniseByContent(bytes), path);
}

// The FileSource is made before the LeadingBytes that reads it, and both live through ReadWith,
// which reads the same open file.
Bitmap LoadPicture(const std::string& path, const FileProgress& progress) {
    FileSource file(path);
    LeadingBytes start(file);
    return ReadWith(RecognisedElseByExtension(Recognise(start), path), file, start, progress);
}

}  // namespace dotsmith
