// Texture2D: one image from a file, a copy of memory or a computed luminance table, uploaded
// through UploadTexture.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gl/texture.h"
#include "image/image.h"
#include "image/load_image.h"
#include "image/normal_map.h"
#include "image/upload.h"

namespace {

// A computed value as a texel byte: truncated toward zero and kept within 0..255 (a NaN, or the
// infinity of 0 to a negative power, gives 0 or 255 rather than an undefined conversion).
unsigned char ClampedByte(float value) {
    // Written as a negated test so that NaN, which fails every comparison, also ends here.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<unsigned char>(value);
}

}  // namespace

Texture2D::Texture2D() : Texture(GL_TEXTURE_2D) {}

Texture2D::~Texture2D() { FreePixels(); }

void Texture2D::FreePixels() {
    std::free(pixels);
    pixels = nullptr;
}

bool Texture2D::LoadFromFile(const char* path) {
    FreePixels();
    format = IMAGE_PLAIN;
    if (path == nullptr) return false;
    if (LoadImageFile(path, pixels, width, height, components, format) != IMAGE_OK) {
        FreePixels();  // a reader that failed half-way leaves nothing behind
        return false;
    }
    depth = 1;
    return true;
}

bool Texture2D::SetPixels(const unsigned char* bytes, int w, int h, int c) {
    // The old texels go before the copy, so bytes must not point into this texture's own pixels. A
    // refused call therefore leaves the texture empty.
    FreePixels();
    // A component count outside 1 to 4 becomes size 0, so one test below refuses it together with
    // bad dimensions.
    const std::size_t size = c >= 1 && c <= 4 ? TextureBytes(w, h, 1, c) : 0;
    if (bytes == nullptr || size == 0) return false;
    pixels = static_cast<unsigned char*>(std::malloc(size));
    if (pixels == nullptr) return false;
    std::memcpy(pixels, bytes, size);
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    depth = 1;
    components = c;
    format = IMAGE_PLAIN;
    return true;
}

bool Texture2D::StartLuminanceTable(int w, int h) {
    FreePixels();
    const std::size_t size = TextureBytes(w, h, 1, 1);
    if (size == 0) return false;
    pixels = static_cast<unsigned char*>(std::malloc(size));
    if (pixels == nullptr) return false;
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    depth = 1;
    components = 1;
    format = IMAGE_PLAIN;
    // The fill overwrites the internal format and both wraps, so a caller who wants others must
    // set them afterwards. Clamping stops linear filtering from mixing opposite edges, such as the
    // dark and bright ends of a power ramp.
    internalFormat = GL_LUMINANCE;
    wrapS = GL_CLAMP_TO_EDGE;
    wrapT = GL_CLAMP_TO_EDGE;
    return true;
}

bool Texture2D::MakePowerRamp(int w, int h, float firstExponent, float lastExponent) {
    // Both steps divide by the side minus one.
    if (w < 2 || h < 2) {
        FreePixels();
        return false;
    }
    if (!StartLuminanceTable(w, h)) return false;
    unsigned char* texel = pixels;
    for (int i = 0; i < h; ++i) {
        // With exponents 1 to 5 and h = 5, row 2 gets 1 + 2 x 4 / 4 = 3; with w = 3, its middle
        // texel is 0.5^3 x 255 = 31.875, stored as 31.
        const float exponent = firstExponent + static_cast<float>(i) * (lastExponent - firstExponent) /
                                                   static_cast<float>(h - 1);
        for (int j = 0; j < w; ++j) {
            const float x = static_cast<float>(j) / static_cast<float>(w - 1);
            *texel++ = ClampedByte(std::pow(x, exponent) * 255.0f);
        }
    }
    return true;
}

bool Texture2D::MakeSpot(int n) {
    if (!StartLuminanceTable(n, n)) return false;
    // Offsets are doubled to stay whole for even n, and this divisor keeps them below 1/4, a
    // quarter turn once multiplied by 2 pi. For n = 4 they are -3, -1, 1 and 3 over 14.
    const float scale = static_cast<float>(4 * n - 2);
    unsigned char* texel = pixels;
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(2 * i - n + 1) / scale;
        for (int j = 0; j < n; ++j) {
            const float v = static_cast<float>(2 * j - n + 1) / scale;
            // Past a quarter turn the cosine is negative, and squaring it would light the corners
            // again. For n = 4 a corner lies at about 0.303, where the cosine is about -0.33; it
            // is stored as 0 instead of 27.
            const float c = std::cos(std::sqrt(u * u + v * v) * 6.2831855f);
            *texel++ = c >= 0.0f ? ClampedByte(c * c * 255.0f) : 0;
        }
    }
    return true;
}

bool Texture2D::MakeNormalMap() {
    if (pixels == nullptr) return false;
    // The leading :: is needed because the member function hides the free function of the same
    // name.
    return ::MakeNormalMap(pixels, width, height, components, format, flags);
}

bool Texture2D::Create() {
    if (pixels == nullptr) return false;  // never filled, or already uploaded
    GenerateName();
    // UploadTexture receives the target but no name, so this texture has to be bound before the
    // call.
    BindAndSetParameters(GL_TEXTURE_2D, false);
    UploadTexture(GL_TEXTURE_2D, pixels, width, height, components, format, internalFormat,
                  minFilter, flags);
    FreePixels();
    return true;
}
