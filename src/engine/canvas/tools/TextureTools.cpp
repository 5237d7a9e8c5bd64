// Textures over the whole picture, scaled by the drag: "texlines" (bevelled
// strokes), "texrects" and "texovals" (bevelled boxes and ovals), "texpoly"
// (zigzags) and "texcurves" (curls).
#include "canvas/tools/TextureFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "canvas/DrawImage.h"
#include "canvas/ToolFamilies.h"
#include "canvas/ToolTable.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "effects/RowBands.h"
#include "surface/FigureBatch.h"

namespace dotsmith {

namespace {

constexpr int kMinLineTile = 1;
constexpr int kMinTile = 3;  // of every texture but the lines
// Mark areas reach no further than any figure coordinate goes.
constexpr double kMaxMarkSize = 1 << 29;
constexpr int kBevel = 2;  // offset of the boxes' light and dark copies

struct MarkColours {
    Colour base;
    Colour light;
    Colour dark;
};

// A range of one value (or none) needs no draw: at the smallest tiles that
// saves a hundred million of them.
int RandomOffset(RandomSequence& random, int range) { return range > 1 ? random.Next(range) : 0; }

// Where one tile's marks fall: uniformly in markWidth x markHeight from its
// origin, x drawn before y, with the numbers of the shared random source.
struct MarkArea {
    Point origin;
    const TextureScale& scale;
    RandomSequence& random;

    Point RandomPoint() const {
        const int x = origin.x + RandomOffset(random, scale.markWidth);
        return {x, origin.y + RandomOffset(random, scale.markHeight)};
    }
};

// What one mark is drawn with: the surface, and the batch of its figures.
struct MarkPainter {
    Surface& s;
    FigureBatch& figures;
    const MarkColours& colours;
    bool movedPen = false;
};

using MarkFigure = void (*)(MarkPainter&, const MarkArea&);

Point Shifted(Point p, int by) { return {p.x + by, p.y + by}; }

// A stroke with a light copy up-left of it and a dark one down-right. A thin
// pen's stroke of no length leaves no pixel: at the smallest tiles every
// stroke is one, and skipping them saves millions of empty figures.
void LineMark(MarkPainter& m, const MarkArea& area) {
    const Point p1 = area.RandomPoint();
    const Point p2 = area.RandomPoint();
    if (p1 == p2 && m.s.GetPen().width <= 1) return;
    const MarkColours& c = m.colours;
    const std::array<std::pair<Colour, int>, 3> strokes{{{c.base, 0}, {c.light, -1}, {c.dark, 1}}};
    for (const auto& [colour, shift] : strokes) {
        m.s.SetPenColor(colour);
        m.figures.Draw({Shifted(p1, shift), Shifted(p2, shift)});
    }
    m.movedPen = true;
}

// Dark below-right, light above-left, the base box on top; pen and brush
// take each box's colour.
void BevelledBoxMark(MarkPainter& m, const MarkArea& area) {
    const Point p1 = area.RandomPoint();
    const Point p2 = area.RandomPoint();
    const auto box = [&m](Colour colour, Point from, Point to) {
        m.s.SetPenColor(colour);
        m.s.SetBrushColor(colour);
        m.figures.Draw({from, to});
    };
    box(m.colours.dark, p1, Shifted(p2, kBevel));
    box(m.colours.light, Shifted(p1, -kBevel), p2);
    box(m.colours.base, p1, p2);
}

// The end points are drawn before the inner ones.
void PathMark(MarkPainter& m, const MarkArea& area) {
    FigurePoints q;
    for (const size_t i : {0, 3, 1, 2}) q[i] = area.RandomPoint();
    m.figures.Draw(q);
}

struct MarkKind {
    MarkFigure mark;
    FigureKind figure;
    int perTile;
    int pointsPerMark;
    bool fillsBoxes;
};

MarkKind KindOf(TextureMark mark) {
    switch (mark) {
        case TextureMark::Lines: return {LineMark, FigureKind::Line, 10, 2, false};
        case TextureMark::Rects: return {BevelledBoxMark, FigureKind::Rectangle, 3, 2, true};
        case TextureMark::Ovals: return {BevelledBoxMark, FigureKind::Ellipse, 3, 2, true};
        case TextureMark::Poly: return {PathMark, FigureKind::Polyline, 10, 4, false};
        case TextureMark::Curves: return {PathMark, FigureKind::PolyBezier, 10, 4, false};
    }
    return {LineMark, FigureKind::Line, 10, 2, false};
}

// How far a mark's later points lie from its first: within the mark area,
// and a bevel further for the boxes.
int ReachOf(const MarkKind& kind, const TextureScale& scale) {
    return std::max(scale.markWidth, scale.markHeight) - 1 + (kind.fillsBoxes ? kBevel : 0);
}

int CeilDiv(int64_t a, int64_t b) { return int(a >= 0 ? (a + b - 1) / b : -(-a / b)); }

// A texture over one picture: its tiles, and what drawing them takes.
struct TextureLayout {
    TextureScale scale;
    MarkKind kind;
    MarkColours colours;
    int columns;  // tiles per row
    int rows;     // rows of tiles
    // Every tile draws the same number of random numbers: one per point
    // coordinate whose range holds more than one value.
    uint64_t drawsPerRow;
    // How far a tile's marks may paint above and below its origin: the mark
    // area, a bevel for the shifted copies and the pen's width, rounded up.
    int reachAbove;
    int reachBelow;

    TextureLayout(const TextureScale& s, TextureMark mark, const MarkColours& c, const Bitmap& picture,
                  const Pen& pen)
        : scale(s),
          kind(KindOf(mark)),
          colours(c),
          columns(CeilDiv(picture.Width(), s.tileWidth)),
          rows(CeilDiv(picture.Height(), s.tileHeight)),
          reachAbove(kBevel + pen.width),
          reachBelow(s.markHeight + kBevel + pen.width) {
        const int drawsPerPoint = (s.markWidth > 1 ? 1 : 0) + (s.markHeight > 1 ? 1 : 0);
        drawsPerRow = uint64_t(columns) * uint64_t(kind.perTile * kind.pointsPerMark * drawsPerPoint);
    }

    // Where every mark is a line of no length under a thin pen, which
    // leaves no pixel, the texture leaves nothing (and draws no number).
    bool LeavesNothing(const Pen& pen) const {
        return kind.figure == FigureKind::Line && pen.width <= 1 && scale.markWidth <= 1 && scale.markHeight <= 1;
    }

    // The rows of tiles whose marks can reach picture rows [top, bottom).
    std::pair<int, int> TileRowsReaching(int top, int bottom) const {
        const int first = std::max(0, CeilDiv(int64_t(top) - reachBelow, scale.tileHeight));
        const int end = std::min(rows, CeilDiv(int64_t(bottom) + reachAbove, scale.tileHeight));
        return {first, std::max(first, end)};
    }
};

// What one band of rows leaves behind: what it painted, and where its last
// line left the pen.
struct BandResult {
    int top = 0;
    Rect painted;
    bool movedPen = false;
    Point penPos;
};

// Draws every mark that can reach rows [top, bottom), in the order of a
// single pass, clipped to those rows, with the random numbers a single pass
// draws for them: each pixel gets the writes it gets in a single pass.
BandResult DrawBand(Bitmap& picture, const Surface& start, const TextureLayout& layout, uint32_t seed,
                    int top, int bottom) {
    const auto [firstRow, endRow] = layout.TileRowsReaching(top, bottom);
    RandomSequence random(SeedAfterDraws(seed, firstRow * layout.drawsPerRow));
    Surface band(picture);
    band.SetPen(start.GetPen());
    band.SetBrush(start.GetBrush());
    band.MoveTo(start.PenPos().x, start.PenPos().y);
    band.SetClip({0, top, picture.Width(), bottom});
    band.GatherPainted();
    BandResult result{top};
    {
        FigureBatch figures(band, layout.kind.figure, ReachOf(layout.kind, layout.scale));
        MarkPainter painter{band, figures, layout.colours};
        for (int row = firstRow; row < endRow; ++row) {
            const int y = row * layout.scale.tileHeight;
            for (int column = 0; column < layout.columns; ++column) {
                const MarkArea area{{column * layout.scale.tileWidth, y}, layout.scale, random};
                for (int i = 0; i < layout.kind.perTile; ++i) layout.kind.mark(painter, area);
            }
        }
        result.movedPen = painter.movedPen;
    }
    result.painted = band.TakePainted();
    result.penPos = band.PenPos();
    return result;
}

// The bands' results, top band first.
std::vector<BandResult> DrawBands(Bitmap& picture, const Surface& start, const TextureLayout& layout, uint32_t seed,
                                  int bands) {
    if (bands <= 0) bands = RowBandCount(picture.Height(), int64_t(picture.RowBytes()));
    std::mutex gathering;
    std::vector<BandResult> results;
    ForEachOfRowBands(picture.Height(), bands, [&](int top, int bottom) {
        BandResult result = DrawBand(picture, start, layout, seed, top, bottom);
        const std::lock_guard lock(gathering);
        results.push_back(result);
    });
    std::sort(results.begin(), results.end(), [](const BandResult& a, const BandResult& b) { return a.top < b.top; });
    return results;
}

ToolStep TextureRelease(TextureMark mark) {
    return [mark](ToolEvent& e) { DrawTexture(e.canvas, e.gesture.StartPoint, e.At(), mark); };
}

}  // namespace

Colour BlendColors(Colour c1, Colour c2, int p) {
    p = std::min(std::abs(p), 100);
    const auto mix = [p](int a, int b) { return p * a / 100 + (100 - p) * b / 100; };
    return RGB(mix(RedOf(c1), RedOf(c2)), mix(GreenOf(c1), GreenOf(c2)), mix(BlueOf(c1), BlueOf(c2)));
}

Colour LightTone(Colour col) {
    const int r = RedOf(col), g = GreenOf(col), b = BlueOf(col);
    const int m = (r + g + b) / 3 + 510;
    return BlendColors(col, RGB((r + m) / 4, (g + m) / 4, (b + m) / 4), 36);
}

// 82 % of each channel, truncated.
Colour DarkTone(Colour col) {
    const auto shade = [](int c) { return 82 * c / 100; };
    return BlendColors(col, RGB(shade(RedOf(col)), shade(GreenOf(col)), shade(BlueOf(col))), 52);
}

TextureScale ScaleOfDrag(Point from, Point to, TextureMark mark) {
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const int minTile = mark == TextureMark::Lines ? kMinLineTile : kMinTile;
    TextureScale scale{};
    scale.tileWidth = std::max(int(std::abs(dx)), minTile);
    scale.tileHeight = std::max(int(std::abs(dy)), minTile);
    scale.markWidth = RoundHalfEven(std::min(std::hypot(dx, dy), kMaxMarkSize));
    const double markHeight = double(scale.tileHeight) / scale.tileWidth * scale.markWidth;
    scale.markHeight = RoundHalfEven(std::min(markHeight, kMaxMarkSize));
    return scale;
}

// Rows of tiles top to bottom, each left to right. The pen ends in the base
// colour; boxes leave the brush solid in its own colour. Bands of rows are
// drawn side by side; the pen's last line among them is the single pass's.
void DrawTexture(TkryDrawImage& canvas, Point from, Point to, TextureMark mark, int bands) {
    Surface& s = canvas.Canvas();
    Bitmap& picture = canvas.Picture();
    const Colour base = s.GetPen().color;
    const TextureLayout layout(ScaleOfDrag(from, to, mark), mark, {base, LightTone(base), DarkTone(base)}, picture,
                               s.GetPen());
    const Colour brushColour = s.GetBrush().color;
    if (layout.kind.fillsBoxes) s.SetBrushStyle(BrushStyle::Solid);
    const uint32_t seed = RandomSeed();
    if (!layout.LeavesNothing(s.GetPen())) {
        for (const BandResult& band : DrawBands(picture, s, layout, seed, bands)) {
            picture.MarkDirty(band.painted);
            if (band.movedPen) s.MoveTo(band.penPos.x, band.penPos.y);
        }
    }
    SetRandomSeed(SeedAfterDraws(seed, uint64_t(layout.rows) * layout.drawsPerRow));
    s.SetPenColor(base);
    if (layout.kind.fillsBoxes) s.SetBrushColor(brushColour);
}

void RegisterTextureTools(ToolTable& tools) {
    tools.Add("texlines", {.release = TextureRelease(TextureMark::Lines)});
    tools.Add("texrects", {.release = TextureRelease(TextureMark::Rects)});
    tools.Add("texovals", {.release = TextureRelease(TextureMark::Ovals)});
    tools.Add("texpoly", {.release = TextureRelease(TextureMark::Poly)});
    tools.Add("texcurves", {.release = TextureRelease(TextureMark::Curves)});
}

}  // namespace dotsmith
