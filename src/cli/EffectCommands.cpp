// dotsmith-cli effect and resample: the effects window's commands and the
// resampler run on picture files.
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "CliArguments.h"
#include "CliCommands.h"
#include "ManyPictures.h"
#include "core/Error.h"
#include "core/Random.h"
#include "effects/EffectCommands.h"
#include "effects/Resample.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::cli {

namespace {

// --seed stands for the clock value Ripple/Random would seed from.
std::optional<uint32_t> RandomSeedOption(const ParsedArgs& parsed) {
    if (!parsed.options.contains("--seed")) return std::nullopt;
    return uint32_t(IntegerOption(parsed, "--seed", 0, 0, std::numeric_limits<int>::max()));
}

std::string KernelNames() {
    std::string names;
    for (const KernelEntry& entry : KernelTable) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// Runs one effect on one picture, as the effects window would on a painting
// holding it. The options that do not depend on the picture are read once,
// before any picture.
class EffectWork {
public:
    EffectWork(const ParsedArgs& parsed, int number)
        : parsed_(parsed), command_(kEffectCommands[size_t(number)]), number_(number), seed_(RandomSeedOption(parsed)) {
        // The effects window's sliders: EBar within the effect's range and
        // extrabar 1..300.
        sliders_.ebar =
            IntegerOption(parsed, "--ebar", command_.ebarPosition, command_.ebarMinimum, command_.ebarMaximum);
        sliders_.extra = IntegerOption(parsed, "--extra", 1, 1, 300);
        if (const auto found = parsed.options.find("--clipboard"); found != parsed.options.end()) {
            clipboard_ = LoadPictureFile(found->second);
        }
    }

    Bitmap operator()(Bitmap work) const {
        // The rotation centre's sliders are bounded by the picture's size.
        EffectSliders sliders = sliders_;
        sliders.cx = IntegerOption(parsed_, "--cx", work.Width() / 2, 0, work.Width());
        sliders.cy = IntegerOption(parsed_, "--cy", work.Height() / 2, 0, work.Height());
        const EffectContext context{paintFX_, curve_, clipboard_ ? &*clipboard_ : nullptr, seed_};
        EffectOutcome outcome;
        if (command_.readsRandomSource) {
            // Every picture draws the numbers a run of the command on that
            // picture alone would draw, whichever thread gets it.
            static std::mutex randomSource;
            const std::scoped_lock lock(randomSource);
            SetRandomSeed(startSeed_);
            outcome = RunEffectCommand(number_, work, sliders, context);
        } else {
            outcome = RunEffectCommand(number_, work, sliders, context);
        }
        switch (outcome.preview) {
            case EffectPreview::Work: return work;
            case EffectPreview::NewBitmap: return std::move(outcome.newBitmap);
            case EffectPreview::Nothing: break;
        }
        throw Error("The effect \"" + std::string(command_.treePath) + "\" showed no picture, so nothing was written.");
    }

private:
    const ParsedArgs& parsed_;
    const EffectCommand& command_;
    int number_;
    EffectSliders sliders_;
    std::optional<uint32_t> seed_;
    std::optional<Bitmap> clipboard_;
    const TkryPaintFX paintFX_{};
    const SplitLightCurve curve_ = MakeSplitLightCurve();
    const uint32_t startSeed_ = RandomSeed();
};

}  // namespace

int RunEffect(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args, {"--ebar", "--extra", "--cx", "--cy", "--clipboard", "--seed"});
    if (parsed.positional.empty()) throw UsageError{"expects NAME, IN and OUT"};
    const std::string& name = parsed.positional[0];
    const int number = FindEffect(name);
    if (number < 0) {
        throw UsageError{"no effect is called \"" + name +
                         "\"; give its number 0 to 54 or its tree path, such as \"Wave/Extra\""};
    }
    const EffectWork work(parsed, number);
    return RunOnPictures("effect", parsed, 1, std::cref(work));
}

int RunResample(Args args) {
    const ParsedArgs parsed = ParsePictureArgs(args);
    if (parsed.positional.size() < 2) throw UsageError{"expects KERNEL, WxH, IN and OUT"};
    const KernelEntry* kernel = FindKernel(parsed.positional[0]);
    if (!kernel) {
        throw UsageError{"no kernel is called \"" + parsed.positional[0] + "\"; choose one of " + KernelNames()};
    }
    const PictureSize size = ParsePictureSize(parsed.positional[1]);
    return RunOnPictures("resample", parsed, 2, [kernel, size](Bitmap source) {
        // The resampler writes every pixel: no need to whiten them first.
        Bitmap destination = Bitmap::Unfilled(size.width, size.height);
        Resample(source, destination, kernel->kernel, kernel->support);
        return destination;
    });
}

}  // namespace dotsmith::cli
