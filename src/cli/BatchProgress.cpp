/*
 * Counts the outcomes of a batch under one mutex and reports them. The constructor, Succeeded and
 * Failed update the counts and, when showLine is set, redraw the progress line on stderr. Failed
 * first erases that line, so its message starts on an empty line whether or not the line is shown.
 * Finish erases the line and may print the totals on stdout; it belongs after the last outcome,
 * since a later Succeeded or Failed would draw the line again.
 */
#include "BatchProgress.h"

#include <cstdio>

#include "TerminalText.h"

namespace dotsmith::cli {

BatchProgress::BatchProgress(std::string_view command, size_t total, bool showLine)
    : command_(command), total_(total), showLine_(showLine) {
    if (showLine_) {
        const std::scoped_lock lock(mutex_);
        DrawLine();
    }
}

void BatchProgress::Succeeded() {
    const std::scoped_lock lock(mutex_);
    ++done_;
    if (showLine_) DrawLine();
}

void BatchProgress::Failed(const std::string& file, const std::string& reason) {
    const std::scoped_lock lock(mutex_);
    ClearLine();
    std::fprintf(stderr, "dotsmith-cli %s: %s: %s\n", command_.c_str(), TerminalText(file).c_str(),
                 TerminalText(reason).c_str());
    ++failed_;
    if (showLine_) DrawLine();
}

void BatchProgress::Finish(bool printSummary) {
    const std::scoped_lock lock(mutex_);
    ClearLine();
    if (printSummary) std::printf("%zu done, %zu failed\n", done_, failed_);
    std::fflush(stdout);
}

size_t BatchProgress::FailedCount() const {
    const std::scoped_lock lock(mutex_);
    return failed_;
}

void BatchProgress::ClearLine() const {
    // "\r" returns to the start of the line and ESC [K erases to its end, so the next output
    // starts on an empty line; without the progress line nothing is written.
    if (showLine_) std::fputs("\r\033[K", stderr);
}

// "12 of 40 done, 1 failed, 0:23 left": the time left assumes the files to
// come take as long as those finished so far.
void BatchProgress::DrawLine() const {
    const size_t finished = done_ + failed_;
    std::string left = "time left unknown";
    if (finished > 0) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // Adding 0.5 rounds to the nearest second: with 6.0 s elapsed, 12 finished and 40 in all,
        // this is 6/12 × 28 = 14, shown as "0:14 left".
        const long seconds = long(elapsed / double(finished) * double(total_ - finished) + 0.5);
        char text[48];
        std::snprintf(text, sizeof text, "%ld:%02ld left", seconds / 60, seconds % 60);
        left = text;
    }
    std::fprintf(stderr, "\r\033[K%zu of %zu done, %zu failed, %s", done_, total_, failed_, left.c_str());
    std::fflush(stderr);
}

}  // namespace dotsmith::cli
