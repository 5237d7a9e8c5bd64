/*
 * Pointer events drive the selection tools through a small gesture machine: Press picks a Gesture
 * and records the start pointer, Move advances it, and Release finishes it. Finished shapes, wand
 * results and closed lassos all pass through PutShape, which feathers them and merges them into
 * the document's selection with the mode captured at the press. Lifting or pasting moves pixels
 * into floating_ and registers this object as the owner's pending edit; the owner's commit or
 * cancel then reaches Commit or Cancel. The marching outline shows either the document's selection
 * or the shape being dragged, and the floating pixels repaint as their own canvas overlay.
 */
#include "selection/SelectionTools.h"

#include <QLineF>
#include <cmath>
#include <numbers>

#include "canvas/CanvasWidget.h"
#include "selection/MaskFilters.h"
#include "selection/SelectionOptions.h"

namespace dotsmith::ui {

namespace {

// Turned rounds to multiples of this with Shift held: 0.3 rad / 0.2618 ≈ 1.15 rounds to 1, giving
// 0.2618 rad.
constexpr double kSnapAngle = std::numbers::pi / 12;  // 15 degrees
// Compared against the first lasso point scaled by the zoom, so the reach stays the same on screen
// at any zoom.
constexpr double kCloseDistance = 5;                   // screen pixels from the first point

EdgePoint PictureEdgePoint(const CanvasPointer& p) { return {p.pictureX, p.pictureY}; }

// p turned by angle about the origin.
QPointF Turn(QPointF p, double angle) {
    // Standard 2D rotation; a quarter turn (pi/2) takes (1, 0) to (0, 1).
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x() * c - p.y() * s, p.x() * s + p.y() * c};
}

}  // namespace

// The outline is parented to the given QObject rather than owned by this object, while floating_
// is an overlay on the view for this object's whole lifetime.
SelectionTools::SelectionTools(PaintingOwner& owner, const SelectionOptions& options, std::function<Colour()> background,
                               QObject* parent)
    : owner_(owner),
      options_(options),
      background_(std::move(background)),
      outline_(new MarchingOutline(owner.View(), parent)) {
    owner_.View().AddOverlay(floating_);
}

SelectionTools::~SelectionTools() {
    // When the floating pixels are what the owner holds as its pending edit, the owner is handed
    // null before this object goes.
    if (owner_.HasPendingEdit() && floating_.Active()) owner_.SetPendingEdit(nullptr);
    owner_.View().RemoveOverlay(floating_);
}

void SelectionTools::Choose(SelectionTool tool) {
    // Picking any tool but Free drops an unfinished lasso or puts floating pixels back; picking
    // Free again keeps them.
    if (tool != SelectionTool::Free) Abandon();
    tool_ = tool;
}

// Shift+Ctrl intersects, Shift adds, Ctrl subtracts, and no modifier uses the panel's mode. For
// the wand, Shift alone skips the add case and falls through to the panel's mode.
SelectMode SelectionTools::ModeFor(Qt::KeyboardModifiers modifiers) const {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (shift && ctrl) return SelectMode::Intersect;
    // The wand's Shift reaches every pixel of the colour instead.
    if (shift && tool_ != SelectionTool::Wand) return SelectMode::Add;
    if (ctrl) return SelectMode::Subtract;
    return options_.Mode();
}

void SelectionTools::Press(const CanvasPointer& pointer) {
    if (pointer.button != Qt::LeftButton) return;
    start_ = pointer;
    moved_ = false;
    if (floating_.Active()) {
        PressOnFloating(pointer);
        return;
    }
    const PaintingDocument& document = owner_.Document();
    const Point pixel = pointer.Pixel();
    // The bounds check runs before At, and only coverage of 128 or more counts as inside.
    const bool insideSelection = document.HasSelection() && document.Picture().Contains(pixel.x, pixel.y) &&
                                 document.Selection().At(pixel.x, pixel.y) >= 128;
    // A press inside the selection lifts the pixels and starts a move, with Ctrl lifting a copy.
    // With Shift held, or with a lasso open, the press instead starts a new shape.
    if (tool_ != SelectionTool::Wand && lasso_.empty() && insideSelection &&
        !pointer.modifiers.testFlag(Qt::ShiftModifier)) {
        Lift(pointer.modifiers.testFlag(Qt::ControlModifier));
        // Read after Lift so the move is measured from the newly lifted placement.
        startPlacement_ = floating_.Placement();
        gesture_ = Gesture::Move;
        return;
    }
    // The mode is fixed at the press, so changing modifiers mid-drag does not change how the shape
    // combines.
    startMode_ = ModeFor(pointer.modifiers);
    switch (tool_) {
        case SelectionTool::Rectangle:
        case SelectionTool::Ellipse:
            gesture_ = Gesture::Shape;
            break;
        case SelectionTool::Free:
            gesture_ = Gesture::Lasso;
            if (!lasso_.empty()) {
                const QPointF first(lasso_.front().x, lasso_.front().y);
                // At zoom 4 the first point (10,10) sits at (40,40) on screen, so a click at
                // (43,44) is 5 away and closes the lasso. Closing also needs more than two points.
                if (QLineF(first * owner_.View().Zoom(), pointer.widget).length() <= kCloseDistance && lasso_.size() > 2) {
                    CloseLasso();
                    gesture_ = Gesture::None;
                    return;
                }
            }
            // Otherwise each click adds a vertex. lassoDragged_ is reset so that a release without
            // dragging leaves the lasso open.
            lasso_.push_back(PictureEdgePoint(pointer));
            lassoDragged_ = false;
            ShowLasso(nullptr);
            break;
        case SelectionTool::Wand: {
            const bool everywhere = pointer.modifiers.testFlag(Qt::ShiftModifier) && !pointer.modifiers.testFlag(Qt::ControlModifier);
            // The wand applies at once; with gesture None, the following Move and Release do
            // nothing to it.
            PutShape(WandMask(document.Picture(), pixel, options_.Tolerance(), everywhere), startMode_);
            gesture_ = Gesture::None;
            break;
        }
    }
}

void SelectionTools::PressOnFloating(const CanvasPointer& pointer) {
    startPlacement_ = floating_.Placement();
    handle_ = floating_.HandleAt(pointer.widget, owner_.View());
    // The rotate handle is tested first, so it wins over the scale test.
    if (handle_ == FloatingSelection::kRotateHandle) {
        gesture_ = Gesture::Rotate;
    } else if (handle_ >= 0) {
        gesture_ = Gesture::Scale;
    } else if (floating_.Covers(pointer.pictureX, pointer.pictureY)) {
        gesture_ = Gesture::Move;
    } else {
        // A click outside puts the pixels down where they stand.
        owner_.CommitPendingEdit();
        gesture_ = Gesture::None;
    }
}

void SelectionTools::Move(const CanvasPointer& pointer) {
    // moved_ stays true once the pointer has left the start pixel; movement within that pixel does
    // not count.
    moved_ = moved_ || pointer.Pixel() != start_.Pixel();
    switch (gesture_) {
        case Gesture::None:
            // Between clicks of a click-placed lasso, a rubber-band segment follows the pointer.
            if (!lasso_.empty()) ShowLasso(&pointer);
            break;
        case Gesture::Shape:
            outline_->ShowDraggedShape(DraggedShape(pointer));
            break;
        case Gesture::Lasso:
            // Points are only added once they are at least one picture pixel from the last one,
            // which keeps slow drags from piling up points.
            if (QLineF(QPointF(lasso_.back().x, lasso_.back().y), QPointF(pointer.pictureX, pointer.pictureY)).length() >= 1) {
                lasso_.push_back(PictureEdgePoint(pointer));
                lassoDragged_ = true;
            }
            ShowLasso(&pointer);
            break;
        case Gesture::Move: {
            FloatPlacement placement = startPlacement_;
            // Offsets are taken from the press, not summed per event, so rounding never drifts. A
            // move from x 10.2 to 13.7 is 3.5, rounded away from zero to 4.
            placement.left += std::round(pointer.pictureX - start_.pictureX);
            placement.top += std::round(pointer.pictureY - start_.pictureY);
            floating_.Place(placement);
            ShowFloating();
            break;
        }
        case Gesture::Scale:
            floating_.Place(Scaled(pointer));
            ShowFloating();
            break;
        case Gesture::Rotate:
            floating_.Place(Turned(pointer));
            ShowFloating();
            break;
    }
}

void SelectionTools::Release(const CanvasPointer& pointer) {
    if (pointer.button != Qt::LeftButton) return;
    // gesture_ is cleared before any branch, so every return below leaves no gesture running.
    const Gesture ended = std::exchange(gesture_, Gesture::None);
    if (ended == Gesture::Shape) {
        outline_->ShowDraggedShape({});
        if (!moved_) {
            // A click without a drag selects nothing, as it lets go of the selection.
            if (startMode_ == SelectMode::Replace) PutShape(SelectionMask(), SelectMode::Replace);
            return;
        }
        const Bitmap& picture = owner_.Document().Picture();
        const Rect box = DraggedBox(pointer);
        PutShape(tool_ == SelectionTool::Rectangle ? RectangleMask(picture.Width(), picture.Height(), box)
                                                   : EllipseMask(picture.Width(), picture.Height(), box, options_.Antialias()),
                 startMode_);
    } else if (ended == Gesture::Lasso && lassoDragged_) {
        CloseLasso();
    }
}

void SelectionTools::DoubleClick(const CanvasPointer&) {
    if (tool_ == SelectionTool::Free && !lasso_.empty()) CloseLasso();
}

Qt::CursorShape SelectionTools::Cursor(const CanvasPointer& pointer) const {
    if (!floating_.Active()) return Qt::CrossCursor;
    const int handle = floating_.HandleAt(pointer.widget, owner_.View());
    if (handle == FloatingSelection::kRotateHandle) return Qt::PointingHandCursor;
    if (handle >= 0) return Qt::SizeAllCursor;
    return floating_.Covers(pointer.pictureX, pointer.pictureY) ? Qt::OpenHandCursor : Qt::ArrowCursor;
}

Rect SelectionTools::DraggedBox(const CanvasPointer& to) const {
    const Point a = start_.Pixel(), b = to.Pixel();
    // Both end pixels are included and right/bottom are exclusive: dragging from (5,8) to (2,3)
    // gives {2,3,6,9}, a 4×6 box.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

QPainterPath SelectionTools::DraggedShape(const CanvasPointer& to) const {
    const Rect box = DraggedBox(to);
    QPainterPath path;
    const QRectF area(box.left, box.top, box.Width(), box.Height());
    if (tool_ == SelectionTool::Rectangle) {
        // The outline uses the same box as the final mask, in picture coordinates.
        path.addRect(area);
    } else {
        path.addEllipse(area);
    }
    return path;
}

void SelectionTools::PutShape(SelectionMask shape, SelectMode mode) {
    // Feathering is applied to the new shape alone, before it is combined with the selection.
    if (options_.FeatherRadius() > 0) FeatherSelection(shape, options_.FeatherRadius());
    PaintingDocument& document = owner_.Document();
    // A zero-width mask clears the whole selection, whatever the mode.
    if (shape.Width() == 0) {
        document.SelectNone();
    } else {
        document.Select(shape, mode);
    }
    ShowSelection();
}

void SelectionTools::ShowLasso(const CanvasPointer* pointer) {
    QPainterPath path;
    // Needs at least one point, and callers only call it once one is stored. The first lineTo has
    // zero length, and the optional pointer adds a trailing segment to its live position.
    path.moveTo(lasso_.front().x, lasso_.front().y);
    for (const EdgePoint& p : lasso_) path.lineTo(p.x, p.y);
    if (pointer) path.lineTo(pointer->pictureX, pointer->pictureY);
    outline_->ShowDraggedShape(path);
}

void SelectionTools::CloseLasso() {
    // lasso_ is emptied before PutShape, and the merge uses startMode_ from the press that began
    // the lasso.
    const std::vector<EdgePoint> outline = std::exchange(lasso_, {});
    outline_->ShowDraggedShape({});
    gesture_ = Gesture::None;
    const Bitmap& picture = owner_.Document().Picture();
    PutShape(PolygonMask(picture.Width(), picture.Height(), outline, options_.Antialias()), startMode_);
}

bool SelectionTools::Finish() {
    if (!lasso_.empty()) {
        CloseLasso();
        return true;
    }
    if (!floating_.Active()) return false;
    owner_.CommitPendingEdit();
    return true;
}

bool SelectionTools::Abandon() {
    if (!lasso_.empty()) {
        lasso_.clear();
        outline_->ShowDraggedShape({});
        gesture_ = Gesture::None;
        return true;
    }
    if (!floating_.Active()) return false;
    owner_.CancelPendingEdit();
    return true;
}

// With no floating pixels, the selection is first cut, not copied. Repeated nudges then move the
// same floating pixels further.
void SelectionTools::Nudge(int dx, int dy) {
    if (!floating_.Active()) {
        if (!owner_.Document().HasSelection()) return;
        Lift(false);
    }
    FloatPlacement placement = floating_.Placement();
    placement.left += dx;
    placement.top += dy;
    floating_.Place(placement);
    ShowFloating();
}

void SelectionTools::Lift(bool copy) {
    owner_.CommitPendingEdit();
    const PaintingDocument& document = owner_.Document();
    floating_.SetResampling(options_.Sampling());
    // A copy passes no colour, so nothing is cut. Otherwise background_ is asked now for the
    // colour of the hole.
    floating_.LiftFrom(document.Picture(), document.Selection(), copy ? std::nullopt : std::optional<Colour>(background_()));
    floatStep_ = QObject::tr("Move Selection");
    owner_.SetPendingEdit(this);
    // With pixels floating, ShowSelection hides the marching outline.
    ShowSelection();
    ShowFloating();
}

void SelectionTools::FloatPasted(const Bitmap& picture, const std::vector<uint8_t>& coverage, const QString& stepName) {
    owner_.CommitPendingEdit();
    floating_.SetResampling(options_.Sampling());
    floating_.Paste(picture, coverage);
    floatStep_ = stepName;
    owner_.SetPendingEdit(this);
    ShowSelection();
    ShowFloating();
}

void SelectionTools::FloatingChanged() { ShowFloating(); }

void SelectionTools::ShowFloating() { owner_.View().OverlayChanged(floating_); }

void SelectionTools::ShowSelection() {
    // While pixels float, their box stands for the selection.
    outline_->ShowSelection(floating_.Active() ? SelectionMask() : owner_.Document().Selection());
}

FloatPlacement SelectionTools::Scaled(const CanvasPointer& pointer) const {
    const FloatPlacement& from = startPlacement_;
    const QPointF signs = FloatingSelection::HandleSigns(handle_);
    const QPointF centre(from.CentreX(), from.CentreY());
    // In the box's own frame, the grip opposite the dragged one stays put.
    const QPointF local = Turn(QPointF(pointer.pictureX, pointer.pictureY) - centre, -from.angle);
    // The anchor is the grip opposite the dragged one. For signs (1,0) on a box 10×6 centred at
    // (20,20) with angle 0, the anchor is (-5,0). A pointer at (28,21) gives local (8,1) and width
    // 13, so the centre moves to (21.5,20) and the left edge stays at 15.
    const QPointF anchor(-signs.x() * from.width / 2, -signs.y() * from.height / 2);
    double width = signs.x() != 0 ? std::max(1.0, std::round(signs.x() * (local.x() - anchor.x()))) : from.width;
    double height = signs.y() != 0 ? std::max(1.0, std::round(signs.y() * (local.y() - anchor.y()))) : from.height;
    // With Shift on a corner grip, both sides take the larger of the two scale factors, which
    // keeps the aspect ratio.
    if (pointer.modifiers.testFlag(Qt::ShiftModifier) && signs.x() != 0 && signs.y() != 0) {
        const double factor = std::max(width / from.width, height / from.height);
        width = std::max(1.0, std::round(from.width * factor));
        height = std::max(1.0, std::round(from.height * factor));
    }
    const QPointF newCentre(signs.x() != 0 ? anchor.x() + signs.x() * width / 2 : 0,
                            signs.y() != 0 ? anchor.y() + signs.y() * height / 2 : 0);
    // The new centre, found in the box's frame, is turned back by the box angle and added to the
    // old centre.
    const QPointF placedCentre = centre + Turn(newCentre, from.angle);
    return {placedCentre.x() - width / 2, placedCentre.y() - height / 2, width, height, from.angle};
}

FloatPlacement SelectionTools::Turned(const CanvasPointer& pointer) const {
    FloatPlacement turned = startPlacement_;
    const QPointF centre(turned.CentreX(), turned.CentreY());
    const auto angleTo = [&](const CanvasPointer& p) { return std::atan2(p.pictureY - centre.y(), p.pictureX - centre.x()); };
    // The turn is the change in the pointer's angle about the box centre since the press, added to
    // the starting angle.
    turned.angle += angleTo(pointer) - angleTo(start_);
    if (pointer.modifiers.testFlag(Qt::ShiftModifier)) turned.angle = std::round(turned.angle / kSnapAngle) * kSnapAngle;
    return turned;
}

void SelectionTools::Commit() {
    if (!floating_.Active()) return;
    // The covered area returned by CommitInto becomes the new selection, and the named undo step
    // is recorded after that.
    SelectionMask covered = floating_.CommitInto(owner_.Canvas());
    owner_.Document().Select(std::move(covered));
    ShowFloating();
    owner_.CommitStep(floatStep_);
    ShowSelection();
}

void SelectionTools::Cancel() {
    floating_.Drop();
    ShowFloating();
    ShowSelection();
}

}  // namespace dotsmith::ui
