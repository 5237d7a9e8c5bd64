/*
 * Schedules recovery-copy writes for the painting and runs them one at a time on a worker thread.
 * PaintingChanged starts two single-shot timers; either one firing calls WriteNow, which snapshots
 * the painting and hands it to WriteCopy through QtConcurrent. WriteFinished shows any error,
 * performs a discard asked for during the write and, when changes came meanwhile, schedules
 * another write. The flags writing_, changedWhileWriting_ and discardAfterWrite_ are set and read
 * only by these methods, never by WriteCopy.
 */
#include "app/RecoveryWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "formats/RecoveryFile.h"

namespace dotsmith::ui {

namespace {

// Encodes and writes off the window's thread; the reason when it failed.
QString WriteCopy(const QString& path, const RecoveryWriter::Snapshot& snapshot) {
    // An exception is turned into text here, because the worker thread has nowhere to show it; an
    // empty result means success.
    try {
        WriteRecoveryFile(path.toStdString(), {snapshot.document, true}, snapshot.picture);
        return {};
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
}

}  // namespace

RecoveryWriter::RecoveryWriter(std::function<Snapshot()> takeSnapshot, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), takeSnapshot_(std::move(takeSnapshot)), settings_(RecoverySettings::Load()) {
    afterLastChange_.setSingleShot(true);
    duringChanges_.setSingleShot(true);
    duringChanges_.setInterval(kMaxWaitMs);
    connect(&afterLastChange_, &QTimer::timeout, this, &RecoveryWriter::WriteNow);
    connect(&duringChanges_, &QTimer::timeout, this, &RecoveryWriter::WriteNow);
    connect(&write_, &QFutureWatcher<QString>::finished, this, &RecoveryWriter::WriteFinished);
    status_ = new QLabel(tr("Recovery off"));
    status_->setObjectName("RecoveryStatus");
    status_->hide();
    statusBar->addPermanentWidget(status_);
}

RecoveryWriter::~RecoveryWriter() {
    write_.waitForFinished();
    store_.Close();
}

void RecoveryWriter::PaintingChanged(bool modified) {
    if (!modified) {
        Discard();
        return;
    }
    if (!settings_.enabled) return;
    // Each change restarts the delay and so pushes the write back, while duringChanges_ starts
    // only once: with a 5 s delay and a change every 2 s, the copy is still written after 60 s.
    afterLastChange_.start(settings_.delaySeconds * 1000);
    if (!duringChanges_.isActive()) duringChanges_.start();
}

void RecoveryWriter::Discard() {
    afterLastChange_.stop();
    duringChanges_.stop();
    changedWhileWriting_ = false;
    if (writing_) {
        // Removing the file while the worker writes it would race, so the removal waits for
        // WriteFinished.
        discardAfterWrite_ = true;
    } else {
        store_.RemoveCopy();
    }
}

void RecoveryWriter::WriteNow() {
    afterLastChange_.stop();
    duringChanges_.stop();
    if (!settings_.enabled) return;
    if (writing_) {
        // A write never overlaps another; this one is rescheduled by WriteFinished instead.
        changedWhileWriting_ = true;
        return;
    }
    QString why;
    if (!store_.Open(&why)) {
        ShowTrouble(why);
        return;
    }
    discardAfterWrite_ = false;
    writing_ = true;
    // The snapshot is taken here on the window's thread, so the worker never reads the live
    // painting.
    write_.setFuture(QtConcurrent::run(WriteCopy, store_.CopyPath(), takeSnapshot_()));
}

void RecoveryWriter::WriteFinished() {
    writing_ = false;
    // An empty result hides the status label again after earlier trouble.
    ShowTrouble(write_.result());
    if (discardAfterWrite_) {
        discardAfterWrite_ = false;
        store_.RemoveCopy();
    }
    // std::exchange clears the flag first; PaintingChanged then restarts the timers rather than
    // writing at once.
    if (std::exchange(changedWhileWriting_, false)) PaintingChanged(true);
}

bool RecoveryWriter::WaitForWrite(int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (writing_ && waited.elapsed() < timeoutMs) {
        // Events must be processed so the watcher's finished signal can arrive and WriteFinished
        // can clear writing_.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return !writing_;
}

void RecoveryWriter::SetSettings(const RecoverySettings& settings) {
    settings_ = settings;
    settings_.Store();
    if (!settings_.enabled) {
        Discard();
        // Turned off by the user is not trouble, so any earlier error text is cleared.
        ShowTrouble({});
    }
}

void RecoveryWriter::ShowTrouble(const QString& why) {
    trouble_ = why;
    status_->setToolTip(why);
    status_->setVisible(!why.isEmpty());
}

}  // namespace dotsmith::ui
