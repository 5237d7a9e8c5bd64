#pragma once
#include <QString>
#include <functional>

#include "formats/FileProgress.h"

class QWidget;

namespace dotsmith::ui {

// Runs work off the window's thread while the window keeps repainting (user
// input waits). Past half a second a progress dialog shows how far the work
// has come. An error thrown by work is thrown again here, on the caller's
// thread, so commands report it as always.
void RunWithProgress(QWidget* parent, const QString& label, const std::function<void(const FileProgress&)>& work);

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
