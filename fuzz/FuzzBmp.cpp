/*
 * Runs ReadBmp on arbitrary bytes; only a thrown Error counts as a clean failure.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Error.h"
#include "formats/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        dotsmith::ReadBmp(std::span<const uint8_t>(data, size));
    } catch (const dotsmith::Error&) {
    }
    return 0;
}
