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

}  // namespace dotsmith
