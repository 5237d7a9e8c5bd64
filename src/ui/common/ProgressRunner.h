#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "formats/registry/FileProgress.h"

class QProgressDialog;
class QWidget;

namespace dotsmith::ui {

// The busy state of a window while a load or save works on its document.
//
// Run hands the work to a thread of its own and waits for it in an event
// loop, so the windows keep repainting. Meanwhile one gate holds for the
// whole application: presses, moves, keys, wheels, shortcuts and closes
// reach only the progress dialog, whose Cancel (or Escape) asks the work to
// stop; a file dropped meanwhile waits and is handed on through
// droppedWhileBusy once the work has ended.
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
    bool busy_ = false;
    QPointer<QProgressDialog> dialog_;
    QList<QUrl> droppedUrls_;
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
