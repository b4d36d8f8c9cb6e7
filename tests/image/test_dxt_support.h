// Helpers for the S3TC tests: blocks built field by field, seeded random block data, and a
// reference decoder that works texel by texel straight from the block rules (slow and plain, so
// that the fast block decoder of image/dxt.cpp is checked against something independent of it).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "image/image.h"

namespace dxttest {

using Bytes = std::vector<std::uint8_t>;

inline std::uint16_t Rgb565(unsigned r5, unsigned g6, unsigned b5) {
    return static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5);
}

inline void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A colour block: two 5:6:5 colours and one index byte per row (lowest two bits leftmost).
inline Bytes ColourBlock(std::uint16_t c0, std::uint16_t c1, const std::uint8_t rows[4]) {
    Bytes b;
    Put16(b, c0);
    Put16(b, c1);
    for (int i = 0; i < 4; ++i) b.push_back(rows[i]);
    return b;
}

// The index byte of a row whose four pixels take the indices i0 (left) .. i3 (right).
inline std::uint8_t Row(unsigned i0, unsigned i1, unsigned i2, unsigned i3) {
    return static_cast<std::uint8_t>(i0 | (i1 << 2) | (i2 << 4) | (i3 << 6));
}

// An explicit-alpha block (DXT3 first half): pixel n takes the 4-bit value alpha[n].
inline Bytes ExplicitAlpha(const std::uint8_t alpha[16]) {
    Bytes b;
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>(alpha[2 * i] | (alpha[2 * i + 1] << 4)));
    return b;
}

// An interpolated-alpha block (DXT5 first half): alpha0, alpha1 and pixel n's 3-bit index[n].
inline Bytes InterpolatedAlpha(std::uint8_t a0, std::uint8_t a1, const std::uint8_t index[16]) {
    Bytes b{a0, a1};
    std::uint64_t bits = 0;
    for (int n = 0; n < 16; ++n) bits |= static_cast<std::uint64_t>(index[n] & 7) << (3 * n);
    for (int i = 0; i < 6; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return b;
}

inline Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

inline std::size_t BlockBytes(std::uint32_t kind) { return kind == IMAGE_DXT1 ? 8 : 16; }

inline std::size_t LevelBytes(std::uint32_t w, std::uint32_t h, std::uint32_t kind) {
    return ((w + 3) / 4) * ((h + 3) / 4) * BlockBytes(kind);
}

// Bytes of the whole chain of w x h, down to 1 x 1.
inline std::size_t ChainBytes(std::uint32_t w, std::uint32_t h, std::uint32_t kind) {
    std::size_t total = LevelBytes(w, h, kind);
    while (w > 1 || h > 1) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        total += LevelBytes(w, h, kind);
    }
    return total;
}

inline Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng() & 0xFF);
    return out;
}

// One texel of a block, as R, G, B, A.
inline void ReferenceTexel(const std::uint8_t* block, std::uint32_t kind, int px, int py,
                           std::uint8_t out[4]) {
    const std::uint8_t* colour = kind == IMAGE_DXT1 ? block : block + 8;
    const unsigned c0 = colour[0] | (colour[1] << 8);
    const unsigned c1 = colour[2] | (colour[3] << 8);
    const unsigned index = (colour[4 + py] >> (2 * px)) & 3;
    const bool four = kind != IMAGE_DXT1 || c0 > c1;
    const unsigned e0[3] = {(c0 >> 11) << 3, ((c0 >> 5) & 63) << 2, (c0 & 31) << 3};
    const unsigned e1[3] = {(c1 >> 11) << 3, ((c1 >> 5) & 63) << 2, (c1 & 31) << 3};
    for (int ch = 0; ch < 3; ++ch) {
        unsigned v = 0;
        if (index == 0) {
            v = e0[ch];
        } else if (index == 1) {
            v = e1[ch];
        } else if (four) {
            v = index == 2 ? (2 * e0[ch] + e1[ch] + 1) / 3 : (e0[ch] + 2 * e1[ch] + 1) / 3;
        } else {
            v = index == 2 ? (e0[ch] + e1[ch] + 1) / 2 : 0;
        }
        out[ch] = static_cast<std::uint8_t>(v);
    }
    const int n = 4 * py + px;
    if (kind == IMAGE_DXT1) {
        out[3] = (!four && index == 3) ? 0 : 255;
    } else if (kind == IMAGE_DXT3) {
        out[3] = static_cast<std::uint8_t>(((block[n / 2] >> (4 * (n % 2))) & 15) << 4);
    } else {
        const unsigned a0 = block[0];
        const unsigned a1 = block[1];
        std::uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
        const unsigned i = static_cast<unsigned>((bits >> (3 * n)) & 7);
        unsigned a = 0;
        if (i == 0) {
            a = a0;
        } else if (i == 1) {
            a = a1;
        } else if (a0 > a1) {
            a = ((8 - i) * a0 + (i - 1) * a1) / 7;
        } else {
            a = i <= 5 ? ((6 - i) * a0 + (i - 1) * a1) / 5 : (i == 6 ? 0 : 255);
        }
        out[3] = static_cast<std::uint8_t>(a);
    }
}

// A whole level as `components` (3 or 4) bytes per pixel.
inline Bytes ReferenceLevel(const std::uint8_t* blocks, std::uint32_t kind, int components,
                            std::uint32_t w, std::uint32_t h) {
    Bytes out;
    const std::uint32_t across = (w + 3) / 4;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t* block = blocks + ((y / 4) * across + x / 4) * BlockBytes(kind);
            std::uint8_t texel[4];
            ReferenceTexel(block, kind, static_cast<int>(x % 4), static_cast<int>(y % 4), texel);
            out.insert(out.end(), texel, texel + components);
        }
    }
    return out;
}

// Every level of a chain, one after the other.
inline Bytes ReferenceChain(const std::uint8_t* blocks, std::uint32_t kind, int components,
                            std::uint32_t w, std::uint32_t h) {
    Bytes out;
    for (;;) {
        const Bytes level = ReferenceLevel(blocks, kind, components, w, h);
        out.insert(out.end(), level.begin(), level.end());
        if (w == 1 && h == 1) return out;
        blocks += LevelBytes(w, h, kind);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

// A malloc'd copy, as the image operations expect to own and free.
inline unsigned char* MallocCopy(const Bytes& bytes) {
    auto* p = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

// A plain image in a malloc'd buffer, as the image operations take it; freed with the object.
struct PlainImage {
    unsigned char* pixels;
    std::uint32_t width, height;
    std::int32_t components;
    PlainImage(const Bytes& data, std::uint32_t w, std::uint32_t h, std::int32_t c)
        : pixels(MallocCopy(data)), width(w), height(h), components(c) {}
    ~PlainImage() { std::free(pixels); }
    PlainImage(const PlainImage&) = delete;
    PlainImage& operator=(const PlainImage&) = delete;
    Bytes Data() const { return Bytes(pixels, pixels + std::size_t(width) * height * components); }
};

}  // namespace dxttest
