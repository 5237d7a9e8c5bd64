#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace dotsmith::cli {

// What the user sees while a command works through many files: each failure
// on stderr as it happens, and on a terminal one line, rewritten in place,
// with the files done and failed and the time left. Safe to call from
// several threads.
class BatchProgress {
public:
    BatchProgress(std::string_view command, size_t total, bool showLine);

    void Succeeded();
    void Failed(const std::string& file, const std::string& reason);
    // Removes the progress line and prints the summary on stdout.
    void Finish(bool printSummary);

    size_t FailedCount() const;

private:
    void ClearLine() const;
    void DrawLine() const;

    std::string command_;
    size_t total_;
    bool showLine_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    size_t done_ = 0;
    size_t failed_ = 0;
};

}  // namespace dotsmith::cli
