/*
 * Holds the tool catalogue as constant tables. Each group carries a title, a default drag hint and
 * its tools; each tool carries the name lookups match, a title, what it does and, optionally, its
 * own drag hint. ToolCatalogue hands out all groups as a span over static storage. CatalogueTip
 * and CatalogueTitle both find a tool by name through FindInCatalogue, which searches every group
 * in order. A tip joins the tool's description to its own hint, or to its group's hint when its
 * own is empty; an unknown name gives an empty tip and a title equal to the name.
 */
#include "canvas/ToolCatalogue.h"

#include <array>

namespace dotsmith {

namespace {

// Shared by the three tone-brush lenses and, as the group hint, by the Lenses and Squeezes groups;
// changing it changes all of them.
constexpr std::string_view kLensDrag =
    "drag from the centre: distance sets the radius, direction the strength; Alt moves the lens";
// Used by the two zoom tools, replacing the Lenses group's lens hint for them.
constexpr std::string_view kZoomDrag = "drag; the pen width sets the square's half side (50 below 5)";
// Used by both clone tools, replacing their group's snapshot-first hint.
constexpr std::string_view kCloneDrag = "right-click the source, then drag (Shift+Ctrl starts at the source)";
// The hint for tools dragged between two points: line, rotatetext and decobar.
constexpr std::string_view kEndToEnd = "drag from end to end";

// Each N must equal its entry count. More entries will not compile, and fewer leave tools with
// empty strings at the end, which lookups would then search. No stroke gives its own hint, so all
// take the group's "drag to draw".
constexpr std::array<CatalogueTool, 8> kStrokes{{
    {"freehand", "Pen Stroke", "Draws a line that follows the pointer"},
    {"sline", "Snapping Line",
     "Draws horizontal and vertical runs; a run turns once the pointer strays more than 5 pixels across it"},
    {"spray", "Spray", "Sprays ten dots of the brush colour within 15 pixels of the pointer at every move"},
    {"waveline", "Wave Line", "Draws as freehand does"},
    {"fastwaveline", "Fast Wave Line", "Draws as freehand does"},
    {"colorwaveline", "Colour Wave Line", "Draws as freehand does"},
    {"borderwaveline", "Bordered Wave Line",
     "Draws freehand together with its mirror image through the painting's centre"},
    {"decoline", "Decorated Line",
     "Draws the pen colour over a line twice as wide that takes the pen colour out: on white, a black "
     "core with edges in the opposite colour"},
}};
// Entries with a fourth string need more than one drag or click, or a drag between two points, and
// replace the group's corner-to-corner hint; rectangle, roundrect and ellipse keep it.
constexpr std::array<CatalogueTool, 18> kShapes{{
    {"line", "Line", "A straight line", kEndToEnd},
    {"rotatetext", "Text Line", "Leaves the line's rubber band on the painting as a guide", kEndToEnd},
    {"rectangle", "Rectangle",
     "A rectangle with the pen's outline and the brush's fill (nested copies: stars in Tool Options)"},
    {"roundrect", "Rounded Rectangle",
     "A rectangle with rounded corners (corner size and nested copies in Tool Options)"},
    {"ellipse", "Ellipse", "An ellipse within the dragged box (nested copies: stars in Tool Options)"},
    {"triangle", "Triangle", "A triangle", "drag the first side, then drag again to place the third corner"},
    {"skewrect", "Parallelogram", "A parallelogram", "drag one side, then drag again to place the opposite side"},
    {"cube", "Cube", "A box in perspective", "drag the front face, then drag again to set the depth"},
    {"arc", "Arc", "An elliptic arc, counter-clockwise from the first ray to the second",
     "drag the ellipse's box, then click a point on each ray"},
    {"chord", "Chord", "An arc closed by its chord and filled with the brush",
     "drag the ellipse's box, then click a point on each ray"},
    {"pie", "Pie", "A pie slice filled with the brush", "drag the ellipse's box, then click a point on each ray"},
    {"bezier", "Bezier Curve", "A cubic curve",
     "drag from end to end, then click or drag each of the two control points"},
    {"polyline", "Polyline", "Connected lines", "click each corner; right-click to end"},
    {"polygon", "Polygon", "A polygon filled with the brush, from three corners on",
     "click each corner; right-click to close"},
    {"polybezier", "Bezier Chain",
     "Chained curves, each from the last click to the pointer; Ctrl and Shift hold the first and "
     "second control points",
     "click to anchor each curve; right-click anchors afresh, Alt+right-click ends"},
    {"star", "Star", "Concentric stars or polygons about the press point (count, points and polygons in Tool Options)",
     "drag from the centre to a point"},
    {"spiral", "Spiral", "An inward spiral about the press point (turns in Tool Options)",
     "drag from the centre to where it starts"},
    {"cone", "Cone", "A ruled cone, symmetric about the painting's middle column",
     "drag from an end of the top edge to an end of the bottom edge"},
}};
// Spiro, blocks, bars, border and decobar give their own hints; maze, globe and decooval use the
// corner-to-corner default.
constexpr std::array<CatalogueTool, 8> kFigures{{
    {"spiro", "Spirograph", "A spirograph about the centre of a square painting (turns in Tool Options)",
     "press at the large circle's radius from the centre; the drag's length is the small circle's radius"},
    {"maze", "Maze", "Nested quadrilaterals in the box, their corners sliding along its sides"},
    {"globe", "Globe", "A globe of meridians and parallels"},
    {"blocks", "Blocks", "Fills the grid cells the pointer passes with the brush (grid in Tool Options)",
     "drag over the cells"},
    {"bars", "Bars", "Fills the painting's whole width between the press and release heights with the brush",
     "drag from top to bottom"},
    {"border", "Border", "A frame around the whole painting in the brush colour",
     "the drag's width sets the sides' thickness, its height the top's and bottom's"},
    {"decobar", "Decorated Bar",
     "A thick line shading from the brush colour at its edges to the pen colour at its centre", kEndToEnd},
    {"decooval", "Decorated Ovals", "Rings shading from the brush colour outside to the pen colour inside"},
}};
// None gives its own hint, so all use the corner-to-corner default.
constexpr std::array<CatalogueTool, 7> kGradientFigures{{
    {"interprect", "Blended Box", "Fills the box with colours blended from the painting at its corners"},
    {"intercolumn", "Blended Rows",
     "Fills every row of the box from the top-left corner's colour to the bottom-right one's"},
    {"intersphere", "Gradient Disc",
     "A disc filling the box, each row shading from the pen to the brush colour (with Alt from "
     "the painting's colour at the press to its colour at the release)"},
    {"multisphere", "Gradient Discs", "A row of touching shaded discs along the box's longer side"},
    {"dropletsphere", "Droplet", "A row of shaded discs with gaps between them along the box's longer side"},
    {"wavesphere", "Wave Sphere", "A row of shaded discs, large at both ends and small in the middle"},
    {"risingwavesphere", "Rising Wave Sphere", "A row of shaded discs, small at both ends and large in the middle"},
}};
// None gives its own hint; all use the group's hint about tile size and mark size.
constexpr std::array<CatalogueTool, 10> kTextures{{
    {"texlines", "Line Texture", "Covers the whole painting with random bevelled strokes in the pen colour"},
    {"texrects", "Rectangle Texture", "Covers the whole painting with random bevelled rectangles in the pen colour"},
    {"texpoly", "Zigzag Texture", "Covers the whole painting with random zigzags in the pen colour"},
    {"texcurves", "Curl Texture", "Covers the whole painting with random curls in the pen colour"},
    {"texovals", "Oval Texture", "Covers the whole painting with random bevelled ovals in the pen colour"},
    {"blurlines", "Blurred Line Texture", "The strokes texture, then the whole painting softened"},
    {"blurrects", "Blurred Rectangle Texture", "The rectangles texture, then the whole painting blurred and softened"},
    {"blurpoly", "Blurred Zigzag Texture", "The zigzags texture, then the whole painting softened"},
    {"blurcurves", "Blurred Curl Texture", "The curls texture, then the whole painting softened"},
    {"blurovals", "Blurred Oval Texture", "The ovals texture, then the whole painting blurred and softened"},
}};
// None gives its own hint; all use the brush hint, where the pen width sets the size.
constexpr std::array<CatalogueTool, 9> kColourBrushes{{
    {"redbrush", "Red Brush", "Keeps only the red of the pixels under the brush"},
    {"greenbrush", "Green Brush", "Keeps only the green of the pixels under the brush"},
    {"bluebrush", "Blue Brush", "Keeps only the blue of the pixels under the brush"},
    {"notredbrush", "No Red Brush", "Takes the red out of the pixels under the brush"},
    {"notgreenbrush", "No Green Brush", "Takes the green out of the pixels under the brush"},
    {"notbluebrush", "No Blue Brush", "Takes the blue out of the pixels under the brush"},
    {"halfredbrush", "Half Red Brush", "Takes a tenth of the red from the pixels under the brush"},
    {"halfgreenbrush", "Half Green Brush", "Takes a tenth of the green from the pixels under the brush"},
    {"halfbluebrush", "Half Blue Brush", "Takes a tenth of the blue from the pixels under the brush"},
}};
// Only the three lenses replace the brush hint, with the lens drag.
constexpr std::array<CatalogueTool, 6> kToneBrushes{{
    {"darkerbrush", "Darken Brush", "Darkens the pixels under the brush, further where the stroke passes again"},
    {"lighterbrush", "Lighten Brush", "Lightens the pixels under the brush, further where the stroke passes again"},
    {"graybrush", "Grey Brush", "Turns the pixels under the brush grey"},
    {"brightnessbrush", "Brightness Lens",
     "A lens that brightens the disc when dragged downwards and darkens it when dragged upwards", kLensDrag},
    {"contrastbrush", "Contrast Lens",
     "A lens that raises the disc's contrast when dragged downwards and lowers it upwards", kLensDrag},
    {"saturationbrush", "Saturation Lens", "A lens that saturates the disc when dragged downwards and greys it upwards",
     kLensDrag},
}};
// The two zoom tools and fisheyebrush give hints based on the pen width; the other four take the
// lens drag from the group.
constexpr std::array<CatalogueTool, 7> kLenses{{
    {"zoombrush", "Zoom Lens",
     "Shows the square around the pointer magnified over the whole painting; the release brings the "
     "painting back",
     kZoomDrag},
    {"zoomkeepbrush", "Magnify",
     "Magnifies the square around the pointer over the whole painting and keeps it, then "
     "switches to freehand at pen width 2",
     kZoomDrag},
    {"fisheyebrush", "Fisheye Lens", "A fisheye lens that travels with the pointer",
     "drag; the pen width sets its radius (50 below 5)"},
    {"fisheyefixbrush", "Fixed Fisheye", "A fisheye lens centred where the drag starts"},
    {"twistbrush", "Twist Lens", "Twists the disc"},
    {"rotatebrush", "Turn Lens", "Turns the disc by the drag's angle"},
    {"rimplebrush", "Ripple Lens", "Ripples the disc in rings"},
}};
// These names mix upper and lower case and must be matched exactly, as in "mbHor"; none replaces
// the group's lens drag.
constexpr std::array<CatalogueTool, 13> kSqueezes{{
    {"mbHor", "Squeeze to Middle", "Squeezes every row of the disc towards its middle column"},
    {"mbHorBox", "Horizontal Box Squeeze",
     "Magnifies an upright strip sideways into a square; the squares of earlier moves stay"},
    {"mbHorOval", "Horizontal Oval Squeeze", "Magnifies an upright strip sideways into the disc"},
    {"mbVerBox", "Vertical Box Squeeze",
     "Magnifies a lying strip up and down into a square; the squares of earlier moves stay"},
    {"mbVerOval", "Vertical Oval Squeeze", "Magnifies a lying strip up and down into the disc"},
    {"mbTop", "Squeeze to Top", "Squeezes the rows of the disc, the top ones most"},
    {"mbBottom", "Squeeze to Bottom", "Squeezes the rows of the disc, the bottom ones most"},
    {"mbDiamond", "Diamond Squeeze", "Squeezes the top and bottom rows of the disc most, into a diamond"},
    {"mbWaste", "Waist Squeeze", "Squeezes the middle rows of the disc most, into a waist"},
    {"mbRound", "Round Squeeze", "Squeezes the rows of the disc into one round shape about its middle column"},
    {"mbRound2", "Double Round Squeeze", "Squeezes the rows of the disc into two round shapes, one above the other"},
    {"mbSplitRound", "Round Split", "Pushes the halves of each row out to the disc's sides, widest in the middle rows"},
    {"mbSplitWaste", "Waist Split",
     "Pushes the halves of each row out to the disc's sides, widest in the top and bottom rows"},
}};
// Mixbrush and gradientbrush give their own hints; the other two use the group's brush hint.
constexpr std::array<CatalogueTool, 4> kMixing{{
    {"mixbrush", "Mix Brush",
     "Draws freehand in the mix of the two colours the pen width away on either side of the press "
     "point (above and below with Alt)",
     "press, then drag"},
    {"rollmixbrush", "Rolling Mix",
     "Moves the red of the pixels under the brush into green, green into blue and blue into red"},
    {"smoothbrush", "Smooth Brush", "Smooths the pixels under the brush"},
    {"gradientbrush", "Gradient Brush",
     "Lays three short gradient lines across the pointer between the colours the pen width away "
     "on either side (above and below with Alt)",
     "drag to brush"},
}};
// Three tools share the title "Mirrored Stroke", so a title does not identify a tool; the names
// stay distinct, and lookup goes by name only.
constexpr std::array<CatalogueTool, 5> kMirrors{{
    {"hmirror", "Mirrored Stroke", "Draws freehand and its mirror image top to bottom"},
    {"vmirror", "Mirrored Stroke", "Draws freehand and its mirror image left to right"},
    {"cmirror", "Mirrored Stroke", "Draws freehand and its mirror image through the centre"},
    {"mirror4", "Four-Way Stroke", "Draws freehand mirrored left to right, top to bottom and through the centre"},
    {"sym", "Symmetric Stroke", "Draws freehand with copies turned about the centre (count: points in Tool Options)"},
}};
// "Clone" and "Colour Paste" each title two tools here; the tools without their own hint use the
// group's snapshot-first hint.
constexpr std::array<CatalogueTool, 8> kCloneRangePaste{{
    {"cloneall", "Clone", "Copies the pen width's square from the source, which moves along with the pointer",
     kCloneDrag},
    {"clonenottarget", "Clone", "Clones as cloneall does, leaving out the colour the painting has at the source point",
     kCloneDrag},
    {"rangemove", "Range Move", "Drags an exclusive-or image of the snapshot; the last image stays"},
    {"rangesmear", "Range Smear", "Drags an exclusive-or image of the snapshot, leaving every image behind"},
    {"paste", "Snapshot Paint", "Copies the snapshot to the release point, and along the drag while Shift is held"},
    {"pastecolor", "Colour Paste", "Copies only the snapshot's pixels of the brush colour to the release point"},
    {"pastecolorx", "Colour Paste",
     "Copies the snapshot but for its pixels of the brush colour and its black ones to the release "
     "point"},
    {"transcopy", "Transparent Paste",
     "Copies the snapshot to the release point; its white pixels take the brush, or with a clear "
     "brush let the painting show"},
}};
// The single tool takes the group's "drag to spray" hint.
constexpr std::array<CatalogueTool, 1> kAirbrush{{
    {"airbrush", "Airbrush", "Sprays paint while the pointer moves (size and intensity in Tool Options)"},
}};
// None gives its own hint, so all use the group's click-or-rectangle hint.
constexpr std::array<CatalogueTool, 3> kPickFillSelect{{
    {"paintpick", "Colour Pick",
     "Picks the colour under the pointer into the brush (with Alt the mix of the pixels 5 to either "
     "side), once"},
    {"floodfill", "Fill", "Fills the area of one colour with the brush (with Alt the area up to the pen colour)"},
    {"snapshot", "Snapshot", "Takes the dragged rectangle for the paste and range tools, once"},
}};

// Groups come in this order and FindInCatalogue searches them in it, stopping at the first match;
// all 107 names are distinct, so the order does not change which tool a name finds.
constexpr std::array<CatalogueGroup, 14> kCatalogue{{
    {"Strokes", "drag to draw", kStrokes},
    {"Shapes", "drag from corner to corner", kShapes},
    {"Figures", "drag from corner to corner", kFigures},
    {"Gradient Figures", "drag from corner to corner", kGradientFigures},
    {"Textures", "the drag's width and height set the tile size, its length the size of the marks", kTextures},
    {"Colour Brushes", "drag to brush; the pen width sets the size", kColourBrushes},
    {"Tone Brushes", "drag to brush; the pen width sets the size", kToneBrushes},
    {"Lenses and Distortions", kLensDrag, kLenses},
    {"Squeezes", kLensDrag, kSqueezes},
    {"Mixing", "drag to brush; the pen width sets the size", kMixing},
    {"Mirror and Symmetry", "drag to draw", kMirrors},
    {"Clone, Range and Paste", "take a snapshot first, then drag", kCloneRangePaste},
    {"Airbrush", "drag to spray", kAirbrush},
    {"Pick, Fill and Select", "click, or drag a rectangle", kPickFillSelect},
}};

}  // namespace

// Groups come out in table order, each with its tools in their own order.
std::span<const CatalogueGroup> ToolCatalogue() { return kCatalogue; }

namespace {

// Pointers into the static tables; both stay null when no tool matches.
struct Found {
    const CatalogueGroup* group = nullptr;
    const CatalogueTool* tool = nullptr;
};

// Compares whole names, case-sensitively, and returns at the first match, after looking through
// every tool in the worst case.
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
    // An unknown name gives an empty tip, not a partly built one.
    if (!found.tool) return {};
    // An empty tool hint means the tool has none of its own: "maze" gets "Nested quadrilaterals in
    // the box, their corners sliding along its sides; drag from corner to corner".
    const std::string_view howToDrag = found.tool->howToDrag.empty() ? found.group->howToDrag : found.tool->howToDrag;
    return std::string(found.tool->does) + "; " + std::string(howToDrag);
}

std::string CatalogueTitle(std::string_view name) {
    const Found found = FindInCatalogue(name);
    // An unknown name comes back as itself, so a caller always has something to show: "line" gives
    // "Line", while "nope" gives "nope".
    return std::string(found.tool ? found.tool->title : name);
}

}  // namespace dotsmith
