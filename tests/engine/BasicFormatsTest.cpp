/*
 * Checks the BMP and PPM encoders and readers and SavePictureFile. Pictures are encoded, read back
 * and compared pixel by pixel; truncated data must throw Error. A save that fails for a missing
 * folder, an unknown extension, a read-only folder or a write cut short must leave an existing
 * file's bytes unchanged and leave no other file in the folder.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/Error.h"
#include "formats/classic/Bmp.h"
#include "formats/registry/FileIO.h"
#include "formats/classic/Netpbm.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;

// Each channel is derived from x and y, so neighbouring pixels differ and a row or channel mix-up
// shows.
Bitmap Pattern(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x * 40, y * 50, (x + y) * 20));
    return b;
}

void ExpectSamePixels(const Bitmap& a, const Bitmap& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(BasicFormats, BmpAndPpmRoundTrip) {
    for (int w : {1, 3, 5, 8}) {  // odd widths exercise the BMP row padding
        const Bitmap original = Pattern(w, 3);
        ExpectSamePixels(ReadBmp(EncodeBmp(original)), original);
        ExpectSamePixels(ReadNetpbm(EncodePpm(original)), original);
    }
}

TEST(BasicFormats, TruncatedFilesGiveAClearError) {
    auto bmp = EncodeBmp(Pattern(4, 4));
    // Cutting 5 bytes removes part of the pixel data, which the BMP reader must report as
    // truncated.
    bmp.resize(bmp.size() - 5);
    try {
        ReadBmp(bmp);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot load image. BMP: file is truncated.");
    }
    auto ppm = EncodePpm(Pattern(4, 4));
    // 20 bytes keeps only the start of the PPM, too little for its pixels.
    ppm.resize(20);
    EXPECT_THROW(ReadNetpbm(ppm), Error);
}

// Caps the size of any file this process writes; writes past it fail with
// EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails instead of
    // stopping the process.
    explicit FileSizeLimit(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft limit again.
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first, then the old signal handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int);
};

// Each failing save is tried against a folder holding just keep.bmp, whose bytes are recorded
// first.
TEST(BasicFormats, FailedSaveLeavesTheOldFileAlone) {
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "atomic";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "keep.bmp").string();
    SavePictureFile(path, Pattern(2, 2));
    const auto before = ReadFileBytes(path);

    EXPECT_THROW(SavePictureFile((dir / "nowhere" / "x.bmp").string(), Pattern(2, 2)), Error);
    EXPECT_THROW(SavePictureFile((dir / "keep.xyz").string(), Pattern(2, 2)), Error);
    // Read and execute only, so no file can be created in the folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes into read-only folders
        EXPECT_THROW(SavePictureFile(path, Pattern(3, 3)), Error);
    }
    fs::permissions(dir, fs::perms::owner_all);
    {
        // Writing stops part way, as on a full disk: the temporary file goes.
        const FileSizeLimit limit(100);
        try {
            // A 64 by 64 picture needs far more than 100 bytes, so the write fails part way.
            SavePictureFile(path, Pattern(64, 64));
            FAIL() << "saved beyond the file size limit";
        } catch (const Error& e) {
            // The error message must name the file being saved.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }

    EXPECT_EQ(ReadFileBytes(path), before);
    // One entry left means no temporary or partial file stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace dotsmith
