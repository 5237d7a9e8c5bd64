#include "common/CommandGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <new>

namespace dotsmith::ui {

bool RunGuarded(QWidget* parent, const std::function<void()>& command) {
    QString problem;
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        problem = QObject::tr("Not enough memory to finish this command.");
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    }
    QMessageBox::critical(parent, QApplication::applicationName(), problem);
    return false;
}

}  // namespace dotsmith::ui
