// The presets file as the backdrop window reads it: every line either reads
// or says why, a line that reads makes a backdrop unless its factor is 0, and
// the line built back from its parameters reads to the same parameters.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backdrops/BackdropPresets.h"
#include "core/Error.h"

namespace {

void CheckLine(std::string_view line) {
    const dotsmith::PresetReading reading = dotsmith::ReadPreset(line);
    if (!reading.parameters) {
        if (reading.problem.empty()) __builtin_trap();
        return;
    }
    dotsmith::Bitmap work(5, 3);
    try {
        dotsmith::QuickBack(*reading.parameters, work);
    } catch (const dotsmith::Error&) {
        if (reading.parameters->factor != 0) __builtin_trap();  // only a factor of 0 may fail
    }
    const std::string_view name = dotsmith::PresetName(line);
    const std::string rebuilt = dotsmith::BuildPreset(dotsmith::CanNamePreset(name) ? name : "", *reading.parameters);
    if (dotsmith::ReadPreset(rebuilt).parameters != reading.parameters) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dotsmith::PresetList presets = dotsmith::ReadPresetsFile(text);
    for (const std::string& line : presets.Lines()) CheckLine(line);
    dotsmith::ReadPresetsFile(presets.FileText());
    return 0;
}
