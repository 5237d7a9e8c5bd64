#include <QApplication>
#include <cstdio>

#include "app/DisplayCheck.h"
#include "app/MainForm.h"

int main(int argc, char** argv) {
    if (const std::string why = dotsmith::ui::MissingDisplayMessage(); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Dotsmith");
    QApplication::setApplicationVersion(DOTSMITH_VERSION);
    dotsmith::ui::TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
