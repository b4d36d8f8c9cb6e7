// Texture objects: one per GL texture of the program, held in the Renderer's registry.
//
// Making a texture takes two steps. A fill operation puts the texels in memory (read from image
// files, copied, or computed: power ramp, spot, normalisation cube map, light-vector and
// attenuation volumes); Create then makes the GL texture, uploads and frees the memory, so that
// afterwards the texels live only in GL. Between the two the caller may change the sampling
// fields, the internal format or the mipmap flags; they take effect at Create.
//
// Kinds and their Create:
//   Texture2D          UploadTexture (power-of-two sides, mipmaps, S3TC) of its one image
//   TextureCube        UploadTexture of each of its six faces (+X, -X, +Y, -Y, +Z, -Z)
//   Texture3D          one level through the 3D-image entry point, no mipmaps
//   ProceduralTexture  only the GL texture and its parameters; Bind asks the generator for new
//                      texels whenever the time has changed and uploads what it gives
//   RenderTexture      gl/render_texture.h
//
// Bind and Unbind are what the Renderer's Apply calls when a unit's texture changes; Apply also
// enables and disables `target`. Create, Release and Bind need the window's GL context current.
// Buffers come from malloc and belong to the texture (the procedural one excepted: its texels
// are the generator's).
//
// Sizes: every fill and load checks that its byte count fits in memory and in GL's 32-bit sizes
// (TEXTURE_MAX_BYTES), and fails cleanly otherwise, as it does when malloc fails.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>

// `name` of a texture that has no GL texture.
constexpr GLuint TEXTURE_NO_NAME = static_cast<GLuint>(-2);
// Largest buffer a texture fills or copies, in bytes (GL sizes are 32-bit signed).
constexpr std::size_t TEXTURE_MAX_BYTES = 0x7FFFFFFF;

// width x height x depth x components as a byte count, or 0 when a factor is not positive or the
// product exceeds TEXTURE_MAX_BYTES.
std::size_t TextureBytes(std::int64_t width, std::int64_t height, std::int64_t depth,
                         std::int64_t components);

class Texture {
public:
    explicit Texture(GLenum target);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Makes the GL texture and uploads; false when there was nothing to upload.
    virtual bool Create() = 0;
    // Deletes the GL texture if there is one; always true.
    virtual bool Release();
    // glBindTexture(target, name); false (and no call) when there is no GL texture.
    virtual bool Bind();
    // Undoes what Bind attached; nothing for the plain kinds. Always true.
    virtual bool Unbind();

    // Stores the minification filter; magnification becomes GL_NEAREST for GL_NEAREST and
    // GL_NEAREST_MIPMAP_LINEAR, else GL_LINEAR (so GL_NEAREST_MIPMAP_NEAREST magnifies linearly).
    void SetFilter(GLenum minification);
    void SetWrap(GLenum s, GLenum t, GLenum r);
    void SetFormat(GLenum format) { internalFormat = format; }
    // Sets (on) or clears the bits in `flags`.
    void SetFlags(std::uint32_t bits, bool on);

    GLuint name = TEXTURE_NO_NAME;  // the GL texture; TEXTURE_NO_NAME when there is none
    GLenum target;                  // GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP_ARB or GL_TEXTURE_3D_EXT
    std::uint32_t flags = 0;        // mipmap flags: MIP_NORMAL_MAP (bit 0) and the caller's bits
    GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;  // also decides whether uploads build mipmaps
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_REPEAT;
    GLenum wrapT = GL_REPEAT;
    GLenum wrapR = GL_REPEAT;
    GLenum internalFormat = GL_RGB8;  // asked for at upload (S3TC uploads replace it)
    std::uint32_t width = 0;          // texels; 0 until filled
    std::uint32_t height = 0;
    std::uint32_t depth = 0;          // 1 for 2D and cube textures once texels are present
    std::int32_t components = 0;      // bytes per texel in memory: 1, 2, 3 or 4

protected:
    // glGenTextures into `name` when there is no GL texture yet.
    void GenerateName();
    // Binds `name` to `bindTarget` and sets min, mag, wrap S and wrap T (and wrap R when asked).
    void BindAndSetParameters(GLenum bindTarget, bool withWrapR);
};

class Texture2D : public Texture {
public:
    Texture2D();
    ~Texture2D() override;

    // Each fill first frees the texels held. All set depth to 1 on success.
    // LoadImageFile into the texels; false when the file cannot be read.
    bool LoadFromFile(const char* path);
    // A copy of width x height x components bytes; false for a null source, sizes that are not
    // positive or too large, or components outside 1 to 4.
    bool SetPixels(const unsigned char* bytes, int w, int h, int c);
    // Luminance table of powers: row i holds (j / (w - 1))^p x 255 across its columns, with p
    // running from firstExponent (row 0) to lastExponent (last row). Needs w, h >= 2.
    bool MakePowerRamp(int w, int h, float firstExponent, float lastExponent);
    // Luminance n x n circular spot: cos^2 of the distance from the middle, 0 at the middle of
    // each edge and beyond.
    bool MakeSpot(int n);
    // Turns the grey (1 component) or RGB (turned grey first) height map into a normal map and
    // sets MIP_NORMAL_MAP; false, changing nothing, when there are no texels, they are S3TC blocks
    // (a DDS colour map) or they have other components.
    bool MakeNormalMap();

    bool Create() override;

    unsigned char* pixels = nullptr;  // malloc'd texels, null once uploaded
    std::uint32_t format = 0;         // the Image format word (IMAGE_PLAIN, IMAGE_DXT1...)

private:
    void FreePixels();
    // Frees the texels and allocates w x h one-byte texels for a computed luminance table.
    bool StartLuminanceTable(int w, int h);
};

class TextureCube : public Texture {
public:
    TextureCube();
    ~TextureCube() override;

    // Frees all faces, then reads all six files in face order (a failure does not stop the
    // others). True, with depth 1, only when all six were read and agree in size, components
    // and format; faces that disagree are all freed, so nothing mismatched can be uploaded.
    bool LoadFaces(const char* const paths[6]);
    // n x n x 6 faces of unit directions (the face orientation of GL_ARB_texture_cube_map, at a
    // distance of floor(n / 2) - 0.5), stored as signed-component bytes. False only for a size
    // that is not positive or too large, or when memory runs out.
    bool MakeNormalizationCubeMap(int n);

    // Uploads every face that has texels; true only when all six had them.
    bool Create() override;

    unsigned char* faces[6] = {};  // malloc'd texels per face, +X, -X, +Y, -Y, +Z, -Z
    std::uint32_t format = 0;      // shared by the six faces

private:
    void FreeFaces();
};

class Texture3D : public Texture {
public:
    Texture3D();
    ~Texture3D() override;

    // n x n x n RGB texels: the direction from the volume's centre to the texel, scaled by an
    // attenuation falling from 0.9 near the centre to 0 at n / 2.08, as DirectionToRGB bytes.
    bool MakeLightVectorVolume(int n);
    // n x n x n luminance texels: 255 - d / n x 530 for the distance d from the centre, 0 beyond.
    bool MakeAttenuationVolume(int n);

    bool Create() override;

    unsigned char* pixels = nullptr;  // malloc'd texels, x fastest, then y, then z

private:
    void FreePixels();
    bool StartVolume(int n, int c);
};

// The generator of a ProceduralTexture: writes the width and height and either a pointer to
// width x height RGBA texels it owns (valid until its next call) or null when it has nothing new.
using TextureGenerator = void (*)(unsigned char** pixels, std::uint32_t* width,
                                  std::uint32_t* height, std::int64_t time);

class ProceduralTexture : public Texture {
public:
    explicit ProceduralTexture(TextureGenerator generatorFunction);

    // The time the next Bind hands to the generator.
    void SetTime(std::int64_t t) { time = t; }

    // Makes the GL texture and sets its parameters; uploads nothing. Always true.
    bool Create() override;
    // Binds; when the time differs from the last one, calls the generator and uploads its
    // texels if it gave any. False when there is no GL texture.
    bool Bind() override;

    unsigned char* pixels = nullptr;  // the generator's texels; not owned
    TextureGenerator generator;       // may be null: then nothing is ever uploaded
    std::int64_t time = 0;
    std::int64_t lastTime = 0;
};
