#pragma once
#include <optional>

#include "surface/Bitmap.h"

namespace dotsmith {

// A source that stays as it was while a destination is written: the source
// itself, or a copy taken before the first write when the caller passed one
// bitmap as both.
class UnaliasedSources {
public:
    const Bitmap& Of(const Bitmap& source, const Bitmap& destination) {
        if (&source != &destination) return source;
        if (!copy_) copy_ = source;
        return *copy_;
    }

private:
    std::optional<Bitmap> copy_;
};

}  // namespace dotsmith
