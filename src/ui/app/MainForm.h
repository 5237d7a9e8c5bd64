#pragma once
#include <QMainWindow>
#include <QString>
#include <array>
#include <vector>

#include "app/PaintingOwner.h"
#include "app/commands/CommandFamily.h"
#include "canvas/CanvasHost.h"

class QLabel;
class QScrollArea;

namespace dotsmith::ui {

class CanvasWidget;

// The main window composes: the painting's owner, the work area that shows
// it, the colour swatches, the status bar, and the command families, whose
// menu tables make the menus. It is the canvas's host and the hub through
// which the tool windows reach the painting.
class TMainForm : public QMainWindow, public CanvasHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    PaintingOwner& Owner() { return *owner_; }
    TkryDrawImage& Painting() { return owner_->Canvas(); }
    CanvasWidget& PaintingView() { return *paintingView_; }
    QScrollArea& WorkArea() { return *scrollBox_; }
    QString DocumentName() const { return owner_->Name(); }
    Colour ForegroundColour() const { return foreColour_; }
    Colour BackgroundColour() const { return backColour_; }
    void SetForegroundColour(Colour c) { foreColour_ = c; }
    void SetBackgroundColour(Colour c) { backColour_ = c; }

    // The command families.
    FileCommands& Files() { return *files_; }
    RecoveryCommands& Recovery() { return *recovery_; }
    HistoryCommands& Steps() { return *history_; }
    ImageCommands& Image() { return *image_; }
    ViewCommands& View() { return *view_; }
    ToolWindowCommands& Windows() { return *windows_; }
    StyleBars& Styles() { return *styles_; }
    PrintCommands& Printing() { return *printing_; }
    ToolCommands& ToolMenu() { return *tools_; }
    SelectCommands& Selections() { return *select_; }

    // Refreshes the swatches, the caption and status panels 0, 2 and 3.
    void UpdateProg();
    // The text of status panel 0..3; panel 1 shows the pointer.
    QString StatusText(int panel) const;
    void SelectTool(const std::string& toolName);
    QAction* MenuAction(const char* objectName) const;
    // The name a step made by a menu command carries: its caption without
    // the mnemonic and the dots ("Create New", "Resize").
    QString CommandStepName(const char* objectName) const;

    // CanvasHost
    void ShowMessage(const std::string& text) override;
    void WarpPointer(Point picturePoint) override;
    void Clicked() override;
    void PointerMoved(ShiftState shift, int x, int y) override;
    void ShowPreview(const Bitmap& picture) override;
    void ShowPreview(Bitmap&& picture) override;
    void ShowWindow(CanvasWindow which) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWorkArea();
    void BuildColourPanel();
    void BuildStatusBar();
    void ComposeFamilies();
    void BuildMenus();
    void PaintSwatches();

    PaintingOwner* owner_;
    CanvasWidget* paintingView_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QLabel* foreSwatch_ = nullptr;
    QLabel* backSwatch_ = nullptr;
    std::array<QLabel*, 4> statusPanels_{};
    Colour foreColour_ = kBlack;
    Colour backColour_ = kWhite;

    std::vector<CommandFamily*> families_;  // in the order their entries share a place
    FileCommands* files_ = nullptr;
    RecoveryCommands* recovery_ = nullptr;
    HistoryCommands* history_ = nullptr;
    ImageCommands* image_ = nullptr;
    ViewCommands* view_ = nullptr;
    ToolWindowCommands* windows_ = nullptr;
    StyleBars* styles_ = nullptr;
    PrintCommands* printing_ = nullptr;
    ToolCommands* tools_ = nullptr;
    SelectCommands* select_ = nullptr;
};

// The file-name part of a path: everything up to and including the last
// separator removed.
QString FileNamePart(const QString& path);

}  // namespace dotsmith::ui
