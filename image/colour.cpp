// HSI conversions, the saturation scale and the contrast stretch (see colour.h).
#include "image/colour.h"

#include <algorithm>
#include <cmath>

#include "image/helpers.h"
#include "image/image.h"
#include "image/mipmap.h"

namespace {

constexpr double kTwoPi = 6.2831855;
constexpr double kHueStepsPerRadian = 40.58451;      // 255 / 2 pi
// PixelToRGB multiplies this by twice the hue byte, so hue 255 gives 510 x 0.012319972, about
// 6.2832, the full circle.
constexpr double kRadiansPerHalfStep = 0.012319972;  // pi / 255, per step of 2H
// Within a third of the circle the angle stays within pi / 3 of the centre, where the tangent runs
// from -sqrt(3) to sqrt(3). This scale maps that to about -256 to 256, a fixed-point fraction with
// 8 bits.
constexpr double kTanScale = 147.80167;              // 256 / sqrt(3)

// The byte count of a plain RGB image, 0 when it cannot be worked on.
std::size_t RgbBytes(const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                     std::int32_t components) {
    if (pixels == nullptr || components != 3) return 0;
    return PlainImageBytes(width, height, components);
}

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Converts one pixel in place. The three channels are copied to locals first, since the results
// overwrite the same bytes.
void PixelToHSI(unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    const int sum = r + g + b;
    int hue = 0;
    // This equals half the sum of the squared differences between the channels, so it is never
    // negative. Its largest value, 65025, fits an int.
    const int spread = (r - g) * (r - g) + (r - b) * (g - b);  // 0 only for grey
    if (spread > 0) {
        // Rounding can push the quotient a hair beyond 1 in magnitude, where acos has no value.
        const double q = std::clamp(
            (2.0 * r - g - b) / (2.0 * std::sqrt(static_cast<double>(spread))), -1.0, 1.0);
        double theta = std::acos(q);
        // acos covers only half the circle, so a pixel with more blue than green is mirrored to
        // the other half. Pure blue gives q = -0.5 and theta = 2 pi / 3, which becomes 4 pi / 3
        // and hue 170.
        if (b > g) theta = kTwoPi - theta;
        hue = std::min(static_cast<int>(theta * kHueStepsPerRadian + 0.5), 255);
    }
    // Black is taken out first because the sum is the divisor. For (200, 100, 50) the sum is 350
    // and the minimum 50: (350 + 76500) / 700 is 109, so the saturation is 146.
    const int saturation = sum == 0 ? 0 : 255 - (sum + 1530 * Min3(r, g, b)) / (2 * sum);
    p[0] = static_cast<unsigned char>(hue);
    p[1] = static_cast<unsigned char>(saturation);
    p[2] = static_cast<unsigned char>(sum / 3);
}

void PixelToRGB(unsigned char* p) {
    const int hue = p[0], saturation = p[1], intensity = p[2];
    if (saturation == 0) {
        p[0] = p[1] = p[2] = static_cast<unsigned char>(intensity);
        return;
    }
    const int m = (255 - saturation) * intensity / 255;
    const double theta = 2 * hue * kRadiansPerHalfStep;
    // The bounds decide the sector for hues on the edge: both 85 and 170 belong to the middle one,
    // whose centre is pi.
    const int sector = hue < 85 ? 0 : (hue <= 170 ? 1 : 2);
    static const double s_centres[3] = {1.0471976, 3.1415927, 5.2359877};
    const int t = static_cast<int>(std::tan(theta - s_centres[sector]) * kTanScale);
    // With t / 256 as the scaled tangent, v moves from m at t = -256 through (3I - m) / 2 at t = 0
    // to 3I - 2m at t = 256. The shift by 9 removes the factor 256 and halves the result. Hue 0,
    // saturation 255 and intensity 85 give m = 0, v = 0 and a rest of 255, which is pure red.
    const int v = Clamp255((3 * intensity * (t + 256) - m * (3 * t + 256)) >> 9);
    // The rest is taken from the limited v, so the three channels keep the sum 3I unless this
    // limit cuts in.
    const int rest = Clamp255(3 * intensity - m - v);
    // (channel of v, channel of m, channel of the rest) per sector.
    static const int s_order[3][3] = {{1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
    p[s_order[sector][0]] = static_cast<unsigned char>(v);
    p[s_order[sector][1]] = static_cast<unsigned char>(m);
    p[s_order[sector][2]] = static_cast<unsigned char>(rest);
}

}  // namespace

int RGBToHSI(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             std::int32_t& components) {
    const std::size_t n = RgbBytes(pixels, width, height, components);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    for (std::size_t i = 0; i < n; i += 3) PixelToHSI(pixels + i);
    return IMAGE_OK;
}

int HSIToRGB(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             std::int32_t& components) {
    const std::size_t n = RgbBytes(pixels, width, height, components);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    for (std::size_t i = 0; i < n; i += 3) PixelToRGB(pixels + i);
    return IMAGE_OK;
}

int ScaleSaturation(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                    std::int32_t& components, int factor) {
    // A nonzero result is a refusal and ends the call before a byte has changed.
    if (const int result = RGBToHSI(pixels, width, height, components)) return result;
    const std::size_t n = PlainImageBytes(width, height, components);
    // Saturation is the second byte of each pixel. The product is 64 bits wide because factors
    // above about 8.4 million times 255 would overflow an int. Factor 0 makes the image grey.
    // Factor 1 can still change pixels through rounding: (0, 0, 1) has intensity 0 and comes back
    // black.
    for (std::size_t i = 1; i < n; i += 3) {
        const std::int64_t s = std::int64_t{factor} * pixels[i];
        pixels[i] = static_cast<unsigned char>(s < 0 ? 0 : (s > 255 ? 255 : s));
    }
    return HSIToRGB(pixels, width, height, components);
}

int StretchContrast(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                    std::int32_t& components) {
    if (pixels == nullptr) return IMAGE_BAD_ARGUMENT;
    const std::size_t n = PlainImageBytes(width, height, components);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    const auto range = std::minmax_element(pixels, pixels + n);
    const int lo = *range.first, hi = *range.second;
    // Equal bytes would make the divisor below zero.
    if (lo == hi || hi - lo == 255) return IMAGE_OK;
    unsigned char table[256];
    // Only the entries from lo to hi are filled, which is enough because all image bytes lie in
    // that range. With lo = 50 and hi = 200, the byte 100 becomes 50 x 255 / 150 = 85.
    for (int v = lo; v <= hi; ++v) {
        table[v] = static_cast<unsigned char>((v - lo) * 255 / (hi - lo));
    }
    for (std::size_t i = 0; i < n; ++i) pixels[i] = table[pixels[i]];
    return IMAGE_OK;
}
