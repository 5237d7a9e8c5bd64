#pragma once
#include <QString>

namespace dotsmith::ui {

// The default resolution of a print queue in dots per inch, as the print
// system reports it, or 0 when it does not say.
int QueueResolution(const QString& printerName);

}  // namespace dotsmith::ui
