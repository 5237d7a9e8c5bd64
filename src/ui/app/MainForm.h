#pragma once
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <array>
#include <memory>
#include <vector>

#include "canvas/CanvasHost.h"
#include "canvas/DrawImage.h"
#include "canvas/History.h"

class QActionGroup;
class QButtonGroup;
class QFrame;
class QLabel;
class QScrollArea;
class QSpinBox;
class QPrinterInfo;
class QToolBar;

namespace dotsmith {
struct SaveOptions;
}

namespace dotsmith::ui {

class CanvasWidget;
class LongWork;
class TColorPicker;
class TFormAttributes;
class TFormFlipRot;
class RecentFiles;
class RecoveryWriter;
class TNewBmpDlg;
class TPrintDlg;
class TQuickPreviewF;
class TToolBox;
class TToolOptions;
class TZirovavEffectsF;
class TZirovavQBF;

// The main window: the painting in its scrolling work area, the menus, the
// fill and line bars, the colour swatches and the status bar. It is the hub
// through which the tool windows reach the canvas, and the canvas's host.
class TMainForm : public QMainWindow, public CanvasHost {
    Q_OBJECT
public:
    static constexpr const char* kNewPainting = "New Painting";

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TkryDrawImage& Painting() { return painting_; }
    CanvasWidget& PaintingView() { return *paintingView_; }
    const QString& DocumentName() const { return documentName_; }
    Colour ForegroundColour() const { return foreColour_; }
    Colour BackgroundColour() const { return backColour_; }
    void SetForegroundColour(Colour c) { foreColour_ = c; }
    void SetBackgroundColour(Colour c) { backColour_ = c; }
    // The text of status panel 0..3.
    QString StatusText(int panel) const;

    // Refreshes the swatches, the caption and status panels 0, 2 and 3.
    void UpdateProg();
    void SelectTool(const std::string& toolName);
    void SaveDrawingState();
    void RestoreDrawingState();
    // Writes the pointer position into status panel 1.
    void XMouseMove(int x, int y);

    // CanvasHost
    void ShowMessage(const std::string& text) override;
    void WarpPointer(Point picturePoint) override;
    void Clicked() override;
    void PointerMoved(ShiftState shift, int x, int y) override;
    void ShowPreview(const Bitmap& picture) override;
    void ShowPreview(Bitmap&& picture) override;
    void ShowWindow(CanvasWindow which) override;

    // Creates a colour map window, makes it the current one and shows it.
    void CreateColorPicker();
    TColorPicker* ColorPicker() const { return colorPicker_; }
    bool ColorMapShown() const { return colorMapShown_; }
    // The colour map window was closed with its close button.
    void ColorMapClosed();
    // Moves the tool box down clear of the colour map's frame where the two
    // overlap; runs once the window manager has framed both.
    void KeepToolBoxClearOfColorMap();

    // Reads a picture file into the painting; throws Error and changes
    // nothing when it cannot be read.
    void LoadPicture(const QString& path);
    // Files dropped from the desktop: the first one is loaded.
    void DropFiles(const QList<QUrl>& urls);
    // A load or save is working on the painting: every input but its
    // progress dialog's waits, a drop until the work has ended.
    bool Busy() const;
    TNewBmpDlg& NewBmpDlg() { return *newBmpDlg_; }
    TFormAttributes& FormAttributes() { return *formAttributes_; }
    TFormFlipRot& FormFlipRot() { return *formFlipRot_; }
    TPrintDlg& PrintDlg() { return *printDlg_; }
    TQuickPreviewF& PreviewWindow() { return *previewF_; }
    TZirovavEffectsF& EffectsWindow() { return *effectsF_; }
    TZirovavQBF& BackdropWindow() { return *backdropsF_; }
    // Prints the painting, one page a copy.
    void PrintPainting(const QPrinterInfo& printer, int copies);

    // The tool box window in use, and whether it was closed with its close
    // button (then View > Tool Box makes a fresh one).
    TToolBox* ToolBox() { return toolBox_; }
    TToolOptions& ToolOptions() { return *toolOptions_; }
    bool ToolBoxShown() const { return toolBoxShown_; }
    void CreateToolBox();
    // The tool box's close button: View > Tool Box loses its check mark.
    void ToolBoxClosed();

    // Menu commands.
    void ColorMap1Click();
    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void FilePrintClick();
    void FileExitClick();
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    void Attributes1Click();
    void FlipRotate1Click();
    void HelpAboutClick();
    void ImageEffectsClick();
    void ImageBackgroundClick();
    void EditUndoClick();
    void EditRedoClick();
    void ViewZoomInClick();
    void ViewZoomOutClick();
    void ViewActualSizeClick();
    void ViewFitClick();
    void ViewToolOptionsClick();
    // Zooms to a level, keeping the picture point under anchor (a point of
    // the work area's viewport) where it is.
    void SetZoom(double zoom, QPoint anchor);
    RecentFiles& Recent() { return *recentFiles_; }
    // Opens a file of the recent list; one that is gone is dropped from it.
    void OpenRecent(const QString& path);
    const History& PaintingHistory() const { return history_; }
    void ViewToolBox();
    // View > Reset Layout: every window back to its first-start place.
    void ViewResetLayoutClick();
    // The layout of the windows and the Tool Options values, kept in the
    // settings between runs: saved when the window closes, taken up at start.
    void SaveLayout() const;

    // Saves under the document name, or through Save As for a painting never
    // saved or one whose name has no extension we write. True when written.
    bool SaveFile();
    bool SaveFileAs();

    // Recovery copies of unsaved paintings: offered at start-up, written
    // while the painting has unsaved changes.
    void OfferRecoveryCopies();
    void RestorePainting(const QString& recoveryFile);
    RecoveryWriter& Recovery() { return *recovery_; }
    void ViewRecoveryClick();
    // Runs a gesture script on the painting as if drawn (tests of the whole program).
    void RunScript(const std::string& script);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWorkArea();
    void BuildColourPanel();
    void BuildStatusBar();
    void BuildMenus();
    void BuildStyleBars();
    QToolBar* NewStyleBar(const QString& caption, const char* objectName);
    void FormCreate();
    void BuildRecentFilesMenu();
    void BuildToolsMenu();
    // The Tools menu checks the tool in use.
    void CheckToolInMenu(const std::string& toolName);
    // The undo history: a step is recorded after every command and completed
    // gesture; a save marks the state the file holds.
    void ResetHistory();
    void RecordStep(const QString& stepName = {});
    void GestureReleased();
    void PaintingSaved();
    void AfterHistoryMove();
    void UpdateHistoryActions();
    QString CommandStepName(const char* objectName) const;
    void ZoomByWheel(int steps, QPointF at);
    void CreateCanvasWindows();
    void CreateRecovery();
    QAction* MenuAction(const char* objectName) const;
    std::vector<QWidget*> ToolWindows() const;
    void RememberFirstPlaces();
    void RestoreLayout();

    // The close query: true when the window may close.
    bool CanClose();
    // Asks "Save changes to ...?" for a modified painting; false when the
    // command must stop (Cancel, or Yes and the save did not happen).
    bool AskToSave();
    // Writes the painting; a failure is shown and leaves the document alone.
    bool WritePainting(const QString& path, const SaveOptions& options);
    // Says in the status bar whether the loaded picture's transparent parts
    // were laid over white.
    void NoteTransparency(bool shownOnWhite);
    // Makes a white painting of the size typed into the new-painting dialog.
    void CreatePaintingFromDialog();
    void ResizeOrStretch(int width, int height, bool stretch);
    void PaintSwatches();
    // Shows the painting's new pixels and records them as one step.
    void RefreshPainting(const QString& stepName);

    // Line and fill bars.
    struct DrawingStyle {
        int penWidth;
        PenStyle penStyle;
        BrushStyle brushStyle;
    };
    DrawingStyle CanvasStyle() const;
    // The bars follow what a tool changed of the canvas's pen and brush.
    void ShowCanvasStyle();
    void PenSizeChange();
    void SetPenStyle(int button);
    void SetBrushStyle(int button);

    TkryDrawImage painting_;
    CanvasWidget* paintingView_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QFrame* bBox_ = nullptr;
    QLabel* foreSwatch_ = nullptr;
    QLabel* backSwatch_ = nullptr;
    std::array<QLabel*, 4> statusPanels_{};
    QSpinBox* penSize_ = nullptr;
    QButtonGroup* penStyleButtons_ = nullptr;
    QButtonGroup* brushStyleButtons_ = nullptr;
    TToolBox* toolBox_ = nullptr;
    bool toolBoxShown_ = true;

    TNewBmpDlg* newBmpDlg_ = nullptr;
    TFormAttributes* formAttributes_ = nullptr;
    TFormFlipRot* formFlipRot_ = nullptr;
    TPrintDlg* printDlg_ = nullptr;
    TColorPicker* colorPicker_ = nullptr;
    bool colorMapShown_ = true;
    std::string selectedTool_ = "freehand";
    History history_;
    RecentFiles* recentFiles_ = nullptr;
    RecoveryWriter* recovery_ = nullptr;
    QActionGroup* toolActions_ = nullptr;
    TToolOptions* toolOptions_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    LongWork* longWork_ = nullptr;
    // The canvas's hidden tool windows. Declared after the painting: their
    // background work reads it, so they must go first.
    std::unique_ptr<TQuickPreviewF> previewF_;
    std::unique_ptr<TZirovavEffectsF> effectsF_;
    std::unique_ptr<TZirovavQBF> backdropsF_;

    QRect firstMainGeometry_;
    QHash<QString, QPoint> firstPlaces_;  // by window name

    QString documentName_ = kNewPainting;
    Colour foreColour_ = kBlack;
    Colour backColour_ = kWhite;
    BrushStyle savedFillStyle_ = BrushStyle::Solid;
    PenStyle savedLineStyle_ = PenStyle::Solid;
    int savedLineWidth_ = 1;
    // The canvas's pen and brush as the bars last showed them.
    DrawingStyle shownStyle_{};
};

// The file-name part of a path: everything up to and including the last
// separator removed.
QString FileNamePart(const QString& path);

}  // namespace dotsmith::ui
