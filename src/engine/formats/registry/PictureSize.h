#pragma once

namespace dotsmith {

// A picture's size as its file's header gives it, read without the pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
};

}  // namespace dotsmith
