// One reader, chosen through the registry by FUZZ_EXTENSION, fed any bytes:
// it must answer with a picture (and its size from the header alone) or a
// clean Error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Error.h"
#include "formats/registry/PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dotsmith::PictureFormat& format = dotsmith::FormatByExtension("fuzz." FUZZ_EXTENSION);
    const std::span<const uint8_t> bytes(data, size);
    try {
        format.readSize(bytes);
    } catch (const dotsmith::Error&) {
    }
    try {
        format.read(bytes, "fuzz." FUZZ_EXTENSION);
    } catch (const dotsmith::Error&) {
    }
    return 0;
}
