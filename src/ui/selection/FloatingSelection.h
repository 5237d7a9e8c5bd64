#pragma once
#include <QImage>
#include <QPointF>
#include <array>
#include <optional>

#include "canvas/CanvasOverlay.h"
#include "selection/FloatingPixels.h"
#include "selection/SelectionMask.h"

namespace dotsmith {
class TkryDrawImage;
}

namespace dotsmith::ui {

// Pixels lifted out of the painting (or pasted) that float above it while
// they are moved, scaled and turned. The painting keeps its pixels until the
// float is committed: the hole a move leaves and the pixels where they stand
// are shown as an overlay, so a save, an effect or a recovery copy never
// sees half of a move.
class FloatingSelection : public CanvasOverlay {
public:
    // The grips of the placed box: corners and edge middles (as signs of the
    // box's half-sizes), and the turning handle above the top edge.
    static constexpr int kRotateHandle = 8;
    static constexpr double kHandleRadius = 4;   // in screen pixels
    static constexpr double kRotateReach = 24;   // screen pixels above the top edge

    bool Active() const { return active_; }
    // Lifts the selected pixels; a move leaves its hole in holeColour, a copy none.
    void LiftFrom(const Bitmap& picture, const SelectionMask& mask, std::optional<Colour> holeColour);
    // A pasted picture at the top-left corner; committed unmoved it is drawn
    // exactly as a plain paste draws it.
    void Paste(const Bitmap& pasted, const std::vector<uint8_t>& coverage);
    void SetResampling(Resampling resampling);

    const FloatPlacement& Placement() const { return placement_; }
    void Place(const FloatPlacement& placement);
    // The lifted pixels changed (flipped, turned by whole quarters).
    const CoveredPixels& Lifted() const { return lifted_; }
    void ReplaceLifted(CoveredPixels lifted, const FloatPlacement& placement);

    // Puts the hole and the placed pixels into the painting; what they cover
    // becomes the selection. The float is then gone.
    SelectionMask CommitInto(TkryDrawImage& canvas);
    void Drop();

    // The handle under a widget point, or -1.
    int HandleAt(QPointF widgetPoint, const CanvasWidget& view) const;
    bool Covers(double pictureX, double pictureY) const;
    // Where a handle stands in picture coordinates.
    QPointF HandlePoint(int handle, const CanvasWidget& view) const;
    static QPointF HandleSigns(int handle);

    QRect Bounds(const CanvasWidget& view) const override;
    void Paint(QPainter& painter, const CanvasWidget& view) const override;

private:
    const CoveredPixels& Placed() const;
    void MakeHoleImage(const SelectionMask& mask, Colour colour);

    bool active_ = false;
    CoveredPixels lifted_;
    FloatPlacement origin_;
    FloatPlacement placement_;
    Resampling resampling_ = Resampling::Bilinear;
    std::optional<SelectionMask> hole_;
    Colour holeColour_ = 0;
    QImage holeImage_;
    std::optional<Bitmap> pasted_;
    // The placed pixels, kept while the float is only moved by whole pixels.
    mutable CoveredPixels placed_;
    mutable std::optional<FloatPlacement> placedFor_;
    mutable QImage placedImage_;
};

}  // namespace dotsmith::ui
