#include "app/commands/PrintCommands.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/MainForm.h"
#include "app/PrintDlg.h"
#include "app/PrintQueue.h"
#include "canvas/PaintingCommands.h"
#include "common/BitmapImage.h"
#include "common/ProgressRunner.h"
#include "core/Error.h"

namespace dotsmith::ui {

PrintCommands::PrintCommands(TMainForm& window)
    : CommandFamily(&window), window_(window), printDlg_(new TPrintDlg(&window)) {}

std::vector<MenuCommand> PrintCommands::MenuCommands() {
    return {{MenuName::File, 70, "Print...", "FilePrint", [this] { FilePrintClick(); }, MenuPicture::Print,
             {QKeySequence::Print}}};
}

void PrintCommands::FilePrintClick() {
    window_.Owner().CommitPendingEdit();
    if (printDlg_->exec() == QDialog::Rejected) return;
    const QString name = printDlg_->PrinterName();
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) throw Error("There is no printer to print on.");
    PrintPainting(info, printDlg_->Copies());
}

void PrintCommands::PrintPainting(const QPrinterInfo& printerInfo, int copies) {
    if (copies <= 0) return;
    const BusyPointer busy;
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    // Placement is in printer pixels, so the page uses the queue's own resolution.
    if (const int dpi = QueueResolution(printerInfo.printerName()); dpi > 0) printer.setResolution(dpi);
    // Copies are pages of one job; on a queue that prints both sides by
    // default they would land on the backs of sheets.
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setDocName("Dotsmith");
    printer.setFullPage(true);
    const Rect target = PrintRectangle(window_.Painting().Width(), window_.Painting().Height());
    const QImage image = ImageView(window_.Painting().Picture());
    QPainter page;
    if (!page.begin(&printer)) throw Error("Cannot print on \"" + printerInfo.printerName().toStdString() + "\".");
    // One page a copy, so every printer gets the count right.
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0) printer.newPage();
        page.setRenderHint(QPainter::SmoothPixmapTransform, false);
        page.drawImage(ToQRect(target), image);
    }
    if (!page.end()) throw Error("Printing on \"" + printerInfo.printerName().toStdString() + "\" failed.");
}

}  // namespace dotsmith::ui
