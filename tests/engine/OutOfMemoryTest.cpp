#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>

#include "canvas/History.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"
#include "support/AllocationWatch.h"
#include "support/CanvasFixture.h"
#include "support/TestPictures.h"

namespace dotsmith {
namespace {

using testing::AllocationWatch;

using testing::Pattern;
using testing::Same;

// What can be seen of a history from outside.
struct HistoryState {
    size_t steps = 0;
    size_t bytes = 0;
    std::string undo, redo, document;
    bool atSaved = false;
    friend bool operator==(const HistoryState&, const HistoryState&) = default;
};

HistoryState StateOf(const History& h) {
    return {h.Steps(), h.Bytes(), h.UndoName(), h.RedoName(), h.Document(), h.AtSaved()};
}

// A painting and its history as the window holds them, two steps in: a
// resize, then a box drawn.
struct Painting : testing::CanvasFixture {
    Painting() {
        canvas.SetPicture(Pattern(60, 40));
        history.Reset(canvas.Picture(), "a.png");
        canvas.Canvas().SetSize(70, 45);
        history.Record(canvas.Picture(), "a.png", canvas.Picture().Bounds(), "Resize");
        Replay("set Shape rectangle\ndrag 3 3 20 12\n");
        history.Record(canvas.Picture(), "a.png", canvas.Picture().Bounds(), "Rectangle");
    }
    void TestBody() override {}
    using CanvasFixture::canvas;
    using CanvasFixture::Replay;

    Bitmap& Picture() { return canvas.Picture(); }
    History history;
};

std::string SavedPicture() {
    const std::string path = (std::filesystem::path(DOTSMITH_TEST_OUTPUT) / "loaded.png").string();
    SavePictureFile(path, Pattern(33, 21));
    return path;
}

using Change = std::function<void(Painting&)>;

void Undo(Painting& p) { p.history.Undo(p.Picture()); }

void Redo(Painting& p) { p.history.Redo(p.Picture()); }

// Each change runs again and again, with the first, then the second ...
// allocation failing, until it runs without one. A failure that comes out
// must leave the history as it was and the painting whole; once memory is
// back, recording what the painting holds and undoing it gives back the
// painting as it was before the change.
TEST(OutOfMemory, EveryFailedChangeLeavesPaintingAndHistoryWhole) {
    const std::string loaded = SavedPicture();
    const struct {
        const char* name;
        Change before;  // brings the painting to where the change starts
        Change change;
        bool asksMemory;
    } cases[] = {
        {"load", {},
         [&](Painting& p) {
             p.canvas.SetPicture(LoadPictureFile(loaded));
             p.history.Record(p.Picture(), "b.png", p.Picture().Bounds(), "Open");
         },
         true},
        {"resize", {},
         [](Painting& p) {
             p.canvas.Canvas().SetSize(90, 20);
             p.history.Record(p.Picture(), "a.png", p.Picture().Bounds(), "Resize");
         },
         true},
        {"stroke", {},
         [](Painting& p) {
             p.Replay("set Shape freehand\ndrag 5 5 50 30\n");
             p.history.Record(p.Picture(), "a.png", p.Picture().Bounds(), "Pen Stroke");
         },
         true},
        {"lens stroke", {},
         [](Painting& p) {
             p.Replay("set Shape fisheyefixbrush\ndrag 30 20 40 30 steps 2\n");
             p.history.Record(p.Picture(), "a.png", p.Picture().Bounds(), "Fisheye");
         },
         true},
        // Undoing a change of pixels exchanges them in place.
        {"undo a box", {}, Undo, false},
        {"undo a resize", Undo, Undo, true},
        {"redo a resize", [](Painting& p) { Undo(p), Undo(p); }, Redo, true},
    };
    for (const auto& c : cases) {
        size_t failedRuns = 0;
        for (size_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n) + " failing");
            Painting painting;
            if (c.before) c.before(painting);
            const Bitmap before = painting.Picture();
            const HistoryState historyBefore = StateOf(painting.history);
            bool failed = false;
            size_t failures = 0;
            {
                const AllocationWatch watch({.failLargeNumber = n});
                try {
                    c.change(painting);
                } catch (const std::bad_alloc&) {
                    failed = true;
                } catch (const Error&) {
                    failed = true;
                }
                failures = watch.Failures();
            }
            if (failures == 0) break;
            if (!failed) continue;
            ++failedRuns;
            const Bitmap& picture = painting.Picture();
            ASSERT_EQ(picture.Pixels().size(), picture.RowBytes() * size_t(picture.Height()));
            ASSERT_TRUE(StateOf(painting.history) == historyBefore);
            const std::string document = painting.history.Document();
            if (painting.history.Record(painting.Picture(), document, picture.Bounds(), "Retry")) {
                painting.history.Undo(painting.Picture());
            }
            ASSERT_TRUE(Same(painting.Picture(), before));
        }
        EXPECT_EQ(failedRuns > 0, c.asksMemory) << c.name;
    }
}

}  // namespace
}  // namespace dotsmith
