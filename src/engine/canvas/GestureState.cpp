/*
 * Owns the single shared GestureState and resets it by assigning a default-built one.
 */
#include "canvas/GestureState.h"

namespace dotsmith {

namespace {
GestureState gGesture;
}

GestureState& Gesture() { return gGesture; }

void ResetGesture() { gGesture = GestureState{}; }

}  // namespace dotsmith
