/*
 * Saves and loads pictures through the registry with a progress callback that records every (done,
 * total) call, then checks the log. Steps must rise under a fixed total and end finished,
 * row-based readers must report at least once per row, and AVIF must announce steps its library
 * reports nothing about. A callback that throws must abort a save and leave the existing file as
 * it was. ProgressLog gathers the calls, and Scratch gives each test a file under the test output
 * directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FormatFixtures.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith {
namespace {

namespace fs = std::filesystem;
using namespace dotsmith::testing;

// Every call a load or save makes to its progress.
struct ProgressLog {
    // The lambda keeps this, so the log must outlive every load or save it is handed to.
    FileProgress Callback() {
        return [this](int done, int total) { calls.emplace_back(done, total); };
    }

    // Steps never go back, the total never changes, and the last call ends
    // it; the announcements of steps that tell nothing (0 of 0) stand aside.
    ::testing::AssertionResult Complete() const {
        // Calls of 0 of 0 are left out here, so that announcements neither break the order check
        // nor set the total.
        const std::vector<std::pair<int, int>> told = Measured();
        if (told.empty()) return ::testing::AssertionFailure() << "no progress told";
        for (size_t i = 0; i < told.size(); ++i) {
            const auto [done, total] = told[i];
            const bool back = i > 0 && done < told[i - 1].first;
            // Every measured total must equal the first one, and done must stay within 0..total
            // and never fall below the call before it.
            if (back || total != told[0].second || done < 0 || done > total) {
                return ::testing::AssertionFailure() << "call " << i << ": " << done << " of " << total;
            }
        }
        // This checks the last of all calls, silent ones included: a trailing (0, 0) counts as
        // unfinished, and so does a last call short of its total.
        if (calls.back().first != calls.back().second || calls.back().second == 0) {
            return ::testing::AssertionFailure() << "never finished";
        }
        return ::testing::AssertionSuccess();
    }
    std::vector<std::pair<int, int>> Measured() const {
        std::vector<std::pair<int, int>> told;
        for (const auto& call : calls) {
            if (call.second != 0) told.push_back(call);
        }
        return told;
    }
    // A step that told nothing was announced, and the scale stood somewhere
    // between its ends at least once.
    bool AnnouncedASilentStepAndMovedAroundIt() const {
        // Both parts must hold: (0,0) then (3,10) passes, while a log holding only (0,0) and
        // (10,10) does not.
        const bool announced = std::find(calls.begin(), calls.end(), std::pair{0, 0}) != calls.end();
        const auto between = [](const std::pair<int, int>& c) { return c.first > 0 && c.first < c.second; };
        return announced && std::any_of(calls.begin(), calls.end(), between);
    }

    std::vector<std::pair<int, int>> calls;
};

std::string Scratch(const std::string& name) {
    // create_directories does nothing when the directory already exists, so every test can call
    // this.
    const fs::path dir = fs::path(DOTSMITH_TEST_OUTPUT) / "progress";
    fs::create_directories(dir);
    return (dir / name).string();
}

Bitmap Tall() {
    // Forty rows of five pixels with one coloured pixel per row, so every format has many rows to
    // report.
    Bitmap b(5, 40);
    for (int y = 0; y < b.Height(); ++y) b.SetPixel(y % 5, y, RGB(y * 6, 0, 255 - y * 6));
    return b;
}

TEST(FileProgress, EverySavePathTellsItsRowsToTheEnd) {
    for (const char* name : {"tall.png", "tall.bmp", "tall.gif", "tall.ppm", "tall.jpg", "tall.webp", "tall.avif",
                             "tall.tif"}) {
        SCOPED_TRACE(name);
        ProgressLog log;
        SavePictureFile(Scratch(name), Tall(), log.Callback());
        EXPECT_TRUE(log.Complete());
    }
}

TEST(FileProgress, LoadsTellTheirRowsToTheEnd) {
    // Readers that decode row by row, an interlaced file's passes, and a
    // reader that is done all at once.
    for (const char* name : {"pattern.png", "pattern-interlaced.png", "pattern.jpg", "pattern.ppm", "grey.pgm",
                             "pattern.pcx"}) {
        SCOPED_TRACE(name);
        ProgressLog log;
        const Bitmap picture = LoadPictureFile(FixturePath(name), log.Callback());
        EXPECT_TRUE(log.Complete());
        // Row-by-row readers must call at least once per row, but the PCX reader finishes in one
        // go, so one call is all it owes.
        EXPECT_GE(log.calls.size(), name == std::string("pattern.pcx") ? 1u : size_t(picture.Height()));
    }
}

TEST(FileProgress, AvifLoadsAndSavesAnnounceTheStepsTheirLibraryKeepsSilentAbout) {
    const std::string path = Scratch("silent.avif");
    ProgressLog saved;
    SavePictureFile(path, Tall(), saved.Callback());
    EXPECT_TRUE(saved.Complete());
    EXPECT_TRUE(saved.AnnouncedASilentStepAndMovedAroundIt());
    ProgressLog loaded;
    LoadPictureFile(path, loaded.Callback());
    EXPECT_TRUE(loaded.Complete());
    EXPECT_TRUE(loaded.AnnouncedASilentStepAndMovedAroundIt());
}

TEST(FileProgress, ASaveStoppedByItsProgressLeavesTheOldFile) {
    // A window may stop a save from its progress by throwing.
    const auto stop = [](int done, int) {
        // A call with done 0 passes, so the save is already under way when the first real step
        // throws.
        if (done > 0) throw Error("Stopped.");
    };
    for (const char* name : {"stopped.png", "stopped.jpg", "stopped.webp", "stopped.avif", "stopped.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = Scratch(name);
        // This file is written without a callback, and the stopped save below must leave it byte
        // for byte.
        SavePictureFile(path, PatternOf(kPatternColours));
        const auto before = ReadFileBytes(path);
        EXPECT_THROW(SavePictureFile(path, Tall(), stop), Error);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    // Scratch("") ends in a separator, so its parent path is the progress directory itself, and no
    // file there may start with ".stopped".
    for (const auto& entry : fs::directory_iterator(fs::path(Scratch("")).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".stopped", 0), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace dotsmith
