/*
 * Fills a polygon row by row. EdgesOf turns each non-horizontal side into a downward edge, sorted
 * by top row. AddPolygonFill walks the rows from the first edge's top, or the clip's top, down to
 * the clip's bottom, keeping the edges that cross each row. Each active edge gives one crossing
 * column, and the sorted crossings pair up into even-odd fill runs.
 */
#include "surface/PolygonFill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dotsmith {

namespace {

// 128 bits keep (y - top) * dx exact for any int64 inputs.
__extension__ typedef __int128 Int128;

// A non-horizontal edge, oriented downwards; it crosses rows [top, bottom).
struct Edge {
    int64_t top;
    int64_t bottom;
    int64_t x0;  // x at row top
    int64_t dx;  // x change over the whole edge
    int64_t dy;  // bottom - top, > 0

    // The first pixel column at or right of the edge on row y.
    int64_t FirstColumnRightOf(int64_t y) const {
        const Int128 n = Int128(y - top) * dx;
        // Division truncates toward zero, so this is the ceiling: n = 5, dy = 2 gives 2 + 1 = 3; n
        // = -5 gives -2, already rounded up.
        const Int128 q = n / dy + (n % dy != 0 && n > 0 ? 1 : 0);
        return x0 + int64_t(q);
    }
};

std::vector<Edge> EdgesOf(std::span<const Point> points) {
    std::vector<Edge> edges;
    for (size_t i = 0; i < points.size(); ++i) {
        Point a = points[i];
        // The modulo closes the polygon from the last point back to the first.
        Point b = points[(i + 1) % points.size()];
        // Horizontal sides cross no row under the half-open [top, bottom) rule.
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        edges.push_back({a.y, b.y, a.x, int64_t(b.x) - a.x, int64_t(b.y) - a.y});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });
    return edges;
}

}  // namespace

void AddPolygonFill(Coverage& coverage, std::span<const Point> points) {
    const std::vector<Edge> edges = EdgesOf(points);
    if (edges.empty()) return;
    const Rect& clip = coverage.Clip();
    int64_t first = std::max<int64_t>(edges.front().top, clip.top);
    std::vector<const Edge*> active;
    std::vector<int64_t> crossings;
    size_t nextEdge = 0;
    for (int64_t y = first; y < clip.bottom; ++y) {
        for (; nextEdge < edges.size() && edges[nextEdge].top <= y; ++nextEdge) active.push_back(&edges[nextEdge]);
        // An edge is dropped on its bottom row, so a vertex shared by an upper and a lower edge
        // crosses that row once.
        std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
        if (active.empty()) {
            // No active edges and none left to come: the rest of the clip is empty.
            if (nextEdge == edges.size()) break;
            continue;
        }
        crossings.clear();
        for (const Edge* e : active) crossings.push_back(e->FirstColumnRightOf(y));
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Each pair gives the run [left crossing, right crossing), which leaves out the right
            // edge's column.
            coverage.Add(y, crossings[i], crossings[i + 1], Paint::Fill);
        }
    }
}

}  // namespace dotsmith
