/*
 * Adds the Adjust menu's commands and runs them on the window's painting. Each entry gets a
 * closure from InDialog or AtOnce; both commit any pending edit first, then take the adjustment's
 * settings from remembered_, which keeps the last values per name and creates them from the
 * engine's adjustment on first use. Immediate commands apply those settings to the picture in
 * place.
 */
#include <QDialog>
#include <map>
#include <string_view>

#include "adjust/AdjustDialog.h"
#include "adjust/PaintingPreview.h"
#include "app/MainForm.h"
#include "app/commands/CommandFamily.h"
#include "common/ProgressRunner.h"

namespace dotsmith::ui {

namespace {

// Adjust: the photo adjustments of the engine's table. Those with settings
// open their dialog, which previews on the painting; the others change the
// painting at once. Each is one undo step named after it. A dialog opens
// with the values it was last left with by OK.
class AdjustCommands : public CommandFamily {
public:
    explicit AdjustCommands(TMainForm& window) : CommandFamily(&window), window_(window) {}

    std::vector<MenuCommand> MenuCommands() override {
        return {
            {MenuName::Adjust, 10, "&Levels...", "AdjustLevels", InDialog("levels")},
            {MenuName::Adjust, 20, "&Curves...", "AdjustCurves", InDialog("curves")},
            {MenuName::Adjust, 30, "&Hue/Saturation...", "AdjustHsl", InDialog("hsl")},
            {MenuName::Adjust, 40, "&Brightness/Contrast...", "AdjustBrightnessContrast",
             InDialog("brightness-contrast")},
            {MenuName::Adjust, 50, "-"},
            {MenuName::Adjust, 60, "&Auto Level", "AdjustAutoLevel", AtOnce("auto-level")},
            {MenuName::Adjust, 70, "&Invert Colours", "AdjustInvert", AtOnce("invert")},
            {MenuName::Adjust, 80, "&Greyscale", "AdjustGreyscale", AtOnce("greyscale")},
            {MenuName::Adjust, 90, "Se&pia", "AdjustSepia", AtOnce("sepia")},
            {MenuName::Adjust, 100, "-"},
            {MenuName::Adjust, 110, "&Sharpen...", "AdjustSharpen", InDialog("sharpen")},
        };
    }

private:
    AdjustSettings& Remembered(std::string_view name) {
        const Adjustment& adjustment = *FindAdjustment(name);
        // try_emplace builds settings from the adjustment only for a new name, so later calls get
        // the stored values; the keys view string literals, which outlive the map.
        return remembered_.try_emplace(name, adjustment).first->second;
    }

    std::function<void()> InDialog(std::string_view name) {
        return [this, name] {
            // A pending edit is committed first so the dialog previews on, and changes, the
            // current picture.
            window_.Owner().CommitPendingEdit();
            AdjustSettings& remembered = Remembered(name);
            AdjustDialog dialog(window_.Owner(), remembered, &window_);
            // Cancel leaves the remembered values as they were.
            if (dialog.exec() == QDialog::Accepted) remembered = dialog.Settings();
        };
    }

    std::function<void()> AtOnce(std::string_view name) {
        return [this, name] {
            // The busy pointer lasts for the whole closure, until the refresh is done.
            const BusyPointer busy;
            window_.Owner().CommitPendingEdit();
            const AdjustSettings& settings = Remembered(name);
            Bitmap& picture = window_.Painting().Picture();
            const PaintingDocument& document = window_.Owner().Document();
            // The same bitmap is source and target, so the picture changes in place; with no
            // selection a null pointer goes in instead of the selection.
            ApplyAdjustment(settings, picture, picture, SelectedCoverage(document.HasSelection() ? &document.Selection() : nullptr));
            window_.Owner().Refresh(QString::fromUtf8(settings.Of().title.data(), qsizetype(settings.Of().title.size())));
        };
    }

    TMainForm& window_;
    std::map<std::string_view, AdjustSettings> remembered_;
};

}  // namespace

// The family is returned as a raw pointer, and the window is passed as its QObject parent.
CommandFamily* NewAdjustCommands(TMainForm& window) { return new AdjustCommands(window); }

}  // namespace dotsmith::ui
