#pragma once
#include <QObject>

namespace dotsmith::ui {

// The tool windows float above every other window of the program, so a
// modal dialog stacked as an ordinary window would open beneath them, its
// buttons hidden while it holds all input. Watching the whole application,
// this lifts every modal window into the same layer as it shows; shown
// last, it comes out on top.
class ModalsOnTop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dotsmith::ui
