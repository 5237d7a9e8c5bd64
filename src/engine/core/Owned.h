#pragma once
#include <memory>
#include <type_traits>

namespace dotsmith {

// Something a C library handed out, given back through that library's own
// release function when the pointer goes: Owned<avifImage, avifImageDestroy>.
template <typename T, auto Release>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Release), Release>>;

}  // namespace dotsmith
