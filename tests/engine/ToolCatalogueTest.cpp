#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "canvas/ToolCatalogue.h"
#include "canvas/ToolTable.h"

namespace dotsmith {
namespace {

bool InCatalogue(std::string_view name) {
    for (const CatalogueGroup& group : ToolCatalogue())
        for (const CatalogueTool& tool : group.tools)
            if (tool.name == name) return true;
    return false;
}

// A registered tool the catalogue does not list would never be offered in the
// window; only the stages of multi-stage tools ("chord2") are left out.
TEST(ToolCatalogue, ListsEveryRegisteredToolButTheStagesOnce) {
    for (const std::string& name : Tools().Names()) {
        const bool stage = std::isdigit(static_cast<unsigned char>(name.back())) &&
                           InCatalogue(std::string_view(name).substr(0, name.size() - 1));
        EXPECT_TRUE(stage || InCatalogue(name)) << name;
    }
    std::set<std::string_view> seen;
    for (const CatalogueGroup& group : ToolCatalogue())
        for (const CatalogueTool& tool : group.tools) EXPECT_TRUE(seen.insert(tool.name).second) << tool.name;
}

}  // namespace
}  // namespace dotsmith
