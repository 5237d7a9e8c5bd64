#pragma once

namespace dotsmith {

enum class MouseButton { Left, Right, Middle };

// Keys and buttons held while a pointer event happens.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};

}  // namespace dotsmith
