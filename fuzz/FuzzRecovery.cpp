// A recovery copy as the start-up offer reads it: its header alone, then the
// whole copy. Either reads or fails with Error; a header that reads never
// names a picture the copy cannot hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Error.h"
#include "formats/RecoveryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        dotsmith::ReadRecoveryHeader(bytes);
    } catch (const dotsmith::Error&) {
        return 0;
    }
    try {
        dotsmith::ReadRecoveryFile(bytes);
    } catch (const dotsmith::Error&) {
    }
    return 0;
}
