/*
 * Runs the File menu: new painting, load, recent files, save, save as and exit, plus files dropped
 * on the window. Every path that replaces the painting first calls AskToSave, saves the drawing
 * state, opens the new picture through the window's owner, then restores the drawing state. Loads
 * and saves go through LongWork, and LoadPicture, Saved and OpenRecent all reach the RecentFiles
 * list. That list is only made when MenuCommands' table is laid out and its fill callback runs, so
 * recentFiles_ stays null until then. Save falls back to Save As whenever the document's name
 * cannot be written as it stands.
 */
#include "app/commands/FileCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

#include "app/MainForm.h"
#include "app/NewBmpDlg.h"
#include "app/RecentFiles.h"
#include "app/commands/SaveTarget.h"
#include "app/commands/StyleBars.h"
#include "common/CommandGuard.h"
#include "common/PictureDialogs.h"
#include "common/ProgressRunner.h"
#include "common/ShownText.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {

namespace {
// How long the transparency note stays in the status bar: 10000 ms, that is ten seconds.
constexpr int kLoadNoteMs = 10000;
}  // namespace

FileCommands::FileCommands(TMainForm& window)
    : CommandFamily(&window), window_(window), newBmpDlg_(new TNewBmpDlg(&window)), longWork_(new LongWork(this)) {
    // Files dropped while a load or save is running come back here through LongWork's signal, so
    // they get the same handling as any other drop.
    connect(longWork_, &LongWork::droppedWhileBusy, this, &FileCommands::DropFiles);
}

std::vector<MenuCommand> FileCommands::MenuCommands() {
    using P = MenuPicture;
    // The fill callback for the Recent Files entry builds the submenu and the RecentFiles list.
    // Choosing an entry runs OpenRecent under RunGuarded, so the Error thrown for a file that has
    // gone is shown rather than escaping.
    const auto recentMenu = [this](QMenu& file) {
        auto* recent = file.addMenu(tr("Recent &Files"));
        recent->setObjectName("FileRecent");
        recentFiles_ = new RecentFiles(
            recent, [this](const QString& path) { RunGuarded(&window_, [&] { OpenRecent(path); }); }, this);
    };
    // The places leave 70 free, between the separators at 60 and 80, for PrintCommands' Print
    // entry.
    return {
        {MenuName::File, 10, "Create &New...", "FileNew", [this] { FileNewClick(); }, P::New, {QKeySequence::New}},
        {MenuName::File, 20, "&Load...", "FileOpen", [this] { FileOpenClick(); }, P::Load, {QKeySequence::Open}},
        {MenuName::File, 25, "Recent &Files", nullptr, {}, {}, {}, false, recentMenu},
        {MenuName::File, 30, "-"},
        {MenuName::File, 40, "&Save", "FileSave", [this] { FileSaveClick(); }, P::Save, {QKeySequence::Save}},
        {MenuName::File, 50, "Save &As...", "FileSaveAs", [this] { FileSaveAsClick(); }},
        {MenuName::File, 60, "-"},
        {MenuName::File, 80, "-"},
        {MenuName::File, 90, "E&xit", "FileExit", [this] { FileExitClick(); }, P::Exit},
    };
}

// A floating selection or an open text box is committed first: the question
// and the file then see the painting as the user sees it.
bool FileCommands::AskToSave() {
    window_.Owner().CommitPendingEdit();
    // An unmodified painting passes without any question.
    if (!window_.Owner().Document().Modified()) return true;
    const auto answer = QMessageBox::question(
        &window_, window_.windowTitle(),
        QString("Save changes to %1?").arg(ShownText(FileNamePart(window_.DocumentName()))),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) return false;
    // Yes hands back SaveFile's own result, so a save that is cancelled or fails stops the
    // command. No falls through to true, and the changes are dropped.
    if (answer == QMessageBox::Yes) return SaveFile();
    return true;
}

bool FileCommands::Busy() const { return longWork_->Busy(); }

bool FileCommands::WritePainting(const QString& path, const SaveOptions& options) {
    // The result is RunGuarded's, so a throw from SavePictureFile comes back as false, and the
    // callers then skip Saved. The document stays modified.
    return RunGuarded(&window_, [&] {
        longWork_->Run(&window_, tr("Saving %1...").arg(FileNamePart(path)), [&](const FileProgress& progress) {
            SavePictureFile(path.toStdString(), window_.Painting().Picture(), options, progress);
        });
    });
}

void FileCommands::Saved(const QString& path) {
    // The owner records the saved path together with the FileSave step's name, and the path goes
    // to the top of the recent list.
    window_.Owner().Saved(path, window_.CommandStepName("FileSave"));
    recentFiles_->Add(path);
}

bool FileCommands::SaveFile() {
    window_.Owner().CommitPendingEdit();
    const QString name = window_.DocumentName();
    // The writer is picked by the name's extension, for example "scan.png" finds the PNG writer. A
    // painting never saved has no writer, so it goes to Save As, and so does a name whose folder
    // is gone.
    const PictureWriter* writer = name == kNewPainting ? nullptr : WriterByExtension(name.toStdString());
    if (!writer || !FolderExists(name)) return SaveFileAs();
    // A null options value means the options dialog was cancelled.
    const std::optional<SaveOptions> options = ChooseSaveOptions(&window_, *writer, false);
    if (!options || !WritePainting(name, *options)) return false;
    Saved(name);
    return true;
}

bool FileCommands::SaveFileAs() {
    window_.Owner().CommitPendingEdit();
    const QString name = window_.DocumentName();
    // The flag is false for a painting that has never been saved.
    const std::optional<SaveTarget> target = AskSaveTarget(&window_, name, name != kNewPainting);
    if (!target) return false;
    // The Replace question defaults to No, so pressing Enter keeps the existing file.
    if (QFileInfo::exists(target->path) &&
        QMessageBox::question(&window_, window_.windowTitle(),
                              QString("%1 already exists. Replace it?").arg(FileNamePart(target->path)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return false;
    }
    // The options come from the writer matched to the chosen target, not from the old name.
    const std::optional<SaveOptions> options = ChooseSaveOptions(&window_, *target->writer, true);
    if (!options || !WritePainting(target->path, *options)) return false;
    Saved(target->path);
    return true;
}

void FileCommands::FileSaveClick() { SaveFile(); }
void FileCommands::FileSaveAsClick() { SaveFileAs(); }
void FileCommands::FileExitClick() { window_.close(); }

void FileCommands::LoadPicture(const QString& path) {
    LoadedPicture loaded;
    // If the load throws, the exception leaves before Open, so the painting, the recent list and
    // the status bar are left as they were.
    longWork_->Run(&window_, tr("Loading %1...").arg(FileNamePart(path)), [&](const FileProgress& progress) {
        loaded = LoadPictureFileNoting(path.toStdString(), progress);
    });
    // The absolute path is used so that the document name and the recent list both hold the full
    // path.
    const QString name = QFileInfo(path).absoluteFilePath();
    window_.Owner().Open(loaded.picture, name, window_.CommandStepName("FileOpen"));
    recentFiles_->Add(name);
    NoteTransparency(loaded.transparencyOnWhite);
}

// The painting has no transparency: said once at the load, so that the
// white a save writes in its place comes as no surprise.
void FileCommands::NoteTransparency(bool shownOnWhite) {
    if (shownOnWhite) {
        window_.statusBar()->showMessage(tr("Transparent parts shown on white"), kLoadNoteMs);
    } else {
        // Clearing the bar stops a note from an earlier load from lingering over a picture that
        // has no transparency.
        window_.statusBar()->clearMessage();
    }
}

void FileCommands::OpenRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        // The gone file is taken off the list before the throw, so the list is corrected even
        // though the command ends in an error.
        recentFiles_->Remove(path);
        throw Error(QString("\"%1\" no longer exists; it is taken off the list of recent files.").arg(path).toStdString());
    }
    if (!AskToSave()) return;
    // The drawing state is saved around the load so that the tool styles carry over to the opened
    // picture.
    window_.Styles().SaveDrawingState();
    LoadPicture(path);
    window_.Styles().RestoreDrawingState();
}

void FileCommands::CreatePaintingFromDialog() {
    const int64_t width = newBmpDlg_->Size().WidthPixels();
    const int64_t height = newBmpDlg_->Size().HeightPixels();
    // The check runs on the 64-bit values before any cast to int, so zero or negative sizes are
    // refused first.
    if (width <= 0 || height <= 0) {
        throw Error("A painting needs a width and a height of at least 1 pixel.");
    }
    CheckPictureSize(width, height);
    // The new painting gets kNewPainting as its name, which later makes SaveFile turn to Save As.
    window_.Owner().Open(Bitmap(int(width), int(height)), kNewPainting, window_.CommandStepName("FileNew"));
}

void FileCommands::FileNewClick() {
    if (!AskToSave()) return;
    window_.Styles().SaveDrawingState();
    newBmpDlg_->EdWidth()->setFocus();
    // The dialog is pre-filled with the current size, for example 640 by 480 for a 640 by 480
    // painting.
    newBmpDlg_->Size().Prefill(window_.Painting().Width(), window_.Painting().Height());
    if (newBmpDlg_->exec() == QDialog::Rejected) return;
    // sizeRead is false when the typed size could not be read or was refused, and then UpdateProg
    // is skipped.
    const bool sizeRead = RunGuarded(&window_, [&] { CreatePaintingFromDialog(); });
    window_.Styles().RestoreDrawingState();
    if (sizeRead) window_.UpdateProg();
}

void FileCommands::FileOpenClick() {
    if (!AskToSave()) return;
    window_.Styles().SaveDrawingState();
    QFileDialog dialog(&window_, tr("Load"));
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The dialog starts in the folder of the last file used.
    dialog.setDirectory(RecentFiles::LastFolder());
    AddPicturePreview(dialog);
    dialog.setNameFilters(OpenDialogFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    LoadPicture(dialog.selectedFiles().first());
    window_.Styles().RestoreDrawingState();
}

// Only the first dropped file is loaded; a modified painting is offered for
// saving first, and the drawing state carries over as after Load.
void FileCommands::DropFiles(const QList<QUrl>& urls) {
    // A drop that is empty or whose first URL is not a local file is ignored.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QString path = urls.first().toLocalFile();
    // The whole sequence is guarded, so errors from the save question's save and from the load are
    // both shown.
    RunGuarded(&window_, [&] {
        if (!AskToSave()) return;
        window_.Styles().SaveDrawingState();
        LoadPicture(path);
        window_.Styles().RestoreDrawingState();
    });
}

}  // namespace dotsmith::ui
