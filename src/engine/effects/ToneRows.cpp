#include "effects/ToneRows.h"

#include <algorithm>

#include "core/Numbers.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DOTSMITH_AVX512_ROWS 1
#endif

namespace dotsmith {

namespace {

// ---- The plain loops: the definition of each row operation ----

void MapPixels(const uint8_t* in, uint8_t* out, int first, int end, const PixelTables& tables) {
    for (size_t i = size_t(first) * 3; i < size_t(end) * 3; i += 3) {
        for (size_t c = 0; c < 3; ++c) out[i + c] = tables[c][in[i + c]];
    }
}

int MeanOf(const uint8_t* pixel) { return (pixel[0] + pixel[1] + pixel[2]) / 3; }

void SolarizePixels(const uint8_t* in, uint8_t* out, int first, int end, int threshold) {
    for (size_t i = size_t(first) * 3; i < size_t(end) * 3; i += 3) {
        const bool bright = MeanOf(in + i) > threshold;
        for (size_t c = 0; c < 3; ++c) out[i + c] = bright ? uint8_t(255 - in[i + c]) : in[i + c];
    }
}

void SaturatePixels(uint8_t* row, int first, int end, int amount) {
    for (size_t i = size_t(first) * 3; i < size_t(end) * 3; i += 3) {
        const int mean = MeanOf(row + i);
        for (size_t c = 0; c < 3; ++c) {
            const int64_t shift = int64_t(amount) * (row[i + c] - mean) / 255;
            row[i + c] = uint8_t(std::clamp<int64_t>(mean + shift, 0, 255));
        }
    }
}

#ifdef DOTSMITH_AVX512_ROWS

// ---- The AVX-512 versions: each returns how many pixels it did ----

#define DOTSMITH_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// GCC 12's AVX-512 headers start some results from a deliberately undefined
// register, which -Wmaybe-uninitialized reports wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

bool HasAvx512BytePermutes() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}

// A 256-entry table as four registers; LookUp maps 64 bytes through it.
struct TableRegisters {
    __m512i quarter[4];
};

DOTSMITH_AVX512 TableRegisters LoadTable(const ByteTable& table) {
    TableRegisters t;
    for (size_t k = 0; k < 4; ++k) t.quarter[k] = _mm512_loadu_si512(table.data() + 64 * k);
    return t;
}

DOTSMITH_AVX512 inline __m512i LookUp(const TableRegisters& t, __m512i index) {
    const __m512i low = _mm512_permutex2var_epi8(t.quarter[0], index, t.quarter[1]);
    const __m512i high = _mm512_permutex2var_epi8(t.quarter[2], index, t.quarter[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// 64 pixels are 192 bytes, three registers; register r starts on channel
// (64 * r) mod 3, so the same three byte masks fit every block.
constexpr int kBlockPixels = 64;

__mmask64 ChannelMask(int reg, int channel) {
    __mmask64 mask = 0;
    for (int j = 0; j < 64; ++j) {
        if ((64 * reg + j) % 3 == channel) mask |= __mmask64(1) << j;
    }
    return mask;
}

DOTSMITH_AVX512 int MapPixelsAvx512(const uint8_t* in, uint8_t* out, int width, const PixelTables& tables) {
    const TableRegisters blue = LoadTable(tables[0]);
    const TableRegisters green = LoadTable(tables[1]);
    const TableRegisters red = LoadTable(tables[2]);
    __mmask64 greenBytes[3];
    __mmask64 redBytes[3];
    for (int r = 0; r < 3; ++r) {
        greenBytes[r] = ChannelMask(r, 1);
        redBytes[r] = ChannelMask(r, 2);
    }
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        for (int r = 0; r < 3; ++r) {
            const size_t at = size_t(x) * 3 + 64 * size_t(r);
            const __m512i bytes = _mm512_loadu_si512(in + at);
            __m512i mapped = LookUp(blue, bytes);
            mapped = _mm512_mask_mov_epi8(mapped, greenBytes[r], LookUp(green, bytes));
            mapped = _mm512_mask_mov_epi8(mapped, redBytes[r], LookUp(red, bytes));
            _mm512_storeu_si512(out + at, mapped);
        }
    }
    return x;
}

// A block of 64 pixels (three registers of bytes) as four registers of
// sixteen 32-bit lanes, each lane blue | green << 8 | red << 16, and back.
// Whole blocks are loaded before anything is stored: a load overlapping a
// store just made would wait for it.
struct PixelBlock {
    __m512i lanes[4];
};

struct BlockIndices {
    // spread[k]: lane bytes of lane register k from the register pair
    // (k * 48 / 64, the next one); pack[r]: bytes of register r from the
    // lane register pair (r * 64 / 48, the next one).
    alignas(64) uint8_t spread[4][64];
    alignas(64) uint8_t pack[3][64];
};

constexpr int kLaneRegisters = 4;
constexpr int kByteRegisters = 3;
constexpr int FirstByteRegisterOfLanes(int k) { return k * 48 / 64; }
constexpr int FirstLaneRegisterOfBytes(int r) { return r * 64 / 48; }
constexpr __mmask64 kLowThreeBytesOfLanes = 0x7777777777777777;

constexpr BlockIndices kBlockIndices = [] {
    BlockIndices t{};
    for (int k = 0; k < kLaneRegisters; ++k) {
        for (int j = 0; j < 64; ++j) {
            const int byteInBlock = k * 48 + j / 4 * 3 + j % 4 % 3;
            t.spread[k][j] = uint8_t(byteInBlock - 64 * FirstByteRegisterOfLanes(k));
        }
    }
    for (int r = 0; r < kByteRegisters; ++r) {
        for (int j = 0; j < 64; ++j) {
            const int byteInBlock = 64 * r + j;
            const int laneRegister = byteInBlock / 48;
            const int byteInLanes = byteInBlock % 48;
            const int laneByte = byteInLanes / 3 * 4 + byteInLanes % 3;
            t.pack[r][j] = uint8_t((laneRegister == FirstLaneRegisterOfBytes(r) ? 0 : 64) + laneByte);
        }
    }
    return t;
}();

DOTSMITH_AVX512 inline PixelBlock LoadPixelBlock(const uint8_t* pixels) {
    __m512i bytes[kByteRegisters];
    for (int r = 0; r < kByteRegisters; ++r) bytes[r] = _mm512_loadu_si512(pixels + 64 * r);
    PixelBlock block;
    for (int k = 0; k < kLaneRegisters; ++k) {
        const int first = FirstByteRegisterOfLanes(k);
        block.lanes[k] = _mm512_maskz_permutex2var_epi8(kLowThreeBytesOfLanes, bytes[first],
                                                        _mm512_load_si512(kBlockIndices.spread[k]),
                                                        bytes[std::min(first + 1, kByteRegisters - 1)]);
    }
    return block;
}

DOTSMITH_AVX512 inline void StorePixelBlock(uint8_t* pixels, const PixelBlock& block) {
    for (int r = 0; r < kByteRegisters; ++r) {
        const int first = FirstLaneRegisterOfBytes(r);
        const __m512i bytes = _mm512_permutex2var_epi8(block.lanes[first], _mm512_load_si512(kBlockIndices.pack[r]),
                                                       block.lanes[first + 1]);
        _mm512_storeu_si512(pixels + 64 * r, bytes);
    }
}

DOTSMITH_AVX512 inline __m512i ChannelOfLanes(__m512i lanes, int channel) {
    return _mm512_and_si512(_mm512_srli_epi32(lanes, unsigned(8 * channel)), _mm512_set1_epi32(0xFF));
}

DOTSMITH_AVX512 inline __m512i SumOfLanes(__m512i lanes) {
    return _mm512_add_epi32(_mm512_add_epi32(ChannelOfLanes(lanes, 0), ChannelOfLanes(lanes, 1)),
                            ChannelOfLanes(lanes, 2));
}

DOTSMITH_AVX512 int SolarizePixelsAvx512(const uint8_t* in, uint8_t* out, int width, int threshold) {
    // mean > threshold exactly when b + g + r > 3 * threshold + 2; a mean
    // lies in 0..255, so thresholds beyond -1..255 act as those ends.
    const __m512i limit = _mm512_set1_epi32(3 * std::clamp(threshold, -1, 255) + 2);
    const __m512i invert = _mm512_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        PixelBlock block = LoadPixelBlock(in + size_t(x) * 3);
        for (__m512i& lanes : block.lanes) {
            const __mmask16 bright = _mm512_cmpgt_epi32_mask(SumOfLanes(lanes), limit);
            lanes = _mm512_mask_xor_epi32(lanes, bright, lanes, invert);
        }
        StorePixelBlock(out + size_t(x) * 3, block);
    }
    return x;
}

// (product div 255) for 32-bit lanes, truncating toward zero like C++.
// Quotients of 256 and more all push a channel past 0 or 255, so magnitudes
// are held at 65534, the largest for which (m + 1 + (m >> 8)) >> 8 is m div 255.
DOTSMITH_AVX512 inline __m512i DivideBy255(__m512i product) {
    const __m512i magnitude = _mm512_min_epi32(_mm512_abs_epi32(product), _mm512_set1_epi32(65534));
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i quotient =
        _mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(magnitude, one), _mm512_srli_epi32(magnitude, 8)), 8);
    const __mmask16 negative = _mm512_cmplt_epi32_mask(product, _mm512_setzero_si512());
    return _mm512_mask_sub_epi32(quotient, negative, _mm512_setzero_si512(), quotient);
}

DOTSMITH_AVX512 int SaturatePixelsAvx512(uint8_t* row, int width, int amount) {
    // Past +-65280 every channel off the mean already lands beyond 0 or 255;
    // held there, the products fit in 32 bits.
    const __m512i scale = _mm512_set1_epi32(std::clamp(amount, -65280, 65280));
    const __m512i zero = _mm512_setzero_si512();
    const __m512i byteMax = _mm512_set1_epi32(255);
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        uint8_t* pixels = row + size_t(x) * 3;
        PixelBlock block = LoadPixelBlock(pixels);
        for (__m512i& lanes : block.lanes) {
            // sum * 43691 >> 17 is sum div 3 for every sum up to 765.
            const __m512i mean =
                _mm512_srli_epi32(_mm512_mullo_epi32(SumOfLanes(lanes), _mm512_set1_epi32(43691)), 17);
            __m512i result = zero;
            for (int c = 0; c < 3; ++c) {
                const __m512i product = _mm512_mullo_epi32(scale, _mm512_sub_epi32(ChannelOfLanes(lanes, c), mean));
                const __m512i value =
                    _mm512_min_epi32(_mm512_max_epi32(_mm512_add_epi32(mean, DivideBy255(product)), zero), byteMax);
                result = _mm512_or_si512(result, _mm512_slli_epi32(value, unsigned(8 * c)));
            }
            lanes = result;
        }
        StorePixelBlock(pixels, block);
    }
    return x;
}

#pragma GCC diagnostic pop
#endif  // DOTSMITH_AVX512_ROWS

}  // namespace

void MapRow(const uint8_t* in, uint8_t* out, int width, const PixelTables& tables) {
    int done = 0;
#ifdef DOTSMITH_AVX512_ROWS
    if (HasAvx512BytePermutes()) done = MapPixelsAvx512(in, out, width, tables);
#endif
    MapPixels(in, out, done, width, tables);
}

void SolarizeRow(const uint8_t* in, uint8_t* out, int width, int threshold) {
    int done = 0;
#ifdef DOTSMITH_AVX512_ROWS
    if (HasAvx512BytePermutes()) done = SolarizePixelsAvx512(in, out, width, threshold);
#endif
    SolarizePixels(in, out, done, width, threshold);
}

void SaturateRow(uint8_t* row, int width, int amount) {
    int done = 0;
#ifdef DOTSMITH_AVX512_ROWS
    if (HasAvx512BytePermutes()) done = SaturatePixelsAvx512(row, width, amount);
#endif
    SaturatePixels(row, done, width, amount);
}

}  // namespace dotsmith
