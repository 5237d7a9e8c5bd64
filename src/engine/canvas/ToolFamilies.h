#pragma once

namespace dotsmith {

class ToolTable;

// Each tool family registers its tools; one file per family under tools/.
void RegisterStrokeTools(ToolTable& tools);
void RegisterLineTools(ToolTable& tools);
void RegisterPickFillSelectTools(ToolTable& tools);

}  // namespace dotsmith
