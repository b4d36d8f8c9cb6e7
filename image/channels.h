// Channel operations on plain images: adding, removing and reordering the bytes of each pixel.
// Each takes the Image fields (image/image.h) by reference, except ReverseChannels, and returns
// IMAGE_OK, or IMAGE_BAD_ARGUMENT without a change for no pixels, a zero side, components below 1,
// sizes that overflow, a failed allocation, or a position named below.
#pragma once

#include <cstdint>

// Largest `components` an insertion makes.
constexpr std::int32_t CHANNEL_MAX_COMPONENTS = 255;

// A new image of components + 1 bytes per pixel: byte k of each pixel comes from `plane` (one
// byte per pixel, width x height of them), the others from the pixel in order. k runs from 0
// (first) to components (last).
int InsertChannel(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, const unsigned char* plane, int k);

// As InsertChannel with `value` for every pixel (0 to 255).
int InsertConstantChannel(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                          std::int32_t& components, int value, int k);

// Drops byte k (0 to components - 1) of every pixel: components - 1 bytes per pixel. An image
// keeps at least one channel, so a 1-component image is refused.
int RemoveChannel(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, int k);

// Reverses the order of the bytes within each pixel, in place (RGB to BGR, RGBA to ABGR).
int ReverseChannels(unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                    std::int32_t components);
