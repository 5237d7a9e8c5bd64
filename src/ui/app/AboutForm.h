#pragma once
#include <QDialog>

namespace dotsmith::ui {

// The About box, made for each showing.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
};

}  // namespace dotsmith::ui
