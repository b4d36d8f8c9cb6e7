// The 3 x 3 kernels (see kernels.h). Each kernel loops over the three channels of a 3-byte window;
// W(window, k, i, j) is channel k of the window pixel in row i, column j.
#include "image/kernels.h"

#include <algorithm>
#include <cmath>

namespace {

inline int W(const unsigned char* window, int k, int i, int j) {
    // The nine pixels lie row after row with no padding: row 1, column 2, channel 0 is byte (3 * 1
    // + 2) * 3 = 15 of the window's 27.
    return window[(3 * i + j) * KERNEL_PIXEL_BYTES + k];
}

inline unsigned char Clamp255(int v) {
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Ranges from -1020 to 1020 and stays signed, because SobelMagnitudeKernel squares it: a negative
// slope counts there but becomes 0 in SobelXKernel.
inline int SobelXSum(const unsigned char* w, int k) {
    return 2 * (W(w, k, 1, 2) - W(w, k, 1, 0)) + W(w, k, 0, 2) + W(w, k, 2, 2) - W(w, k, 0, 0) -
           W(w, k, 2, 0);
}

inline int SobelYSum(const unsigned char* w, int k) {
    return 2 * (W(w, k, 0, 1) - W(w, k, 2, 1)) + W(w, k, 0, 0) + W(w, k, 0, 2) - W(w, k, 2, 0) -
           W(w, k, 2, 2);
}

inline int NeighbourSum(const unsigned char* w, int k) {
    return W(w, k, 0, 0) + W(w, k, 0, 1) + W(w, k, 0, 2) + W(w, k, 1, 0) + W(w, k, 1, 2) +
           W(w, k, 2, 0) + W(w, k, 2, 1) + W(w, k, 2, 2);
}

}  // namespace

// FilterByRows recognises this kernel by its address and runs SobelXRows in its place, so a change
// to the formula belongs in both. The other seven kernels are paired the same way.
int SobelXKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) out[k] = Clamp255(SobelXSum(window, k));
    return 1;
}

int SobelYKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) out[k] = Clamp255(SobelYSum(window, k));
    return 1;
}

int SobelMagnitudeKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) {
        const int a = SobelYSum(window, k);
        const int b = SobelXSum(window, k);
        // a^2 + b^2 is at most 2 x 1020^2: exact in a double, and its root truncates correctly.
        const int magnitude = static_cast<int>(std::sqrt(static_cast<double>(a * a + b * b)));
        // The limit comes before the narrowing: sums of 300 and 400 give 500, stored as 255, where
        // the cast alone would leave 244.
        out[k] = static_cast<unsigned char>(std::min(magnitude, 255));
    }
    return 1;
}

int LaplacianKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) {
        const int sum = W(window, k, 0, 1) + W(window, k, 1, 0) + W(window, k, 1, 2) +
                        W(window, k, 2, 1) - 4 * W(window, k, 1, 1);
        // Large results wrap instead of saturating: a centre of 0 among four neighbours of 100
        // gives 400, stored as 144.
        out[k] = static_cast<unsigned char>((sum < 0 ? -sum : sum) & 0xFF);
    }
    return 1;
}

int MedianKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) {
        // A counting pass would be slower for nine values; a partial sort of nine is cheap.
        unsigned char v[9];
        for (int n = 0; n < 9; ++n) v[n] = window[n * KERNEL_PIXEL_BYTES + k];
        // Only v[4] is sure to hold its sorted value afterwards; the rest are merely split around
        // it.
        std::nth_element(v, v + 4, v + 9);
        out[k] = v[4];
    }
    return 1;
}

int GaussianKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) {
        const int sum = W(window, k, 0, 0) + 2 * W(window, k, 0, 1) + W(window, k, 0, 2) +
                        2 * W(window, k, 1, 0) + 4 * W(window, k, 1, 1) + 2 * W(window, k, 1, 2) +
                        W(window, k, 2, 0) + 2 * W(window, k, 2, 1) + W(window, k, 2, 2);
        // The weights add up to 16, so the largest sum, 4080, gives 255 and no clamp is needed.
        out[k] = static_cast<unsigned char>(sum / 16);
    }
    return 1;
}

int MeanKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) {
        out[k] = static_cast<unsigned char>(NeighbourSum(window, k) / 8);
    }
    return 1;
}

int SharpenKernel(unsigned char* out, const unsigned char* window, int) {
    for (int k = 0; k < KERNEL_PIXEL_BYTES; ++k) {
        // The mean is truncated before the subtraction: centre 100 and a neighbour sum of 804 give
        // 200 - 100 = 100, while dividing last would give 99.
        out[k] = Clamp255(2 * W(window, k, 1, 1) - NeighbourSum(window, k) / 8);
    }
    return 1;
}
