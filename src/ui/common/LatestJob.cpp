#include "common/LatestJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <exception>

#include "common/CommandGuard.h"
#include "core/Random.h"

namespace dotsmith::ui {

namespace {
constexpr int kBusyPointerDelayMs = 100;
}

LatestJob::LatestJob(QObject* parent) : QObject(parent) {
    busyDelay_.setSingleShot(true);
    busyDelay_.setInterval(kBusyPointerDelayMs);
    connect(&busyDelay_, &QTimer::timeout, this, [this] { ShowBusyPointer(Busy()); });
    worker_ = std::thread([this] { WorkerLoop(); });
}

LatestJob::~LatestJob() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.reset();
    }
    wake_.notify_one();
    worker_.join();
    ShowBusyPointer(false);
}

// A job draws its random numbers from a source of its own, split off the
// shared one here on the window's thread: the tools keep the shared one to
// themselves, and a run from a known seed repeats.
void LatestJob::Request(Job job) {
    Job ownRandom = [job = std::move(job), seed = SplitRandomSeed()] {
        const OwnRandomSource random(seed);
        return job();
    };
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(ownRandom);
        requested_ = ++*order_;
    }
    wake_.notify_one();
    if (!busyDelay_.isActive() && !busyPointerShown_) busyDelay_.start();
}

void LatestJob::ShareOrderWith(LatestJob& other) {
    const std::scoped_lock lock(mutex_, other.mutex_);
    other.order_ = order_;
}

bool LatestJob::Busy() const {
    std::lock_guard lock(mutex_);
    return delivered_ != requested_;
}

bool LatestJob::WaitUntilIdle(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (Busy()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void LatestJob::WorkerLoop() {
    for (;;) {
        Job job;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
            if (stopping_) return;
            job = std::move(*pending_);
            pending_.reset();
            generation = requested_;
        }
        Deliver deliver;
        try {
            deliver = job();
        } catch (...) {
            // The error is shown on the UI thread, like any command's.
            deliver = [error = std::current_exception()] { std::rethrow_exception(error); };
        }
        QMetaObject::invokeMethod(
            this, [this, generation, deliver] { Finished(generation, deliver); }, Qt::QueuedConnection);
    }
}

void LatestJob::Finished(std::uint64_t generation, const Deliver& deliver) {
    bool newestOfAll = false;
    {
        std::lock_guard lock(mutex_);
        if (generation != requested_) return;  // a newer request is waiting or running
        delivered_ = generation;
        // Otherwise a runner sharing the order has a newer one, whose result is to be shown.
        newestOfAll = generation == *order_;
    }
    busyDelay_.stop();
    ShowBusyPointer(false);
    if (newestOfAll && deliver) RunGuarded(nullptr, deliver);
}

void LatestJob::ShowBusyPointer(bool busy) {
    if (busy == busyPointerShown_) return;
    busyPointerShown_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace dotsmith::ui
