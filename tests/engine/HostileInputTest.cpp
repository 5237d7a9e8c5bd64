#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;
using namespace dotsmith::testing;

template <typename Read>
void SucceedOrRefuse(Read read) {
    try {
        read();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
}

// Reads bytes, and their size alone, with the reader the file's name and
// content choose; only a clean Error may come out.
void ReadOrRefuse(const std::vector<uint8_t>& bytes, const std::string& path) {
    SucceedOrRefuse([&] { ChooseReader(bytes, path).read(bytes, path); });
    SucceedOrRefuse([&] { ChooseReader(bytes, path).readSize(bytes); });
}

std::vector<fs::path> Fixtures(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(DOTSMITH_TEST_DATA) / folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(HostileInput, EveryTruncationOfEveryFixtureFailsCleanly) {
    for (const fs::path& file : Fixtures("formats")) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = ReadFileBytes(file.string());
        // Every length near the start, where the headers are, then a spread.
        const size_t step = std::max<size_t>(1, bytes.size() / 200);
        for (size_t length = 0; length < bytes.size(); length += length < 600 ? 1 : step) {
            ReadOrRefuse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)), file.string());
        }
    }
}

TEST(HostileInput, CorruptedBytesFailCleanly) {
    std::mt19937 random(5);
    for (const fs::path& file : Fixtures("formats")) {
        SCOPED_TRACE(file.filename().string());
        const auto original = ReadFileBytes(file.string());
        const size_t span = std::min<size_t>(original.size(), 1024);
        for (int trial = 0; trial < 200; ++trial) {
            auto bytes = original;
            for (int i = 0; i < 4; ++i) {
                bytes[random() % span] = uint8_t(random() % 4 == 0 ? 0xFF : random());
            }
            ReadOrRefuse(bytes, file.string());
        }
    }
}

// Whether a prefix stands twice in a row, as in "Cannot load image. TIFF: TIFF: Can not read".
bool RepeatsAPrefix(const std::string& message) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t colon = message.find(": ", start);
        parts.push_back(message.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 2;
    }
    for (size_t i = 0; i + 2 < parts.size(); ++i) {
        const size_t sentence = parts[i].rfind(". ");
        if (parts[i].substr(sentence == std::string::npos ? 0 : sentence + 2) == parts[i + 1]) return true;
    }
    return false;
}

// A message names its format once, and says "Cannot load image." once:
// "TIFF: Can not read ...", never "TIFF: TIFF: Can not read ...".
TEST(HostileInput, MessagesSayTheirPrefixOnce) {
    EXPECT_TRUE(RepeatsAPrefix("Cannot load image. TIFF: TIFF: Can not read TIFF directory count."));
    size_t messages = 0;
    for (const fs::path& file : Fixtures("formats")) {
        const auto bytes = ReadFileBytes(file.string());
        for (const size_t length : {size_t(8), size_t(12), size_t(20), size_t(40), bytes.size() / 2}) {
            SCOPED_TRACE(file.filename().string() + " cut to " + std::to_string(length));
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(std::min(length, bytes.size())));
            try {
                ChooseReader(cut, file.string()).read(cut, file.string());
            } catch (const Error& e) {
                const std::string message = e.what();
                ++messages;
                EXPECT_FALSE(RepeatsAPrefix(message)) << message;
                EXPECT_EQ(message.find("Cannot load image."), message.rfind("Cannot load image.")) << message;
            }
        }
    }
    EXPECT_GT(messages, 100u);
}

// Files that once broke a reader (found by the fuzzers, or made by hand):
// each must give a message naming the problem.
TEST(HostileInput, KnownBadFilesGiveAMessage) {
    for (const fs::path& file : Fixtures("bad")) {
        SCOPED_TRACE(file.filename().string());
        try {
            LoadPicture(file.string());
            ADD_FAILURE() << "read without complaint";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Cannot load image.", 0), 0u) << e.what();
        }
    }
}

TEST(HostileInput, PngWithABadPaletteSaysSo) {
    for (const char* name : {"palette-length.png", "palette-missing.png", "palette-index.png"}) {
        SCOPED_TRACE(name);
        try {
            LoadPicture(std::string(DOTSMITH_TEST_DATA) + "/bad/" + name);
            FAIL();
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Cannot load image. Palette in PNG file is invalid.");
        }
    }
}

TEST(HostileInput, AbsurdSizesAreRefusedBeforeAllocating) {
    // A TGA header claiming 65535 x 65535 pixels, and a PSD claiming more
    // than a 32-bit count: each a few bytes long.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 1, 2, 3};
    try {
        FormatByExtension("huge.tga").read(tga, "huge.tga");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    std::vector<uint8_t> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0x30, 0, 0, 0, 0x30, 0, 0, 0, 0, 8, 0, 3};
    EXPECT_THROW(FormatByExtension("huge.psd").read(psd, "huge.psd"), Error);
}

// Files of a few hundred bytes that once made a reader decode a picture of
// a hundred million pixels or more, which their data could never back.
TEST(HostileInput, TinyFilesPromisingHugePicturesAreRefused) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"huge-canvas.webp", "Cannot load image. WebP: file is truncated."},
        {"huge-header.jxl", "Cannot load image. JPEG XL: file is truncated."},
        {"grid-beyond-header.heic",
         "Cannot load image. HEIF: the picture decodes to another size than the 8 x 6 its header declares."},
        {"huge-grid.heic",
         "Cannot load image. HEIF: the picture decodes to another size than the 8 x 6 its header declares."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            LoadPicture(std::string(DOTSMITH_TEST_DATA) + "/bad/" + c.file);
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace dotsmith
