#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "app/PaintingOwner.h"
#include "canvas/CanvasOverlay.h"
#include "canvas/CanvasPointerTool.h"
#include "text/TextRender.h"

namespace dotsmith::ui {

class TextOptions;

// The text tool: a click places a text box (a drag gives it a width), which
// is edited on the canvas and shown with the engine's own rendering until it
// is committed into the painting (Ctrl+Enter, a click outside, another tool:
// one undo step) or dropped (Escape, Undo).
class TextBox : public CanvasPointerTool, public PendingEdit, public CanvasOverlay {
public:
    static constexpr double kGrip = 4;  // screen pixels around the frame that move or size the box

    TextBox(PaintingOwner& owner, const TextOptions& options, std::function<Colour()> ink, std::function<Colour()> paper);
    ~TextBox() override;

    bool IsOpen() const { return open_; }
    const QString& Text() const { return text_; }
    int CursorPosition() const { return cursor_; }
    Point At() const { return at_; }
    // The options changed: the open box takes the new style.
    void Restyle();

    void Press(const CanvasPointer& pointer) override;
    void Move(const CanvasPointer& pointer) override;
    void Release(const CanvasPointer& pointer) override;
    Qt::CursorShape Cursor(const CanvasPointer& pointer) const override;
    bool TakesKey(const QKeyEvent& event) const override;
    bool EditsText() const override { return open_; }
    void Key(QKeyEvent& event) override;
    void InputMethod(QInputMethodEvent& event) override;

    void Commit() override;
    void Cancel() override;

    QRect Bounds(const CanvasWidget& view) const override;
    void Paint(QPainter& painter, const CanvasWidget& view) const override;

private:
    enum class Gesture { None, Place, MoveBox, SizeBox };

    void OpenAt(Point at, int width);
    void Close();
    void Rerender();
    QString Shown() const;
    void Insert(const QString& typed);
    void EraseSelectionOr(int direction);
    bool HasSelection() const { return anchor_ != cursor_; }
    void MoveCursor(int to, bool extend);
    int Step(int from, int direction) const;
    int LineStart(int index) const;
    int LineEnd(int index) const;
    // The x of a place in its line, and the place in a line nearest an x, in picture pixels.
    double XOf(int index) const;
    int IndexAt(double x, double y) const;
    QRectF BoxArea() const;
    bool OnFrame(const CanvasPointer& pointer) const;
    bool OnSizeGrip(const CanvasPointer& pointer) const;

    PaintingOwner& owner_;
    const TextOptions& options_;
    std::function<Colour()> ink_;
    std::function<Colour()> paper_;
    std::unique_ptr<TextRenderer> renderer_;

    bool open_ = false;
    Point at_{};
    int boxWidth_ = 0;  // 0: as wide as the longest line
    QString text_;
    QString preedit_;
    int cursor_ = 0;
    int anchor_ = 0;
    TextImage image_;
    QImage shown_;

    Gesture gesture_ = Gesture::None;
    CanvasPointer start_;
    Point startAt_{};
    int startWidth_ = 0;
};

}  // namespace dotsmith::ui
