#pragma once
#include <array>
#include <string_view>

#include "surface/Bitmap.h"

namespace dotsmith {

// Filter kernels of the resampler: each maps an offset in source pixels to a
// weight, in 32-bit float arithmetic.
using Kernel = float (*)(float x);

float BoxKernel(float x);
float TriangleKernel(float x);
float HermiteKernel(float x);
float BellKernel(float x);
float BSplineKernel(float x);
float SincKernel(float x);
float Lanczos3Kernel(float x);
float MitchellKernel(float x);

struct KernelEntry {
    std::string_view name;
    Kernel kernel;
    float support;  // the kernel is 0 at this distance and beyond
};

inline constexpr std::array<KernelEntry, 7> KernelTable = {{
    {"Box", BoxKernel, 0.5f},
    {"Triangle", TriangleKernel, 1.0f},
    {"Hermite", HermiteKernel, 1.0f},
    {"Bell", BellKernel, 1.5f},
    {"B-Spline", BSplineKernel, 2.0f},
    {"Lanczos3", Lanczos3Kernel, 3.0f},
    {"Mitchell", MitchellKernel, 2.0f},
}};

// The row of KernelTable with that name, or nullptr.
const KernelEntry* FindKernel(std::string_view name);

// Resizes source into destination, whose current width and height are the
// target size; a separable two-pass filter. Weights are used as the kernel
// gives them, not normalised, and source pixels beyond an edge are read
// mirrored at it. Throws Error "Source bitmap too small" for an empty source,
// changing nothing.
void Resample(const Bitmap& source, Bitmap& destination, Kernel kernel, float support);

}  // namespace dotsmith
