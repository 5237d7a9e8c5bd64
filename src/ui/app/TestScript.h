#pragma once

namespace dotsmith::ui {

class TMainForm;

// For tests of the whole program: when DOTSMITH_TEST_SCRIPT names a gesture
// script, it is run on the painting once the window is up, and again every
// DOTSMITH_TEST_SCRIPT_EVERY_MS milliseconds when that is set.
void StartTestScript(TMainForm& form);

}  // namespace dotsmith::ui
