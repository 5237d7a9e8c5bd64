// Recognition by content, then the recognised reader: every header test
// sees every input, and whatever one of them claims must read or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Error.h"
#include "formats/registry/PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        if (const dotsmith::PictureFormat* format = dotsmith::RecogniseByContent(bytes)) format->read(bytes, "fuzz");
    } catch (const dotsmith::Error&) {
    }
    return 0;
}
