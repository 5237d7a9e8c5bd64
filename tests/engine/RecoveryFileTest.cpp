/*
 * Writes recovery files to the temporary directory and reads them back, checking that the document
 * name, modified mark and pixels survive, and that damaged, oversized or padded copies throw
 * Error. Written gives the file's bytes for the byte-level tests; the last test reads through a
 * FileSource instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/registry/FileIO.h"
#include "formats/RecoveryFile.h"

namespace dotsmith {
namespace {

Bitmap Painting() {
    Bitmap picture(7, 5);
    // Each channel varies differently with x and y, so a swapped or shifted pixel would not match.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.SetPixel(x, y, RGB(uint8_t(x * 30), uint8_t(y * 50), uint8_t(x ^ y)));
    return picture;
}

std::vector<uint8_t> Written(const RecoveryHeader& header, const Bitmap& picture) {
    // The file is removed right after reading; the returned bytes are what the read tests use.
    const std::string path = (std::filesystem::temp_directory_path() / "dotsmith-recovery-test.recovery").string();
    WriteRecoveryFile(path, header, picture);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

TEST(RecoveryFile, KeepsPictureNameAndModifiedMark) {
    const Bitmap picture = Painting();
    // Non-ASCII letters and a newline in the name check that it round-trips byte for byte.
    const std::string name = "/home/ünïcode/my\npainting.png";
    const RecoveryCopy copy = ReadRecoveryFile(Written({name, true}, picture));
    EXPECT_EQ(copy.document, name);
    EXPECT_TRUE(copy.modified);
    EXPECT_EQ(copy.picture.Width(), 7);
    EXPECT_EQ(copy.picture.Pixels(), picture.Pixels());
    EXPECT_EQ(ReadRecoveryHeader(Written({"New Painting", false}, picture)).document, "New Painting");
}

TEST(RecoveryFile, DamagedFilesAreRefusedWithAMessage) {
    const std::vector<uint8_t> whole = Written({"a.png", true}, Painting());
    const auto cut = [&](size_t size) { return std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)); };
    std::vector<uint8_t> badMagic = whole;
    badMagic[0] = 'X';
    std::vector<uint8_t> longName = whole;
    longName[22] = 0xFF;  // a name longer than the file
    // Empty, cut to 10 or 26 bytes, missing its last 20 bytes, a bad first byte of the magic, and
    // a far too large name length: each must throw.
    const std::vector<uint8_t> damaged[] = {{}, cut(10), cut(26), cut(whole.size() - 20), badMagic, longName};
    for (const auto& bytes : damaged) {
        EXPECT_THROW(ReadRecoveryFile(bytes), Error) << bytes.size();
    }
}

// A copy that could never be restored is refused from its header alone:
// nothing as large as the file or the declared picture is allocated.
TEST(RecoveryFile, HeaderRefusesPicturesWeCannotHoldAndFilesFarLargerThanTheirPicture) {
    const std::vector<uint8_t> whole = Written({"a.png", true}, Painting());
    // png is 30, where the data after the name begins, so huge changes bytes 46 and 50.
    const size_t png = 20 + 1 + 4 + 5;  // magic, mark, name length, "a.png"
    std::vector<uint8_t> huge = whole;
    for (const size_t at : {png + 16, png + 20}) huge[at] = 0x7F;  // 2^31 x 2^31 pixels
    std::vector<uint8_t> padded = whole;
    // Three megabytes of zeros after a valid copy: the header must reject the size mismatch.
    padded.resize(whole.size() + 3 * 1024 * 1024, 0);
    // Each case must throw, and its message must contain the quoted phrase.
    for (const auto& [bytes, why] : {std::pair{huge, "too large to hold"}, std::pair{padded, "far larger"}}) {
        try {
            ReadRecoveryHeader(bytes);
            ADD_FAILURE() << why;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

TEST(RecoveryFile, ReadsAPictureFromTheFileAPieceAtATime) {
    const std::string path = (std::filesystem::temp_directory_path() / "dotsmith-recovery-source.recovery").string();
    Bitmap picture(300, 200);
    // One pixel per row, at x = (y * 7) % 300, shows the rows come back in order through a
    // FileSource.
    for (int y = 0; y < 200; ++y) picture.SetPixel((y * 7) % 300, y, RGB(uint8_t(y), 9, 200));
    WriteRecoveryFile(path, {"b.png", false}, picture);
    FileSource file(path);
    const RecoveryCopy copy = ReadRecoveryFile(file);
    std::filesystem::remove(path);
    EXPECT_EQ(copy.document, "b.png");
    EXPECT_FALSE(copy.modified);
    EXPECT_EQ(copy.picture.Pixels(), picture.Pixels());
}

}  // namespace
}  // namespace dotsmith
