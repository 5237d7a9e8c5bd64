#include "common/ProgressRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

namespace dotsmith::ui {

namespace {
constexpr int kShowAfterMs = 500;
constexpr int kSteps = 1000;
}  // namespace

void RunWithProgress(QWidget* parent, const QString& label, const std::function<void(const FileProgress&)>& work) {
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work([&](int d, int t) {
                done = d;
                total = t;
            });
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    });

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> dialog;
    while (!finished) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!dialog && clock.elapsed() > kShowAfterMs) {
            dialog = std::make_unique<QProgressDialog>(label, QString(), 0, kSteps, parent);
            dialog->setObjectName("ProgressDialog");
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
            dialog->show();
        }
        if (dialog && total > 0) dialog->setValue(int(int64_t(kSteps) * done / total));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    if (error) std::rethrow_exception(error);
}

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

}  // namespace dotsmith::ui
