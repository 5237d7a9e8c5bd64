#include "toolwindows/ToolGlyphs.h"

#include <QPainterPath>
#include <array>

#include "common/Artwork.h"

namespace dotsmith::ui {

namespace {

// Figures are drawn in ink on the 16 x 16 grid with their outlines on pixel
// centres (x.5), so that at 1x they land on whole pixels and stay sharp;
// closed figures carry a light fill so they read as shapes, not wires.
const QColor kInk(30, 30, 30);
const QColor kFill(170, 205, 240);
const QColor kWood(230, 170, 60);
const QColor kLead(90, 90, 90);
const QColor kHandle(200, 60, 60);

QPen Ink(qreal width = 1.0) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Outline(QPainter& p, bool filled = true) {
    p.setPen(Ink());
    p.setBrush(filled ? QBrush(kFill) : QBrush(Qt::NoBrush));
}

void DrawFreehand(QPainter& p) {
    // A pencil lying from top right to bottom left, over the squiggle it drew.
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trail;
    trail.moveTo(1.5, 14.5);
    trail.cubicTo(3, 11, 5, 15.5, 7, 13);
    p.setBrush(Qt::NoBrush);
    p.drawPath(trail);
    const QPolygonF body({{5.5, 11.5}, {13, 4}, {15, 6}, {7.5, 13.5}});
    p.setBrush(kWood);
    p.drawPolygon(body);
    p.setBrush(kLead);
    p.drawPolygon(QPolygonF({{5.5, 11.5}, {7.5, 13.5}, {4, 15}}));
    p.setBrush(kHandle);
    p.drawPolygon(QPolygonF({{13, 4}, {14, 3}, {16, 5}, {15, 6}}));
}

void DrawLine(QPainter& p) {
    p.setPen(Ink(1.4));
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
}

void DrawRectangle(QPainter& p) {
    Outline(p);
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
}

void DrawRoundRect(QPainter& p) {
    Outline(p);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 3.5, 3.5);
}

void DrawEllipse(QPainter& p) {
    Outline(p);
    p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
}

// A truncated cone: the ruling lines between a short top edge and a long
// bottom edge, as the tool draws it.
void DrawCone(QPainter& p) {
    Outline(p);
    p.drawPolygon(QPolygonF({{5.5, 2.5}, {10.5, 2.5}, {14.5, 13.5}, {1.5, 13.5}}));
    p.setPen(QPen(kInk, 0.8));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
    p.drawLine(QPointF(6.8, 2.5), QPointF(4.8, 13.5));
    p.drawLine(QPointF(9.2, 2.5), QPointF(11.2, 13.5));
}

void DrawPolyline(QPainter& p) {
    const QPolygonF path({{1.5, 12.5}, {5.5, 3.5}, {9.5, 11.5}, {14.5, 4.5}});
    p.setPen(Ink(1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kHandle);
    for (const QPointF& vertex : path) p.drawEllipse(vertex, 1.3, 1.3);
}

void DrawTriangle(QPainter& p) {
    Outline(p);
    p.drawPolygon(QPolygonF({{8, 2.5}, {14.5, 13.5}, {1.5, 13.5}}));
}

// The curve with the handles that pull it: the thing only this tool shows.
void DrawBezier(QPainter& p) {
    const QPointF start(1.5, 13.5), c1(3.5, 1.5), c2(12.5, 14.5), end(14.5, 2.5);
    p.setPen(QPen(kHandle, 0.8, Qt::DotLine));
    p.drawLine(start, c1);
    p.drawLine(end, c2);
    QPainterPath curve;
    curve.moveTo(start);
    curve.cubicTo(c1, c2, end);
    p.setPen(Ink(1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(kHandle);
    p.drawEllipse(c1, 1.3, 1.3);
    p.drawEllipse(c2, 1.3, 1.3);
}

void DrawArc(QPainter& p) {
    p.setPen(Ink(1.4));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise.
    p.drawArc(QRectF(1.5, 3.5, 13, 18), 15 * 16, 150 * 16);
}

void DrawGlobe(QPainter& p) {
    const QRectF ball(1.5, 1.5, 13, 13);
    Outline(p);
    p.drawEllipse(ball);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawEllipse(QRectF(1.5, 5, 13, 6));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

constexpr std::array<void (*)(QPainter&), kToolGlyphCount> kGlyphDrawings = {
    DrawFreehand, DrawLine,     DrawRectangle, DrawRoundRect, DrawEllipse, DrawCone,
    DrawPolyline, DrawTriangle, DrawBezier,    DrawArc,       DrawGlobe,
};

}  // namespace

QIcon ToolGlyphIcon(ToolGlyph glyph) { return DrawnIcon(16, kGlyphDrawings[size_t(glyph)]); }

}  // namespace dotsmith::ui
