#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;
using namespace dotsmith::testing;

TEST(PictureFormats, RegistryHoldsTheSeventeenFormatsInOrderThenTodays) {
    struct Row {
        const char* description;
        std::vector<std::string_view> extensions;
        bool recognised;
    };
    const std::vector<Row> expected = {
        {"Windows bitmaps", {"bmp", "rle", "dib"}, false},
        {"Windows icons", {"ico"}, false},
        {"Windows metafiles", {"wmf", "emf"}, false},
        {"JPG images", {"jfif", "jpg", "jpe", "jpeg"}, false},
        {"Truevision images", {"win", "vst", "vda", "tga", "icb"}, true},
        {"Tagged image file format images", {"tiff", "tif", "fax"}, true},
        {"Encapsulated Postscript images", {"eps"}, true},
        {"ZSoft Paintbrush images", {"pcx", "pcc", "scr"}, true},
        {"Alias/Wavefront images", {"rpf", "rla"}, true},
        {"SGI images", {"sgi", "rgba", "rgb", "bw"}, true},
        {"Photoshop images", {"psd", "pdd"}, true},
        {"Portable map images", {"ppm", "pgm", "pbm"}, true},
        {"Autodesk images", {"cel", "pic"}, true},
        {"Kodak Photo-CD images", {"pcd"}, true},
        {"Dr. Halo images", {"cut"}, true},
        {"Paintshop Pro images", {"psp"}, true},
        {"Portable network graphic images", {"png"}, true},
        {"WebP images", {"webp"}, true},
        {"AVIF images", {"avif"}, true},
        {"HEIF images", {"heic", "heif"}, true},
        {"JPEG XL images", {"jxl"}, true},
    };
    const auto& formats = PictureFormats();
    ASSERT_EQ(formats.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].description);
        EXPECT_EQ(formats[i].description, expected[i].description);
        EXPECT_EQ(formats[i].extensions, expected[i].extensions);
        EXPECT_EQ(formats[i].looksLike != nullptr, expected[i].recognised);
    }
    EXPECT_EQ(GifFormat().description, "GIF Bitmap");
}

TEST(PictureFormats, FilterListsAllImagesThenEachFormatByDescription) {
    const std::string expected =
        "All images|*.avif; *.bmp; *.bw; *.cel; *.cut; *.dib; *.emf; *.eps; *.fax; *.gif; *.heic; *.heif; *.icb; *.ico; "
        "*.jfif; *.jpe; *.jpeg; *.jpg; *.jxl; *.pbm; *.pcc; *.pcd; *.pcx; *.pdd; *.pgm; *.pic; *.png; *.ppm; *.psd; "
        "*.psp; *.rgb; *.rgba; *.rla; *.rle; *.rpf; *.scr; *.sgi; *.tga; *.tif; *.tiff; *.vda; *.vst; *.webp; *.win; "
        "*.wmf"
        "|Alias/Wavefront images (*.rla; *.rpf)|*.rla; *.rpf"
        "|Autodesk images (*.cel; *.pic)|*.cel; *.pic"
        "|AVIF images (*.avif)|*.avif"
        "|Dr. Halo images (*.cut)|*.cut"
        "|Encapsulated Postscript images (*.eps)|*.eps"
        "|GIF Bitmap (*.gif)|*.gif"
        "|HEIF images (*.heic; *.heif)|*.heic; *.heif"
        "|JPEG XL images (*.jxl)|*.jxl"
        "|JPG images (*.jfif; *.jpe; *.jpeg; *.jpg)|*.jfif; *.jpe; *.jpeg; *.jpg"
        "|Kodak Photo-CD images (*.pcd)|*.pcd"
        "|Paintshop Pro images (*.psp)|*.psp"
        "|Photoshop images (*.pdd; *.psd)|*.pdd; *.psd"
        "|Portable map images (*.pbm; *.pgm; *.ppm)|*.pbm; *.pgm; *.ppm"
        "|Portable network graphic images (*.png)|*.png"
        "|SGI images (*.bw; *.rgb; *.rgba; *.sgi)|*.bw; *.rgb; *.rgba; *.sgi"
        "|Tagged image file format images (*.fax; *.tif; *.tiff)|*.fax; *.tif; *.tiff"
        "|Truevision images (*.icb; *.tga; *.vda; *.vst; *.win)|*.icb; *.tga; *.vda; *.vst; *.win"
        "|WebP images (*.webp)|*.webp"
        "|Windows bitmaps (*.bmp; *.dib; *.rle)|*.bmp; *.dib; *.rle"
        "|Windows icons (*.ico)|*.ico"
        "|Windows metafiles (*.emf; *.wmf)|*.emf; *.wmf"
        "|ZSoft Paintbrush images (*.pcc; *.pcx; *.scr)|*.pcc; *.pcx; *.scr";
    EXPECT_EQ(BuildFilter(), expected);
}

// Copies a fixture under a new name in the scratch folder.
std::string CopyAs(const std::string& fixture, const std::string& name) {
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "renamed";
    fs::create_directories(dir);
    const fs::path target = dir / name;
    fs::copy_file(FixturePath(fixture), target, fs::copy_options::overwrite_existing);
    return target.string();
}

TEST(PictureFormats, ExtensionsMatchWithoutRegardToCaseAndGifIsReadByName) {
    EXPECT_TRUE(SamePicture(PatternOf(kPatternColours), LoadPicture(CopyAs("pattern.bmp", "UPPER.BMP"))));
    EXPECT_TRUE(SamePicture(PatternOf(kPatternColours), LoadPicture(CopyAs("pattern.gif", "Mixed.Gif"))));
    EXPECT_EQ(&FormatByExtension("a.b/picture.JPEG"), &PictureFormats()[3]);
}

TEST(PictureFormats, UnknownExtensionNamesItAsWritten) {
    // Content no reader claims, under names no format owns.
    const std::string path = CopyAs("pattern.bmp", "picture.Xyz");
    try {
        LoadPicture(path);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.Xyz)");
    }
    try {
        LoadPicture(CopyAs("pattern.bmp", "no-extension"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.)");
    }
}

TEST(PictureFormats, RecognitionIsByContentInRegistryOrder) {
    EXPECT_EQ(RecogniseByContent(FixturePath("png-named.tga"))->description, "Portable network graphic images");
    EXPECT_EQ(RecogniseByContent(FixturePath("pattern.tga"))->description, "Truevision images");
    EXPECT_EQ(RecogniseByContent(FixturePath("pattern.bmp")), nullptr);
    EXPECT_EQ(RecogniseByContent(FixturePath("pattern.jpg")), nullptr);
    EXPECT_EQ(RecogniseByContent(FixturePath("pattern.gif")), nullptr);
    EXPECT_EQ(RecogniseByContent(FixturePath("pattern-unrecognised.tga")), nullptr);
    // Load by extension alone does not look at the content.
    EXPECT_THROW(LoadByExtension(FixturePath("png-named.tga")), Error);
    // A recognised file is read by its content whatever its name says.
    EXPECT_TRUE(SamePicture(PatternOf(kPatternColours), LoadPicture(CopyAs("pattern.psd", "layers.bmp"))));
}

// Recognition from disk reads only the leading bytes each test looks at: it
// must answer as the tests answer given all of the file.
TEST(PictureFormats, RecognitionFromDiskAgreesWithTheWholeFile) {
    for (const char* folder : {"formats", "bad"}) {
        for (const fs::directory_entry& file : fs::directory_iterator(fs::path(DOTSMITH_TEST_DATA) / folder)) {
            SCOPED_TRACE(file.path().string());
            EXPECT_EQ(RecogniseByContent(file.path().string()), RecogniseByContent(ReadFileBytes(file.path().string())));
        }
    }
}

TEST(PictureFormats, MissingFileNamesTheFile) {
    try {
        LoadPicture(FixturePath("missing.png"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos);
    }
}

// A FIFO would block a reader that opened it to wait for a writer; it, a
// device and a folder are refused at once, naming the file.
TEST(PictureFormats, NonRegularFilesAreRefusedWithoutWaiting) {
    const fs::path folder = fs::path(DOTSMITH_TEST_OUTPUT) / "non-regular";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string fifo = (folder / "pipe.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), folder.string()}) {
        try {
            LoadPicture(path);
            ADD_FAILURE() << path;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// The message of the Error that read throws; empty when it throws none.
template <typename Read>
std::string FailureOf(Read read) {
    try {
        read();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// Noise, so that every format's file of it is about as large as its pixels.
Bitmap NoiseOf(int width, int height) {
    std::mt19937 random(17);
    Bitmap noise(width, height);
    for (int y = 0; y < noise.Height(); ++y) {
        for (size_t i = 0; i < noise.RowBytes(); ++i) noise.RawScanLine(y)[i] = uint8_t(random());
    }
    return noise;
}

TEST(PictureFormats, FilesReadPieceByPieceGiveWhatTheirBytesGive) {
    // Noise keeps the files larger than a read piece, and rows of 301
    // pixels straddle the pieces; whole and cut in half, each file must
    // read from disk as its bytes read from memory, failure for failure.
    const Bitmap noise = NoiseOf(301, 230);
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "pieces";
    fs::create_directories(dir);
    for (const char* name : {"noise.png", "noise.jpg", "noise.ppm", "noise.bmp", "noise.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string(), cut = (dir / (std::string("cut-") + name)).string();
        SavePictureFile(path, noise);
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        ASSERT_GT(bytes.size(), size_t(1) << 16);
        const PictureFormat& format = ChooseReader(bytes, path);
        ASSERT_NE(format.read.decodeFile, nullptr);
        EXPECT_TRUE(SamePicture(LoadPicture(path), format.read(bytes, path)));
        WriteFileAtomically(cut, std::span(bytes).first(bytes.size() / 2));
        const std::string failure = FailureOf([&] { LoadPicture(cut); });
        EXPECT_FALSE(failure.empty());
        EXPECT_EQ(failure, FailureOf([&] { format.read(std::span(bytes).first(bytes.size() / 2), cut); }));
    }
}

// The bytes this process has read so far, as the system counts them.
size_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    size_t count = 0;
    while (io >> key >> count) {
        if (key == "rchar:") return count;
    }
    ADD_FAILURE() << "the system does not count the bytes read";
    return 0;
}

TEST(PictureFormats, RecognitionReadsTheHeaderAndALoadReadsTheFileOnce) {
    const Bitmap noise = NoiseOf(640, 480);
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "read-once";
    fs::create_directories(dir);
    // Readers that take the file piece by piece, recognised by content or by name.
    for (const char* name : {"noise.png", "noise.ppm", "noise.jpg", "noise.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        SavePictureFile(path, noise);
        const size_t size = fs::file_size(path);
        size_t before = BytesReadSoFar();
        RecogniseByContent(path);
        EXPECT_LT(BytesReadSoFar() - before, size / 4);
        before = BytesReadSoFar();
        LoadPicture(path);
        // Once, give or take a read piece.
        EXPECT_LT(BytesReadSoFar() - before, size + size / 4);
    }
}

}  // namespace
}  // namespace dotsmith
