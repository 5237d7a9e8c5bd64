#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace dotsmith {

// True when the file opens with the file-type box of the ISO media family
// (HEIF, AVIF) and the box names one of brands, as its major brand or as a
// compatible one.
bool HasFileTypeBrand(std::span<const uint8_t> bytes, std::initializer_list<std::string_view> brands);
// How many leading bytes HasFileTypeBrand reads, told from those read so far:
// the whole box once its size is known.
size_t HasFileTypeBrandReads(std::span<const uint8_t> start);

}  // namespace dotsmith
