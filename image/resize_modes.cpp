// Nearest and cubic resampling (see resize_modes.h).
//
// The cubic mode is separable: every source row it needs is first interpolated along the row into
// the output width (kept unclamped in a cache of four rows, so consecutive output rows reuse it),
// then four such rows are interpolated along the column. CubicInterpolate is linear in p0 .. p3,
// so each fraction's four integer weights are worked out once and give exactly its value.
#include "image/resize_modes.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/resize.h"
#include "image/try_resize.h"

namespace {

// The checks ResizeImage makes; the output's byte count, or 0 when the arguments are refused.
std::size_t CheckedOutputBytes(const unsigned char* pixels, std::uint32_t width,
                               std::uint32_t height, std::int32_t components,
                               std::uint32_t newWidth, std::uint32_t newHeight) {
    if (pixels == nullptr || components < 1) return 0;
    if (width > RESIZE_MAX_SIDE || height > RESIZE_MAX_SIDE || newWidth > RESIZE_MAX_SIDE ||
        newHeight > RESIZE_MAX_SIDE) {
        return 0;
    }
    if (PlainImageBytes(width, height, components) == 0) return 0;
    return PlainImageBytes(newWidth, newHeight, components);
}

unsigned char* Allocate(std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(std::malloc(bytes));
    if (out == nullptr) SetImageFailureReason("out of memory for %zu bytes", bytes);
    return out;
}

// i (from - 1) scale / (to - 1), or 0 for an output side of 1.
std::uint64_t Position(std::uint32_t i, std::uint32_t from, std::uint32_t to, std::uint64_t scale) {
    if (to < 2) return 0;
    return std::uint64_t{i} * (from - 1) * scale / (to - 1);
}

void Replace(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             unsigned char* out, std::uint32_t newWidth, std::uint32_t newHeight) {
    std::free(pixels);
    pixels = out;
    width = newWidth;
    height = newHeight;
}

// The weights of p0 .. p3 in CubicInterpolate's sum (before the shift) for fraction f.
struct CubicWeights {
    std::int32_t w[4];
};

CubicWeights WeightsFor(std::int64_t f) {
    const std::int64_t f2 = f * f, t = f2 * (f - 128);
    return {{static_cast<std::int32_t>(128 * f2 - t - 16384 * f),
             static_cast<std::int32_t>(t - 128 * f2 + (std::int64_t{1} << 21)),
             static_cast<std::int32_t>(16384 * f - t), static_cast<std::int32_t>(t)}};
}

const CubicWeights* WeightTable() {
    static const std::array<CubicWeights, 128> s_table = [] {
        std::array<CubicWeights, 128> table{};
        for (int f = 0; f < 128; ++f) table[static_cast<std::size_t>(f)] = WeightsFor(f);
        return table;
    }();
    return s_table.data();
}

// The four source indices around position `at` (7 fractional bits), clamped to 0 .. n - 1.
struct CubicTap {
    std::size_t index[4];
    int fraction;
};

// False when the taps cannot be allocated.
bool CubicTaps(std::uint32_t from, std::uint32_t to, std::vector<CubicTap>& taps) {
    if (!TryResize(taps, to)) return false;
    const auto last = static_cast<std::int64_t>(from) - 1;
    for (std::uint32_t i = 0; i < to; ++i) {
        const std::uint64_t at = Position(i, from, to, 128);
        const auto base = static_cast<std::int64_t>(at >> 7);
        for (int k = 0; k < 4; ++k) {
            std::int64_t s = base - 1 + k;
            s = s < 0 ? 0 : (s > last ? last : s);
            taps[i].index[k] = static_cast<std::size_t>(s);
        }
        taps[i].fraction = static_cast<int>(at & 127);
    }
    return true;
}

}  // namespace

std::int64_t CubicInterpolate(std::int64_t p0, std::int64_t p1, std::int64_t p2, std::int64_t p3,
                              std::int64_t f) {
    return (f * (f * ((p0 - p1) * 128 + (f - 128) * (p1 + p3 - p0 - p2)) + (p2 - p0) * 16384) +
            p1 * (std::int64_t{1} << 21)) >>
           21;
}

int ResizeNearest(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight) {
    const std::size_t outBytes =
        CheckedOutputBytes(pixels, width, height, components, newWidth, newHeight);
    if (outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = Allocate(outBytes);
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    std::vector<std::size_t> columns;
    if (!TryResize(columns, newWidth)) {
        std::free(out);
        return IMAGE_BAD_ARGUMENT;
    }
    for (std::uint32_t x = 0; x < newWidth; ++x) columns[x] = Position(x, width, newWidth, 1) * c;
    const std::size_t stride = std::size_t{width} * c;
    unsigned char* dst = out;
    for (std::uint32_t y = 0; y < newHeight; ++y) {
        const unsigned char* row = pixels + Position(y, height, newHeight, 1) * stride;
        for (const std::size_t column : columns) {
            std::memcpy(dst, row + column, c);
            dst += c;
        }
    }
    Replace(pixels, width, height, out, newWidth, newHeight);
    return IMAGE_OK;
}

int ResizeCubic(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight) {
    const std::size_t outBytes =
        CheckedOutputBytes(pixels, width, height, components, newWidth, newHeight);
    if (outBytes == 0) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    const std::size_t rowValues = std::size_t{newWidth} * c;
    unsigned char* out = Allocate(outBytes);
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;

    const CubicWeights* weights = WeightTable();
    std::vector<CubicTap> columns, rows;
    // Cache slot k % 4 holds the row interpolation of source row `cached[k % 4]`.
    std::vector<std::int32_t> cache;
    if (!CubicTaps(width, newWidth, columns) || !CubicTaps(height, newHeight, rows) ||
        !TryResize(cache, rowValues * 4)) {
        std::free(out);
        return IMAGE_BAD_ARGUMENT;
    }
    std::size_t cached[4] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    const std::size_t stride = std::size_t{width} * c;

    auto rowInterpolation = [&](std::size_t source, std::size_t slot) -> const std::int32_t* {
        std::int32_t* values = cache.data() + slot * rowValues;
        if (cached[slot] == source) return values;
        cached[slot] = source;
        const unsigned char* src = pixels + source * stride;
        std::int32_t* v = values;
        for (const CubicTap& tap : columns) {
            const std::int32_t* w = weights[tap.fraction].w;
            const unsigned char* q0 = src + tap.index[0] * c;
            const unsigned char* q1 = src + tap.index[1] * c;
            const unsigned char* q2 = src + tap.index[2] * c;
            const unsigned char* q3 = src + tap.index[3] * c;
            for (std::size_t k = 0; k < c; ++k) {
                // At most 5 x 10^6 x 255 in magnitude: fits 32 bits.
                *v++ = (w[0] * q0[k] + w[1] * q1[k] + w[2] * q2[k] + w[3] * q3[k]) >> 21;
            }
        }
        return values;
    };

    unsigned char* dst = out;
    for (const CubicTap& row : rows) {
        const std::int32_t* h[4];
        for (std::size_t k = 0; k < 4; ++k) {
            // Four consecutive source rows (before clamping) land in four different slots.
            const std::size_t source = row.index[k];
            std::size_t slot = 4;
            for (std::size_t s = 0; s < 4; ++s) {
                if (cached[s] == source) slot = s;
            }
            if (slot == 4) {
                // A slot none of this row's four sources uses.
                for (std::size_t s = 0; s < 4 && slot == 4; ++s) {
                    bool used = false;
                    for (std::size_t j = 0; j < 4; ++j) used = used || cached[s] == row.index[j];
                    if (!used) slot = s;
                }
            }
            h[k] = rowInterpolation(source, slot);
        }
        const std::int32_t* wy = weights[row.fraction].w;
        const std::int64_t w0 = wy[0], w1 = wy[1], w2 = wy[2], w3 = wy[3];
        for (std::size_t i = 0; i < rowValues; ++i) {
            const std::int64_t sum = w0 * h[0][i] + w1 * h[1][i] + w2 * h[2][i] + w3 * h[3][i];
            const std::int64_t value = sum >> 21;
            *dst++ = static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
        }
    }
    Replace(pixels, width, height, out, newWidth, newHeight);
    return IMAGE_OK;
}
