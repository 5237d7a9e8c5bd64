/*
 * Drives the painting canvas through the text replay language and checks what each script leaves
 * behind: canvas fields, pen and brush, the host's recorded moves, the random seed, or the Error
 * message that names the script line. CanvasFixture supplies canvas, host, Replay, Gesture,
 * ResetGesture and SetUpStartingPainting. The far-coordinate tests loop over many tool names and
 * reset the gesture and painting before every replay, so one tool's leftover drag cannot shape the
 * next.
 */
#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/Random.h"
#include "support/CanvasFixture.h"

namespace dotsmith {
namespace {

// Adds nothing to CanvasFixture; each test starts from the fixture's fresh canvas and host.
class ReplayScript : public testing::CanvasFixture {};

// The starting state the other tests build on: a 250 by 250 picture, the freehand tool, a solid
// white brush and an unmodified picture.
TEST_F(ReplayScript, StartsAsTheProgramDoes) {
    EXPECT_EQ(canvas.Width(), 250);
    EXPECT_EQ(canvas.Height(), 250);
    EXPECT_EQ(canvas.Shape, "freehand");
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Solid);
    EXPECT_EQ(canvas.Canvas().GetBrush().color, kWhite);
    EXPECT_FALSE(canvas.Picture().Modified());
}

// Text after '#' is dropped, whether it fills a line or trails a command, and setters run in
// script order. Colours are written 0xBBGGRR, as the colour error below names, so 0x0000FF puts FF
// in the red byte and reads back as RGB(255, 0, 0).
TEST_F(ReplayScript, SettersApplyInOrderThroughTheProgramsSetters) {
    Replay(
        "# comment line\n"
        "new 40 30   # keeps the drawing state\n"
        "set stars 3\nset starpoints 7\nset spirals 2\nset blocks 9\nset polygonchecked true\n"
        "pen color 0x0000FF width 3 style dash mode notxor\n"
        "brush style clear\nbrush color 0x00FF00\n");
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.stars, 3);
    EXPECT_EQ(canvas.starpoints, 7);
    EXPECT_EQ(canvas.spirals, 2);
    EXPECT_EQ(canvas.blocks, 9);
    EXPECT_TRUE(canvas.polygonchecked);
    const Pen& pen = canvas.Canvas().GetPen();
    EXPECT_EQ(pen.color, RGB(255, 0, 0));
    EXPECT_EQ(pen.width, 3);
    EXPECT_EQ(pen.style, PenStyle::Dash);
    EXPECT_EQ(pen.mode, PenMode::NotXor);
    // A colour given to a clear brush makes it solid.
    EXPECT_EQ(canvas.Canvas().GetBrush().style, BrushStyle::Solid);
    EXPECT_EQ(canvas.Canvas().GetBrush().color, RGB(0, 255, 0));
}

// set Shape takes a tool name it does not know without error. Each of the 4 steps adds (10/4,
// 20/4) = (2.5, 5), and the last step lands exactly on the end point.
TEST_F(ReplayScript, DragMovesInEvenSteps) {
    Replay("set Shape nosuchtool\ndrag 0 0 10 20 steps 4\n");
    // One move per step; the press point (0, 0) is not among them, since the first recorded move
    // is already (2, 5).
    ASSERT_EQ(host.moves.size(), 4u);
    EXPECT_EQ(host.moves[0].x, 2);  // 2.5 rounds to even
    EXPECT_EQ(host.moves[0].y, 5);
    EXPECT_EQ(host.moves[3].x, 10);
    EXPECT_EQ(host.moves[3].y, 20);
}

TEST_F(ReplayScript, BadLinesNameTheirLineAndProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"frob 1 2", "line 1: unknown command \"frob\""},
        {"\n\nmove 1", "line 3: missing argument"},
        {"pen width x", "line 1: \"x\" is not a whole number"},
        {"pen color 0x1000000", "line 1: \"0x1000000\" is not a colour 0xBBGGRR"},
        {"brush style plaid", "line 1: unknown value \"plaid\""},
        {"down left 1 2 meta", "line 1: unknown modifier \"meta\""},
        {"new 0 10", "line 1: a painting needs a width and height above 0"},
        {"set colour 3", "line 1: unknown property \"colour\""},
        {"set spirals 1001", "line 1: spirals must be from 0 to 1000"},
        {"set SpiroTurns -1", "line 1: SpiroTurns must be from 0 to 1000"},
        {"set stars 100000000", "line 1: stars must be from 0 to 1000"},
        {"set blocks 0", "line 1: blocks must be from 1 to 536870912"},
        {"set CornerSize 536870913", "line 1: CornerSize must be from 0 to 536870912"},
        {"pen width 1001", "line 1: pen width must be from 0 to 1000"},
        {"set seed -1", "line 1: \"-1\" is not a seed from 0 to 4294967295"},
    };
    // ADD_FAILURE is reached only when Replay returns, so an accepted script fails the test with
    // its own text.
    for (auto [script, message] : cases) {
        try {
            Replay(script);
            ADD_FAILURE() << script;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST_F(ReplayScript, SetsTheFigurePropertiesAndTheRandomSeed) {
    Replay("set SpiroTurns 2\nset CornerSize 4\nset seed 4294967295\n");
    EXPECT_EQ(canvas.SpiroTurns, 2);
    EXPECT_EQ(canvas.CornerSize, 4);
    EXPECT_EQ(RandomSeed(), 4294967295u);
}

// The seed repeats a texture whatever the random source went through since.
TEST_F(ReplayScript, SeedRepeatsATexture) {
    const std::string texture = "new 80 60\nset seed 42\nset Shape texovals\ndrag 3 4 20 15\n";
    Replay(texture);
    const Bitmap first = canvas.Picture();
    // The spray drag draws random values before the texture script runs again; its set seed 42
    // must restart the sequence and its new 80 60 must replace the sprayed picture for the count
    // to be 0.
    Replay("set Shape spray\ndrag 10 10 50 50\n" + texture);
    EXPECT_EQ(CountDifferences(canvas.Picture(), first), 0);
}

// Coordinates beyond the surface's reach are held at +-2^29, where every
// figure's arithmetic still fits (the sanitizers watch for overflow).
TEST_F(ReplayScript, FarCoordinatesAreHeldWhereFiguresStillFit) {
    // Both ends of int are held: 2147483647 becomes 2^29 = 536870912 and -2147483648 becomes
    // -2^29.
    Replay("set Shape line\ndown left 2147483647 -2147483648\n");
    EXPECT_EQ(Gesture().StartPoint, (Point{1 << 29, -(1 << 29)}));
    // Nothing is caught here, so an Error from any tool fails the test; each tool gets one drag
    // spanning about ±2·10^9 and one ending at the int maximum.
    for (const char* tool : {"spiral", "star", "cone", "rectangle", "ellipse", "globe", "maze", "spiro",
                             "blocks", "bars", "border", "decobar", "decooval", "borderwaveline",
                             "decoline", "texlines", "texrects", "blurpoly"}) {
        // Clear the previous tool's gesture and painting so each tool starts as the program does.
        ResetGesture();
        SetUpStartingPainting(canvas);
        Replay(std::string("new 40 40\nset stars 3\nset spirals 1000\nset Shape ") + tool +
               "\ndrag 2000000000 5 -2000000000 -1999999999 steps 2\ndrag 20 20 2147483647 7 steps 1\n");
    }
}

// Brushes whose disc a far drag makes vast, and discs and spheres far across
// a small painting: their arithmetic holds (the sanitizers watch), a row of
// discs draws only the few near the painting, and what cannot be held is
// refused with a message.
TEST_F(ReplayScript, FarDragsOfBrushesAndSpheresNeitherOverflowNorRunAway) {
    // 15 tools with 3 drags each. Unlike the test above, a refusal is allowed, but only one whose
    // message contains "too large"; a drawing that finishes without error also passes.
    for (const char* tool : {"twistbrush", "fisheyefixbrush", "rotatebrush", "rimplebrush", "mbHor", "mbRound2",
                             "mbSplitWaste", "brightnessbrush", "mbHorOval", "mbVerBox", "intersphere",
                             "multisphere", "dropletsphere", "wavesphere", "risingwavesphere"}) {
        for (const char* drag : {"drag 2147483647 2 -2147483648 3 steps 2", "drag 3 2 2147483647 2147483647 steps 1",
                                 "drag -4000000 -4000000 4000000 4000000 steps 1"}) {
            ResetGesture();
            SetUpStartingPainting(canvas);
            try {
                Replay(std::string("new 7 5\nset Shape ") + tool + "\n" + drag + "\n");
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << tool << ": " << e.what();
            }
        }
    }
}

// A lens or stretch brush dragged between far corners of the replay's
// reach has a disc wider than 2^31: its arithmetic holds (the sanitizers
// watch) and the disc is refused as too large.
TEST_F(ReplayScript, LensesDraggedBetweenFarCornersAreRefused) {
    for (const char* tool : {"twistbrush", "fisheyefixbrush", "rotatebrush", "rimplebrush", "mbHor", "mbRound2",
                             "mbSplitWaste", "brightnessbrush", "mbHorOval", "mbVerBox"}) {
        for (const char* drag : {"drag -536870912 -536870912 536870912 536870912 steps 1",
                                 "drag 536870912 536870912 -536870912 -536870912 steps 1",
                                 "drag 536870912 -536870912 -536870912 536870912 steps 1"}) {
            SCOPED_TRACE(std::string(tool) + ": " + drag);
            ResetGesture();
            SetUpStartingPainting(canvas);
            try {
                Replay(std::string("new 7 5\nset Shape ") + tool + "\n" + drag + "\n");
                // Here finishing without error is itself a failure: every corner-to-corner drag
                // must be refused.
                ADD_FAILURE() << "drawn";
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(ReplayScript, DragStepsAreBounded) {
    try {
        Replay("set Shape freehand\ndrag 0 0 10 10 steps 2147483647\n");
        ADD_FAILURE() << "an unbounded drag ran";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "line 2: steps must be from 1 to 1048576");
    }
}

}  // namespace
}  // namespace dotsmith
