#pragma once
#include <QMainWindow>

namespace dotsmith::ui {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};

}  // namespace dotsmith::ui
