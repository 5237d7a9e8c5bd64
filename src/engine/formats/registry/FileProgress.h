#pragma once
#include <functional>

namespace dotsmith {

// How far a load or save has come: done of total steps, most often rows of
// the picture. Called on the thread doing the work, in order, the last call
// with done == total; a window passes the figures to its own thread itself.
// A total of 0 says that a step has begun that tells nothing while it runs
// (a library that reports no progress), until the next call.
// A callback whose user asked the work to stop throws WorkCancelled: the
// load or save then ends the way a failed one does, leaving nothing behind.
using FileProgress = std::function<void(int done, int total)>;

// The user stopped the work. Deliberately no Error: it has no message to
// show, and code that turns other failures into Errors lets it pass.
struct WorkCancelled {};

// Tells progress, when there is one to tell.
inline void ReportRows(const FileProgress& progress, int done, int total) {
    if (progress) progress(done, total);
}

// Before a step that tells nothing while it runs: a window shows the work as
// going on without saying how far.
inline void ReportUnmeasuredStep(const FileProgress& progress) { ReportRows(progress, 0, 0); }

}  // namespace dotsmith
