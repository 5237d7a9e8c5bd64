#pragma once
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace dotsmith::ui {

// Runs slider-driven computations off the UI thread, latest request only.
//
// A job runs on a worker thread and returns what to do with its result; that
// part runs back on the UI thread. A request made while a job waits replaces
// it; a job already running finishes, but its result is dropped when a newer
// request exists, so the window never shows a result older than the last
// slider position. While work is outstanding for longer than 100 ms the
// application shows a busy pointer.
class LatestJob : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void()>;
    using Job = std::function<Deliver()>;

    explicit LatestJob(QObject* parent = nullptr);
    ~LatestJob() override;

    void Request(Job job);
    bool Busy() const;
    // Processes events until every request has been delivered or dropped;
    // false when timeoutMs passed first.
    bool WaitUntilIdle(int timeoutMs = 30000);

private:
    void WorkerLoop();
    void Finished(std::uint64_t generation, const Deliver& deliver);
    void ShowBusyPointer(bool busy);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    std::uint64_t requested_ = 0;  // generation of the newest request
    std::uint64_t delivered_ = 0;  // generation of the newest finished request
    bool stopping_ = false;
    QTimer busyDelay_;
    bool busyPointerShown_ = false;
    std::thread worker_;
};

}  // namespace dotsmith::ui
