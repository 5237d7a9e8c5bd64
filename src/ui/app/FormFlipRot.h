#pragma once
#include <QDialog>
#include <QString>

class QRadioButton;

namespace dotsmith::ui {

// The flip/rotate dialog. Its operation ("fliphoriz", "flipvert", "rot90",
// "rot180", "rot270") stays from one use to the next.
class TFormFlipRot : public QDialog {
    Q_OBJECT
public:
    explicit TFormFlipRot(QWidget* parent = nullptr);
    const QString& Operation() const { return operation_; }

private:
    void ChooseFlip(const char* operation);
    void RadRotateClick();

    QString operation_ = "fliphoriz";
    QRadioButton* rad90_;
    QRadioButton* rad180_;
    QRadioButton* rad270_;
};

}  // namespace dotsmith::ui
