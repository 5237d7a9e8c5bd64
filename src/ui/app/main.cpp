/*
 * Starts the program. It stops with a message when no display is available; otherwise it builds
 * and shows the main window, offers recovery copies, opens a picture named on the command line and
 * starts the test script before entering the event loop.
 */
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "app/DisplayCheck.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/commands/RecoveryCommands.h"
#include "app/TestScript.h"
#include "common/CommandGuard.h"

int main(int argc, char** argv) {
    if (const std::string why = dotsmith::ui::MissingDisplayMessage(); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    dotsmith::ui::GuardedApplication app(argc, argv);
    // A QSettings constructed with no arguments, as the layout code uses, finds its store from
    // these names, so they are set before the main window is built.
    QApplication::setOrganizationName("Dotsmith");
    QApplication::setApplicationName("Dotsmith");
    QApplication::setApplicationVersion(DOTSMITH_VERSION);
    QApplication::setDesktopFileName("dotsmith");
    dotsmith::ui::TMainForm mainForm;
    mainForm.show();
    mainForm.Recovery().OfferRecoveryCopies();
    // A picture named on the command line ("Open with" from a file manager).
    if (const QStringList args = QApplication::arguments(); args.size() > 1) {
        dotsmith::ui::RunGuarded(&mainForm, [&] { mainForm.Files().LoadPicture(args[1]); });
    }
    dotsmith::ui::StartTestScript(mainForm);
    return app.exec();
}
