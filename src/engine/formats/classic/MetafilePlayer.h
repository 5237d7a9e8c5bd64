#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "surface/Bitmap.h"
#include "surface/Surface.h"
#include "core/Geometry.h"

namespace dotsmith {

// Plays the drawing records of Windows metafiles (WMF and EMF) onto a white
// bitmap through our own Surface: pens, brushes, lines, rectangles,
// ellipses, arcs, polygons, polylines, Bézier curves and device-independent
// bitmaps. The record parsers translate their records into these calls.
class MetafilePlayer {
public:
    // Pen and brush styles as metafiles number them.
    struct PenRecord {
        uint32_t style = 0;
        int width = 0;  // logical units
        Colour colour = kBlack;
    };
    struct BrushRecord {
        uint32_t style = 0;
        Colour colour = kWhite;
        uint32_t hatch = 0;
    };

    // The rectangle of a corner and a size, which hostile files make as
    // large as they like: kept within the range the mapping clamps to.
    static Rect Box(Point origin, Point size);

    // A white picture of the metafile's natural size.
    MetafilePlayer(int width, int height);

    // Logical to device mapping: window origin and extent map onto the
    // viewport's; device pixels are then offset by -deviceOrigin.
    void SetWindowOrigin(Point p) { windowOrigin_ = p; }
    void SetWindowExtent(Point e);
    void SetViewportOrigin(Point p) { viewportOrigin_ = p; }
    void SetViewportExtent(Point e);
    void SetDeviceOrigin(Point p) { deviceOrigin_ = p; }

    // The object table: pens and brushes live in numbered slots; other kinds
    // of objects take a slot too, so that later numbers stay right.
    void CreatePen(size_t slot, const PenRecord& pen);
    void CreateBrush(size_t slot, const BrushRecord& brush);
    void CreateOther(size_t slot);
    // WMF puts each new object in the lowest free slot.
    size_t LowestFreeSlot() const;
    void Select(size_t slot);
    void SelectStock(uint32_t index);
    void Delete(size_t slot);

    void MoveTo(Point p);
    void LineTo(Point p);
    void Rectangle(Rect r);
    void RoundRect(Rect r, Point corner);
    void Ellipse(Rect r);
    enum class ArcKind { Arc, Chord, Pie };
    void Arc(ArcKind kind, Rect r, Point start, Point end);
    void Polygon(std::span<const Point> points);
    void Polyline(std::span<const Point> points);
    void PolyBezier(std::span<const Point> points);
    // source (a packed DIB: header, colours, pixels) cut to srcRect and
    // stretched onto dest (logical). As in the DIB itself, srcRect counts
    // rows from the bottom unless the DIB is stored top down.
    void DrawDib(Rect dest, std::span<const uint8_t> source, Rect srcRect);

    Bitmap TakePicture();

private:
    struct Object {
        enum class Kind { Free, Pen, Brush, Other } kind = Kind::Free;
        PenRecord pen;
        BrushRecord brush;
    };

    Point Device(Point logical) const;
    Rect Device(Rect logical) const;
    std::vector<Point> Device(std::span<const Point> logical) const;
    void ApplyPen(const PenRecord& pen);
    void ApplyBrush(const BrushRecord& brush);
    Object& Slot(size_t slot);

    Bitmap picture_;
    Surface surface_;
    std::vector<Object> objects_;
    Point windowOrigin_{}, windowExtent_{1, 1};
    Point viewportOrigin_{}, viewportExtent_{1, 1};
    Point deviceOrigin_{};
};

}  // namespace dotsmith
