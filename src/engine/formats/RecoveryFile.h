#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/registry/FileIO.h"
#include "surface/Bitmap.h"

namespace dotsmith {

// A recovery copy of an unsaved painting: the picture, lossless, with the
// name of its document and its modified mark, in one file so that a copy
// replaced atomically is always the whole old one or the whole new one.
struct RecoveryCopy {
    std::string document;
    bool modified = true;
    Bitmap picture;
};

// The header of a recovery file, without decoding the picture.
struct RecoveryHeader {
    std::string document;
    bool modified = true;
};

// Writes the copy to path through an AtomicFile, the picture as a quickly
// packed PNG. Throws Error naming path when it cannot be written.
void WriteRecoveryFile(const std::string& path, const RecoveryHeader& header, const Bitmap& picture);

// Both throw Error saying what is wrong with a damaged or foreign file. The
// header is read with the picture's declared size, which must be one we
// hold and one that the file's length can back, so a copy that could never
// be restored is refused before anything is decoded. The picture is read a
// piece at a time: the file is never held whole.
RecoveryHeader ReadRecoveryHeader(ByteSource& source);
RecoveryCopy ReadRecoveryFile(ByteSource& source);
RecoveryHeader ReadRecoveryHeader(std::span<const uint8_t> bytes);
RecoveryCopy ReadRecoveryFile(std::span<const uint8_t> bytes);

}  // namespace dotsmith
