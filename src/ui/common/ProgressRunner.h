#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "formats/registry/FileProgress.h"

class QProgressDialog;

namespace dotsmith::ui {

// The busy state of a window while a load or save works on its document.
//
// Run hands the work to a thread of its own and waits for it in an event
// loop, so the windows keep repainting. Meanwhile one gate holds for the
// whole application: presses, moves, keys, wheels and shortcuts reach only
// the progress dialog, whose Cancel (or Escape) asks the work to stop, and
// any message box opened while the work runs (an error of another part of
// the program must be answerable, or the work could never be waited for).
// A window closed meanwhile is closed again once the work has ended, so its
// usual question runs then; a file dropped meanwhile waits and is handed on
// through droppedWhileBusy.
class LongWork : public QObject {
    Q_OBJECT
public:
    explicit LongWork(QObject* parent = nullptr);

    bool Busy() const { return busy_; }

    // Runs work, showing its progress past half a second. An error thrown by
    // work is thrown again here, on the caller's thread; a cancelled run
    // throws WorkCancelled. Refused while another run is under way.
    void Run(QWidget* parent, const QString& label, const std::function<void(const FileProgress&)>& work);

signals:
    void droppedWhileBusy(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether watched is a window opened over the work: a modal box of its
    // own, not one that was open before the work started.
    bool OpenedDuringWork(QObject* watched) const;
    void HandOnWhatWaited();

    bool busy_ = false;
    QPointer<QProgressDialog> dialog_;
    QPointer<QWidget> modalBeforeWork_;
    QList<QUrl> droppedUrls_;
    QList<QPointer<QWidget>> closedWindows_;
};

// A busy pointer while work runs on the window's own thread (printing, the
// image commands), restored however the work ends.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace dotsmith::ui
