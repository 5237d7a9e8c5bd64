#pragma once
#include <QString>
#include <array>
#include <memory>

#include "app/commands/CommandFamily.h"
#include "selection/SelectionTools.h"

class QAction;
class QActionGroup;

namespace dotsmith::ui {

class SelectionOptions;

// The selection: the four selection tools of the Tools menu and their
// options, the Select menu, and what the clipboard and the Image menu do
// with a selection or with floating pixels.
class SelectCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit SelectCommands(TMainForm& window);
    ~SelectCommands() override;
    std::vector<MenuCommand> MenuCommands() override;

    SelectionTools& Tools() { return *tools_; }
    void ChooseTool(SelectionTool tool);
    bool HasSelection() const;
    bool Floating() const;

    void SelectAll();
    void SelectNone();
    void InvertSelection();
    void CropToSelection();
    void Autocrop();
    void DeleteSelection();
    void FillSelection();
    void GrowSelection();
    void ShrinkSelection();
    void FeatherSelection();

    // The clipboard with a selection: its bounding box with the unselected
    // pixels transparent; Cut leaves the background colour behind.
    void CopySelection();
    void CutSelection();
    // A picture from the clipboard floats at the top-left corner, its
    // coverage the alpha of the clipboard's image when that is the picture.
    void PasteFloating(const Bitmap& picture, const QImage& image);
    // Image > Resize and Flip/Rotate on the floating pixels.
    void ResizeFloating(int width, int height);
    void FlipOrRotateFloating(const std::string& operation);

private:
    void FillToolEntries(QMenu& menu);
    void AddKeys();
    void LeaveSelectionTools();
    // Runs edit on the selection, shows it and takes the painting's pixels as one step when stepName is set.
    void ChangeSelection(const std::function<void(SelectionMask&)>& edit);

    TMainForm& window_;
    SelectionOptions* options_;
    std::unique_ptr<SelectionTools> tools_;
    std::array<QAction*, 4> toolActions_{};
    std::vector<QAction*> keys_;
};

}  // namespace dotsmith::ui
