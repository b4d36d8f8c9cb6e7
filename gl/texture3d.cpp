// Texture3D: the computed light volumes (attenuated light vectors, scalar attenuation), uploaded
// as one level through the 3D-image entry point.
#include <cmath>
#include <cstdlib>

#include "gl/extensions.h"
#include "gl/texture.h"
#include "math/vector3.h"

namespace {

// The distance to the volume's centre at which both volumes reach 0, in units of the side:
// 1 / 2.08 and 255 / 530, both about 0.48.
constexpr float kLightFalloff = 2.08f;
constexpr float kAttenuationScale = 530.0f;

// Calls visit(offset x, y, z, distance) for every texel, x fastest, then y, then z. The centre
// floor(n / 2) - 0.5 is never a whole number, so the distance is never 0.
template <typename Visit>
void ForEachTexel(int n, Visit visit) {
    const float c = std::floor(static_cast<float>(n) / 2.0f) - 0.5f;
    for (int z = 0; z < n; ++z) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = static_cast<float>(x) - c;
                const float dy = static_cast<float>(y) - c;
                const float dz = static_cast<float>(z) - c;
                visit(dx, dy, dz, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        }
    }
}

}  // namespace

Texture3D::Texture3D() : Texture(GL_TEXTURE_3D_EXT) {
    minFilter = GL_LINEAR;
    magFilter = GL_LINEAR;
    wrapS = wrapT = wrapR = GL_CLAMP_TO_EDGE;
}

Texture3D::~Texture3D() { FreePixels(); }

void Texture3D::FreePixels() {
    std::free(pixels);
    pixels = nullptr;
}

bool Texture3D::StartVolume(int n, int c) {
    FreePixels();
    const std::size_t size = TextureBytes(n, n, n, c);
    if (size == 0) return false;
    pixels = static_cast<unsigned char*>(std::malloc(size));
    if (pixels == nullptr) return false;
    width = height = depth = static_cast<std::uint32_t>(n);
    components = c;
    return true;
}

bool Texture3D::MakeLightVectorVolume(int n) {
    if (!StartVolume(n, 3)) return false;
    const float size = static_cast<float>(n);
    unsigned char* texel = pixels;
    ForEachTexel(n, [&](float dx, float dy, float dz, float d) {
        float a = 1.0f - d / size * kLightFalloff;
        if (a > 0.9f) a = 0.9f;
        if (a < 0.0f) a = 0.0f;
        const float s = a / d;
        const std::uint32_t packed = DirectionToRGB(dx * s, dy * s, dz * s);
        *texel++ = static_cast<unsigned char>(packed & 0xFF);
        *texel++ = static_cast<unsigned char>((packed >> 8) & 0xFF);
        *texel++ = static_cast<unsigned char>((packed >> 16) & 0xFF);
    });
    return true;
}

bool Texture3D::MakeAttenuationVolume(int n) {
    if (!StartVolume(n, 1)) return false;
    internalFormat = GL_LUMINANCE;
    const float size = static_cast<float>(n);
    unsigned char* texel = pixels;
    ForEachTexel(n, [&](float, float, float, float d) {
        const float value = 255.0f - d / size * kAttenuationScale;
        *texel++ = value > 0.0f ? static_cast<unsigned char>(value) : 0;
    });
    return true;
}

bool Texture3D::Create() {
    if (pixels == nullptr) return false;
    GenerateName();
    BindAndSetParameters(GL_TEXTURE_3D_EXT, true);
    // Rows of a volume are width x components bytes, not always a multiple of 4: without this GL
    // would read past the buffer looking for row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The shared pointer holds glTexImage3DEXT or the core glTexImage3D; a driver without
    // either keeps an empty texture.
    if (ext::glTexImage3DEXT != nullptr) {
        ext::glTexImage3DEXT(GL_TEXTURE_3D_EXT, 0, static_cast<GLenum>(internalFormat),
                             static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                             static_cast<GLsizei>(depth), 0,
                             components == 1 ? GL_LUMINANCE : GL_RGB, GL_UNSIGNED_BYTE, pixels);
    }
    FreePixels();
    return true;
}
