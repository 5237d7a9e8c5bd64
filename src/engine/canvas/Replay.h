#pragma once
#include <istream>
#include <string>

#include "canvas/DrawImage.h"

namespace dotsmith {

// The painting the program starts with: 250 x 250 white, a solid white brush
// (the fill style is cleared, then the white fill colour makes it solid
// again), the default pen, the tool "freehand", not modified.
void SetUpStartingPainting(TkryDrawImage& canvas);

// Runs a gesture script on the canvas, one command a line ('#' starts a
// comment):
//   new W H | set NAME VALUE | pen [color 0xBBGGRR] [width N] [style S] [mode M]
//   brush [color 0xBBGGRR] [style S]
//   down|up left|right|middle X Y [pressure P] [shift] [ctrl] [alt]
//   move X Y [pressure P] [shift] [ctrl] [alt] | drag X1 Y1 X2 Y2 [steps N] [shift] [ctrl] [alt]
//   wait MS
// set takes Shape, stars, starpoints, spirals, polygonchecked, blocks,
// SpiroTurns, CornerSize, FillTolerance, FillEveryMatch, Smoothing,
// PressureUse (off, width, density), PressureCurve (soft, linear, firm), seed
// (which reseeds the random source) and
// AirBrush.Size|Color|Intensity|Shape|Interval.
// The airbrush's clock is held for the script: only wait moves it, so the
// script decides which moves spray.
// Pointer positions are held within +-2^29. A pointer event with a pressure
// (0 to 1) is a tablet pen's; one without, a mouse's.
// Throws Error naming the line of a command that does not parse or of a
// value out of its bounds.
void RunReplayScript(TkryDrawImage& canvas, std::istream& script);

}  // namespace dotsmith
