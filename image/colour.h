// Colour operations on plain images: RGB to hue, saturation and intensity and back, a saturation
// scale, and a contrast stretch. All work in place on the Image fields (image/image.h) and return
// IMAGE_OK, or IMAGE_BAD_ARGUMENT without a change for no pixels, a zero side, sizes that
// overflow, or the cases named below.
//
// HSI bytes: H maps the hue circle onto 0 to 255 (0 red, about 85 green, about 170 blue), S is
// 255 x (1 - 3 min / (R + G + B)) rounded, I = (R + G + B) / 3. Grey pixels get H = 0 and S = 0.
#pragma once

#include <cstdint>

// (R, G, B) to (H, S, I) per pixel; needs 3 components.
//   theta = acos((2R - G - B) / (2 sqrt((R - G)^2 + (R - B)(G - B)))), 2 pi - theta when B > G;
//   H = trunc(theta x 255 / 2 pi + 0.5); S = 255 - (R + G + B + 1530 min) / (2 (R + G + B)),
//   0 for black; I = (R + G + B) / 3.
int RGBToHSI(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             std::int32_t& components);

// (H, S, I) back to (R, G, B) per pixel; needs 3 components. S = 0 gives grey I. Otherwise the
// hue's third of the circle (H below 85, 85 to 170, above 170) names the channel that takes the
// minimum m = (255 - S) I / 255 and the one computed from tan(theta - its centre); the third is
// 3I - m - v. Every channel is limited to 0 to 255.
int HSIToRGB(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             std::int32_t& components);

// RGBToHSI, each saturation byte s becomes f x s limited to 0 to 255, then HSIToRGB; the result
// of HSIToRGB (or RGBToHSI's refusal, with nothing changed).
int ScaleSaturation(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                    std::int32_t& components, int factor);

// Spreads the bytes over 0 to 255: with min and max over all bytes (every channel together), each
// byte v becomes (v - min) x 255 / (max - min). An image whose bytes are all equal, or already
// span 0 to 255, is left as it is.
int StretchContrast(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                    std::int32_t& components);
