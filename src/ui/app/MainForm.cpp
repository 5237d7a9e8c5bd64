#include "app/MainForm.h"

namespace dotsmith::ui {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Dotsmith");
    resize(640, 480);
}

}  // namespace dotsmith::ui
