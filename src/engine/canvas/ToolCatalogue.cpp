#include "canvas/ToolCatalogue.h"

#include <array>

namespace dotsmith {

namespace {

constexpr std::array<CatalogueTool, 8> kStrokes{{
    {"freehand", "Pen Stroke", "Draws a line that follows the pointer"},
    {"sline", "Snapping Line", "A freehand line that snaps to straight across once the drag leans one way"},
    {"spray", "Spray", "Sprays dots of the pen colour around the pointer"},
    {"waveline", "Wave Line", "A waving line along the drag"},
    {"fastwaveline", "Fast Wave Line", "A quickly waving line along the drag"},
    {"colorwaveline", "Colour Wave Line", "A waving line in changing colours"},
    {"borderwaveline", "Bordered Wave Line", "A waving line with a border"},
    {"decoline", "Decorated Line", "A decorated line along the drag"},
}};
constexpr std::array<CatalogueTool, 18> kShapes{{
    {"line", "Line", "A straight line"},
    {"rotatetext", "Text Line", "Shows the line a text would run along"},
    {"rectangle", "Rectangle", "A rectangle with the pen's outline and the brush's fill"},
    {"roundrect", "Rounded Rectangle", "A rectangle with rounded corners (corner size in Tool Options)"},
    {"ellipse", "Ellipse", "An ellipse within the dragged box"},
    {"triangle", "Triangle", "A triangle: drag the base, then click the tip"},
    {"skewrect", "Parallelogram", "A parallelogram: drag one side, then click the opposite side"},
    {"cube", "Cube", "A box in perspective: drag the front, then click the depth"},
    {"arc", "Arc", "An arc: drag the box, then click its start and end"},
    {"chord", "Chord", "A chord: drag the box, then click its start and end"},
    {"pie", "Pie", "A pie slice: drag the box, then click its start and end"},
    {"bezier", "Bezier Curve", "A curve: drag the ends, then click the two control points"},
    {"polyline", "Polyline", "Connected lines: click each corner, right-click to end"},
    {"polygon", "Polygon", "A filled polygon: click each corner, right-click to close"},
    {"polybezier", "Bezier Chain", "Chained curves: click the points, right-click to end"},
    {"star", "Star", "Stars (count and points in Tool Options)"},
    {"spiral", "Spiral", "A spiral (turns in Tool Options)"},
    {"cone", "Cone", "A cone from the dragged axis"},
}};
constexpr std::array<CatalogueTool, 8> kFigures{{
    {"spiro", "Spirograph", "A spirograph filling a square painting (turns in Tool Options)"},
    {"maze", "Maze", "Nested quadrilaterals turning into a maze"},
    {"globe", "Globe", "A globe of meridians and parallels"},
    {"blocks", "Blocks", "Fills the painting with random blocks (grid in Tool Options)"},
    {"bars", "Bars", "Bars across the painting"},
    {"border", "Border", "A border around the painting"},
    {"decobar", "Decorated Bar", "A bar of alternating black and white"},
    {"decooval", "Decorated Ovals", "Nested decorated ovals"},
}};
constexpr std::array<CatalogueTool, 7> kGradientFigures{{
    {"interprect", "Blended Box", "Fills the box with colours blended from the painting at its corners"},
    {"intercolumn", "Blended Rows", "Fills the box with rows blended from the painting at its corners"},
    {"intersphere", "Gradient Disc", "A disc filling the box, its rows in a colour gradient"},
    {"multisphere", "Gradient Discs", "A row of gradient discs along the box"},
    {"dropletsphere", "Droplet", "A shaded droplet"},
    {"wavesphere", "Wave Sphere", "A sphere shaded in waves"},
    {"risingwavesphere", "Rising Wave Sphere", "A sphere shaded in rising waves"},
}};
constexpr std::array<CatalogueTool, 10> kTextures{{
    {"texlines", "Line Texture", "Fills the box with a texture of lines"},
    {"texrects", "Rectangle Texture", "Fills the box with a texture of rectangles"},
    {"texpoly", "Zigzag Texture", "Fills the box with a texture of zigzags"},
    {"texcurves", "Curl Texture", "Fills the box with a texture of curls"},
    {"texovals", "Oval Texture", "Fills the box with a texture of ovals"},
    {"blurlines", "Blurred Line Texture", "Blurred texture of lines"},
    {"blurrects", "Blurred Rectangle Texture", "Blurred texture of rectangles"},
    {"blurpoly", "Blurred Zigzag Texture", "Blurred texture of zigzags"},
    {"blurcurves", "Blurred Curl Texture", "Blurred texture of curls"},
    {"blurovals", "Blurred Oval Texture", "Blurred texture of ovals"},
}};
constexpr std::array<CatalogueTool, 9> kColourBrushes{{
    {"redbrush", "Red Brush", "Keeps only the red of the pixels under the brush"},
    {"greenbrush", "Green Brush", "Keeps only the green of the pixels under the brush"},
    {"bluebrush", "Blue Brush", "Keeps only the blue of the pixels under the brush"},
    {"notredbrush", "No Red Brush", "Takes the red out of the pixels under the brush"},
    {"notgreenbrush", "No Green Brush", "Takes the green out of the pixels under the brush"},
    {"notbluebrush", "No Blue Brush", "Takes the blue out of the pixels under the brush"},
    {"halfredbrush", "Half Red Brush", "Halves the red of the pixels under the brush"},
    {"halfgreenbrush", "Half Green Brush", "Halves the green of the pixels under the brush"},
    {"halfbluebrush", "Half Blue Brush", "Halves the blue of the pixels under the brush"},
}};
constexpr std::array<CatalogueTool, 6> kToneBrushes{{
    {"darkerbrush", "Darken Brush", "Darkens the pixels under the brush"},
    {"lighterbrush", "Lighten Brush", "Lightens the pixels under the brush"},
    {"graybrush", "Grey Brush", "Turns the pixels under the brush grey"},
    {"brightnessbrush", "Brightness Lens", "A lens that brightens the disc"},
    {"contrastbrush", "Contrast Lens", "A lens that adds contrast to the disc"},
    {"saturationbrush", "Saturation Lens", "A lens that saturates the disc"},
}};
constexpr std::array<CatalogueTool, 7> kLenses{{
    {"zoombrush", "Zoom Lens", "Shows the painting magnified around the pointer while dragging"},
    {"zoomkeepbrush", "Magnify", "Magnifies around the pointer and keeps the result"},
    {"fisheyebrush", "Fisheye Lens", "A fisheye lens that follows the pointer"},
    {"fisheyefixbrush", "Fixed Fisheye", "A fisheye lens fixed where the drag starts"},
    {"twistbrush", "Twist Lens", "Twists the disc"},
    {"rotatebrush", "Turn Lens", "Turns the disc"},
    {"rimplebrush", "Ripple Lens", "Ripples the disc"},
}};
constexpr std::array<CatalogueTool, 13> kSqueezes{{
    {"mbHor", "Squeeze to Middle", "Squeezes the square towards its middle row"},
    {"mbHorBox", "Horizontal Box Squeeze", "Squeezes a box horizontally"},
    {"mbHorOval", "Horizontal Oval Squeeze", "Squeezes an oval horizontally"},
    {"mbVerBox", "Vertical Box Squeeze", "Squeezes a box vertically"},
    {"mbVerOval", "Vertical Oval Squeeze", "Squeezes an oval vertically"},
    {"mbTop", "Squeeze to Top", "Squeezes towards the top"},
    {"mbBottom", "Squeeze to Bottom", "Squeezes towards the bottom"},
    {"mbDiamond", "Diamond Squeeze", "Squeezes into a diamond"},
    {"mbWaste", "Waist Squeeze", "Squeezes into a waist"},
    {"mbRound", "Round Squeeze", "Squeezes into a circle"},
    {"mbRound2", "Double Round Squeeze", "Squeezes into two circles"},
    {"mbSplitRound", "Round Split", "Splits around a circle"},
    {"mbSplitWaste", "Waist Split", "Splits around a waist"},
}};
constexpr std::array<CatalogueTool, 4> kMixing{{
    {"mixbrush", "Mix Brush", "Mixes the pixels under the brush with the pen colour"},
    {"rollmixbrush", "Rolling Mix", "Mixes as it rolls, carrying colour along"},
    {"smoothbrush", "Smooth Brush", "Smooths the pixels under the brush"},
    {"gradientbrush", "Gradient Brush", "Paints a gradient between the pen and brush colours"},
}};
constexpr std::array<CatalogueTool, 5> kMirrors{{
    {"hmirror", "Mirrored Stroke", "Draws mirrored left to right"},
    {"vmirror", "Mirrored Stroke", "Draws mirrored top to bottom"},
    {"cmirror", "Mirrored Stroke", "Draws mirrored through the centre"},
    {"mirror4", "Four-Way Stroke", "Draws in all four quarters"},
    {"sym", "Symmetric Stroke", "Draws with rotational symmetry (points in Tool Options)"},
}};
constexpr std::array<CatalogueTool, 8> kCloneRangePaste{{
    {"cloneall", "Clone", "Clones from the source point onto the pointer"},
    {"clonenottarget", "Clone", "Clones, sparing pixels of the target colour"},
    {"rangemove", "Range Move", "Moves a range of the painting along"},
    {"rangesmear", "Range Smear", "Smears a range of the painting along"},
    {"paste", "Snapshot Paint", "Paints with the snapshot"},
    {"pastecolor", "Colour Paste", "Pastes only the snapshot's pixels of the brush colour"},
    {"pastecolorx", "Colour Paste", "Pastes the snapshot but for its pixels of the brush colour"},
    {"transcopy", "Transparent Paste", "Paints with the snapshot, leaving out its transparent colour"},
}};
constexpr std::array<CatalogueTool, 1> kAirbrush{{
    {"airbrush", "Airbrush", "Sprays paint while the pointer moves (size and intensity in Tool Options)"},
}};
constexpr std::array<CatalogueTool, 3> kPickFillSelect{{
    {"paintpick", "Colour Pick", "Picks the colour under the pointer"},
    {"floodfill", "Fill", "Fills the area of one colour with the brush"},
    {"snapshot", "Snapshot", "Takes the dragged rectangle for the paste modes"},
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

namespace {

struct Found {
    const CatalogueGroup* group = nullptr;
    const CatalogueTool* tool = nullptr;
};

Found FindInCatalogue(std::string_view name) {
    for (const CatalogueGroup& group : kCatalogue) {
        for (const CatalogueTool& tool : group.tools) {
            if (tool.name == name) return {&group, &tool};
        }
    }
    return {};
}

}  // namespace

std::string CatalogueTip(std::string_view name) {
    const Found found = FindInCatalogue(name);
    if (!found.tool) return {};
    return std::string(found.tool->does) + "; " + std::string(found.group->howToDrag);
}

std::string CatalogueTitle(std::string_view name) {
    const Found found = FindInCatalogue(name);
    return std::string(found.tool ? found.tool->title : name);
}

}  // namespace dotsmith
