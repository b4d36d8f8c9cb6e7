// Uncompressed DDS pixels by their masks (see dds_pixel_formats.h).
#include "image/dds_pixel_formats.h"

#include <cstddef>

namespace {

// One mask as a shift and the largest value of its bits; an absent channel has max 0.
struct Channel {
    unsigned shift = 0;
    std::uint32_t max = 0;
    std::uint32_t mask = 0;
    unsigned char absent = 0;

    Channel(std::uint32_t m, unsigned char whenAbsent) : mask(m), absent(whenAbsent) {
        if (m == 0) return;
        // __builtin_ctz is undefined for 0, so an absent channel has to return before this. A mask
        // of 0x07E0 gives shift 5 and max 63.
        shift = static_cast<unsigned>(__builtin_ctz(m));
        max = m >> shift;
    }
    unsigned char Value(std::uint32_t pixel) const {
        if (max == 0) return absent;
        // 64 bits wide because v * 255 no longer fits 32 bits once a mask spans more than 24 bits.
        const std::uint64_t v = (pixel & mask) >> shift;
        // Adding max / 2 rounds to the nearest value: in a 5-bit channel 16 gives (4080 + 15) / 31
        // = 132, and 31 gives 255.
        return static_cast<unsigned char>((v * 255 + max / 2) / max);
    }
};

}  // namespace

void ConvertMaskedLevel(unsigned char* destination, const unsigned char* source,
                        std::uint32_t width, std::uint32_t height, const DdsMasks& masks,
                        std::int32_t components) {
    const Channel red(masks.red, 0), green(masks.green, 0), blue(masks.blue, 0);
    const Channel alpha(masks.alpha, 255);
    const std::size_t bytes = masks.bitCount / 8;
    const std::size_t count = std::size_t{width} * height;
    for (std::size_t i = 0; i < count; ++i, source += bytes) {
        std::uint32_t pixel = 0;
        // Putting the bytes together by shifts keeps the result independent of the host's byte
        // order and of the alignment of source.
        for (std::size_t b = 0; b < bytes; ++b) pixel |= std::uint32_t{source[b]} << (8 * b);
        const unsigned char r = red.Value(pixel);
        if (components == 1) {
            *destination++ = r;
            continue;
        }
        *destination++ = r;
        *destination++ = masks.luminance ? r : green.Value(pixel);
        *destination++ = masks.luminance ? r : blue.Value(pixel);
        if (components == 4) *destination++ = alpha.Value(pixel);
    }
}
