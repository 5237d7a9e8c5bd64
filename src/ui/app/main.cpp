#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "app/Allocator.h"
#include "app/DisplayCheck.h"
#include "app/MainForm.h"
#include "common/CommandGuard.h"

int main(int argc, char** argv) {
    if (const std::string why = dotsmith::ui::MissingDisplayMessage(); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    dotsmith::ui::KeepPictureMemory();
    dotsmith::ui::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName("Dotsmith");
    QApplication::setApplicationName("Dotsmith");
    QApplication::setApplicationVersion(DOTSMITH_VERSION);
    QApplication::setDesktopFileName("dotsmith");
    dotsmith::ui::TMainForm mainForm;
    mainForm.show();
    // A picture named on the command line ("Open with" from a file manager).
    if (const QStringList args = QApplication::arguments(); args.size() > 1) {
        dotsmith::ui::RunGuarded(&mainForm, [&] { mainForm.LoadPicture(args[1]); });
    }
    return app.exec();
}
