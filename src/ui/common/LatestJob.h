#pragma once
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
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
// slider position. Runners that show their results in one place share the
// order of their requests: a result is shown only while no runner sharing it
// has a newer request. While work is outstanding for longer than 100 ms the
// application shows a busy pointer.
class LatestJob : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void()>;
    using Job = std::function<Deliver()>;

    explicit LatestJob(QObject* parent = nullptr);
    ~LatestJob() override;

    void Request(Job job);
    // From now on, only the newest request of this runner and other counts.
    void ShareOrderWith(LatestJob& other);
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
    // Every request takes the next number of the order; the newest wins.
    std::shared_ptr<std::atomic<std::uint64_t>> order_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t requested_ = 0;  // number of this runner's newest request
    std::uint64_t delivered_ = 0;  // number of its newest finished request
    bool stopping_ = false;
    QTimer busyDelay_;
    bool busyPointerShown_ = false;
    std::thread worker_;
};

}  // namespace dotsmith::ui
