#pragma once
#include <span>
#include <string>
#include <string_view>

namespace dotsmith {

// The canvas's catalogue of tools a user picks, by kind, with a sentence on
// what each does and how it is dragged. Stage names of the multi-stage tools
// are not in it: the tools write those themselves. A tool of the catalogue
// is offered once it is registered in the tool table.
struct CatalogueTool {
    std::string_view name;
    std::string_view title;  // what a use of the tool is called: "Pen Stroke", "Rectangle"
    std::string_view does;
    std::string_view howToDrag = {};  // empty: the group's
};

struct CatalogueGroup {
    std::string_view caption;
    std::string_view howToDrag;  // for the group's tools that say nothing else
    std::span<const CatalogueTool> tools;
};

std::span<const CatalogueGroup> ToolCatalogue();

// "What it does; how it is dragged": the status tip of a tool's menu entry,
// empty for a name outside the catalogue.
std::string CatalogueTip(std::string_view name);

// The title of a tool of the catalogue; the name itself for one outside it.
std::string CatalogueTitle(std::string_view name);

}  // namespace dotsmith
