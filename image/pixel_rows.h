// Row conversions shared by the TGA, PCX and BMP readers: blue-first pixels to red-first, and
// palette indices to colours. Each handles `n` pixels; the work is done a 32-bit word at a time
// (a 3-byte pixel is stored as a word whose fourth byte the next pixel overwrites), and the last
// pixel of a call is written byte by byte, so nothing is read or written past the n pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "word-wide pixel moves assume little-endian");

inline std::uint32_t LoadWord(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void StoreWord(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// Blue, green, red to red, green, blue.
inline void BgrToRgb(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) {
    if (n == 0) return;
    for (std::size_t i = 0; i + 1 < n; ++i, src += 3, dst += 3)
        StoreWord(dst, __builtin_bswap32(LoadWord(src)) >> 8);
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
}

// Blue, green, red, alpha to red, green, blue, alpha.
inline void BgraToRgba(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, src += 4, dst += 4) {
        const std::uint32_t v = LoadWord(src);
        StoreWord(dst, (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16));
    }
}

// Palette entries packed as red | green << 8 | blue << 16 (| alpha << 24).
inline std::uint32_t PackColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 | std::uint32_t{a} << 24;
}

// Indices to 3-byte colours.
inline void IndicesToRgb(const std::uint8_t* index, const std::uint32_t* palette, std::uint8_t* dst,
                         std::size_t n) {
    if (n == 0) return;
    for (std::size_t i = 0; i + 1 < n; ++i, dst += 3) StoreWord(dst, palette[index[i]]);
    std::memcpy(dst, &palette[index[n - 1]], 3);
}

// Indices to 4-byte colours.
inline void IndicesToRgba(const std::uint8_t* index, const std::uint32_t* palette,
                          std::uint8_t* dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, dst += 4) StoreWord(dst, palette[index[i]]);
}

// One colour repeated n times (3 or 4 bytes each).
inline void FillColour(std::uint32_t colour, int components, std::uint8_t* dst, std::size_t n) {
    if (n == 0) return;
    const std::size_t step = static_cast<std::size_t>(components);
    for (std::size_t i = 0; i + 1 < n; ++i, dst += step) StoreWord(dst, colour);
    std::memcpy(dst, &colour, step);
}
