#pragma once
#include <QList>
#include <QString>
#include <QUrl>

#include "app/commands/CommandFamily.h"

namespace dotsmith {
struct SaveOptions;
}

namespace dotsmith::ui {

class LongWork;
class RecentFiles;
class TMainForm;
class TNewBmpDlg;

// File: new, load, the recent files, save, save as, exit, and files dropped
// on the window. Loads and saves run as long work, during which the window
// is busy.
class FileCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit FileCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void FileExitClick();

    // Reads a picture file into the painting; throws Error and changes
    // nothing when it cannot be read.
    void LoadPicture(const QString& path);
    // Opens a file of the recent list; one that is gone is dropped from it.
    void OpenRecent(const QString& path);
    // Files dropped from the desktop: the first one is loaded.
    void DropFiles(const QList<QUrl>& urls);
    // Saves under the document name, or through Save As for a painting never
    // saved, one whose name has no extension we write, or one whose folder
    // has gone. True when written.
    bool SaveFile();
    bool SaveFileAs();
    // Asks "Save changes to ...?" for a modified painting; false when the
    // command must stop (Cancel, or Yes and the save did not happen).
    bool AskToSave();
    // A load or save is working on the painting: every input but its
    // progress dialog's waits, a drop until the work has ended.
    bool Busy() const;

    TNewBmpDlg& NewBmpDlg() { return *newBmpDlg_; }
    RecentFiles& Recent() { return *recentFiles_; }

private:
    // Writes the painting; a failure is shown and leaves the document alone.
    bool WritePainting(const QString& path, const SaveOptions& options);
    void Saved(const QString& path);
    // Says in the status bar whether the loaded picture's transparent parts
    // were laid over white.
    void NoteTransparency(bool shownOnWhite);
    // Makes a white painting of the size typed into the new-painting dialog.
    void CreatePaintingFromDialog();

    TMainForm& window_;
    TNewBmpDlg* newBmpDlg_;
    LongWork* longWork_;
    RecentFiles* recentFiles_ = nullptr;
};

}  // namespace dotsmith::ui
