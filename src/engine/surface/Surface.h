#pragma once
#include <climits>
#include <span>
#include <utility>

#include "surface/Bitmap.h"
#include "surface/Coverage.h"
#include "core/Colour.h"
#include "core/Geometry.h"

namespace dotsmith {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
// Copy: the pen colour replaces the pixel. NotXor: pixel := ~(pixel ^ pen);
// drawing the same figure twice restores the pixels. MaskNotPen: pixel &= ~pen.
enum class PenMode { Copy, NotXor, MaskNotPen };
enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
// How Draw, StretchDraw and CopyRect combine source pixels with the target:
// SrcCopy replaces, SrcInvert xors, Whiteness writes white whatever the source.
enum class CopyMode { SrcCopy, SrcInvert, Whiteness };
enum class FloodFillMode { Surface, Border };

// How near a pixel must be to a flood fill's colour to count as that colour:
// every channel within tolerance (0 is the exact colour, 255 any colour).
// Everywhere takes every such pixel of the picture, connected or not.
struct FillMatch {
    int tolerance = 0;
    bool everywhere = false;
};

struct Pen {
    Colour color = kBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Colour color = kWhite;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// The drawing surface of one bitmap: a pen, a brush, a pen position and a copy
// mode, and the figures drawn with them.
//
// Pixel rules every figure keeps:
// - Figure boxes (Rectangle, Ellipse, RoundRect, Arc, Chord, Pie) exclude their
//   right and bottom edges; the corners may be given in any order.
// - LineTo leaves out the end pixel.
// - Each pixel of one figure (outline and fill together) is written exactly
//   once, so a figure drawn twice in NotXor restores the picture.
// - The pen mode applies to outlines and figure fills alike; FillRect and
//   FloodFill paint with the brush and ignore it.
// - 1-pixel dashed pens: dash 18 on 6 off, dot 3/3, dash-dot 9/6/3/6,
//   dash-dot-dot 9/3/3/3/3/3; the pattern runs on along a polyline. With a
//   solid brush the gaps take the brush colour, otherwise they are left alone.
// - Wider pens draw continuous lines with round ends and joins; InsideFrame
//   keeps the outline of a closed figure inside its box.
// - Hatch brushes are 8x8 patterns aligned to the bitmap's origin, drawn in
//   the brush colour; their gaps are left alone.
// - Everything is clipped to the bitmap; writes mark it modified and dirty.
// - Figures are clipped to the surface's clip as well; inside it they draw
//   the very pixels they draw without it.
class Surface {
public:
    explicit Surface(Bitmap& target) : target_(&target) {}

    Bitmap& Target() { return *target_; }
    const Bitmap& Target() const { return *target_; }
    void Retarget(Bitmap& target) { target_ = &target; }

    // Limits the figures (lines, boxes, ellipses, polygons, curves, arcs) to
    // clip; fills, flood fills and copies ignore it. Surfaces whose clips
    // hold separate rows can draw on one bitmap from several threads.
    void SetClip(const Rect& clip) { clip_ = clip; }
    // Where figures draw: the bitmap within the clip.
    Rect FigureArea() const { return Intersection(target_->Bounds(), clip_); }

    // From now on the area the figures paint is gathered rather than marked
    // on the bitmap, which a surface sharing the bitmap with other threads
    // must not touch; the bitmap's owner marks what TakePainted returns.
    void GatherPainted() { gathers_ = true; }
    Rect TakePainted() { return std::exchange(gathered_, Rect{}); }
    // Marks r changed by a figure: on the bitmap, or gathered.
    void MarkPainted(const Rect& r);

    const Pen& GetPen() const { return pen_; }
    void SetPen(const Pen& pen) { pen_ = pen; }
    void SetPenColor(Colour c) { pen_.color = c; }
    void SetPenWidth(int w) { pen_.width = w < 1 ? 1 : w; }
    void SetPenStyle(PenStyle s) { pen_.style = s; }
    void SetPenMode(PenMode m) { pen_.mode = m; }

    const Brush& GetBrush() const { return brush_; }
    void SetBrush(const Brush& brush) { brush_ = brush; }
    // A colour assigned while the brush is clear makes it solid.
    void SetBrushColor(Colour c);
    void SetBrushStyle(BrushStyle s) { brush_.style = s; }

    CopyMode GetCopyMode() const { return copyMode_; }
    void SetCopyMode(CopyMode m) { copyMode_ = m; }

    Point PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // Line from the pen position to (x, y), end pixel excluded; the pen moves there.
    void LineTo(int x, int y);

    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    // cornerWidth x cornerHeight is the size of the corner ellipse.
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    // Closed, even-odd filled.
    void Polygon(std::span<const Point> points);
    void Polyline(std::span<const Point> points);
    // Cubic segments through 3n + 1 points; fewer than 4 points draw nothing.
    void PolyBezier(std::span<const Point> points);
    // Box (x1,y1)-(x2,y2); the curve runs counter-clockwise on screen from the
    // ray towards (x3,y3) to the ray towards (x4,y4); equal rays give the whole ellipse.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // 4-connected. Surface: recolour the area of colour c that holds (x, y).
    // Border: fill outwards from (x, y) up to pixels of colour c.
    void FloodFill(int x, int y, Colour c, FloodFillMode mode, FillMatch match = {});
    void FillRect(const Rect& r);

    // Copies source's srcRect onto destRect of this surface under the copy
    // mode, scaling by nearest pixel when the sizes differ.
    void CopyRect(const Rect& destRect, const Bitmap& source, const Rect& srcRect);
    // Draws source with its top-left at (x, y), skipping its transparent
    // colour when it is transparent.
    void Draw(int x, int y, const Bitmap& source);
    // Nearest source pixel; a rectangle given right-to-left (bottom-to-top)
    // draws mirrored.
    void StretchDraw(const Rect& destRect, const Bitmap& source);
    // Copies srcRect of source onto destRect, replacing pixels of colour
    // replaced by the brush.
    void BrushCopy(const Rect& destRect, const Bitmap& source, const Rect& srcRect, Colour replaced);

    Colour Pixel(int x, int y) const { return target_->Pixel(x, y); }
    void SetPixel(int x, int y, Colour c) { target_->SetPixel(x, y, c); }

    // Resizes the bitmap, keeping the top-left pixels; the added area is
    // white, then filled with the brush unless the brush is clear.
    void SetSize(int width, int height);

    // The pixels the last figure covered, in row order, each with what
    // painted it; valid until the next figure.
    std::span<const Span> LastFigure() { return figure_.Resolve(); }

private:
    // Forgets the last figure's pixels and starts gathering the next one's.
    Coverage& StartFigure();

    Bitmap* target_;
    Pen pen_;
    Brush brush_;
    CopyMode copyMode_ = CopyMode::SrcCopy;
    Point penPos_;
    Rect clip_{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    bool gathers_ = false;
    Rect gathered_{};
    Coverage figure_;
};

}  // namespace dotsmith
