#pragma once

namespace dotsmith::ui {

// Keeps picture-sized blocks in the heap once freed. By default every
// allocation of a large picture maps fresh pages from the system, and filling
// them costs a page fault each: on a 12-megapixel painting that is most of
// the time an effect preview or an undo step takes. Memory freed stays with
// the program (up to a bound) for the next picture of that size.
void KeepPictureMemory();

}  // namespace dotsmith::ui
