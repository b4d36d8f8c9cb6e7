// The whole-row form of the 3 x 3 kernels (see kernel_rows.h). Each kernel is a struct whose At
// computes one output byte from three padded rows a, b, c (above, centre, below): the window
// column j of that byte is at offset 3j, so a[0], a[3], a[6] are w[0][0], w[0][1], w[0][2].
#include "image/kernel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/kernels.h"
#include "image/try_resize.h"

namespace {

using Row = const unsigned char*;

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline int SobelX(Row a, Row b, Row c) { return 2 * (b[6] - b[0]) + a[6] + c[6] - a[0] - c[0]; }

inline int SobelY(Row a, Row, Row c) { return 2 * (a[3] - c[3]) + a[0] + a[6] - c[0] - c[6]; }

inline int Neighbours(Row a, Row b, Row c) {
    return a[0] + a[3] + a[6] + b[0] + b[6] + c[0] + c[3] + c[6];
}

struct SobelXRows {
    static unsigned char At(Row a, Row b, Row c) {
        return static_cast<unsigned char>(Clamp255(SobelX(a, b, c)));
    }
};

struct SobelYRows {
    static unsigned char At(Row a, Row b, Row c) {
        return static_cast<unsigned char>(Clamp255(SobelY(a, b, c)));
    }
};

struct SobelMagnitudeRows {
    static unsigned char At(Row a, Row b, Row c) {
        const int y = SobelY(a, b, c), x = SobelX(a, b, c);
        const int m = static_cast<int>(std::sqrt(static_cast<double>(y * y + x * x)));
        return static_cast<unsigned char>(m > 255 ? 255 : m);
    }
};

struct LaplacianRows {
    static unsigned char At(Row a, Row b, Row c) {
        const int s = a[3] + b[0] + b[6] + c[3] - 4 * b[3];
        return static_cast<unsigned char>((s < 0 ? -s : s) & 0xFF);
    }
};

struct GaussianRows {
    static unsigned char At(Row a, Row b, Row c) {
        // At most 16 x 255: 16-bit lanes, twice as many per vector as ints would give.
        using U16 = std::uint16_t;
        const U16 top = static_cast<U16>(a[0] + 2 * a[3] + a[6]);
        const U16 middle = static_cast<U16>(b[0] + 2 * b[3] + b[6]);
        const U16 bottom = static_cast<U16>(c[0] + 2 * c[3] + c[6]);
        return static_cast<unsigned char>(static_cast<U16>(top + 2 * middle + bottom) >> 4);
    }
};

struct MeanRows {
    static unsigned char At(Row a, Row b, Row c) {
        return static_cast<unsigned char>(Neighbours(a, b, c) >> 3);
    }
};

struct SharpenRows {
    static unsigned char At(Row a, Row b, Row c) {
        return static_cast<unsigned char>(Clamp255(2 * b[3] - (Neighbours(a, b, c) >> 3)));
    }
};

// The median of nine by a fixed network of 19 compare-exchanges (branch-free min and max).
struct MedianRows {
    static void Sort(unsigned char& x, unsigned char& y) {
        const unsigned char lo = std::min(x, y), hi = std::max(x, y);
        x = lo;
        y = hi;
    }
    static unsigned char At(Row a, Row b, Row c) {
        unsigned char p[9] = {a[0], a[3], a[6], b[0], b[3], b[6], c[0], c[3], c[6]};
        // Written out rather than looped over a table: the compiler then keeps the nine values
        // in vector registers (a loop over the pairs runs a hundred times slower).
        // clang-format off
        Sort(p[1], p[2]); Sort(p[4], p[5]); Sort(p[7], p[8]);
        Sort(p[0], p[1]); Sort(p[3], p[4]); Sort(p[6], p[7]);
        Sort(p[1], p[2]); Sort(p[4], p[5]); Sort(p[7], p[8]);
        Sort(p[0], p[3]); Sort(p[5], p[8]); Sort(p[4], p[7]);
        Sort(p[3], p[6]); Sort(p[1], p[4]); Sort(p[2], p[5]);
        Sort(p[4], p[7]); Sort(p[4], p[2]); Sort(p[6], p[4]);
        Sort(p[4], p[2]);
        // clang-format on
        return p[4];
    }
};

// The source row an edge mode gives to row `i` (-1 to n).
std::size_t EdgeRow(std::int64_t i, std::int64_t n, int edgeMode) {
    if (i < 0) return static_cast<std::size_t>(edgeMode == EDGE_CLAMP ? 0 : n - 1);
    if (i >= n) return static_cast<std::size_t>(edgeMode == EDGE_CLAMP ? n - 1 : 0);
    return static_cast<std::size_t>(i);
}

// One output row from the three padded rows; `scratch` holds rowBytes + 6 values.
template <typename Kernel>
void FilterRow(Row a, Row b, Row c, unsigned char* dst, std::size_t rowBytes, std::uint16_t*) {
    for (std::size_t i = 0; i < rowBytes; ++i) dst[i] = Kernel::At(a + i, b + i, c + i);
}

// The Gaussian is separable: the 1 2 1 column sums first, then 1 2 1 across them.
template <>
void FilterRow<GaussianRows>(Row a, Row b, Row c, unsigned char* dst, std::size_t rowBytes,
                             std::uint16_t* scratch) {
    for (std::size_t i = 0; i < rowBytes + 6; ++i) {
        scratch[i] = static_cast<std::uint16_t>(a[i] + 2 * b[i] + c[i]);
    }
    for (std::size_t i = 0; i < rowBytes; ++i) {
        dst[i] = static_cast<unsigned char>(
            static_cast<std::uint16_t>(scratch[i] + 2 * scratch[i + 3] + scratch[i + 6]) >> 4);
    }
}

// False when its working rows cannot be allocated (the caller then takes the general path).
template <typename Kernel>
bool Run(const unsigned char* pixels, std::uint32_t width, std::uint32_t height, int edgeMode,
         unsigned char* out) {
    const std::size_t rowBytes = std::size_t{width} * 3;
    // Three padded rows: the pixel left of the row, the row, the pixel right of it.
    std::vector<unsigned char> padded;
    std::vector<std::uint16_t> scratch;
    if (!TryResize(padded, 3 * (rowBytes + 6)) || !TryResize(scratch, rowBytes + 6)) return false;
    unsigned char* rows[3] = {padded.data(), padded.data() + rowBytes + 6,
                              padded.data() + 2 * (rowBytes + 6)};
    const std::size_t leftPixel = edgeMode == EDGE_CLAMP ? 0 : rowBytes - 3;
    const std::size_t rightPixel = edgeMode == EDGE_CLAMP ? rowBytes - 3 : 0;
    auto pad = [&](unsigned char* dst, const unsigned char* src) {
        std::memcpy(dst, src + leftPixel, 3);
        std::memcpy(dst + 3, src, rowBytes);
        std::memcpy(dst + 3 + rowBytes, src + rightPixel, 3);
    };
    // Each slot keeps the padded source row it was last given, so a row is padded once.
    std::size_t held[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    const auto h = static_cast<std::int64_t>(height);
    for (std::int64_t y = 0; y < h; ++y) {
        std::size_t need[3];
        for (int i = 0; i < 3; ++i) need[i] = EdgeRow(y - 1 + i, h, edgeMode);
        const unsigned char* use[3];
        for (int i = 0; i < 3; ++i) {
            int slot = -1;
            for (int s = 0; s < 3; ++s) {
                if (held[s] == need[i]) slot = s;
            }
            for (int s = 0; s < 3 && slot < 0; ++s) {
                if (held[s] != need[0] && held[s] != need[1] && held[s] != need[2]) {
                    slot = s;
                    held[s] = need[i];
                    pad(rows[s], pixels + need[i] * rowBytes);
                }
            }
            use[i] = rows[slot];
        }
        FilterRow<Kernel>(use[0], use[1], use[2], out + static_cast<std::size_t>(y) * rowBytes,
                          rowBytes, scratch.data());
    }
    return true;
}

}  // namespace

bool FilterByRows(FilterKernel kernel, const unsigned char* pixels, std::uint32_t width,
                  std::uint32_t height, std::int32_t components, int left, int up, int right,
                  int down, int edgeMode, std::uint32_t outWidth, std::uint32_t outHeight,
                  std::int32_t outBytesPerPixel, unsigned char* out) {
    if (components != KERNEL_PIXEL_BYTES || outBytesPerPixel != KERNEL_PIXEL_BYTES) return false;
    if (left != 1 || up != 1 || right != 1 || down != 1) return false;
    if (outWidth != width || outHeight != height) return false;
    if (edgeMode != EDGE_CLAMP && edgeMode != EDGE_WRAP) return false;
    using Runner =
        bool (*)(const unsigned char*, std::uint32_t, std::uint32_t, int, unsigned char*);
    Runner run = nullptr;
    if (kernel == SobelXKernel) run = Run<SobelXRows>;
    if (kernel == SobelYKernel) run = Run<SobelYRows>;
    if (kernel == SobelMagnitudeKernel) run = Run<SobelMagnitudeRows>;
    if (kernel == LaplacianKernel) run = Run<LaplacianRows>;
    if (kernel == MedianKernel) run = Run<MedianRows>;
    if (kernel == GaussianKernel) run = Run<GaussianRows>;
    if (kernel == MeanKernel) run = Run<MeanRows>;
    if (kernel == SharpenKernel) run = Run<SharpenRows>;
    if (run == nullptr) return false;
    return run(pixels, width, height, edgeMode, out);
}
