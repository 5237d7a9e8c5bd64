#include "app/AboutForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainForm.h"

namespace dotsmith::ui {

namespace {
const char* kAboutText =
    "Version " DOTSMITH_VERSION "\n"
    "\n"
    "Libraries used: Qt 6, libpng, libjpeg-turbo, giflib, libtiff and zlib.\n"
    "\n"
    "Changes in this release:\n"
    "- Drawing canvas with freehand, line, polyline and polygon tools, colour pick, "
    "flood fill and selection.\n"
    "- Main window with menus, fill and line bars, colour swatches and status bar.\n"
    "\n"
    "Terms of use:\n"
    "This program is provided as it is, without warranty of any kind. You may use it "
    "freely to make and edit pictures; the pictures you make are yours.";
}

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("FormAbout");
    setWindowTitle(tr("About Dotsmith"));
    resize(257, 289);

    auto* title = new QLabel("Dotsmith");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 6);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    auto* holder = new QLabel(tr("Copyright \u00A9 the Dotsmith developers"));
    holder->setAlignment(Qt::AlignCenter);

    auto* memo = new QPlainTextEdit(kAboutText);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(holder);
    layout->addWidget(memo, 1);
    layout->addWidget(buttons);
}

}  // namespace dotsmith::ui
