#include "effects/ToneRows.h"

#include <algorithm>
#include <cstdlib>

#include "effects/RowBands.h"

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

// Rows are worked in blocks of 64 pixels: three registers of interleaved
// bytes, taken apart into one register of 64 bytes per channel and put back.
// Whole blocks are loaded before anything is stored, so that no load waits
// for a store that overlaps it.
constexpr int kBlockPixels = 64;
constexpr int kByteRegisters = 3;

struct PlanarBlock {
    __m512i channel[3];
};

struct PlanarIndices {
    // split[c]: channel c's bytes from the first two byte registers, then
    // (where splitFromLast[c] is set) from the last one.
    alignas(64) uint8_t split[3][64];
    alignas(64) uint8_t splitLast[3][64];
    __mmask64 splitFromLast[3];
    // join[r]: register r's blue and green bytes, then (joinRed[r]) its red ones.
    alignas(64) uint8_t join[3][64];
    alignas(64) uint8_t joinLast[3][64];
    __mmask64 joinRed[3];
};

constexpr PlanarIndices kPlanarIndices = [] {
    PlanarIndices t{};
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < 64; ++j) {
            const int byteInBlock = 3 * j + c;
            t.split[c][j] = uint8_t(byteInBlock & 127);
            t.splitLast[c][j] = uint8_t(byteInBlock & 63);
            if (byteInBlock >= 128) t.splitFromLast[c] |= __mmask64(1) << j;
        }
    }
    for (int r = 0; r < kByteRegisters; ++r) {
        for (int j = 0; j < 64; ++j) {
            const int byteInBlock = 64 * r + j;
            const int channel = byteInBlock % 3;
            const int pixel = byteInBlock / 3;
            t.join[r][j] = uint8_t(channel == 2 ? 0 : 64 * channel + pixel);
            t.joinLast[r][j] = uint8_t(pixel);
            if (channel == 2) t.joinRed[r] |= __mmask64(1) << j;
        }
    }
    return t;
}();

DOTSMITH_AVX512 inline PlanarBlock LoadPlanarBlock(const uint8_t* pixels) {
    __m512i bytes[kByteRegisters];
    for (int r = 0; r < kByteRegisters; ++r) bytes[r] = _mm512_loadu_si512(pixels + 64 * r);
    PlanarBlock block;
    for (int c = 0; c < 3; ++c) {
        const __m512i firstTwo =
            _mm512_permutex2var_epi8(bytes[0], _mm512_load_si512(kPlanarIndices.split[c]), bytes[1]);
        block.channel[c] = _mm512_mask_permutexvar_epi8(firstTwo, kPlanarIndices.splitFromLast[c],
                                                        _mm512_load_si512(kPlanarIndices.splitLast[c]), bytes[2]);
    }
    return block;
}

DOTSMITH_AVX512 inline void StorePlanarBlock(uint8_t* pixels, const PlanarBlock& block) {
    for (int r = 0; r < kByteRegisters; ++r) {
        const __m512i blueGreen = _mm512_permutex2var_epi8(
            block.channel[0], _mm512_load_si512(kPlanarIndices.join[r]), block.channel[1]);
        const __m512i bytes = _mm512_mask_permutexvar_epi8(blueGreen, kPlanarIndices.joinRed[r],
                                                           _mm512_load_si512(kPlanarIndices.joinLast[r]),
                                                           block.channel[2]);
        _mm512_storeu_si512(pixels + 64 * r, bytes);
    }
}

// Half of a channel register (32 bytes) as 16-bit lanes, and two such halves back to bytes.
DOTSMITH_AVX512 inline __m512i WidenHalf(__m512i bytes, int half) {
    return _mm512_cvtepu8_epi16(half == 0 ? _mm512_castsi512_si256(bytes) : _mm512_extracti64x4_epi64(bytes, 1));
}

DOTSMITH_AVX512 inline __m512i NarrowHalves(__m512i low, __m512i high) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(low)), _mm512_cvtepi16_epi8(high), 1);
}

DOTSMITH_AVX512 int MapPixelsAvx512(const uint8_t* in, uint8_t* out, int width, const PixelTables& tables) {
    const TableRegisters channelTables[3] = {LoadTable(tables[0]), LoadTable(tables[1]), LoadTable(tables[2])};
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        PlanarBlock block = LoadPlanarBlock(in + size_t(x) * 3);
        for (int c = 0; c < 3; ++c) block.channel[c] = LookUp(channelTables[c], block.channel[c]);
        StorePlanarBlock(out + size_t(x) * 3, block);
    }
    return x;
}

DOTSMITH_AVX512 int SolarizePixelsAvx512(const uint8_t* in, uint8_t* out, int width, int threshold) {
    // mean > threshold exactly when b + g + r > 3 * threshold + 2; a mean
    // lies in 0..255, so thresholds beyond -1..255 act as those ends.
    const __m512i limit = _mm512_set1_epi16(int16_t(3 * std::clamp(threshold, -1, 255) + 2));
    const __m512i allOnes = _mm512_set1_epi8(-1);
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        PlanarBlock block = LoadPlanarBlock(in + size_t(x) * 3);
        __mmask64 bright = 0;
        for (int half = 0; half < 2; ++half) {
            const __m512i sum = _mm512_add_epi16(
                _mm512_add_epi16(WidenHalf(block.channel[0], half), WidenHalf(block.channel[1], half)),
                WidenHalf(block.channel[2], half));
            bright |= __mmask64(_mm512_cmpgt_epi16_mask(sum, limit)) << (32 * half);
        }
        // 255 - c inverts a byte.
        for (__m512i& channel : block.channel) channel = _mm512_mask_sub_epi8(channel, bright, allOnes, channel);
        StorePlanarBlock(out + size_t(x) * 3, block);
    }
    return x;
}

// For |amount| <= 255 every product |amount| * |c - mean| fits in 16 unsigned
// bits (at most 65025), and (p + 1 + (p >> 8)) >> 8 is p div 255 there; the
// sign is put back afterwards, so the division truncates toward zero.
constexpr int kLargestSixteenBitAmount = 255;

DOTSMITH_AVX512 int SaturatePixelsAvx512(uint8_t* row, int width, int amount) {
    if (std::abs(int64_t(amount)) > kLargestSixteenBitAmount) return 0;
    const __m512i magnitude = _mm512_set1_epi16(int16_t(std::abs(amount)));
    const __mmask32 amountNegative = amount < 0 ? ~__mmask32(0) : 0;
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi16(1);
    const __m512i byteMax = _mm512_set1_epi16(255);
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        uint8_t* pixels = row + size_t(x) * 3;
        PlanarBlock block = LoadPlanarBlock(pixels);
        __m512i halves[3][2];
        for (int half = 0; half < 2; ++half) {
            __m512i channels[3];
            for (int c = 0; c < 3; ++c) channels[c] = WidenHalf(block.channel[c], half);
            // (sum * 21846) >> 16 is sum div 3 for every sum up to 765.
            const __m512i sum = _mm512_add_epi16(_mm512_add_epi16(channels[0], channels[1]), channels[2]);
            const __m512i mean = _mm512_mulhi_epu16(sum, _mm512_set1_epi16(21846));
            for (int c = 0; c < 3; ++c) {
                const __m512i difference = _mm512_sub_epi16(channels[c], mean);
                const __m512i product = _mm512_mullo_epi16(_mm512_abs_epi16(difference), magnitude);
                const __m512i quotient = _mm512_srli_epi16(
                    _mm512_add_epi16(_mm512_add_epi16(product, one), _mm512_srli_epi16(product, 8)), 8);
                const __mmask32 negative = _mm512_cmplt_epi16_mask(difference, zero) ^ amountNegative;
                const __m512i shift = _mm512_mask_sub_epi16(quotient, negative, zero, quotient);
                halves[c][half] =
                    _mm512_min_epi16(_mm512_max_epi16(_mm512_add_epi16(mean, shift), zero), byteMax);
            }
        }
        for (int c = 0; c < 3; ++c) block.channel[c] = NarrowHalves(halves[c][0], halves[c][1]);
        StorePlanarBlock(pixels, block);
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

void MapPicture(const Bitmap& source, Bitmap& destination, const PixelTables& tables) {
    ForEachRowBand(source.Height(), int64_t(source.RowBytes()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            MapRow(source.ScanLine(y), destination.RawScanLine(y), source.Width(), tables);
        }
    });
    destination.MarkDirty(destination.Bounds());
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
