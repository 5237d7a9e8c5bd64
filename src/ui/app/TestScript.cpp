/*
 * Loads a gesture script named by an environment variable and runs it through the tool menu once
 * the event loop is running, again on a timer when a repeat interval is set.
 */
#include "app/TestScript.h"

#include <QFile>
#include <QTimer>

#include "app/MainForm.h"
#include "app/commands/ToolCommands.h"
#include "common/CommandGuard.h"

namespace dotsmith::ui {

void StartTestScript(TMainForm& form) {
    const QString path = qEnvironmentVariable("DOTSMITH_TEST_SCRIPT");
    if (path.isEmpty()) return;
    QFile file(path);
    // A missing or unreadable script is skipped without a message.
    if (!file.open(QIODevice::ReadOnly)) return;
    const std::string script = file.readAll().toStdString();
    // The script is captured by value so the closure outlives this function; the timers that call
    // it belong to form.
    const auto run = [&form, script] { RunGuarded(&form, [&] { form.ToolMenu().RunScript(script); }); };
    // A zero timeout delays the first run until the event loop handles it, after the window is up.
    QTimer::singleShot(0, &form, run);
    if (const int every = qEnvironmentVariableIntValue("DOTSMITH_TEST_SCRIPT_EVERY_MS"); every > 0) {
        auto* again = new QTimer(&form);
        QObject::connect(again, &QTimer::timeout, &form, run);
        again->start(every);
    }
}

}  // namespace dotsmith::ui
