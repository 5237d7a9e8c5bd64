#pragma once

namespace dotsmith {

class ToolTable;

// Each tool family registers its tools; one file per family under tools/.
void RegisterStrokeTools(ToolTable& tools);
void RegisterLineTools(ToolTable& tools);
void RegisterPickFillSelectTools(ToolTable& tools);
void RegisterShapeTools(ToolTable& tools);
void RegisterVertexTools(ToolTable& tools);
void RegisterArcTools(ToolTable& tools);
void RegisterBezierTools(ToolTable& tools);
void RegisterRadialTools(ToolTable& tools);
void RegisterFigureGenerators(ToolTable& tools);
void RegisterGradientBarTools(ToolTable& tools);
// After the stroke tools: the decorated strokes reuse "freehand".
void RegisterDecoratedStrokes(ToolTable& tools);
void RegisterTextureTools(ToolTable& tools);
void RegisterBlurTools(ToolTable& tools);
void RegisterLensBrushes(ToolTable& tools);
void RegisterStretchZoomBrushes(ToolTable& tools);
void RegisterPixelBrushes(ToolTable& tools);
// After the stroke tools: the mix brush draws as "freehand" does.
void RegisterGradientBrushes(ToolTable& tools);
void RegisterGradientFigures(ToolTable& tools);
void RegisterMirrorModes(ToolTable& tools);
void RegisterCloneModes(ToolTable& tools);
void RegisterPasteModes(ToolTable& tools);
void RegisterAirBrushTool(ToolTable& tools);

}  // namespace dotsmith
