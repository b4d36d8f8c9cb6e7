// Height maps to normal maps (see normal_map.h): the Sobel kernel, which states the rule per
// window, and MakeNormalMap, which computes the same bytes a row at a time (normal_map_rows.h).
//
// The kernel works in integers but for one square root per pixel. Its bytes never leave 0..255:
// g is at most 4080, and |g gx| stays below 1044480 because g is 1044480 over a length greater
// than |gx|, so both shifted sums are positive and below 2^21.
#include "image/normal_map.h"

#include <cmath>
#include <cstdlib>

#include "image/filter.h"
#include "image/image.h"
#include "image/normal_map_rows.h"

int NormalMapKernel(unsigned char* out, const unsigned char* window, int /*userData*/) {
    const unsigned char* h = window;  // h[i][j] is h[3 * i + j]
    const int gx = 2 * (h[3] - h[5]) + h[0] + h[6] - h[2] - h[8];
    const int gy = 2 * (h[1] - h[7]) + h[0] + h[2] - h[6] - h[8];
    const int g =
        static_cast<int>(1044480.0 / std::sqrt(static_cast<double>(gx * gx + gy * gy + 65536)));
    out[0] = static_cast<unsigned char>((g * gx + 0xFF000) >> 13);
    out[1] = static_cast<unsigned char>((g * gy + 0xFF000) >> 13);
    out[2] = static_cast<unsigned char>((g + 4080) >> 5);
    return 1;
}

bool MakeNormalMap(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                   std::int32_t& components, std::uint32_t& format, std::uint32_t& mipFlags) {
    if (pixels == nullptr || width == 0 || height == 0) return false;
    // Compressed blocks hold far fewer bytes than width x height x components.
    if (ImageKind(format) != IMAGE_PLAIN) return false;
    if (components != 1 && components != 3) return false;

    // Read a grey copy (or the caller's grey buffer) so that a failure leaves the texture untouched.
    unsigned char* grey =
        components == 3 ? MakeGreyPlane(pixels, width, height, components) : pixels;
    if (grey == nullptr) return false;
    // The same bytes as FilterImage with NormalMapKernel (clamped edges), a row at a time.
    unsigned char* normals = NormalMapOfGreyPlane(grey, width, height);
    if (grey != pixels) std::free(grey);
    if (normals == nullptr) return false;
    std::free(pixels);
    pixels = normals;
    components = 3;
    format = IMAGE_PLAIN;
    mipFlags |= MIP_NORMAL_MAP;
    return true;
}
