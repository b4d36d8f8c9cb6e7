// BuildScene: run once at the end of window creation, with the Renderer made and the driver
// checked. Records the water shader, registers the sixteen textures (handles 0 to 15 in this
// order when every file loads), uploads them, and builds the 25 quads of the room and the pool.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

#include "app/main_frame.h"
#include "gl/extensions.h"
#include "gl/renderer.h"
#include "math/noise.h"

namespace {

Vector3 V(float x, float y, float z) { return Vector3{x, y, z}; }

}  // namespace

// Leaves the recorded shader in m_waterShader on the ATI path. The ARB path is taken only when the
// ATI extension is absent and the ARB one present; with neither, the ATI path runs and stops at
// the entry-point test.
void CMainFrame::RecordWaterShader() {
    // Unit 0: the fragment's screen position (projective); unit 1: the reflection; unit 2: the
    // wave normal map. The refraction is read at the position pushed by the complemented wave,
    // the reflection at the position pushed by the wave; the tinted refraction and the reflection
    // are mixed by the vertex colour (the Fresnel weight).
    static const float kDisplacement[4] = {0.035f, 0.035f, 0.0f, 0.0f};
    // Multiplies the refraction per channel: a grey of (0.5, 0.5, 0.5) becomes (0.1, 0.25, 0.5),
    // which gives the water its blue cast. The fourth value goes unread, as the operations below
    // write colour only.
    static const float kTint[4] = {0.2f, 0.5f, 1.0f, 0.0f};

    // Drivers without the ATI extension get the same arithmetic as an ARB fragment program.
    if (!ext::has_GL_ATI_fragment_shader && ext::has_GL_ARB_fragment_program) {
        RecordWaterProgramARB();
        return;
    }
    // The shader is opened before the entry points are tested, so the early return also has to
    // call EndShader to keep the pair balanced.
    m_waterShader = m_renderer->BeginFragmentShader();
    if (!ext::glPassTexCoordATI || !ext::glSampleMapATI || !ext::glSetFragmentShaderConstantATI ||
        !ext::glColorFragmentOp2ATI || !ext::glColorFragmentOp3ATI) {
        m_renderer->EndShader(m_waterShader);
        return;
    }
    // First pass: register 0 receives (s/q, t/q), the projected screen position, and register 2
    // the wave normal. Both are inputs to the two displacement steps.
    ext::glPassTexCoordATI(GL_REG_0_ATI, GL_TEXTURE0_ARB, GL_SWIZZLE_STQ_DQ_ATI);
    ext::glSampleMapATI(GL_REG_2_ATI, GL_TEXTURE2_ARB, GL_SWIZZLE_STR_ATI);
    ext::glSetFragmentShaderConstantATI(GL_CON_0_ATI, kDisplacement);
    ext::glSetFragmentShaderConstantATI(GL_CON_1_ATI, kTint);
    // Register 1 = 0.035 x (wave - 0.5) + position. A wave value of 1 shifts the lookup by
    // +0.0175, and 0.5 leaves it in place; the zero third component keeps that coordinate
    // unshifted.
    ext::glColorFragmentOp3ATI(GL_MAD_ATI, GL_REG_1_ATI, GL_NONE, GL_NONE,
                               GL_CON_0_ATI, GL_NONE, GL_NONE,
                               GL_REG_2_ATI, GL_NONE, GL_BIAS_BIT_ATI,
                               GL_REG_0_ATI, GL_NONE, GL_NONE);
    // Complement is applied before bias, giving (1 - wave) - 0.5, so a wave value of 1 shifts by
    // -0.0175, opposite to the reflection. This step overwrites register 0 and must therefore
    // follow the one that fills register 1 from it.
    ext::glColorFragmentOp3ATI(GL_MAD_ATI, GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_CON_0_ATI, GL_NONE, GL_NONE,
                               GL_REG_2_ATI, GL_NONE, GL_COMP_BIT_ATI | GL_BIAS_BIT_ATI,
                               GL_REG_0_ATI, GL_NONE, GL_NONE);
    // Sampling at coordinates held in registers begins the second pass. The destination register
    // also selects the texture unit: register 0 reads unit 0, register 1 reads unit 1.
    ext::glSampleMapATI(GL_REG_0_ATI, GL_REG_0_ATI, GL_SWIZZLE_STR_ATI);
    ext::glSampleMapATI(GL_REG_1_ATI, GL_REG_1_ATI, GL_SWIZZLE_STR_ATI);
    ext::glSampleMapATI(GL_REG_2_ATI, GL_TEXTURE2_ARB, GL_SWIZZLE_STR_ATI);
    ext::glColorFragmentOp2ATI(GL_MUL_ATI, GL_REG_0_ATI, GL_NONE, GL_SATURATE_BIT_ATI,
                               GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_CON_1_ATI, GL_NONE, GL_NONE);
    // LERP gives weight x register 0 + (1 - weight) x register 1. A vertex colour of 0.25 shows a
    // quarter tinted refraction and three quarters reflection; 1 shows refraction alone.
    ext::glColorFragmentOp3ATI(GL_LERP_ATI, GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_PRIMARY_COLOR_ARB, GL_NONE, GL_NONE,
                               GL_REG_0_ATI, GL_NONE, GL_NONE,
                               GL_REG_1_ATI, GL_NONE, GL_NONE);
    m_renderer->EndShader(m_waterShader);
}

// A failed load is reported on stderr and the negative handle is returned, so the rest of the
// scene is still built.
int CMainFrame::AddTextureFile(const char* path) {
    const int handle = m_renderer->AddTexture2DFromFile(ResolveTexturePath(path).c_str());
    if (handle < 0) std::fprintf(stderr, "%s\n", TextureLoadFailure(path).c_str());
    return handle;
}

int CMainFrame::AddNormalMapFile(const char* path) {
    const int handle = AddTextureFile(path);
    // The conversion and the format are settings on a registered texture, so a failed load has
    // none to change. They are made here, ahead of the upload in CreateAllTextures.
    if (handle >= 0) {
        m_renderer->MakeNormalMap(handle);
        m_renderer->SetTextureFormat(handle, GL_RGB5);
    }
    return handle;
}

// Corner a is the origin, b lies along the u direction and c along v. The three points must not
// lie on one line, or no normal can be formed. Swapping b and c turns the normal to the other
// side.
void CMainFrame::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, int baseTexture, int normalMap,
                         float repeatU, float repeatV) {
    Quad quad;
    quad.corners[0] = a;
    quad.corners[1] = b;
    // Completes the parallelogram: for the ceiling, b + c - a = (512, 640, 512). Storing it
    // between b and c makes the corners run round the outline.
    quad.corners[2] = b + c - a;
    quad.corners[3] = c;
    quad.baseTexture = baseTexture;
    quad.normalMap = normalMap;
    quad.tangent = b - a;
    quad.tangent.Normalize();
    quad.bitangent = c - a;
    quad.bitangent.Normalize();
    // Unit length only because the two edges are perpendicular, as in each quad below. The ceiling
    // has tangent +x and bitangent +z, so its normal is (0, -1, 0), down into the room.
    quad.normal = Cross(quad.tangent, quad.bitangent);
    quad.repeatU = repeatU;
    quad.repeatV = repeatV;
    m_quads.Append(quad);
}

void CMainFrame::BuildScene() {
    RecordWaterShader();

    m_lightVolume = m_renderer->AddLightVectorVolume(64);
    m_fontTexture = AddTextureFile("..\\Textures\\font2.dds");
    m_refractionTexture = m_renderer->AddRenderTexture(512, 512, false);
    m_reflectionTexture = m_renderer->AddRenderTexture(512, 512, false);
    m_coronaTexture = AddTextureFile("..\\Textures\\Corona2.png");
    m_floorTexture = AddTextureFile("..\\Textures\\floor4.dds");
    m_floorNormalMap = AddNormalMapFile("..\\Textures\\floor4Bump.png");
    m_woodTexture = AddTextureFile("..\\Textures\\Wood.dds");
    m_woodNormalMap = AddNormalMapFile("..\\Textures\\WoodBump.png");
    m_decorationTexture = AddTextureFile("..\\Textures\\wooddecoration1.dds");
    m_decorationNormalMap = AddNormalMapFile("..\\Textures\\wooddecoration1Bump.png");
    m_stoneTexture = AddTextureFile("..\\Textures\\Fieldstone.dds");
    m_stoneNormalMap = AddNormalMapFile("..\\Textures\\FieldstoneBump.png");
    m_pictureTexture = AddTextureFile("..\\Textures\\picture3.dds");
    m_pictureNormalMap = AddNormalMapFile("..\\Textures\\picture3Bump.png");
    m_waveTexture = m_renderer->AddProceduralTexture(GenerateNoiseNormalMap);
    static const unsigned char kWhite[4] = {255, 255, 255, 255};
    m_whiteTexture = m_renderer->AddTexture2DFromMemory(kWhite, 1, 1, 4);
    m_renderer->SetTextureFilter(m_whiteTexture, GL_NEAREST);

    // Comes after the last registration and the format and filter settings, so that the upload
    // takes in all of them.
    m_renderer->CreateAllTextures();

    const int wood = m_woodTexture, woodN = m_woodNormalMap;
    const int floor = m_floorTexture, floorN = m_floorNormalMap;
    const int pict = m_pictureTexture, pictN = m_pictureNormalMap;
    const int deco = m_decorationTexture, decoN = m_decorationNormalMap;
    const int stone = m_stoneTexture, stoneN = m_stoneNormalMap;

    // Above the water (0 to 16): ceiling, walls down to y = -8, the pictures, the platform.
    AddQuad(V(-512, 640, -512), V(512, 640, -512), V(-512, 640, 512), wood, woodN, 4, 4);
    AddQuad(V(-512, 640, 512), V(512, 640, 512), V(-512, -8, 512), floor, floorN, 8, 5);
    AddQuad(V(512, 640, 512), V(512, 640, -512), V(512, -8, 512), floor, floorN, 8, 5);
    // This wall at x = -512 is pieced together around two pictures: a strip above, a strip below
    // and three columns. The brick pattern repeats about every 128 units, so the 1024 x 128 strip
    // uses 8 x 1 and the 128 x 384 column 1 x 3. Keep that ratio when resizing a piece.
    AddQuad(V(-512, 640, -512), V(-512, 640, 512), V(-512, 512, -512), floor, floorN, 8, 1);
    AddQuad(V(-512, 128, -512), V(-512, 128, 512), V(-512, -8, -512), floor, floorN, 8, 1);
    AddQuad(V(-512, 512, -512), V(-512, 512, -384), V(-512, 128, -512), floor, floorN, 1, 3);
    AddQuad(V(-512, 512, -128), V(-512, 512, 128), V(-512, 128, -128), floor, floorN, 2, 3);
    AddQuad(V(-512, 512, 384), V(-512, 512, 512), V(-512, 128, 384), floor, floorN, 1, 3);
    AddQuad(V(-512, 512, -384), V(-512, 512, -128), V(-512, 128, -384), pict, pictN, 1, 1);
    AddQuad(V(-512, 512, 128), V(-512, 512, 384), V(-512, 128, 128), pict, pictN, 1, 1);
    // The wall at z = -512 leaves a gap 256 wide, from x = -128 to 128 below y = 384, which the
    // last picture fills.
    AddQuad(V(512, 640, -512), V(-512, 640, -512), V(512, 384, -512), floor, floorN, 8, 2);
    AddQuad(V(512, 384, -512), V(128, 384, -512), V(512, -8, -512), floor, floorN, 3, 4);
    AddQuad(V(-128, 384, -512), V(-512, 384, -512), V(-128, -8, -512), floor, floorN, 3, 4);
    AddQuad(V(128, 384, -512), V(-128, 384, -512), V(128, -8, -512), pict, pictN, 1, 1);
    // The platform's top covers x 256 to 512 and z 0 to 512; only the two sides facing the room
    // follow, as the others meet the walls.
    AddQuad(V(512, 64, 512), V(512, 64, 0), V(256, 64, 512), deco, decoN, 5, 3);
    AddQuad(V(256, 64, 512), V(256, 64, 0), V(256, -8, 512), deco, decoN, 5, 1);
    AddQuad(V(256, 64, 0), V(512, 64, 0), V(256, -8, 0), deco, decoN, 3, 1);
    // Below the water (17 to 24): the pool's sides up to y = 8, the platform's feet, the floor.
    AddQuad(V(-512, 8, 512), V(512, 8, 512), V(-512, -128, 512), floor, floorN, 8, 1);
    // The pool walls reach up to y = 8 while the room walls reach down to -8, so the groups
    // overlap by 16 units. Append order sets each quad's index, so a quad added to the first group
    // moves the start of this one.
    AddQuad(V(512, 8, 512), V(512, 8, -512), V(512, -128, 512), floor, floorN, 8, 1);
    AddQuad(V(512, 8, -512), V(-512, 8, -512), V(512, -128, -512), floor, floorN, 8, 1);
    AddQuad(V(-512, 8, -512), V(-512, 8, 512), V(-512, -128, -512), floor, floorN, 8, 1);
    AddQuad(V(256, 8, 512), V(256, 8, 8), V(256, -128, 512), deco, decoN, 5, 2);
    AddQuad(V(256, 8, 8), V(512, 8, 8), V(256, -128, 8), deco, decoN, 3, 2);
    // The floor is two pieces that leave out the area under the platform. Both repeat the stone
    // every 256 units (768 / 3 and 256 / 1), so the pattern runs on across their seam.
    AddQuad(V(-512, -128, 512), V(256, -128, 512), V(-512, -128, -512), stone, stoneN, 3, 4);
    AddQuad(V(256, -128, 0), V(512, -128, 0), V(256, -128, -512), stone, stoneN, 1, 2);
}
