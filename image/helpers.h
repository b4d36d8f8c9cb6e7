// Small helpers of the image library: colours that tell mipmap levels apart, and Min3.
#pragma once

#include <cstddef>

// Fills `count` pixels of `bytesPerPixel` bytes (1 to 4) at `pixels` with the colour of mipmap
// level `level`, taken modulo 8 from: red, green, blue, yellow, magenta, cyan, white, red, each
// with alpha 128 and stored as the bytes R, G, B, A (a pixel of n bytes takes the first n).
// Does nothing for a null buffer or bytesPerPixel outside 1 to 4.
void FillLevelColour(unsigned char* pixels, std::size_t count, int bytesPerPixel, int level);

// The least of three integers.
int Min3(int a, int b, int c);
