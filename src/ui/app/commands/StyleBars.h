#pragma once
#include "app/commands/CommandFamily.h"
#include "surface/Surface.h"

class QButtonGroup;
class QSpinBox;
class QToolBar;

namespace dotsmith::ui {

class TMainForm;

// The fill and line bars over the work area, and the drawing state that
// New and Load carry over: the styles and width the bars last set.
class StyleBars : public CommandFamily {
    Q_OBJECT
public:
    explicit StyleBars(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override { return {}; }

    void SaveDrawingState();
    void RestoreDrawingState();
    // The bars follow what a tool changed of the canvas's pen and brush.
    void ShowCanvasStyle();

private:
    struct DrawingStyle {
        int penWidth;
        PenStyle penStyle;
        BrushStyle brushStyle;
    };
    void BuildStyleBars();
    QToolBar* NewStyleBar(const QString& caption, const char* objectName);
    DrawingStyle CanvasStyle() const;
    void PenSizeChange();
    void SetPenStyle(int button);
    void SetBrushStyle(int button);

    TMainForm& window_;
    QSpinBox* penSize_ = nullptr;
    QButtonGroup* penStyleButtons_ = nullptr;
    QButtonGroup* brushStyleButtons_ = nullptr;
    BrushStyle savedFillStyle_ = BrushStyle::Solid;
    PenStyle savedLineStyle_ = PenStyle::Solid;
    int savedLineWidth_ = 1;
    // The canvas's pen and brush as the bars last showed them.
    DrawingStyle shownStyle_{};
};

}  // namespace dotsmith::ui
