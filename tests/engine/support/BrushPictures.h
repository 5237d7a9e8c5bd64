#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/CanvasFixture.h"

namespace dotsmith::testing {

// A canvas holding a picture with a different colour at nearly every pixel
// and no white one, so that every moved or recoloured pixel shows.
class BrushFixture : public CanvasFixture {
protected:
    static Bitmap Textured(int width, int height) {
        Bitmap b(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) b.SetPixel(x, y, RGB(x * 7 % 250, y * 11 % 250, x * y % 250));
        return b;
    }

    void UseTexturedPicture(int width, int height) {
        canvas.SetPicture(Textured(width, height));
        pressTime = canvas.Picture();
    }

    void UsePlainPicture(int width, int height, Colour colour) {
        Bitmap plain;
        plain.SetSize(width, height, colour);
        canvas.SetPicture(plain);
        pressTime = plain;
    }

    // One gesture of the tool: a press, the moves of `moves` (replay lines
    // such as "move 30 40 alt"), and the release at the last point.
    void RunGesture(const std::string& tool, Point press, const std::string& moves, Point release) {
        Replay("set Shape " + tool + "\ndown left " + Coordinates(press) + "\n" + moves + "up left " +
               Coordinates(release) + "\n");
    }
    void Stroke(const std::string& tool, Point press, Point to) {
        RunGesture(tool, press, "move " + Coordinates(to) + "\n", to);
    }

    static std::string Coordinates(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    // Whether every pixel outside area still holds its press-time colour.
    bool UnchangedOutside(const Rect& area) const {
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                if (!inside && canvas.Picture().Pixel(x, y) != pressTime.Pixel(x, y)) return false;
            }
        return true;
    }

    Bitmap pressTime;
};

}  // namespace dotsmith::testing
