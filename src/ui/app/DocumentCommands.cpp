#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/MainForm.h"
#include "common/CommandGuard.h"
#include "formats/PictureFile.h"

namespace dotsmith::ui {

namespace {

struct SaveFormat {
    const char* filter;
    const char* extension;
};
constexpr SaveFormat kSaveFormats[] = {
    {"Bitmap Files (*.bmp)", ".bmp"},
    {"CompuServe Image (*.gif)", ".gif"},
    {"Portable Network Graphic Image (*.png)", ".png"},
};

bool IsWrittenExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "bmp" || suffix == "gif" || suffix == "png";
}

// The chosen name with its extension replaced by (or given) the one of the format.
QString WithExtension(const QString& path, const char* extension) {
    const QFileInfo info(path);
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return base + extension;
}

}  // namespace

bool TMainForm::AskToSave() {
    if (!painting_.Picture().Modified()) return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(), QString("Save changes to %1?").arg(FileNamePart(documentName_)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return SaveFile();
    return true;
}

bool TMainForm::CanClose() { return AskToSave(); }

bool TMainForm::WritePainting(const QString& path) {
    return RunGuarded(this, [&] { SavePictureFile(path.toStdString(), painting_.Picture()); });
}

bool TMainForm::SaveFile() {
    if (documentName_ == kNewPainting || !IsWrittenExtension(documentName_)) return SaveFileAs();
    if (!WritePainting(documentName_)) return false;
    painting_.Picture().SetModified(false);
    UpdateProg();
    return true;
}

bool TMainForm::SaveFileAs() {
    QFileDialog dialog(this, tr("Save As"));
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The name is checked once its extension is settled, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const SaveFormat& f : kSaveFormats) filters << f.filter;
    dialog.setNameFilters(filters);
    if (documentName_ != kNewPainting) dialog.selectFile(documentName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;

    const int format = std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()));
    const QString path = WithExtension(dialog.selectedFiles().first(), kSaveFormats[format].extension);
    if (QFileInfo::exists(path) &&
        QMessageBox::question(this, windowTitle(),
                              QString("%1 already exists. Replace it?").arg(FileNamePart(path)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return false;
    }
    if (!WritePainting(path)) return false;
    documentName_ = path;
    painting_.Picture().SetModified(false);
    UpdateProg();
    return true;
}

void TMainForm::FileSaveClick() { SaveFile(); }

void TMainForm::FileSaveAsClick() { SaveFileAs(); }

}  // namespace dotsmith::ui
