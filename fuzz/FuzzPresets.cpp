// The presets file as the backdrop window reads it: every line either reads
// or says why, a line that reads makes a backdrop, and the line built back from
// its parameters reads to the same parameters.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backdrops/BackdropPresets.h"

namespace {

void CheckLine(std::string_view line) {
    const dotsmith::PresetReading reading = dotsmith::ReadPreset(line);
    if (!reading.parameters) {
        if (reading.problem.empty()) __builtin_trap();
        return;
    }
    dotsmith::Bitmap work(5, 3);
    dotsmith::QuickBack(*reading.parameters, work);  // a readable line never fails to generate
    const std::string_view name = dotsmith::PresetName(line);
    const std::string rebuilt = dotsmith::BuildPreset(dotsmith::CanNamePreset(name) ? name : "", *reading.parameters);
    if (dotsmith::ReadPreset(rebuilt).parameters != reading.parameters) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dotsmith::PresetsFileContent content = dotsmith::ReadPresetsFile(text);
    for (const std::string& line : content.presets.Lines()) CheckLine(line);
    if (!content.damaged.empty()) dotsmith::DamagedPresetsMessage(content.damaged);
    dotsmith::ReadPresetsFile(content.presets.FileText());
    return 0;
}
