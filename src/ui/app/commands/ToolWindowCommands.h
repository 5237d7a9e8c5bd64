#pragma once
#include <QHash>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

#include "app/commands/CommandFamily.h"
#include "canvas/CanvasHost.h"

namespace dotsmith::ui {

class TColorPicker;
class TMainForm;
class TQuickPreviewF;
class TToolBox;
class TToolOptions;
class TZirovavEffectsF;
class TZirovavQBF;

// The tool windows: the colour map, the tool box and Tool Options under
// View, the effects, backdrop and preview windows the canvas opens, and
// their layout, kept between runs and reset by View > Reset Layout.
class ToolWindowCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit ToolWindowCommands(TMainForm& window);
    ~ToolWindowCommands() override;
    std::vector<MenuCommand> MenuCommands() override;
    // Shows the windows where the last run left them; once the menus exist.
    void Start();

    TColorPicker* ColorPicker() const { return colorPicker_; }
    bool ColorMapShown() const { return colorMapShown_; }
    TToolBox* ToolBox() const { return toolBox_; }
    bool ToolBoxShown() const { return toolBoxShown_; }
    TToolOptions& ToolOptions() { return *toolOptions_; }
    TQuickPreviewF& PreviewWindow() { return *previewF_; }
    TZirovavEffectsF& EffectsWindow() { return *effectsF_; }
    TZirovavQBF& BackdropWindow() { return *backdropsF_; }

    void ColorMap1Click();
    void ViewToolBox();
    void ViewToolOptionsClick();
    void ViewResetLayoutClick();
    // The windows' own close buttons: their View entries lose the check mark.
    void ColorMapClosed();
    void ToolBoxClosed();
    void CreateColorPicker();
    void CreateToolBox();
    // Moves the tool box down clear of the colour map's frame where the two
    // overlap; runs once the window manager has framed both.
    void KeepToolBoxClearOfColorMap();
    // The layout and the Tool Options values, kept in the settings between
    // runs: saved when the window closes, taken up at start.
    void SaveLayout() const;

    void ShowPreview(Bitmap&& picture);
    void ShowWindow(CanvasWindow which);

private:
    void ClosedByItsButton(const char* entry, bool& shown);
    void ToggleFromView(const char* entry, QWidget* window, bool& shown, void (ToolWindowCommands::*create)());
    std::vector<QWidget*> ToolWindows() const;
    void RememberFirstPlaces();
    // The layout of the last run; true when the tool box took its saved place.
    bool RestoreLayout();

    TMainForm& window_;
    TColorPicker* colorPicker_ = nullptr;
    bool colorMapShown_ = true;
    TToolBox* toolBox_ = nullptr;
    bool toolBoxShown_ = true;
    TToolOptions* toolOptions_ = nullptr;
    std::unique_ptr<TQuickPreviewF> previewF_;
    std::unique_ptr<TZirovavEffectsF> effectsF_;
    std::unique_ptr<TZirovavQBF> backdropsF_;
    QRect firstMainGeometry_;
    QHash<QString, QPoint> firstPlaces_;  // by window name
};

}  // namespace dotsmith::ui
