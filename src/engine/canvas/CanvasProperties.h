#pragma once
#include <span>

namespace dotsmith {

class TkryDrawImage;

// The whole-number properties of the canvas that tools read and no other
// control sets, with the range a user may give them: the Tool Options window
// offers exactly these.
struct CountProperty {
    const char* name;
    const char* caption;
    int TkryDrawImage::*field;
    int low;
    int high;
};

std::span<const CountProperty> CountProperties();

}  // namespace dotsmith
