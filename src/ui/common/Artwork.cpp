/*
 * Renders the program's icons from code. Each picture is a function that paints on a small square
 * grid, and DrawnIcon replays it at scales 1, 2 and 3 into one QIcon. The menu drawings sit in a
 * table beside a desktop theme icon name, and MenuIcon takes the theme's icon where there is one
 * and the drawing otherwise. The application icon is drawn the same way on a 32 grid.
 */
#include "common/Artwork.h"

#include <QPainterPath>
#include <QPixmap>

namespace dotsmith::ui {

QIcon DrawnIcon(int size, const Drawing& drawing) {
    QIcon icon;
    for (int scale : {1, 2, 3}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling the painter lets every drawing keep its coordinates on the size grid, whatever
        // the pixmap's real size.
        painter.scale(scale, scale);
        drawing(painter);
        painter.end();
        // The ratio tells QIcon which screen scale each pixmap serves, so a scale-2 screen gets
        // the 36-pixel rendering of an 18 icon at its 18-point size.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 250);
const QColor kAccent(50, 110, 200);

QPen InkPen(qreal width = 1.2) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A page outline whose top-right corner is cut off on the diagonal from (11.5, 1.5) to (14.5,
// 4.5); DrawNew paints its plus over it.
void Sheet(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(kPaper);
    QPainterPath page;
    // Coordinates ending in .5 put the centre of a one-unit stroke on the middle of a pixel at
    // scale 1, so the stroke's edges fall on pixel borders.
    page.moveTo(3.5, 1.5);
    page.lineTo(11.5, 1.5);
    page.lineTo(14.5, 4.5);
    page.lineTo(14.5, 16.5);
    page.lineTo(3.5, 16.5);
    page.closeSubpath();
    p.drawPath(page);
}

void DrawNew(QPainter& p) {
    Sheet(p);
    p.setPen(QPen(QColor(230, 170, 0), 1.6));
    // A plus sign centred on (14.5, 11), made of a horizontal and a vertical stroke, each 5 units
    // long.
    p.drawLine(QPointF(12, 11), QPointF(17, 11));
    p.drawLine(QPointF(14.5, 8.5), QPointF(14.5, 13.5));
}

void DrawLoad(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 5.5, 14, 10));
    p.setBrush(QColor(250, 220, 120));
    QPolygonF flap({{1.5, 15.5}, {4.5, 8.5}, {17, 8.5}, {15.5, 15.5}});
    p.drawPolygon(flap);
}

void DrawSave(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 9, 6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 10.5, 9, 6));
}

void DrawExit(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(QColor(180, 130, 90));
    p.drawRect(QRectF(3.5, 1.5, 8, 15));
    p.setPen(QPen(QColor(200, 40, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(16.5, 9));
    p.drawLine(QPointF(14, 6.5), QPointF(16.5, 9));
    p.drawLine(QPointF(14, 11.5), QPointF(16.5, 9));
}

void DrawResize(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 6.5, 10, 10));
    p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 10), QPointF(16, 2));
    p.drawLine(QPointF(11, 2), QPointF(16, 2));
    p.drawLine(QPointF(16, 2), QPointF(16, 7));
}

void DrawAbout(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 8), QPointF(9, 13));
    p.drawPoint(QPointF(9, 5));
}

void DrawCut(QPainter& p) {
    p.setPen(InkPen(1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 11.5, 5, 5));
    p.drawEllipse(QRectF(11, 11.5, 5, 5));
    p.drawLine(QPointF(6.5, 12), QPointF(13, 1.5));
    p.drawLine(QPointF(11.5, 12), QPointF(5, 1.5));
}

void DrawCopy(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 9, 11));
    p.drawRect(QRectF(7.5, 5.5, 9, 11));
}

void DrawPaste(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 14), 1, 1);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(5.5, 1.5, 5, 3));
    p.setBrush(kPaper);
    p.drawRect(QRectF(8.5, 7.5, 8, 9));
}

void DrawBackground(QPainter& p) {
    QLinearGradient sky(0, 0, 18, 18);
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(1, QColor(240, 120, 160));
    p.setPen(InkPen());
    p.setBrush(sky);
    p.drawRect(QRectF(1.5, 2.5, 15, 13));
    p.setPen(QPen(Qt::white, 1.2));
    // Four stripes, at y = 5.5, 8.5, 11.5 and 14.5, each dropping one unit from left to right.
    for (double y = 5.5; y < 15; y += 3) p.drawLine(QPointF(2.5, y), QPointF(15.5, y + 1));
}

void DrawEffects(QPainter& p) {
    p.setPen(QPen(QColor(110, 70, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 16), QPointF(11, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 190, 0));
    QPainterPath star;
    star.moveTo(13, 1);
    star.lineTo(14.2, 4.2);
    star.lineTo(17.5, 5);
    star.lineTo(14.8, 7);
    star.lineTo(15.5, 10.5);
    star.lineTo(13, 8.5);
    star.lineTo(10.5, 10.5);
    star.lineTo(11.2, 7);
    star.lineTo(8.5, 5);
    star.lineTo(11.8, 4.2);
    star.closeSubpath();
    p.drawPath(star);
}

void DrawPrint(QPainter& p) {
    p.setPen(InkPen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 9, 6));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(1.5, 6.5, 15, 7), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 11.5, 9, 5));
}

void DrawFlipRotate(QPainter& p) {
    p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // QPainter takes arc angles in sixteenths of a degree. The arc starts at 30 degrees and sweeps
    // 270, which leaves a gap on the right. The two short strokes meet near the arc's start and
    // draw its head.
    p.drawArc(QRectF(2.5, 2.5, 13, 13), 30 * 16, 270 * 16);
    p.drawLine(QPointF(14.5, 5.2), QPointF(15.2, 1.5));
    p.drawLine(QPointF(14.5, 5.2), QPointF(10.8, 4.5));
}

// One menu picture: the theme icon name to try first, and the drawing to use otherwise.
struct MenuPictureEntry {
    const char* themeName;  // empty when the desktop themes have no fitting icon
    void (*draw)(QPainter&);
};

// Indexed by int(MenuPicture), so the entries must stay in the enum's order, from New at 0 to
// FlipRotate at 12.
const MenuPictureEntry kMenuPictures[] = {
    {"document-new", DrawNew},       {"document-open", DrawLoad}, {"document-save", DrawSave},
    {"application-exit", DrawExit},  {"", DrawResize},            {"help-about", DrawAbout},
    {"edit-cut", DrawCut},           {"edit-copy", DrawCopy},     {"edit-paste", DrawPaste},
    {"", DrawBackground},            {"", DrawEffects},           {"document-print", DrawPrint},
    {"object-rotate-right", DrawFlipRotate},
};

}  // namespace

QIcon MenuIcon(MenuPicture picture) {
    const MenuPictureEntry& entry = kMenuPictures[int(picture)];
    // The drawing is made even when the theme will supply the icon, because it is the fallback
    // that QIcon::fromTheme returns.
    const QIcon own = DrawnIcon(18, entry.draw);
    // Entries without a theme name use the drawing directly.
    return *entry.themeName ? QIcon::fromTheme(entry.themeName, own) : own;
}

QIcon ApplicationIcon() {
    return DrawnIcon(32, [](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(245, 240, 225));
        p.drawRoundedRect(QRectF(2, 4, 28, 24), 4, 4);
        const QColor dots[] = {QColor(220, 50, 50), QColor(240, 190, 0), QColor(50, 160, 80),
                               QColor(50, 110, 200)};
        p.setPen(Qt::NoPen);
        // i % 2 picks the column and i / 2 the row, so the four dots sit at (9, 11), (17, 11), (9,
        // 19) and (17, 19).
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(QPointF(9 + (i % 2) * 8, 11 + (i / 2) * 8), 3, 3);
        }
        p.setPen(QPen(QColor(110, 70, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 26), QPointF(29, 14));
    });
}

}  // namespace dotsmith::ui
