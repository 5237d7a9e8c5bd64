/*
 * Tells whether a window can open: any set platform, X11 or Wayland variable suffices; otherwise
 * it returns a startup hint.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>

namespace dotsmith::ui {

namespace {
// A variable set to an empty string counts as unset.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

std::string MissingDisplayMessage() {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return {};
    return "dotsmith: no display to open a window on; start it under a virtual one with: "
           "xvfb-run -a scripts/run";
}

}  // namespace dotsmith::ui
