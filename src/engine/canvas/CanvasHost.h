#pragma once
#include <string>

#include "surface/Bitmap.h"
#include "canvas/Pointer.h"
#include "core/Geometry.h"

namespace dotsmith {

enum class CanvasWindow { Effects, Backdrops, Preview };

// What the canvas asks of the window system. The window implements it; the
// command-line replay and the tests implement it without one.
class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    // A modal message box with one sentence.
    virtual void ShowMessage(const std::string& text) = 0;
    // Moves the system pointer to a point of the picture.
    virtual void WarpPointer(Point picturePoint) = 0;
    // A left press and release inside the canvas, raised before the release step.
    virtual void Clicked() = 0;
    // Every pointer move over the canvas, whatever the tool does with it.
    virtual void PointerMoved(ShiftState shift, int x, int y) = 0;
    // Shows the preview window with a copy of picture.
    virtual void ShowPreview(const Bitmap& picture) = 0;
    // The same for a picture the caller no longer needs: a host may keep it
    // without a copy (a large painting's preview is tens of megabytes).
    virtual void ShowPreview(Bitmap&& picture) { ShowPreview(static_cast<const Bitmap&>(picture)); }
    virtual void ShowWindow(CanvasWindow which) = 0;
};

// A host that ignores everything: a canvas with no window.
class NullCanvasHost : public CanvasHost {
public:
    void ShowMessage(const std::string&) override {}
    void WarpPointer(Point) override {}
    void Clicked() override {}
    void PointerMoved(ShiftState, int, int) override {}
    void ShowPreview(const Bitmap&) override {}
    void ShowWindow(CanvasWindow) override {}
};

}  // namespace dotsmith
