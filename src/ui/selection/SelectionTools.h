#pragma once
#include <QPainterPath>
#include <QString>
#include <functional>
#include <vector>

#include "app/PaintingOwner.h"
#include "canvas/CanvasPointerTool.h"
#include "selection/FloatingSelection.h"
#include "selection/MarchingOutline.h"
#include "selection/SelectionShapes.h"

namespace dotsmith::ui {

class SelectionOptions;

enum class SelectionTool { Rectangle, Ellipse, Free, Wand };

// The selection tools on the canvas: dragging a rectangle or an ellipse,
// drawing a free outline, clicking with the magic wand, and moving, scaling
// and turning the selected pixels once lifted. The lifted pixels float until
// Enter, a click outside or another tool commits them (one undo step) or
// Escape or Undo puts them back.
class SelectionTools : public CanvasPointerTool, public PendingEdit {
public:
    SelectionTools(PaintingOwner& owner, const SelectionOptions& options, std::function<Colour()> background,
                   QObject* parent);
    ~SelectionTools() override;

    void Choose(SelectionTool tool);
    SelectionTool Chosen() const { return tool_; }

    void Press(const CanvasPointer& pointer) override;
    void Move(const CanvasPointer& pointer) override;
    void Release(const CanvasPointer& pointer) override;
    void DoubleClick(const CanvasPointer& pointer) override;
    Qt::CursorShape Cursor(const CanvasPointer& pointer) const override;

    // Enter: closes a free outline, else commits the floating pixels. False when neither was open.
    bool Finish();
    // Escape: drops a free outline, else puts the floating pixels back.
    bool Abandon();
    // Moves the selected pixels by whole pixels, lifting them first.
    void Nudge(int dx, int dy);

    // Lifts the selected pixels, leaving a hole in the background colour or, for a copy, none.
    void Lift(bool copy);
    // A pasted picture floats at the top-left corner, its coverage from its alpha.
    void FloatPasted(const Bitmap& picture, const std::vector<uint8_t>& coverage, const QString& stepName);
    FloatingSelection& Floating() { return floating_; }
    // The floating pixels changed outside the tools (resized, flipped).
    void FloatingChanged();

    // Shows the painting's selection as it now stands.
    void ShowSelection();
    const MarchingOutline& Outline() const { return *outline_; }

    void Commit() override;
    void Cancel() override;

private:
    enum class Gesture { None, Shape, Lasso, Move, Scale, Rotate };

    SelectMode ModeFor(Qt::KeyboardModifiers modifiers) const;
    void PressOnFloating(const CanvasPointer& pointer);
    void PutShape(SelectionMask shape, SelectMode mode);
    QPainterPath DraggedShape(const CanvasPointer& to) const;
    Rect DraggedBox(const CanvasPointer& to) const;
    void CloseLasso();
    void ShowLasso(const CanvasPointer* pointer);
    FloatPlacement Scaled(const CanvasPointer& pointer) const;
    FloatPlacement Turned(const CanvasPointer& pointer) const;
    void ShowFloating();

    PaintingOwner& owner_;
    const SelectionOptions& options_;
    std::function<Colour()> background_;
    MarchingOutline* outline_;
    FloatingSelection floating_;
    QString floatStep_;
    SelectionTool tool_ = SelectionTool::Rectangle;

    Gesture gesture_ = Gesture::None;
    CanvasPointer start_;
    SelectMode startMode_ = SelectMode::Replace;
    bool moved_ = false;
    int handle_ = -1;
    FloatPlacement startPlacement_;
    std::vector<EdgePoint> lasso_;
    bool lassoDragged_ = false;
};

}  // namespace dotsmith::ui
