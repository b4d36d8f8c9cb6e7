// Byte input for the GIF reader: a byte read past the end of the stream counts as 0, and bytes
// that run short are zero-filled, so a cut file reads on as zeros instead of failing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

inline int GifGetByte(std::FILE* in) {
    const int c = std::getc(in);
    return c == EOF ? 0 : c;
}

// Two bytes, low byte first.
inline std::int32_t GifGetWord(std::FILE* in) {
    const int low = GifGetByte(in);
    return low | GifGetByte(in) << 8;
}

inline void GifGetBytes(std::FILE* in, std::uint8_t* to, int n) {
    const std::size_t got = std::fread(to, 1, static_cast<std::size_t>(n), in);
    if (got < static_cast<std::size_t>(n)) std::memset(to + got, 0, static_cast<std::size_t>(n) - got);
}

inline void GifSkipBytes(std::FILE* in, int n) {
    std::uint8_t scratch[256];
    while (n > 0) {
        const int step = n < 256 ? n : 256;
        if (std::fread(scratch, 1, static_cast<std::size_t>(step), in) < static_cast<std::size_t>(step)) return;
        n -= step;
    }
}
