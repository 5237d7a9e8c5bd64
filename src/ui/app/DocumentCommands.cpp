/*
 * Handles TMainForm's document commands: new, open, open recent, drop, save and save as. Each
 * command that replaces the painting first passes AskToSave, then saves the drawing state, loads
 * or creates the picture and restores that state. Saving picks a writer from the document's
 * extension or from the Save As filter, asks for the writer's options and writes under RunGuarded
 * with a progress dialog. After a write, PaintingSaved and UpdateProg run. documentName_ holds
 * either an absolute path or kNewPainting.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>

#include "app/MainForm.h"
#include "app/NewBmpDlg.h"
#include "app/RecentFiles.h"
#include "canvas/CanvasWidget.h"
#include "common/CommandGuard.h"
#include "common/PictureDialogs.h"
#include "common/ProgressRunner.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"
#include "formats/writers/PictureWriters.h"

namespace dotsmith::ui {

namespace {

// The chosen name with its extension replaced by (or given) the writer's
// first one, unless it already ends in one of the writer's own.
QString WithExtension(const QString& path, const PictureWriter& writer) {
    // Examples: "shot.jpg" with the PNG writer gives "shot.png", and "shot" gives "shot.png";
    // QFileInfo's suffix is what follows the last dot.
    const QFileInfo info(path);
    for (const std::string_view ext : writer.extensions) {
        if (info.suffix() == QString::fromUtf8(ext)) return path;
    }
    // The extra 1 also removes the dot before the old suffix.
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    // Relies on the writer having at least one extension.
    return base + "." + QString::fromUtf8(writer.extensions.front());
}

// The writers the save dialog lists, in the order of its filters.
std::vector<const PictureWriter*> ListedWriters() {
    std::vector<const PictureWriter*> listed;
    for (const PictureWriter& writer : PictureWriters()) {
        // SaveFileAs indexes this vector by the position of the chosen filter, so it relies on
        // SaveDialogFilters listing the same writers in the same order.
        if (writer.listed) listed.push_back(&writer);
    }
    return listed;
}

}  // namespace

bool TMainForm::AskToSave() {
    // An unmodified painting is never asked about, and the caller goes on.
    if (!painting_.Picture().Modified()) return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(), QString("Save changes to %1?").arg(FileNamePart(documentName_)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) return false;
    // Yes returns the save's own result, so a cancelled or failed save also stops the caller's
    // command.
    if (answer == QMessageBox::Yes) return SaveFile();
    return true;
}

bool TMainForm::CanClose() { return AskToSave(); }

bool TMainForm::Busy() const { return longWork_->Busy(); }

bool TMainForm::WritePainting(const QString& path, const SaveOptions& options) {
    // The lambdas capture by reference and run within this call, so path and options outlive them.
    return RunGuarded(this, [&] {
        longWork_->Run(this, tr("Saving %1...").arg(FileNamePart(path)), [&](const FileProgress& progress) {
            SavePictureFile(path.toStdString(), painting_.Picture(), options, progress);
        });
    });
}

bool TMainForm::SaveFile() {
    // A painting without a file, or a name whose extension no writer claims, goes through Save As.
    const PictureWriter* writer =
        documentName_ == kNewPainting ? nullptr : WriterByExtension(documentName_.toStdString());
    if (!writer) return SaveFileAs();
    const std::optional<SaveOptions> options = ChooseSaveOptions(this, *writer, false);
    // An empty options result means the options were refused; nothing is written and the painting
    // stays modified.
    if (!options || !WritePainting(documentName_, *options)) return false;
    // PaintingSaved comes before UpdateProg so that the title and status bar show the painting as
    // saved.
    PaintingSaved();
    UpdateProg();
    return true;
}

bool TMainForm::SaveFileAs() {
    QFileDialog dialog(this, tr("Save As"));
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    AddPicturePreview(dialog);
    // The name is checked once its extension is settled, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = SaveDialogFilters();
    dialog.setNameFilters(filters);
    if (documentName_ != kNewPainting) {
        // A full path puts the dialog in that file's folder with its name filled in.
        dialog.selectFile(documentName_);
    } else {
        dialog.setDirectory(RecentFiles::LastFolder());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;

    // indexOf gives -1 for a filter not in the list; the clamp then picks the first listed writer.
    const int entry = std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()));
    const PictureWriter& writer = *ListedWriters()[size_t(entry)];
    const QString path = WithExtension(dialog.selectedFiles().first(), writer);
    // The check runs on the name after its extension is settled: "pic" typed under the PNG filter
    // is checked as "pic.png".
    if (QFileInfo::exists(path) &&
        QMessageBox::question(this, windowTitle(),
                              QString("%1 already exists. Replace it?").arg(FileNamePart(path)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return false;
    }
    const std::optional<SaveOptions> options = ChooseSaveOptions(this, writer, true);
    if (!options || !WritePainting(path, *options)) return false;
    // The name changes only after a successful write, so a failed Save As keeps the old document
    // name.
    documentName_ = path;
    PaintingSaved();
    UpdateProg();
    return true;
}

void TMainForm::FileSaveClick() { SaveFile(); }

void TMainForm::LoadPicture(const QString& path) {
    Bitmap picture;
    // If Run throws, none of the lines below run, and the painting and its name stay as they were.
    longWork_->Run(this, tr("Loading %1...").arg(FileNamePart(path)),
                   [&](const FileProgress& progress) { picture = LoadPictureFile(path.toStdString(), progress); });
    painting_.SetPicture(picture);
    // A freshly loaded picture starts unmodified, so closing it right away asks nothing.
    painting_.Picture().SetModified(false);
    // Stored as an absolute path, which the recent list and the title both use.
    documentName_ = QFileInfo(path).absoluteFilePath();
    RefreshPainting(CommandStepName("FileOpen"));
    UpdateProg();
    recentFiles_->Add(documentName_);
}

void TMainForm::OpenRecent(const QString& path) {
    // The entry is removed before the throw, so it is gone from the list even though the command
    // ends in an error.
    if (!QFileInfo::exists(path)) {
        recentFiles_->Remove(path);
        throw Error(QString("\"%1\" no longer exists; it is taken off the list of recent files.").arg(path).toStdString());
    }
    // The save question comes only after the file is found, so a vanished file never prompts for a
    // save.
    if (!AskToSave()) return;
    SaveDrawingState();
    LoadPicture(path);
    RestoreDrawingState();
}

void TMainForm::CreatePaintingFromDialog() {
    const int64_t width = newBmpDlg_->Size().WidthPixels();
    const int64_t height = newBmpDlg_->Size().HeightPixels();
    // Zero and negative sizes are turned away before CheckPictureSize, and the int casts come
    // after both checks.
    if (width <= 0 || height <= 0) {
        throw Error("A painting needs a width and a height of at least 1 pixel.");
    }
    CheckPictureSize(width, height);
    painting_.SetPicture(Bitmap(int(width), int(height)));
    documentName_ = kNewPainting;
    // A new blank painting is not modified, so it is not offered for saving.
    painting_.Picture().SetModified(false);
    RefreshPainting(CommandStepName("FileNew"));
}

void TMainForm::FileNewClick() {
    if (!AskToSave()) return;
    SaveDrawingState();
    newBmpDlg_->EdWidth()->setFocus();
    newBmpDlg_->Size().Prefill(painting_.Width(), painting_.Height());
    // The dialog opens with the current painting's size filled in and the width focused.
    if (newBmpDlg_->exec() == QDialog::Rejected) return;
    // sizeRead is false when building the painting threw; the drawing state is restored either
    // way, but the window updates only on success.
    const bool sizeRead = RunGuarded(this, [&] { CreatePaintingFromDialog(); });
    RestoreDrawingState();
    if (sizeRead) UpdateProg();
}

void TMainForm::FileOpenClick() {
    if (!AskToSave()) return;
    SaveDrawingState();
    QFileDialog dialog(this, tr("Load"));
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(RecentFiles::LastFolder());
    AddPicturePreview(dialog);
    dialog.setNameFilters(OpenDialogFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    LoadPicture(dialog.selectedFiles().first());
    RestoreDrawingState();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only a drag carrying URLs is accepted, so only such a drag can be dropped.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only the first dropped file is loaded; a modified painting is offered for
// saving first, and the drawing state carries over as after Load.
void TMainForm::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    DropFiles(event->mimeData()->urls());
}

void TMainForm::DropFiles(const QList<QUrl>& urls) {
    // Only the first URL is used, and only a local file; any other drop does nothing.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QString path = urls.first().toLocalFile();
    // Errors from the question, the load or the state restore are handled by RunGuarded and do not
    // leave the drop event.
    RunGuarded(this, [&] {
        if (!AskToSave()) return;
        SaveDrawingState();
        LoadPicture(path);
        RestoreDrawingState();
    });
}

void TMainForm::FileSaveAsClick() { SaveFileAs(); }

}  // namespace dotsmith::ui
