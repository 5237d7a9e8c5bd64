#pragma once
#include <optional>
#include <string>

namespace dotsmith::cli {

// Argument texts every command reads the same way.

// A whole number written in full ("12", "-3"), or nothing.
std::optional<int> ParseInteger(const std::string& text);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT" in pixels, each at least 1 and together a picture we can
// hold; otherwise a UsageError (or the size check's Error).
PictureSize ParsePictureSize(const std::string& text);

}  // namespace dotsmith::cli
