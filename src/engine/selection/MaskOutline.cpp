#include "selection/MaskOutline.h"

namespace dotsmith {

namespace {

constexpr uint8_t kHalf = 128;

}  // namespace

std::vector<OutlineEdge> SelectionOutline(const SelectionMask& mask) {
    std::vector<OutlineEdge> edges;
    const Rect area = mask.Bounds();
    if (area.IsEmpty()) return edges;
    const auto selected = [&](int x, int y) {
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom && mask.At(x, y) >= kHalf;
    };
    // Vertical runs are opened and closed while the rows go by: openSince[i]
    // is the row where the edge left of column area.left + i began, or -1.
    std::vector<int> openSince(size_t(area.Width()) + 1, -1);
    const auto closeVertical = [&](size_t i, int y) {
        if (openSince[i] < 0) return;
        const int x = area.left + int(i);
        edges.push_back({x, openSince[i], x, y});
        openSince[i] = -1;
    };
    for (int y = area.top; y <= area.bottom; ++y) {
        // The horizontal edges above row y.
        int runStart = -1;
        for (int x = area.left; x <= area.right; ++x) {
            const bool differs = x < area.right && selected(x, y - 1) != selected(x, y);
            if (differs && runStart < 0) runStart = x;
            if (!differs && runStart >= 0) {
                edges.push_back({runStart, y, x, y});
                runStart = -1;
            }
        }
        for (int x = area.left; x <= area.right; ++x) {
            const size_t i = size_t(x - area.left);
            const bool differs = y < area.bottom && selected(x - 1, y) != selected(x, y);
            if (differs && openSince[i] < 0) openSince[i] = y;
            if (!differs) closeVertical(i, y);
        }
    }
    return edges;
}

}  // namespace dotsmith
