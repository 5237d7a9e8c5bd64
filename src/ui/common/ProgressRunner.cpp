/*
 * Runs a load or save on a QThread while the caller's thread waits in a local event loop, so
 * windows keep repainting and a 50 ms timer shows the progress the work reports. Meanwhile
 * LongWork filters every application event: it swallows input outside the progress dialog and
 * outside boxes opened during the work, and it records closes and drops. These are replayed
 * through queued calls after the worker is joined.
 */
#include "common/ProgressRunner.h"

#include <QApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "core/Error.h"

namespace dotsmith::ui {

namespace {

constexpr int kShowAfterMs = 500;
constexpr int kSteps = 1000;
constexpr int kProgressPollMs = 50;

// Event types the gate swallows. Others, such as paints, timers and resizes, pass so windows keep
// drawing; closes and drops are handled apart.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
    }
}

// Whether object is ancestor itself or lies below it in the parent chain.
bool IsWithin(const QObject* object, const QObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// Until the work tells how far it has come, and while it is in a step that
// tells nothing, the bar moves to and fro: a bar at a standstill would look
// like a program that hangs.
void ShowHowFar(QProgressDialog& dialog, int done, int total) {
    if (dialog.wasCanceled()) return;
    if (total <= 0) {
        dialog.setRange(0, 0);
        return;
    }
    dialog.setRange(0, kSteps);
    // The product is 64-bit: 3,000,000 done of 4,000,000 would overflow an int as 3e9, but here it
    // gives step 750.
    dialog.setValue(int(int64_t(kSteps) * done / total));
}

// While it lives, the application's events pass through gate first.
class ShutGate {
public:
    explicit ShutGate(QObject* gate) : gate_(gate) { qApp->installEventFilter(gate_); }
    ~ShutGate() { qApp->removeEventFilter(gate_); }
    ShutGate(const ShutGate&) = delete;
    ShutGate& operator=(const ShutGate&) = delete;

private:
    QObject* gate_;
};

}  // namespace

LongWork::LongWork(QObject* parent) : QObject(parent) {}

void LongWork::Run(QWidget* parent, const QString& label, const std::function<void(const FileProgress&)>& work) {
    // The local event loop below lets commands run meanwhile; one of them starting a second run is
    // refused here.
    if (busy_) throw Error(tr("Another load or save is still running.").toStdString());
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> cancelled{false};
    std::exception_ptr error;

    QProgressDialog dialog(label, tr("Cancel"), 0, kSteps, parent);
    dialog.setObjectName("ProgressDialog");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(kShowAfterMs);
    connect(&dialog, &QProgressDialog::canceled, [&] {
        cancelled = true;
        dialog.setLabelText(tr("Cancelling..."));
    });
    dialog.setValue(0);

    // The work reads the document; nothing else may touch it until it ends.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work([&](int d, int t) {
                // The work learns of a cancel only when it next reports progress, and the throw
                // unwinds it into the catch below.
                if (cancelled) throw WorkCancelled{};
                done = d;
                total = t;
            });
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop waiting;
    // finished is emitted from the worker thread, so the quit is queued to this loop and is not
    // lost if the work ends before exec starts.
    connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    QTimer progress;
    connect(&progress, &QTimer::timeout, [&] { ShowHowFar(dialog, done, total); });
    {
        // The gate and busy_ take effect before the worker starts. The scope closes before
        // HandOnWhatWaited, so the closes and drops it replays are not caught again.
        const ShutGate gate(this);
        busy_ = true;
        dialog_ = &dialog;
        modalBeforeWork_ = QApplication::activeModalWidget();
        worker->start();
        progress.start(kProgressPollMs);
        waiting.exec();
        // finished can come before the thread has fully returned; joining here makes error
        // readable and the QThread destructible.
        worker->wait();
        busy_ = false;
    }
    HandOnWhatWaited();
    if (error) std::rethrow_exception(error);
}

// Handed on once the command that ran the work has finished too.
void LongWork::HandOnWhatWaited() {
    if (!droppedUrls_.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, urls = std::exchange(droppedUrls_, {})] { emit droppedWhileBusy(urls); },
            Qt::QueuedConnection);
    }
    for (const QPointer<QWidget>& window : std::exchange(closedWindows_, {})) {
        if (window) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
}

bool LongWork::OpenedDuringWork(QObject* watched) const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != modalBeforeWork_ && IsWithin(watched, modal);
}

bool LongWork::eventFilter(QObject* watched, QEvent* event) {
    // Events reach windows first and their widgets next: the widgets decide.
    if (qobject_cast<QWindow*>(watched) || IsWithin(watched, dialog_) || OpenedDuringWork(watched)) return false;
    if (event->type() == QEvent::Close) {
        auto* window = qobject_cast<QWidget*>(watched);
        // Each window is recorded once and its close is ignored, so it stays open until the replay
        // closes it.
        if (window && !closedWindows_.contains(window)) closedWindows_ << window;
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Each drop replaces the URLs held, so only the last one made during the work is handed
        // on.
        if (drop->mimeData()->hasUrls()) droppedUrls_ = drop->mimeData()->urls();
        drop->acceptProposedAction();
        return true;
    }
    if (!IsInput(event->type())) return false;
    event->ignore();
    return true;
}

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyPointer::~BusyPointer() { QApplication::restoreOverrideCursor(); }

}  // namespace dotsmith::ui
