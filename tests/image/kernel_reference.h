// A plain, pixel-by-pixel reading of the 3 x 3 kernel formulas, written from their definitions
// with no code of the library's: an independent reference for the kernels, their whole-row form
// and imgtool filter. The window of pixel (x, y) takes its rows and columns clamped to the image.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kerneltest {

using Bytes = std::vector<std::uint8_t>;

inline int Clamped(int v) { return std::min(255, std::max(0, v)); }

// One output byte of kernel `name` from the nine values w[i][j] (row i, column j).
inline int Apply(const std::string& name, const int w[3][3]) {
    const int sx = 2 * (w[1][2] - w[1][0]) + w[0][2] + w[2][2] - w[0][0] - w[2][0];
    const int sy = 2 * (w[0][1] - w[2][1]) + w[0][0] + w[0][2] - w[2][0] - w[2][2];
    const int ring = w[0][0] + w[0][1] + w[0][2] + w[1][0] + w[1][2] + w[2][0] + w[2][1] + w[2][2];
    if (name == "sobel-x") return Clamped(sx);
    if (name == "sobel-y") return Clamped(sy);
    if (name == "sobel") {
        return std::min(255, static_cast<int>(std::sqrt(double(sx) * sx + double(sy) * sy)));
    }
    if (name == "laplacian") {
        return std::abs(w[0][1] + w[1][0] + w[1][2] + w[2][1] - 4 * w[1][1]) % 256;
    }
    if (name == "median") {
        std::vector<int> v;
        for (int i = 0; i < 3; ++i) v.insert(v.end(), w[i], w[i] + 3);
        std::sort(v.begin(), v.end());
        return v[4];
    }
    if (name == "gaussian") {
        return (w[0][0] + 2 * w[0][1] + w[0][2] + 2 * w[1][0] + 4 * w[1][1] + 2 * w[1][2] +
                w[2][0] + 2 * w[2][1] + w[2][2]) /
               16;
    }
    if (name == "mean") return ring / 8;
    if (name == "sharpen") return Clamped(2 * w[1][1] - ring / 8);
    return -1;
}

// The whole RGB image filtered with `name`, edges clamped (wrapped with `wrap`).
inline Bytes Filter(const std::string& name, const Bytes& rgb, int width, int height,
                    bool wrap = false) {
    auto at = [wrap](int i, int n) {
        if (wrap) return ((i % n) + n) % n;
        return std::min(n - 1, std::max(0, i));
    };
    Bytes out(rgb.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 3; ++k) {
                int w[3][3];
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        w[i][j] = rgb[(std::size_t(at(y + i - 1, height)) * width +
                                       std::size_t(at(x + j - 1, width))) *
                                          3 +
                                      k];
                    }
                }
                out[(std::size_t(y) * width + x) * 3 + k] =
                    static_cast<std::uint8_t>(Apply(name, w));
            }
        }
    }
    return out;
}

inline const char* const kNames[] = {"sobel-x", "sobel-y",  "sobel", "laplacian",
                                     "median",  "gaussian", "mean",  "sharpen"};

}  // namespace kerneltest
