#pragma once
#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace dotsmith::ui {

// What a screenshot takes: the whole screen, the window under the pointer
// when the delay ends, or an area dragged out on a still of the screen.
enum class ShotKind { WholeScreen, Window, Area };

// File > New from Screenshot: the kind of shot and the delay before it.
// Made once and kept, so its choices stay between uses.
class TScreenshotDlg : public QDialog {
    Q_OBJECT
public:
    explicit TScreenshotDlg(QWidget* parent);

    ShotKind Kind() const;
    int DelaySeconds() const;

private:
    QRadioButton* wholeScreen_;
    QRadioButton* window_;
    QRadioButton* area_;
    QSpinBox* delay_;
};

}  // namespace dotsmith::ui
