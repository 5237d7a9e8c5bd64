#pragma once
#include <string>
#include <vector>

#include "canvas/CanvasHost.h"
#include "canvas/GestureState.h"

namespace dotsmith::testing {

// Records what the canvas asks of its window, in order.
class RecordingHost : public CanvasHost {
public:
    struct Move {
        int x, y;
    };
    std::vector<std::string> messages;
    std::vector<Point> warps;
    std::vector<Move> moves;
    int clicks = 0;
    // Whether a gesture was still open when the click arrived (it arrives
    // before the release step).
    std::vector<bool> drawingAtClick;
    std::vector<Bitmap> previews;
    std::vector<CanvasWindow> windows;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void WarpPointer(Point p) override { warps.push_back(p); }
    void Clicked() override {
        ++clicks;
        drawingAtClick.push_back(Gesture().Drawing);
    }
    void PointerMoved(ShiftState, int x, int y) override { moves.push_back({x, y}); }
    void ShowPreview(const Bitmap& picture) override { previews.push_back(picture); }
    void ShowWindow(CanvasWindow which) override { windows.push_back(which); }
};

}  // namespace dotsmith::testing
