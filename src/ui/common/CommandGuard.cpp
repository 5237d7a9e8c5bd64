/*
 * Turns escaping exceptions into message boxes. RunGuarded wraps a single command, and
 * GuardedApplication wraps every event delivered on the application's thread. Both go through
 * ShowFailure, which words the error and shows it with ShowMessageOver.
 */
#include "common/CommandGuard.h"

#include <QMessageBox>
#include <QThread>
#include <new>

#include "formats/registry/FileProgress.h"

namespace dotsmith::ui {

namespace {

QString Problem(std::exception_ptr error) {
    try {
        // bad_alloc is caught before std::exception, which it derives from, so a memory failure
        // gets the plain message instead of its what() text.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QObject::tr("Not enough memory to finish this command.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QObject::tr("The command failed.");
    }
}

}  // namespace

void ShowFailure(QWidget* parent, std::exception_ptr error) {
    ShowMessageOver(parent ? parent : QApplication::activeWindow(), QMessageBox::Critical,
                    QApplication::applicationName(), Problem(error));
}

bool RunGuarded(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const WorkCancelled&) {
        return false;  // the user stopped it and knows
    } catch (...) {
        ShowFailure(parent, std::current_exception());
        return false;
    }
}

// Other threads show no boxes: their errors go on to whoever runs them.
bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // On other threads the error is rethrown; on the application's thread the event counts as
        // unhandled.
        if (QThread::currentThread() != thread()) throw;
        ShowFailure(activeWindow(), std::current_exception());
        return false;
    }
}

void ShowMessageOver(QWidget* cause, QMessageBox::Icon icon, const QString& title, const QString& text) {
    // Parented to the cause's top-level window, so the box is centred on it.
    QMessageBox box(icon, title, text, QMessageBox::Ok, cause ? cause->window() : nullptr);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace dotsmith::ui
