/*
 * Keeps selected or pasted pixels floating over the painting as a canvas overlay until they are
 * committed. LiftFrom or Paste fill lifted_ and set the starting placement; Place and
 * ReplaceLifted change the placement; CommitInto writes the hole and the placed pixels into the
 * picture, returns the new selection and then calls Drop. Placed() resamples lifted_ for the
 * current placement into placed_ and placedImage_. It caches the result against placedFor_, and
 * every change to the pixels or the resampling resets that cache. Handles 0–7 run clockwise from
 * the top-left corner, and 8 is the turning handle. HandlePoint turns them about the placement's
 * centre, and HandleAt, Bounds and Paint all rely on it.
 */
#include "selection/FloatingSelection.h"

#include <QPainter>
#include <QPen>
#include <cmath>

#include "canvas/CanvasWidget.h"
#include "canvas/DrawImage.h"
#include "canvas/PaintingCommands.h"
#include "selection/SelectionEdits.h"

namespace dotsmith::ui {

namespace {

// Unturned and unscaled: a 50 by 30 area at (10, 20) gives the placement (10, 20, 50, 30, angle
// 0).
FloatPlacement PlacementOf(const Rect& area) {
    return {double(area.left), double(area.top), double(area.Width()), double(area.Height()), 0};
}

// Pixels and coverage as an image that keeps the coverage as its alpha.
QImage ImageOf(const Bitmap& pixels, const std::vector<uint8_t>& coverage) {
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.Height(); ++y) {
        const uint8_t* source = pixels.ScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.Width(); ++x, source += 3) {
            // The source stores 3 bytes per pixel in blue, green, red order; coverage is row-major
            // with the bitmap's width, and it becomes the alpha.
            row[x] = qRgba(source[2], source[1], source[0], coverage[size_t(y) * size_t(pixels.Width()) + size_t(x)]);
        }
    }
    return image;
}

QRectF WidgetArea(const Rect& area, double zoom) {
    return {area.left * zoom, area.top * zoom, area.Width() * zoom, area.Height() * zoom};
}

}  // namespace

void FloatingSelection::LiftFrom(const Bitmap& picture, const SelectionMask& mask, std::optional<Colour> holeColour) {
    // origin_ keeps the starting placement so that CommitInto can tell whether the float was ever
    // changed.
    lifted_ = LiftSelection(picture, mask);
    origin_ = placement_ = PlacementOf(lifted_.area);
    pasted_.reset();
    hole_.reset();
    holeImage_ = {};
    if (holeColour) MakeHoleImage(mask, *holeColour);
    // Forces the next Placed() call to resample the new pixels.
    placedFor_.reset();
    // An empty lift leaves the float inactive, so Bounds and Paint draw nothing.
    active_ = !lifted_.area.IsEmpty();
}

void FloatingSelection::Paste(const Bitmap& pasted, const std::vector<uint8_t>& coverage) {
    lifted_ = {pasted.Bounds(), pasted, coverage};
    origin_ = placement_ = PlacementOf(lifted_.area);
    // Kept so that an unchanged paste commits through PasteAtOrigin.
    pasted_ = pasted;
    hole_.reset();
    holeImage_ = {};
    placedFor_.reset();
    active_ = !pasted.IsEmpty();
}

void FloatingSelection::MakeHoleImage(const SelectionMask& mask, Colour colour) {
    hole_ = mask;
    holeColour_ = colour;
    const Rect area = mask.Bounds();
    const Colour rgb = ColorToRGB(colour);
    holeImage_ = QImage(area.Width(), area.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < area.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(holeImage_.scanLine(y));
        // Mask rows span the whole picture, so they are offset to the bounds' left edge.
        const uint8_t* coverage = mask.Row(area.top + y) + area.left;
        // The colour goes through ColorToRGB before being split into channels; the mask's coverage
        // is the alpha, so partly covered pixels show the hole partly.
        for (int x = 0; x < area.Width(); ++x) row[x] = qRgba(RedOf(rgb), GreenOf(rgb), BlueOf(rgb), coverage[x]);
    }
}

void FloatingSelection::SetResampling(Resampling resampling) {
    // Setting the same resampling again keeps the cached placed pixels.
    if (resampling == resampling_) return;
    resampling_ = resampling;
    placedFor_.reset();
}

// Leaves the cache as it is; Placed() decides from placedFor_ whether to reuse it or rebuild it.
void FloatingSelection::Place(const FloatPlacement& placement) { placement_ = placement; }

void FloatingSelection::ReplaceLifted(CoveredPixels lifted, const FloatPlacement& placement) {
    lifted_ = std::move(lifted);
    placement_ = placement;
    // A flipped or turned paste no longer takes the plain-paste path in CommitInto.
    pasted_.reset();
    placedFor_.reset();
}

const CoveredPixels& FloatingSelection::Placed() const {
    // When IsShiftOf accepts the new placement, only the cached area moves, by rounded offsets,
    // and placedImage_ is kept. Moving left from 10.0 to 13.4 moves the area by 3 pixels.
    if (placedFor_ && placement_.IsShiftOf(*placedFor_)) {
        const int dx = int(std::lround(placement_.left - placedFor_->left));
        const int dy = int(std::lround(placement_.top - placedFor_->top));
        placed_.area = {placed_.area.left + dx, placed_.area.top + dy, placed_.area.right + dx, placed_.area.bottom + dy};
    } else {
        placed_ = PlacePixels(lifted_, placement_, resampling_);
        placedImage_ = ImageOf(placed_.pixels, placed_.coverage);
    }
    // Recorded after each call, so the next shift is measured from this placement.
    placedFor_ = placement_;
    return placed_;
}

SelectionMask FloatingSelection::CommitInto(TkryDrawImage& canvas) {
    Bitmap& picture = canvas.Picture();
    // An unmoved paste uses PasteAtOrigin; any move, scale or turn fills the hole and composites
    // the placed pixels.
    if (pasted_ && placement_ == origin_) {
        PasteAtOrigin(canvas, *pasted_);
    } else {
        // The hole is filled first, so placed pixels that overlap their old spot land on top of
        // it.
        if (hole_) FillSelection(picture, *hole_, holeColour_);
        CompositeOver(picture, Placed());
    }
    // What the placed pixels cover is the selection now.
    const CoveredPixels& placed = Placed();
    // The new mask spans the picture, and only the part of the placed area inside it is copied, so
    // pixels moved off the canvas drop out of the selection.
    SelectionMask covered(picture.Width(), picture.Height());
    const Rect inside = Intersection(placed.area, picture.Bounds());
    for (int y = inside.top; y < inside.bottom; ++y) {
        uint8_t* row = covered.MutableRow(y);
        for (int x = inside.left; x < inside.right; ++x) row[x] = placed.CoverageAt(x - placed.area.left, y - placed.area.top);
    }
    // The mask's bounds are recomputed after its rows are written directly.
    covered.FindBounds();
    // Drop runs last because it clears the placed pixels read just above.
    Drop();
    return covered;
}

void FloatingSelection::Drop() {
    active_ = false;
    lifted_ = {};
    placed_ = {};
    placedFor_.reset();
    placedImage_ = {};
    hole_.reset();
    holeImage_ = {};
    pasted_.reset();
}

QPointF FloatingSelection::HandleSigns(int handle) {
    static constexpr std::array<std::array<double, 2>, 9> kSigns{
        {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}}};
    // Handle 8 shares the top middle's signs; HandlePoint then lifts it above the edge.
    return {kSigns[size_t(handle)][0], kSigns[size_t(handle)][1]};
}

QPointF FloatingSelection::HandlePoint(int handle, const CanvasWidget& view) const {
    const QPointF signs = HandleSigns(handle);
    double localX = signs.x() * placement_.width / 2;
    double localY = signs.y() * std::abs(placement_.height) / 2;
    // Dividing by zoom keeps the turning handle 24 screen pixels above the edge: at zoom 2 that is
    // 12 picture pixels.
    if (handle == kRotateHandle) localY -= kRotateReach / view.Zoom();
    // Turns the local offset by the placement's angle and adds the centre, giving picture
    // coordinates.
    const double c = std::cos(placement_.angle), s = std::sin(placement_.angle);
    return {placement_.CentreX() + localX * c - localY * s, placement_.CentreY() + localX * s + localY * c};
}

// The nearest grip within reach: on a small box the grips stand close together.
int FloatingSelection::HandleAt(QPointF widgetPoint, const CanvasWidget& view) const {
    int nearest = -1;
    // The reach is kHandleRadius + 2, that is 6 screen pixels, measured as a square (the larger
    // axis distance).
    double nearestDistance = kHandleRadius + 2;
    for (int handle = 0; handle <= kRotateHandle; ++handle) {
        const QPointF offset = HandlePoint(handle, view) * view.Zoom() - widgetPoint;
        const double distance = std::max(std::abs(offset.x()), std::abs(offset.y()));
        // With <=, a later handle wins a tie, so the turning handle, checked last, beats the top
        // middle grip.
        if (distance <= nearestDistance) {
            nearest = handle;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool FloatingSelection::Covers(double pictureX, double pictureY) const {
    const double dx = pictureX - placement_.CentreX(), dy = pictureY - placement_.CentreY();
    const double c = std::cos(placement_.angle), s = std::sin(placement_.angle);
    // Turns the point back into the box's own frame, then tests it against the half sizes.
    const double localX = dx * c + dy * s, localY = -dx * s + dy * c;
    return std::abs(localX) <= std::abs(placement_.width) / 2 && std::abs(localY) <= std::abs(placement_.height) / 2;
}

QRect FloatingSelection::Bounds(const CanvasWidget& view) const {
    if (!active_) return {};
    QRectF area = WidgetArea(Placed().area, view.Zoom());
    // The hole is drawn too, so its area has to be repainted along with the pixels.
    if (hole_) area |= WidgetArea(hole_->Bounds(), view.Zoom());
    for (int handle = 0; handle <= kRotateHandle; ++handle) {
        const QPointF at = HandlePoint(handle, view) * view.Zoom();
        // Each grip is padded by its radius, so a grip outside the box is still repainted.
        area |= QRectF(at, at).adjusted(-kHandleRadius, -kHandleRadius, kHandleRadius, kHandleRadius);
    }
    return area.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void FloatingSelection::Paint(QPainter& painter, const CanvasWidget& view) const {
    if (!active_) return;
    const double zoom = view.Zoom();
    painter.save();
    // The hole is drawn first, under the placed pixels.
    if (hole_) painter.drawImage(WidgetArea(hole_->Bounds(), zoom), holeImage_);
    const CoveredPixels& placed = Placed();
    // Placed() also brings placedImage_ up to date, so it must run before this draw.
    painter.drawImage(WidgetArea(placed.area, zoom), placedImage_);
    // The placed box and its grips.
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF box;
    // Corners 0, 2, 4 and 6 in clockwise order trace the turned box.
    for (const int corner : {0, 2, 4, 6}) box << HandlePoint(corner, view) * zoom;
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPolygon(box);
    // Black dashes over solid white keep the outline visible on dark and light pictures.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawPolygon(box);
    const QPointF top = HandlePoint(1, view) * zoom;
    const QPointF turn = HandlePoint(kRotateHandle, view) * zoom;
    // The stalk is drawn with the dashed pen that is still set.
    painter.drawLine(top, turn);
    painter.setPen(QPen(Qt::black, 1));
    for (int handle = 0; handle <= kRotateHandle; ++handle) {
        const QPointF at = HandlePoint(handle, view) * zoom;
        // The turning handle is a yellow circle; the other grips are white squares.
        painter.setBrush(handle == kRotateHandle ? QColor(255, 220, 0) : QColor(Qt::white));
        const QRectF grip(at.x() - kHandleRadius, at.y() - kHandleRadius, 2 * kHandleRadius, 2 * kHandleRadius);
        if (handle == kRotateHandle) {
            painter.drawEllipse(grip);
        } else {
            painter.drawRect(grip);
        }
    }
    painter.restore();
}

}  // namespace dotsmith::ui
