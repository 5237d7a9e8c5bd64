#include "app/AboutForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainForm.h"

namespace dotsmith::ui {

namespace {
// DOTSMITH_VERSION has to expand to a string literal, because it is joined to the literals around
// it at compile time and not at run time.
const char* kAboutText =
    "Version " DOTSMITH_VERSION "\n"
    "\n"
    "Libraries used: Qt 6, libpng, libjpeg-turbo, giflib, libtiff, zlib, libdeflate, libwebp, "
    "libavif (with libaom for AV1), libheif, libjxl, Little CMS 2 and CUPS.\n"
    "\n"
    "Changes in this release:\n"
    "- Opens WebP, AVIF, HEIF/HEIC and JPEG XL pictures; photos come upright by their EXIF orientation "
    "and in sRGB by their colour profiles.\n"
    "- Saves as JPEG, WebP, AVIF and TIFF besides BMP, GIF and PNG; a lossy format asks its quality once "
    "and remembers it.\n"
    "- An unsaved painting survives a crash: a recovery copy is written in the background and offered "
    "back at the next start.\n"
    "- Loads and saves show their progress and can be cancelled, leaving the painting or the old file "
    "as it was.\n"
    "- Undo and Redo say what they undo; a figure of several gestures is one step.\n"
    "- Ctrl+wheel zooms about the pointer, Shift+wheel scrolls sideways, and the preview fits a large "
    "result to the screen.\n"
    "- The windows reopen where they were left, and dialogs open above the tool windows.\n"
    "- PNG saves, the texture and blur tools and Twist are faster, and the memory of a large picture goes "
    "back to the system once it is gone.\n"
    "- Damaged files and files that promise huge pictures are refused with a message; an error or lack "
    "of memory no longer ends the program.\n"
    "- dotsmith-cli flips, rotates, resizes and stretches, works on many files at once and completes "
    "its words in bash.\n"
    "\n"
    "Terms of use:\n"
    "This program is provided as it is, without warranty of any kind. You may use it "
    "freely to make and edit pictures; the pictures you make are yours.";
}

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("FormAbout");
    setWindowTitle(tr("About Dotsmith"));
    // Only the starting size; the layout below lets the user grow the dialog.
    resize(257, 289);

    auto* title = new QLabel("Dotsmith");
    QFont bold = title->font();
    bold.setBold(true);
    // Six points above the label's default size, whatever that size is on the desktop.
    bold.setPointSize(bold.pointSize() + 6);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    auto* holder = new QLabel(tr("Copyright \u00A9 the Dotsmith developers"));
    holder->setAlignment(Qt::AlignCenter);

    auto* memo = new QPlainTextEdit(kAboutText);
    memo->setReadOnly(true);
    // The bar shows even when the text fits, so the box looks the same at every window size.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // As the default button, OK is pressed by Enter even while the text box has focus.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(holder);
    layout->addWidget(memo, 1);
    layout->addWidget(buttons);
}

}  // namespace dotsmith::ui
