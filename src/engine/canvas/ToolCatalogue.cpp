#include "canvas/ToolCatalogue.h"

#include <array>

namespace dotsmith {

namespace {

constexpr std::array<CatalogueTool, 8> kStrokes{{
    {"freehand", "Draws a line that follows the pointer"},
    {"sline", "A freehand line that snaps to straight across once the drag leans one way"},
    {"spray", "Sprays dots of the pen colour around the pointer"},
    {"waveline", "A waving line along the drag"},
    {"fastwaveline", "A quickly waving line along the drag"},
    {"colorwaveline", "A waving line in changing colours"},
    {"borderwaveline", "A waving line with a border"},
    {"decoline", "A decorated line along the drag"},
}};
constexpr std::array<CatalogueTool, 18> kShapes{{
    {"line", "A straight line"},
    {"rotatetext", "Shows the line a text would run along"},
    {"rectangle", "A rectangle with the pen's outline and the brush's fill"},
    {"roundrect", "A rectangle with rounded corners (corner size in Tool Options)"},
    {"ellipse", "An ellipse within the dragged box"},
    {"triangle", "A triangle: drag the base, then click the tip"},
    {"skewrect", "A parallelogram: drag one side, then click the opposite side"},
    {"cube", "A box in perspective: drag the front, then click the depth"},
    {"arc", "An arc: drag the box, then click its start and end"},
    {"chord", "A chord: drag the box, then click its start and end"},
    {"pie", "A pie slice: drag the box, then click its start and end"},
    {"bezier", "A curve: drag the ends, then click the two control points"},
    {"polyline", "Connected lines: click each corner, right-click to end"},
    {"polygon", "A filled polygon: click each corner, right-click to close"},
    {"polybezier", "Chained curves: click the points, right-click to end"},
    {"star", "Stars (count and points in Tool Options)"},
    {"spiral", "A spiral (turns in Tool Options)"},
    {"cone", "A cone from the dragged axis"},
}};
constexpr std::array<CatalogueTool, 8> kFigures{{
    {"spiro", "A spirograph filling a square painting (turns in Tool Options)"},
    {"maze", "Nested quadrilaterals turning into a maze"},
    {"globe", "A globe of meridians and parallels"},
    {"blocks", "Fills the painting with random blocks (grid in Tool Options)"},
    {"bars", "Bars across the painting"},
    {"border", "A border around the painting"},
    {"decobar", "A bar of alternating black and white"},
    {"decooval", "Nested decorated ovals"},
}};
constexpr std::array<CatalogueTool, 7> kGradientFigures{{
    {"interprect", "Fills the box with colours blended from the painting at its corners"},
    {"intercolumn", "Fills the box with rows blended from the painting at its corners"},
    {"intersphere", "A disc filling the box, its rows in a colour gradient"},
    {"multisphere", "A row of gradient discs along the box"},
    {"dropletsphere", "A shaded droplet"},
    {"wavesphere", "A sphere shaded in waves"},
    {"risingwavesphere", "A sphere shaded in rising waves"},
}};
constexpr std::array<CatalogueTool, 10> kTextures{{
    {"texlines", "Fills the box with a texture of lines"},
    {"texrects", "Fills the box with a texture of rectangles"},
    {"texpoly", "Fills the box with a texture of zigzags"},
    {"texcurves", "Fills the box with a texture of curls"},
    {"texovals", "Fills the box with a texture of ovals"},
    {"blurlines", "Blurred texture of lines"},
    {"blurrects", "Blurred texture of rectangles"},
    {"blurpoly", "Blurred texture of zigzags"},
    {"blurcurves", "Blurred texture of curls"},
    {"blurovals", "Blurred texture of ovals"},
}};
constexpr std::array<CatalogueTool, 9> kColourBrushes{{
    {"redbrush", "Keeps only the red of the pixels under the brush"},
    {"greenbrush", "Keeps only the green of the pixels under the brush"},
    {"bluebrush", "Keeps only the blue of the pixels under the brush"},
    {"notredbrush", "Takes the red out of the pixels under the brush"},
    {"notgreenbrush", "Takes the green out of the pixels under the brush"},
    {"notbluebrush", "Takes the blue out of the pixels under the brush"},
    {"halfredbrush", "Halves the red of the pixels under the brush"},
    {"halfgreenbrush", "Halves the green of the pixels under the brush"},
    {"halfbluebrush", "Halves the blue of the pixels under the brush"},
}};
constexpr std::array<CatalogueTool, 6> kToneBrushes{{
    {"darkerbrush", "Darkens the pixels under the brush"},
    {"lighterbrush", "Lightens the pixels under the brush"},
    {"graybrush", "Turns the pixels under the brush grey"},
    {"brightnessbrush", "A lens that brightens the disc"},
    {"contrastbrush", "A lens that adds contrast to the disc"},
    {"saturationbrush", "A lens that saturates the disc"},
}};
constexpr std::array<CatalogueTool, 7> kLenses{{
    {"zoombrush", "Shows the painting magnified around the pointer while dragging"},
    {"zoomkeepbrush", "Magnifies around the pointer and keeps the result"},
    {"fisheyebrush", "A fisheye lens that follows the pointer"},
    {"fisheyefixbrush", "A fisheye lens fixed where the drag starts"},
    {"twistbrush", "Twists the disc"},
    {"rotatebrush", "Turns the disc"},
    {"rimplebrush", "Ripples the disc"},
}};
constexpr std::array<CatalogueTool, 13> kSqueezes{{
    {"mbHor", "Squeezes the square towards its middle row"},
    {"mbHorBox", "Squeezes a box horizontally"},
    {"mbHorOval", "Squeezes an oval horizontally"},
    {"mbVerBox", "Squeezes a box vertically"},
    {"mbVerOval", "Squeezes an oval vertically"},
    {"mbTop", "Squeezes towards the top"},
    {"mbBottom", "Squeezes towards the bottom"},
    {"mbDiamond", "Squeezes into a diamond"},
    {"mbWaste", "Squeezes into a waist"},
    {"mbRound", "Squeezes into a circle"},
    {"mbRound2", "Squeezes into two circles"},
    {"mbSplitRound", "Splits around a circle"},
    {"mbSplitWaste", "Splits around a waist"},
}};
constexpr std::array<CatalogueTool, 4> kMixing{{
    {"mixbrush", "Mixes the pixels under the brush with the pen colour"},
    {"rollmixbrush", "Mixes as it rolls, carrying colour along"},
    {"smoothbrush", "Smooths the pixels under the brush"},
    {"gradientbrush", "Paints a gradient between the pen and brush colours"},
}};
constexpr std::array<CatalogueTool, 5> kMirrors{{
    {"hmirror", "Draws mirrored left to right"},
    {"vmirror", "Draws mirrored top to bottom"},
    {"cmirror", "Draws mirrored through the centre"},
    {"mirror4", "Draws in all four quarters"},
    {"sym", "Draws with rotational symmetry (points in Tool Options)"},
}};
constexpr std::array<CatalogueTool, 8> kCloneRangePaste{{
    {"cloneall", "Clones from the source point onto the pointer"},
    {"clonenottarget", "Clones, sparing pixels of the target colour"},
    {"rangemove", "Moves a range of the painting along"},
    {"rangesmear", "Smears a range of the painting along"},
    {"paste", "Paints with the snapshot"},
    {"pastecolor", "Pastes only the snapshot's pixels of the brush colour"},
    {"pastecolorx", "Pastes the snapshot but for its pixels of the brush colour"},
    {"transcopy", "Paints with the snapshot, leaving out its transparent colour"},
}};
constexpr std::array<CatalogueTool, 1> kAirbrush{{
    {"airbrush", "Sprays paint while the pointer moves (size and intensity in Tool Options)"},
}};
constexpr std::array<CatalogueTool, 3> kPickFillSelect{{
    {"paintpick", "Picks the colour under the pointer"},
    {"floodfill", "Fills the area of one colour with the brush"},
    {"snapshot", "Takes the dragged rectangle for the paste modes"},
}};

constexpr std::array<CatalogueGroup, 14> kCatalogue{{
    {"Strokes", "drag to draw", kStrokes},
    {"Shapes", "drag from corner to corner", kShapes},
    {"Figures", "drag from corner to corner", kFigures},
    {"Gradient Figures", "drag from corner to corner", kGradientFigures},
    {"Textures", "drag from corner to corner", kTextures},
    {"Colour Brushes", "drag to brush; the pen width sets the size", kColourBrushes},
    {"Tone Brushes", "drag to brush; the pen width sets the size", kToneBrushes},
    {"Lenses and Distortions",
     "drag from the centre: distance sets the radius, direction the strength; Alt moves the lens", kLenses},
    {"Squeezes", "drag from the centre: distance sets the size; Alt moves the square", kSqueezes},
    {"Mixing", "drag to brush; the pen width sets the size", kMixing},
    {"Mirror and Symmetry", "drag to draw", kMirrors},
    {"Clone, Range and Paste", "drag to paint from the source", kCloneRangePaste},
    {"Airbrush", "drag to spray", kAirbrush},
    {"Pick, Fill and Select", "click, or drag a rectangle", kPickFillSelect},
}};

}  // namespace

std::span<const CatalogueGroup> ToolCatalogue() { return kCatalogue; }

std::string CatalogueTip(std::string_view name) {
    for (const CatalogueGroup& group : kCatalogue) {
        for (const CatalogueTool& tool : group.tools) {
            if (tool.name == name) return std::string(tool.does) + "; " + std::string(group.howToDrag);
        }
    }
    return {};
}

}  // namespace dotsmith
