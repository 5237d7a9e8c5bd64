/*
 * Handles TMainForm's clipboard, resize, flip or rotate, and print commands. Each command that
 * changes the painting ends in RefreshPainting with the menu item's caption as the step's name.
 * Bad input and printer failures are thrown as Error for the caller to report. Resize and stretch
 * read their sizes from the kept TFormAttributes, and printing uses the print dialog's printer and
 * copy count.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/FormAttributes.h"
#include "app/FormFlipRot.h"
#include "app/MainForm.h"
#include "app/PrintDlg.h"
#include "app/PrintQueue.h"
#include "common/ProgressRunner.h"
#include "canvas/PaintingCommands.h"
#include "common/BitmapImage.h"
#include "core/Error.h"

namespace dotsmith::ui {

void TMainForm::EditCopyClick() {
    // copy() gives the clipboard its own QImage, apart from the painting's pixels.
    QApplication::clipboard()->setImage(ImageView(painting_.Picture()).copy());
}

void TMainForm::EditCutClick() {
    // The picture goes to the clipboard before it is whitened.
    EditCopyClick();
    WhitenPainting(painting_);
    RefreshPainting(CommandStepName("EditCut"));
}

void TMainForm::EditPasteClick() {
    const QImage image = QApplication::clipboard()->image();
    // A clipboard with no image changes nothing and records no step.
    if (image.isNull()) return;
    PasteAtOrigin(painting_, BitmapFromImage(image));
    RefreshPainting(CommandStepName("EditPaste"));
}

namespace {

void CheckNewSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) throw Error("A painting needs a width and a height of at least 1 pixel.");
    CheckPictureSize(width, height);
}

}  // namespace

void TMainForm::ResizeOrStretch(int width, int height, bool stretch) {
    if (stretch) {
        Stretch(painting_, width, height);
    } else {
        // Without stretching, only the canvas size changes; Stretch scales the picture to the new
        // size.
        painting_.Canvas().SetSize(width, height);
    }
}

void TMainForm::Attributes1Click() {
    TFormAttributes& dialog = *formAttributes_;
    dialog.Size().Prefill(painting_.Width(), painting_.Height());
    if (dialog.exec() == QDialog::Rejected) return;
    const BusyPointer busy;
    if (dialog.CustomChosen()) {
        SizeEditor& size = dialog.Size();
        if (dialog.StretchChosen()) {
            // A stretch needs both sizes to read; an error in either leaves the painting
            // untouched.
            const int64_t height = size.HeightPixels();
            const int64_t width = size.WidthPixels();
            CheckNewSize(width, height);
            ResizeOrStretch(int(width), int(height), true);
        } else {
            const int64_t width = size.WidthPixels();
            // The width is checked first against the current height.
            CheckNewSize(width, painting_.Height());
            // A width that reads is set even when the height then does not.
            int64_t height = 0;
            // With width 800 and a height that does not read, the painting becomes 800 wide at its
            // old height, gets its own step, and then the error goes on to the caller.
            try {
                height = size.HeightPixels();
            } catch (const Error&) {
                ResizeOrStretch(int(width), painting_.Height(), false);
                RefreshPainting(CommandStepName("Attributes1"));
                throw;
            }
            CheckNewSize(width, height);
            ResizeOrStretch(int(width), int(height), false);
        }
    } else if (const auto preset = dialog.PresetSize()) {
        ResizeOrStretch(preset->width(), preset->height(), dialog.StretchChosen());
    }
    RefreshPainting(CommandStepName("Attributes1"));
}

void TMainForm::FlipRotate1Click() {
    if (formFlipRot_->exec() == QDialog::Rejected) return;
    const BusyPointer busy;
    FlipOrRotate(painting_, formFlipRot_->Operation().toStdString());
    RefreshPainting(CommandStepName("FlipRotate1"));
}

void TMainForm::FilePrintClick() {
    if (printDlg_->exec() == QDialog::Rejected) return;
    const QString name = printDlg_->PrinterName();
    // An empty name means the system's default printer.
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) throw Error("There is no printer to print on.");
    PrintPainting(info, printDlg_->Copies());
}

void TMainForm::PrintPainting(const QPrinterInfo& printerInfo, int copies) {
    // A count of zero or less prints nothing and reports no error.
    if (copies <= 0) return;
    const BusyPointer busy;
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    // Placement is in printer pixels, so the page uses the queue's own resolution.
    if (const int dpi = QueueResolution(printerInfo.printerName()); dpi > 0) printer.setResolution(dpi);
    // Copies are pages of one job; on a queue that prints both sides by
    // default they would land on the backs of sheets.
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setDocName("Dotsmith");
    // Full page puts the origin at the paper's corner and not inside the margins.
    printer.setFullPage(true);
    const Rect target = PrintRectangle(painting_.Width(), painting_.Height());
    const QImage image = ImageView(painting_.Picture());
    QPainter page;
    // A printer that cannot start a job is reported by its queue name.
    if (!page.begin(&printer)) throw Error("Cannot print on \"" + printerInfo.printerName().toStdString() + "\".");
    // One page a copy, so every printer gets the count right.
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy after the first starts a new page of the same job.
        if (copy > 0) printer.newPage();
        // Smoothing is off, so each picture pixel prints as a sharp block when scaled.
        page.setRenderHint(QPainter::SmoothPixmapTransform, false);
        page.drawImage(ToQRect(target), image);
    }
    if (!page.end()) throw Error("Printing on \"" + printerInfo.printerName().toStdString() + "\" failed.");
}

}  // namespace dotsmith::ui
