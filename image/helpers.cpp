// Level colours and Min3 (see helpers.h).
#include "image/helpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Paints pixels in a fixed colour per mipmap level from an eight-entry table, and provides a
// three-way minimum.
const unsigned char s_levelColours[8][4] = {
    {255, 0, 0, 128},   {0, 255, 0, 128},   {0, 0, 255, 128},     {255, 255, 0, 128},
    {255, 0, 255, 128}, {0, 255, 255, 128}, {255, 255, 255, 128}, {255, 0, 0, 128},
};

}  // namespace

void FillLevelColour(unsigned char* pixels, std::size_t count, int bytesPerPixel, int level) {
    if (pixels == nullptr || bytesPerPixel < 1 || bytesPerPixel > 4) return;
    // In C++ the remainder of a negative number is negative or zero: level -1 gives -1, then 7,
    // the last entry; level 9 gives 1.
    const int index = ((level % 8) + 8) % 8;  // a negative level still picks a colour
    const auto n = static_cast<std::size_t>(bytesPerPixel);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(pixels + i * n, s_levelColours[index], n);
}

int Min3(int a, int b, int c) { return std::min(a, std::min(b, c)); }
