#include "app/Allocator.h"

#include <malloc.h>

namespace dotsmith::ui {

namespace {
constexpr int kHeapBlocksUpTo = 1 << 30;     // larger blocks are still mapped on their own
constexpr int kReturnFreeTopAbove = 512 << 20;  // give memory back past this much free at the top
}  // namespace

void KeepPictureMemory() {
    mallopt(M_MMAP_THRESHOLD, kHeapBlocksUpTo);
    mallopt(M_TRIM_THRESHOLD, kReturnFreeTopAbove);
}

}  // namespace dotsmith::ui
