#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dotsmith {

// The whole file; throws Error naming the file and the reason.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Writes a temporary file beside path, then renames it over path, so a failed
// write never destroys the old file. Throws Error naming the file and the reason.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// The extension without its dot, lower-cased; empty when there is none.
std::string LowerExtension(const std::string& path);

}  // namespace dotsmith
