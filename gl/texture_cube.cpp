// TextureCube: six faces from image files or a computed normalisation cube map, each face
// uploaded through UploadTexture.
#include <cmath>
#include <cstdlib>

#include "gl/texture.h"
#include "image/image.h"
#include "image/load_image.h"
#include "image/upload.h"
#include "math/vector3.h"

namespace {

constexpr int kFaceCount = 6;

// The unnormalised direction of texel (row i, column j) on `face`, h being the face distance.
void FaceDirection(int face, float h, float i, float j, float out[3]) {
    switch (face) {
        case 0: out[0] = h; out[1] = h - i; out[2] = h - j; break;       // +X
        case 1: out[0] = -h; out[1] = h - i; out[2] = j - h; break;      // -X
        case 2: out[0] = j - h; out[1] = h; out[2] = i - h; break;       // +Y
        case 3: out[0] = j - h; out[1] = -h; out[2] = h - i; break;      // -Y
        case 4: out[0] = j - h; out[1] = h - i; out[2] = h; break;       // +Z
        default: out[0] = h - j; out[1] = h - i; out[2] = -h; break;     // -Z
    }
}

bool SameShape(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.components == b.components &&
           a.format == b.format;
}

}  // namespace

TextureCube::TextureCube() : Texture(GL_TEXTURE_CUBE_MAP_ARB) {
    wrapS = wrapT = wrapR = GL_CLAMP_TO_EDGE;
}

TextureCube::~TextureCube() { FreeFaces(); }

void TextureCube::FreeFaces() {
    for (unsigned char*& face : faces) {
        std::free(face);
        face = nullptr;
    }
}

bool TextureCube::LoadFaces(const char* const paths[6]) {
    FreeFaces();
    // Each face is read into its own record: the upload reads every face with the shared
    // sizes, so faces that disagree must never reach it.
    Image loaded[kFaceCount];
    bool allRead = paths != nullptr;
    for (int i = 0; i < kFaceCount && paths != nullptr; ++i) {
        Image& f = loaded[i];
        const bool read = paths[i] != nullptr && LoadImageFile(paths[i], f) == IMAGE_OK;
        if (!read) {
            std::free(f.pixels);
            f = Image{};
            allRead = false;
        }
    }
    bool agree = true;
    const Image* shape = nullptr;  // the last face read sets the shared fields
    for (const Image& f : loaded) {
        if (f.pixels == nullptr) continue;
        if (shape != nullptr && !SameShape(*shape, f)) agree = false;
        shape = &f;
    }
    if (!agree) {
        for (Image& f : loaded) std::free(f.pixels);
        return false;
    }
    for (int i = 0; i < kFaceCount; ++i) faces[i] = loaded[i].pixels;
    if (shape != nullptr) {
        width = shape->width;
        height = shape->height;
        components = shape->components;
        format = shape->format;
    }
    if (allRead) depth = 1;
    return allRead;
}

bool TextureCube::MakeNormalizationCubeMap(int n) {
    FreeFaces();
    const std::size_t size = TextureBytes(n, n, 1, 3);
    if (size == 0) return false;
    for (unsigned char*& face : faces) {
        face = static_cast<unsigned char*>(std::malloc(size));
        if (face == nullptr) {
            FreeFaces();
            return false;
        }
    }
    width = height = static_cast<std::uint32_t>(n);
    depth = 1;
    components = 3;
    format = IMAGE_PLAIN;

    // Never 0, so no direction is ever of length 0.
    const float h = std::floor(static_cast<float>(n) / 2.0f) - 0.5f;
    for (int face = 0; face < kFaceCount; ++face) {
        unsigned char* texel = faces[face];
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                float d[3];
                FaceDirection(face, h, static_cast<float>(i), static_cast<float>(j), d);
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (const float c : d) *texel++ = SignedComponentToByte(c / length);
            }
        }
    }
    return true;
}

bool TextureCube::Create() {
    GenerateName();
    BindAndSetParameters(GL_TEXTURE_CUBE_MAP_ARB, false);
    bool all = true;
    // The upload may resize or decode the image it is given and rewrites the sizes, format and
    // internal format it was passed. Every face starts from the shape the faces were filled
    // with, so the second face is never read with the first face's new sizes.
    const Image filled{nullptr, width, height, components, format};
    const GLenum askedFormat = internalFormat;
    for (int i = 0; i < kFaceCount; ++i) {
        if (faces[i] == nullptr) {
            all = false;
            continue;
        }
        Image f = filled;
        f.pixels = faces[i];
        faces[i] = nullptr;
        GLenum faceFormat = askedFormat;
        UploadTexture(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + i), f, faceFormat,
                      minFilter, flags, UploadCapabilitiesInUse());
        std::free(f.pixels);
        width = f.width;
        height = f.height;
        components = f.components;
        format = f.format;
        internalFormat = faceFormat;
    }
    return all;
}
