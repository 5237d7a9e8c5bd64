#pragma once
#include <cstdint>

namespace dotsmith {

// The remainder of unsigned 32-bit values by a divisor fixed for many values.
// A division instruction per pixel and channel would cost more than
// everything else a backdrop does, so the remainder is taken with two
// multiplications by a precomputed reciprocal instead; the reciprocal
// 2^64 / d, rounded up, gives the exact remainder of every 32-bit value.
class Remainder {
public:
    // divisor must not be 0.
    explicit constexpr Remainder(uint32_t divisor)
        : divisor_(divisor), reciprocal_(UINT64_MAX / divisor + 1) {}

    constexpr uint32_t Of(uint32_t value) const {
        const uint64_t fraction = reciprocal_ * value;  // the quotient's fractional part, scaled by 2^64
        return uint32_t((static_cast<unsigned __int128>(fraction) * divisor_) >> 64);
    }

private:
    uint32_t divisor_;
    uint64_t reciprocal_;
};

}  // namespace dotsmith
