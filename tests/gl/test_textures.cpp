// Texture objects: the computed fillings (power ramp, spot, normalisation cube map, light-vector
// and attenuation volumes), what Create sends, the procedural texture's refreshes, file loads and
// the Renderer's adds and operations by handle.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl/extensions.h"
#include "image/image.h"
#include "tests/gl/renderer_fixture.h"
#include "tests/image/test_read_support.h"
#include "tests/support/recording_gl.h"

namespace {

using TextureTest = RendererTest;

// Tests texture objects from two sides. The first group fills Texture2D, TextureCube and Texture3D
// objects directly and compares their bytes in memory, while the later groups go through the
// renderer's handles and check the calls that a recording GL has logged. The usual path is an add
// that returns a handle, a CreateTexture that uploads the texels and frees the copy in memory,
// then draws or a release. A test takes recgl::Mark just before the step it examines, so that
// CallsTo returns the calls from that point on. Handles count from 0 in the order of successful
// adds, so reordering adds changes the expected numbers.
std::vector<int> Bytes(const unsigned char* p, std::size_t count) {
    return std::vector<int>(p, p + count);
}

// --- Computed fillings --------------------------------------------------------------------------

TEST(TextureFill, PowerRampRowsRunFromTheFirstToTheLastExponent) {
    // Column x holds the base x / (width - 1) and the exponent steps evenly from row to row. Row
    // 1, column 1 is 0.25 squared x 255 = 15.94, stored as 15; rounding to the nearest value would
    // give 16 and fail here.
    Texture2D ramp;
    ASSERT_TRUE(ramp.MakePowerRamp(5, 3, 1.0f, 3.0f));
    EXPECT_EQ(ramp.width, 5u);
    EXPECT_EQ(ramp.height, 3u);
    EXPECT_EQ(ramp.depth, 1u);
    EXPECT_EQ(ramp.components, 1);
    EXPECT_EQ(ramp.internalFormat, static_cast<GLenum>(GL_LUMINANCE));
    EXPECT_EQ(ramp.wrapS, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
    EXPECT_EQ(ramp.wrapT, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
    // x = 0, 0.25, 0.5, 0.75, 1 to the powers 1, 2 and 3, times 255, truncated.
    EXPECT_EQ(Bytes(ramp.pixels, 15), (std::vector<int>{0, 63, 127, 191, 255,   //
                                                         0, 15, 63, 143, 255,    //
                                                         0, 3, 31, 107, 255}));

    // First column 0 for positive exponents, last column 255 whatever the exponent; 0 to a
    // negative power is infinite and gives 255, not an undefined conversion.
    ASSERT_TRUE(ramp.MakePowerRamp(4, 2, -1.0f, 8.0f));
    // Texels run row by row, 4 to a row: 0 and 3 are the ends of the row with exponent -1, 4 and 7
    // the ends of the row with exponent 8.
    EXPECT_EQ(ramp.pixels[0], 255);
    EXPECT_EQ(ramp.pixels[3], 255);
    EXPECT_EQ(ramp.pixels[4], 0);
    EXPECT_EQ(ramp.pixels[7], 255);

    // Both divide by a side minus one: sides below 2 are refused.
    EXPECT_FALSE(ramp.MakePowerRamp(1, 4, 1.0f, 2.0f));
    EXPECT_FALSE(ramp.MakePowerRamp(4, 1, 1.0f, 2.0f));
    // A refused size also drops the earlier filling: a caller that ignores the false result finds
    // no texels rather than the old 4 x 2 ones.
    EXPECT_EQ(ramp.pixels, nullptr);
}

// In the 3 x 3 spot the centre gets 255, the middles of the sides 24 and the corners 0, alike
// along both axes. Side 1 is accepted, unlike for the ramp, and its lone texel must have full
// brightness.
TEST(TextureFill, SpotIsBrightInTheMiddleAndZeroInTheCorners) {
    Texture2D spot;
    ASSERT_TRUE(spot.MakeSpot(3));
    EXPECT_EQ(Bytes(spot.pixels, 9), (std::vector<int>{0, 24, 0, 24, 255, 24, 0, 24, 0}));
    ASSERT_TRUE(spot.MakeSpot(1));
    EXPECT_EQ(spot.pixels[0], 255);
    ASSERT_TRUE(spot.MakeSpot(64));
    EXPECT_EQ(spot.pixels[0], 0);
    EXPECT_EQ(spot.pixels[63], 0);
    EXPECT_GT(spot.pixels[32 * 64 + 32], 250);
    EXPECT_FALSE(spot.MakeSpot(0));
}

// A component v from -1 to 1 is stored as 127.5 + 127.5 x v, truncated: 0.577 gives 201.1, so 201,
// and -0.577 gives 53.9, so 53. Faces stand in GL's order +X, -X, +Y, -Y, +Z, -Z, and each maps
// rows and columns to its own pair of axes, so a flipped axis shows up as a 53 in place of a 201.
TEST(TextureFill, NormalizationCubeMapOfSizeTwo) {
    TextureCube cube;
    ASSERT_TRUE(cube.MakeNormalizationCubeMap(2));
    EXPECT_EQ(cube.width, 2u);
    EXPECT_EQ(cube.components, 3);
    // Texel (row 0, column 0) of each face: the direction (+-0.5, +-0.5, +-0.5) normalised,
    // 0.577 giving 201 and -0.577 giving 53.
    const std::vector<int> first[6] = {{201, 201, 201}, {53, 201, 53}, {53, 201, 53},
                                       {53, 53, 201},   {53, 201, 201}, {201, 201, 53}};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        ASSERT_NE(cube.faces[face], nullptr);
        EXPECT_EQ(Bytes(cube.faces[face], 3), first[face]);
    }
    // +X, row 1, column 1: (0.5, -0.5, -0.5).
    EXPECT_EQ(Bytes(cube.faces[0] + 9, 3), (std::vector<int>{201, 53, 53}));
    EXPECT_FALSE(cube.MakeNormalizationCubeMap(-3));
}

TEST(TextureFill, LightVectorVolumeOfSize64) {
    Texture3D volume;
    ASSERT_TRUE(volume.MakeLightVectorVolume(64));
    EXPECT_EQ(volume.width, 64u);
    EXPECT_EQ(volume.depth, 64u);
    EXPECT_EQ(volume.components, 3);
    // Texels lie with x fastest, then y, then z, 3 bytes each. At(32, 31, 31) starts at byte ((31
    // x 64 + 31) x 64 + 32) x 3 = 386976.
    auto At = [&](int x, int y, int z) {
        return Bytes(volume.pixels + ((static_cast<std::size_t>(z) * 64 + y) * 64 + x) * 3, 3);
    };
    // A corner is past the falloff: the zero vector, 127 each.
    EXPECT_EQ(At(0, 0, 0), (std::vector<int>{127, 127, 127}));
    // Next to the centre the attenuation is clamped to 0.9: 0.9 / sqrt(3) = 0.52 gives 193,
    // -0.52 gives 61; x runs fastest.
    EXPECT_EQ(At(32, 32, 32), (std::vector<int>{193, 193, 193}));
    // The centre lies at 31.5 on each axis, so texel 32 is at +0.5 and texel 31 at -0.5. This
    // texel therefore points along (+, -, -): 127.5 + 66.3 = 193.8 and 127.5 - 66.3 = 61.2,
    // truncated. Swapping x and z in the filling would exchange the results of this line and the
    // next.
    EXPECT_EQ(At(32, 31, 31), (std::vector<int>{193, 61, 61}));
    EXPECT_EQ(At(31, 31, 32), (std::vector<int>{61, 61, 193}));
}

TEST(TextureFill, AttenuationVolumeOfSize64) {
    Texture3D volume;
    ASSERT_TRUE(volume.MakeAttenuationVolume(64));
    EXPECT_EQ(volume.components, 1);
    EXPECT_EQ(volume.internalFormat, static_cast<GLenum>(GL_LUMINANCE));
    auto At = [&](int x, int y, int z) {
        return static_cast<int>(volume.pixels[(static_cast<std::size_t>(z) * 64 + y) * 64 + x]);
    };
    // The eight texels around the centre are equally far from it, sqrt(3 x 0.5 x 0.5) = 0.866, so
    // they must all agree: 255 - 7.17 = 247.8, truncated to 247. A differing value would mean that
    // the centre has moved off 31.5.
    for (int z : {31, 32}) {
        for (int y : {31, 32}) {
            for (int x : {31, 32}) EXPECT_EQ(At(x, y, z), 247);  // 255 - 0.866 / 64 x 530
        }
    }
    EXPECT_EQ(At(0, 0, 0), 0);
    // Beyond a distance of about 30.8 (255 x 64 / 530) the formula falls below zero. It has to be
    // clamped before it becomes a byte, or the -5.9 here could wrap round to a bright texel at the
    // edge of the volume.
    EXPECT_EQ(At(63, 32, 32), 0);  // d = 31.5: 255 - 260.9 is negative
    EXPECT_FALSE(volume.MakeAttenuationVolume(0));
}

TEST(TextureFill, SizesThatDoNotFitAreRefused) {
    Texture2D flat;
    // A single byte can back a request for 1 x 1 x 1 and nothing larger, so each refusal below has
    // to come before any texel is read.
    const unsigned char byte = 7;
    EXPECT_FALSE(flat.SetPixels(nullptr, 1, 1, 1));
    EXPECT_FALSE(flat.SetPixels(&byte, 0, 1, 1));
    EXPECT_FALSE(flat.SetPixels(&byte, 1, -1, 1));
    EXPECT_FALSE(flat.SetPixels(&byte, 1, 1, 5));
    EXPECT_FALSE(flat.SetPixels(&byte, INT_MAX, INT_MAX, 4));  // would overflow
    EXPECT_FALSE(flat.MakeSpot(INT_MAX));
    EXPECT_TRUE(flat.SetPixels(&byte, 1, 1, 1));
    EXPECT_EQ(flat.pixels[0], 7);
    Texture3D volume;
    EXPECT_FALSE(volume.MakeLightVectorVolume(2000));  // 2000^3 x 3 bytes is past the limit
    TextureCube cube;
    EXPECT_FALSE(cube.MakeNormalizationCubeMap(INT_MAX));
    // The size is the product of the sides and the components: 2 x 3 x 4 x 3 = 72. A refused size
    // comes back as 0, as for 65536 x 65536 = 2^32 bytes, so 0 has to be treated as a failure and
    // not as an amount to allocate.
    EXPECT_EQ(TextureBytes(2, 3, 4, 3), 72u);
    EXPECT_EQ(TextureBytes(65536, 65536, 1, 1), 0u);
}

// GL accepts only GL_NEAREST or GL_LINEAR for magnification, so a mipmap filter has to be mapped
// to one of them. The mapping can't be read off the name: GL_NEAREST_MIPMAP_LINEAR magnifies with
// GL_NEAREST, but GL_NEAREST_MIPMAP_NEAREST with GL_LINEAR. One object serves all the cases, so
// each call must overwrite both fields.
TEST(TextureFill, FilterChoosesTheMagnification) {
    const struct {
        GLenum min, mag;
    } cases[] = {
        {GL_NEAREST, GL_NEAREST},
        {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
        {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR},
        {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {GL_LINEAR, GL_LINEAR},
    };
    Texture2D t;
    for (const auto& c : cases) {
        t.SetFilter(c.min);
        EXPECT_EQ(t.minFilter, c.min);
        EXPECT_EQ(t.magFilter, c.mag) << c.min;
    }
}

// --- Create and bind ----------------------------------------------------------------------------

TEST_F(TextureTest, VolumeCreateSendsOneLevelOfPackedRows) {
    struct Case {
        bool lightVectors;
        int size;
        double format;
        std::size_t bytes;
    };
    // The last number is the packed size, the side cubed times 1 or 3 components. Side 3 is the
    // telling one: GL's default unpack alignment of 4 would pad its rows of 3 bytes to 4 and those
    // of 9 bytes to 12. Side 4 has RGB rows of 12 bytes, which need no padding.
    const Case cases[] = {{false, 3, GL_LUMINANCE, 27}, {true, 3, GL_RGB, 81}, {true, 4, GL_RGB, 192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const int handle = c.lightVectors ? renderer->AddLightVectorVolume(c.size)
                                          : renderer->AddAttenuationVolume(c.size);
        // The mark comes after the add, so the calls examined below are those of CreateTexture.
        // The name is read after Create because that is where the GL texture is generated.
        const std::size_t mark = recgl::Mark();
        EXPECT_TRUE(renderer->CreateTexture(handle));
        const GLuint name = NameOf(handle);
        const std::vector<recgl::Call> uploads = recgl::CallsTo("glTexImage3DEXT", mark);
        ASSERT_EQ(uploads.size(), 1u);
        const double internal = c.lightVectors ? GL_RGB8 : GL_LUMINANCE;
        EXPECT_EQ(std::vector<double>(uploads[0].args.begin(), uploads[0].args.begin() + 9),
                  (std::vector<double>{GL_TEXTURE_3D_EXT, 0, internal, double(c.size),
                                       double(c.size), double(c.size), 0, c.format,
                                       GL_UNSIGNED_BYTE}));
        // The recording GL copies what GL reads under the unpack alignment: rows of 3 or 9
        // bytes must be read packed, or it would read past the buffer.
        EXPECT_EQ(uploads[0].data.size(), c.bytes);
        EXPECT_EQ(recgl::CallsTo("glBindTexture", mark).at(0).args,
                  (std::vector<double>{GL_TEXTURE_3D_EXT, double(name)}));
        std::vector<double> parameters;
        // args[0] is the target; the parameter and its value follow. They are gathered in call
        // order, so the comparison fixes the order too. A volume also sets the wrap mode for R,
        // which a cube map's Create leaves out.
        for (const recgl::Call& call : recgl::CallsTo("glTexParameteri", mark)) {
            parameters.push_back(call.args[1]);
            parameters.push_back(call.args[2]);
        }
        EXPECT_EQ(parameters, (std::vector<double>{GL_TEXTURE_MIN_FILTER, GL_LINEAR,
                                                   GL_TEXTURE_MAG_FILTER, GL_LINEAR,
                                                   GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE,
                                                   GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE,
                                                   GL_TEXTURE_WRAP_R_EXT, GL_CLAMP_TO_EDGE}));
        // The texels now live only in GL: a second Create has nothing to do.
        EXPECT_EQ(static_cast<Texture3D*>(renderer->GetTexture(handle))->pixels, nullptr);
        // Nothing at all may reach GL here, not even a bind. A cube map differs: its second Create
        // binds and sets its parameters again.
        const std::size_t again = recgl::Mark();
        EXPECT_FALSE(renderer->CreateTexture(handle));
        EXPECT_TRUE(recgl::CallsSince(again).empty());
    }
}

TEST_F(TextureTest, VolumeWithoutA3DEntryPointStaysEmpty) {
    // Calling the null pointer would crash, so Create has to test it first. The result is still
    // true and the texture still gets a name; it merely has no image.
    ext::glTexImage3DEXT = nullptr;
    const int handle = renderer->AddAttenuationVolume(4);
    EXPECT_TRUE(renderer->CreateTexture(handle));
    EXPECT_NE(NameOf(handle), TEXTURE_NO_NAME);
}

TEST_F(TextureTest, FlatTextureCreateUploadsOnceAndFrees) {
    const unsigned char texels[4] = {1, 2, 3, 4};
    const int handle = renderer->AddTexture2DFromMemory(texels, 2, 2, 1);
    auto* t = static_cast<Texture2D*>(renderer->GetTexture(handle));
    // The source is an array on the stack and Create frees pixels, so without a copy made by the
    // add that free would be undefined behaviour.
    ASSERT_NE(t->pixels, texels) << "a copy";
    EXPECT_FALSE(t->Bind()) << "no GL texture yet";
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->CreateTexture(handle));
    EXPECT_EQ(t->pixels, nullptr);
    EXPECT_EQ(recgl::CallsTo("glGenTextures", mark).size(), 1u);
    EXPECT_GE(recgl::CallsTo("glTexImage2D", mark).size(), 1u);
    EXPECT_FALSE(renderer->CreateTexture(handle));
    // The mark is still the one from before the first Create, so a total of one shows that the
    // second call generated no name. Another name would overwrite the first and leak it.
    EXPECT_EQ(recgl::CallsTo("glGenTextures", mark).size(), 1u);
    // Release resets the field, so the name is kept here to ask GL afterwards whether the object
    // is gone.
    const GLuint name = t->name;
    EXPECT_TRUE(recgl::TextureExists(name));
    EXPECT_TRUE(renderer->ReleaseTexture(handle));
    EXPECT_EQ(t->name, TEXTURE_NO_NAME);
    EXPECT_FALSE(recgl::TextureExists(name));
}

// A grey height map that came with part of its chain (an uncompressed DDS file cut short) keeps
// only level 0 as a normal map: the upload then builds the normal map's own levels instead of
// reading levels the buffer no longer holds.
TEST_F(TextureTest, ANormalMapFromAHeightMapChainHeldInPartIsLevelZeroAlone) {
    // Level 0 of 4 x 4 takes 16 bytes and level 1 of 2 x 2 takes 4, which the initialiser leaves
    // at zero. The 1 x 1 level, a 21st byte, is absent, so the chain is partial with 2 levels.
    const unsigned char chain[16 + 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                                         130, 140, 150, 160};
    const int handle = renderer->AddTexture2DFromMemory(chain, 4, 4, 1);
    auto* t = static_cast<Texture2D*>(renderer->GetTexture(handle));
    std::free(t->pixels);  // as the reader delivers it: two levels, marked as such
    t->pixels = static_cast<unsigned char*>(std::malloc(sizeof chain));
    std::memcpy(t->pixels, chain, sizeof chain);
    // The sides and the component count describe level 0 alone; the level count in the format is
    // what tells that the buffer goes on after it.
    t->format = WithPartialLevels(IMAGE_PLAIN, 2);
    ASSERT_TRUE(renderer->MakeNormalMap(handle));
    EXPECT_EQ(t->format, IMAGE_PLAIN);
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->CreateTexture(handle));
    const auto levels = recgl::CallsTo("glTexImage2D", mark);
    // A 4 x 4 normal map has levels of 4 x 4, 2 x 2 and 1 x 1. Level 1 needs 2 x 2 x 3 = 12 bytes
    // of RGB, which the 4 grey bytes of the old level 1 could not supply.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].data.size(), 2u * 2u * 3u);
}

// The generator is a plain function with no argument for user data, so the test talks to it
// through these variables. They outlive a test, hence the resets at the start of the one that uses
// them.
int s_generatorCalls = 0;
// Room for 2 x 2 RGBA texels in static storage: the pointer stays valid after the generator
// returns, and the texture must not free it.
unsigned char s_generated[2 * 2 * 4] = {9, 9, 9, 9};
bool s_generatorHasNews = true;
std::int64_t s_generatorTime = 0;

// Records the call and its time, then fills the three outputs. The size is given even when there
// is nothing new, so null pixels are the only sign of that and a valid size alone must not cause
// an upload.
void CountingGenerator(unsigned char** pixels, std::uint32_t* width, std::uint32_t* height,
                       std::int64_t time) {
    ++s_generatorCalls;
    s_generatorTime = time;
    *width = 2;
    *height = 2;
    *pixels = s_generatorHasNews ? s_generated : nullptr;
}

TEST_F(TextureTest, ProceduralTextureAsksTheGeneratorOncePerNewTime) {
    s_generatorCalls = 0;
    s_generatorHasNews = true;
    const int wave = renderer->AddProceduralTexture(&CountingGenerator);
    auto* t = static_cast<ProceduralTexture*>(renderer->GetTexture(wave));
    EXPECT_EQ(t->internalFormat, static_cast<GLenum>(GL_RGBA8));
    EXPECT_FALSE(t->Bind()) << "before Create";
    EXPECT_EQ(s_generatorCalls, 0);
    renderer->CreateTexture(wave);

    // Without the second Apply the wave would stay bound, and a repeated time would pass merely
    // because no bind took place, not because the time was compared.
    auto Draw = [&](std::int64_t time) {
        renderer->SetProceduralTime(wave, time);
        renderer->SetTextures(wave);
        renderer->Apply();
        renderer->Apply();  // unbinds, so that the next draw binds again
    };
    std::size_t mark = recgl::Mark();
    Draw(0);  // the time it started with: nothing new
    EXPECT_EQ(s_generatorCalls, 0);
    Draw(20000);
    Draw(20000);
    // The second draw at 20000 finds the time already served. The mark precedes the draw at time
    // 0, so the single upload expected below covers all three draws.
    EXPECT_EQ(s_generatorCalls, 1);
    EXPECT_EQ(s_generatorTime, 20000);
    std::vector<recgl::Call> uploads = recgl::CallsTo("glTexImage2D", mark);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(std::vector<double>(uploads[0].args.begin(), uploads[0].args.end()),
              (std::vector<double>{GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
    EXPECT_EQ(uploads[0].data, std::vector<unsigned char>(s_generated, s_generated + 16));

    // A generator with nothing new leaves the previous texels in GL.
    s_generatorHasNews = false;
    mark = recgl::Mark();
    Draw(30000);
    EXPECT_EQ(s_generatorCalls, 2);
    EXPECT_TRUE(recgl::CallsTo("glTexImage2D", mark).empty());
    // The time is recorded even though no texels came back, so the generator isn't asked again and
    // again for the same 30000.
    EXPECT_EQ(t->lastTime, 30000);

    // Handle 5 names nothing, and a flat texture has no generator time: the kind of texture has to
    // be checked before it is treated as a ProceduralTexture.
    EXPECT_FALSE(renderer->SetProceduralTime(0 + 5, 1));
    const int flat = Texture2DCreated();
    EXPECT_FALSE(renderer->SetProceduralTime(flat, 1)) << "not a procedural texture";

    // A null generator is never called.
    const int none = renderer->AddProceduralTexture(nullptr);
    renderer->CreateTexture(none);
    renderer->SetProceduralTime(none, 5);
    renderer->SetTextures(none);
    renderer->Apply();
}

// --- The Renderer's adds and operations by handle -----------------------------------------------

TEST_F(TextureTest, AFailedAddLeavesItsHandleToTheNextAdd) {
    EXPECT_EQ(renderer->AddTexture2DFromFile("..\\Textures\\no such file.png"), -1);
    EXPECT_EQ(renderer->AddTexture2DFromFile(nullptr), -1);
    EXPECT_EQ(renderer->AddTexture2DFromMemory(nullptr, 2, 2, 3), -1);
    EXPECT_EQ(renderer->AddPowerRamp(1, 1, 1.0f, 2.0f), -1);
    // Four failures have taken no slot, so the first good add gets handle 0. The failed load
    // between handles 0 and 1 must leave no gap either.
    EXPECT_EQ(renderer->textures.Count(), 0);
    EXPECT_EQ(renderer->AddSpotTexture(8), 0);
    EXPECT_EQ(renderer->AddTexture2DFromFile("missing.dds"), -1);
    EXPECT_EQ(renderer->AddLightVectorVolume(4), 1);
    EXPECT_EQ(renderer->AddPowerRamp(4, 4, 1.0f, 8.0f), 2);
    // Shaders have a registry of their own.
    EXPECT_EQ(renderer->BeginFragmentShader(), 0);
}

TEST_F(TextureTest, RegistryGrowsByDoubling) {
    // The 33rd add is the first that 32 slots can't hold, so doubling ends at 64, where growth by
    // single slots would end at 33. Handles must go on in sequence across each growth.
    for (int i = 0; i < 33; ++i) ASSERT_EQ(renderer->AddSpotTexture(2), i);
    EXPECT_EQ(renderer->textures.Capacity(), 64);
    EXPECT_EQ(renderer->textures.Count(), 33);
}

TEST_F(TextureTest, OperationsByHandleForwardAndRefuseUnknownHandles) {
    const int flat = renderer->AddSpotTexture(4);
    const int cube = renderer->AddNormalizationCubeMap(2);
    Texture* t = renderer->GetTexture(flat);

    EXPECT_TRUE(renderer->SetTextureFilter(flat, GL_NEAREST_MIPMAP_LINEAR));
    EXPECT_EQ(t->magFilter, static_cast<GLenum>(GL_NEAREST));
    EXPECT_TRUE(renderer->SetTextureWrap(flat, GL_CLAMP, GL_MIRRORED_REPEAT));
    EXPECT_EQ(t->wrapT, static_cast<GLenum>(GL_MIRRORED_REPEAT));
    // With two modes given, R keeps GL_REPEAT; it takes the third argument to change it.
    EXPECT_EQ(t->wrapR, static_cast<GLenum>(GL_REPEAT));
    EXPECT_TRUE(renderer->SetTextureWrap(flat, GL_CLAMP, GL_CLAMP, GL_CLAMP_TO_EDGE));
    EXPECT_EQ(t->wrapR, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
    EXPECT_TRUE(renderer->SetTextureFormat(flat, GL_RGB5));
    EXPECT_EQ(t->internalFormat, static_cast<GLenum>(GL_RGB5));
    // True sets the given bits and false clears them, leaving the others alone: 0x6 set and then
    // 0x2 cleared leaves 0x4. Plain assignment would lose the 0x4.
    EXPECT_TRUE(renderer->SetTextureFlags(flat, 0x6, true));
    EXPECT_TRUE(renderer->SetTextureFlags(flat, 0x2, false));
    EXPECT_EQ(t->flags, 0x4u);

    // A luminance spot is a height map: it becomes an RGB normal map marked for renormalising.
    EXPECT_TRUE(renderer->MakeNormalMap(flat));
    EXPECT_EQ(t->components, 3);
    EXPECT_EQ(t->flags & MIP_NORMAL_MAP, MIP_NORMAL_MAP);
    EXPECT_FALSE(renderer->MakeNormalMap(cube)) << "a cube map is not a 2D texture";

    // Handles 0 and 1 exist here, so 2 is the first one past the end. -1 is what a failed add
    // returns, so passing such a result on unchecked must end in a refusal, not in an index before
    // the array.
    for (const int bad : {-1, 2, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(renderer->GetTexture(bad), nullptr);
        EXPECT_FALSE(renderer->CreateTexture(bad));
        EXPECT_FALSE(renderer->ReleaseTexture(bad));
        EXPECT_FALSE(renderer->SetTextureFilter(bad, GL_LINEAR));
        EXPECT_FALSE(renderer->SetTextureWrap(bad, GL_CLAMP, GL_CLAMP));
        EXPECT_FALSE(renderer->SetTextureFormat(bad, GL_RGB5));
        EXPECT_FALSE(renderer->SetTextureFlags(bad, 1, true));
        EXPECT_FALSE(renderer->MakeNormalMap(bad));
        EXPECT_FALSE(renderer->SetProceduralTime(bad, 1));
    }
}

// A loaded DXT1 DDS has 3 components but half a byte per texel: neither the texture's nor the
// Renderer's MakeNormalMap may read it as an RGB height map. Both refuse it and leave the blocks,
// the format and the flags as they were, so the texture still uploads as loaded.
TEST_F(TextureTest, MakeNormalMapRefusesALoadedCompressedImageAtBothEntryPoints) {
    readtest::TempDir dir;
    // DXT1 packs each block of 4 x 4 texels into 8 bytes, so 16 x 16 texels take 16 blocks or 128
    // bytes. As RGB they would take 768, so a conversion that went by the component count alone
    // would read 640 bytes past the end.
    const readtest::Bytes blocks = readtest::Pattern(16 * 16 / 2);
    ASSERT_TRUE(readtest::WriteFile(
        dir.File("colour.dds"), readtest::MakeDDS(16, 16, readtest::FourCC("DXT1"), 1, blocks)));
    const std::string path = dir.File("colour.dds");

    Texture2D direct;
    ASSERT_TRUE(direct.LoadFromFile(path.c_str()));
    ASSERT_EQ(direct.format, IMAGE_DXT1);
    ASSERT_EQ(direct.components, 3);
    EXPECT_FALSE(direct.MakeNormalMap());

    const int handle = renderer->AddTexture2DFromFile(path.c_str());
    ASSERT_GE(handle, 0);
    EXPECT_FALSE(renderer->MakeNormalMap(handle));
    const auto* byHandle = static_cast<const Texture2D*>(renderer->GetTexture(handle));

    for (const Texture2D* t : {static_cast<const Texture2D*>(&direct), byHandle}) {
        EXPECT_EQ(t->format, IMAGE_DXT1);
        EXPECT_EQ(t->components, 3);
        EXPECT_EQ(t->width, 16u);
        EXPECT_EQ(t->flags & MIP_NORMAL_MAP, 0u);
        ASSERT_NE(t->pixels, nullptr);
        EXPECT_EQ(readtest::Bytes(t->pixels, t->pixels + blocks.size()), blocks);
    }
}

TEST_F(TextureTest, SettersDropWhatFallsPastTheLastUnit) {
    // The limit has to be set before Restart, since the unit count checked next is the one the
    // renderer takes on when it starts.
    recgl::SetMaxTextureUnits(2);
    Restart(kFixtureExtensions);
    ASSERT_EQ(renderer->numTextureUnits, 2);
    EXPECT_TRUE(renderer->SetTextures(4, 5));
    // False means that something was dropped, not that the call was undone: the handles for units
    // 0 and 1 are stored and 3 and 4 are lost. SetTexEnv behaves the same way.
    EXPECT_FALSE(renderer->SetTextures(1, 2, 3, 4));
    EXPECT_EQ(renderer->texture, (std::vector<int>{1, 2}));
    EXPECT_FALSE(renderer->SetTexEnv(TexEnvAdd, TexEnvDot3, TexEnvReplace));
    EXPECT_EQ(renderer->texEnv, (std::vector<int>{TexEnvAdd, TexEnvDot3}));
    EXPECT_TRUE(renderer->ResetRequests());
    EXPECT_EQ(renderer->texture, (std::vector<int>{-1, -1}));
}

// --- Cube maps from files (real files of the corpus) -------------------------------------------

class CubeFiles : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        const std::string dir = std::string(WATERROOM_CORPUS_DIR) + "/png/";
        rgb = dir + "basn2c08.png";    // 32 x 32 RGB
        rgba = dir + "basn6a08.png";   // 32 x 32 RGBA
        missing = dir + "no-such-file.png";
        // Loading once here tells whether the corpus is present; GTEST_SKIP in SetUp keeps the
        // test body from running. The paths are members because the tests use their c_str pointers
        // after SetUp has returned.
        TextureCube probe;
        const char* six[6] = {rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str()};
        if (!probe.LoadFaces(six)) GTEST_SKIP() << "the image corpus is not at " << dir;
    }
    std::string rgb, rgba, missing;
};

TEST_F(CubeFiles, LoadFacesReadsAllSixAndRefusesMismatches) {
    TextureCube cube;
    const char* good[6] = {rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str()};
    ASSERT_TRUE(cube.LoadFaces(good));
    EXPECT_EQ(cube.width, 32u);
    EXPECT_EQ(cube.components, 3);
    EXPECT_EQ(cube.depth, 1u);

    // The third missing: the later files are still read.
    TextureCube partial;
    const char* third[6] = {rgb.c_str(), rgb.c_str(), missing.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str()};
    EXPECT_FALSE(partial.LoadFaces(third));
    EXPECT_EQ(partial.faces[2], nullptr);
    for (const int face : {3, 4, 5}) EXPECT_NE(partial.faces[face], nullptr) << face;

    // Faces of another shape would be uploaded with the shared sizes: none is kept.
    TextureCube mixed;
    const char* shapes[6] = {rgb.c_str(), rgba.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str(), rgb.c_str()};
    // The six faces share one width and one component count. A 32 x 32 RGB face holds 3072 bytes,
    // so reading it as RGBA would need 4096 and overrun it by 1024. A mismatch therefore drops the
    // faces already loaded too, whereas a missing file leaves the others in place.
    EXPECT_FALSE(mixed.LoadFaces(shapes));
    for (unsigned char* face : mixed.faces) EXPECT_EQ(face, nullptr);

    EXPECT_EQ(renderer->AddTextureCubeFromFiles(rgb.c_str(), rgb.c_str(), missing.c_str(),
                                                rgb.c_str(), rgb.c_str(), rgb.c_str()),
              -1);
    const int handle = renderer->AddTextureCubeFromFiles(rgb.c_str(), rgb.c_str(), rgb.c_str(),
                                                         rgb.c_str(), rgb.c_str(), rgb.c_str());
    // Handle 0 shows that the failed add just above took no slot.
    EXPECT_EQ(handle, 0);
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->CreateTexture(handle));
    std::vector<double> targets;
    for (const recgl::Call& call : recgl::CallsTo("glTexImage2D", mark)) {
        // args[1] is the level. Further mipmap levels repeat the target of their face, so keeping
        // level 0 leaves one entry per face, in the order of faces 0 to 5.
        if (call.args[1] == 0) targets.push_back(call.args[0]);  // level 0 of each face
    }
    EXPECT_EQ(targets, (std::vector<double>{GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB,
                                            GL_TEXTURE_CUBE_MAP_NEGATIVE_X_ARB,
                                            GL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB,
                                            GL_TEXTURE_CUBE_MAP_NEGATIVE_Y_ARB,
                                            GL_TEXTURE_CUBE_MAP_POSITIVE_Z_ARB,
                                            GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB}));
}

TEST_F(TextureTest, CubeCreateSkipsMissingFacesAndSaysSo) {
    const int handle = renderer->AddNormalizationCubeMap(2);
    auto* cube = static_cast<TextureCube*>(renderer->GetTexture(handle));
    // The pointer is cleared after the free; left as it was, it would have Create read a freed
    // block and free it twice. Index 4 is the +Z face.
    std::free(cube->faces[4]);
    cube->faces[4] = nullptr;
    const std::size_t mark = recgl::Mark();
    // False reports the gap, yet Create carries on: the sampling parameters are set and the
    // remaining faces are freed, so the caller can't retry with the same texels.
    EXPECT_FALSE(renderer->CreateTexture(handle));
    std::vector<double> parameters;
    for (const recgl::Call& call : recgl::CallsTo("glTexParameteri", mark)) parameters.push_back(call.args[1]);
    EXPECT_EQ(parameters, (std::vector<double>{GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER,
                                               GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}));
    for (const unsigned char* face : cube->faces) EXPECT_EQ(face, nullptr);
    // A second Create binds and sets the parameters again but has nothing to upload.
    const std::size_t again = recgl::Mark();
    EXPECT_FALSE(renderer->CreateTexture(handle));
    EXPECT_TRUE(recgl::CallsTo("glTexImage2D", again).empty());
    EXPECT_EQ(recgl::CallsTo("glTexParameteri", again).size(), 4u);
}

}  // namespace
