// Software decoding of BC4 (one channel) and BC5 (two channels) blocks.
//
// A BC4 block is 8 bytes for 4 x 4 texels: value0 (byte 0), value1 (byte 1) and sixteen 3-bit
// indices (bytes 2-7, little-endian, texel n at bits 3n..3n + 2, rows from the top). Index 0 is
// value0 and 1 value1; when value0 > value1, index i from 2 to 7 is ((8 - i) v0 + (i - 1) v1) / 7,
// else index i from 2 to 5 is ((6 - i) v0 + (i - 1) v1) / 5, index 6 is 0 and 7 is 255; the
// divisions round to the nearest integer. A BC5 block is a BC4 block for red followed by one for
// green. Blocks run in rows from the top; at the right and bottom edges of levels whose sides are
// not multiples of 4 only the texels that exist are written.
#pragma once

#include <cstdint>

// Decodes one BC4 level from `source` (((w + 3) / 4) x ((h + 3) / 4) x 8 bytes) into width x
// height grey bytes.
void DecodeBC4Level(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                    std::uint32_t height);

// Decodes one BC5 level from `source` (16 bytes per block) into width x height RGB pixels: red
// and green from the two channels, blue 0.
void DecodeBC5Level(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                    std::uint32_t height);
