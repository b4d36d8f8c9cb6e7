// Renderer: the one owner of the program's GL resources (textures, render textures, shaders,
// vertex shaders), named everywhere else by integer handles, and the one place that changes the
// GL state that differs between draws: the texture bound and enabled on each unit, each unit's
// texture-environment mode, the vertex shader, the fragment-level shader, the blend factors and
// the blend equation.
//
// Request and apply. Before each draw write what the draw needs into the request fields
// (texture, texEnv, vertexShader, shader, blend...; directly or through the setters, which do the
// same) and call Apply. Apply compares every request with the cache of what GL has, issues only
// the calls that differ, and resets the requests to the defaults: no texture on any unit,
// TexEnvModulate, no shaders, blending off (GL_ONE, GL_ZERO), GL_FUNC_ADD_EXT. A draw that asks
// for nothing gets exactly that. The cache starts at a fresh context's defaults, and stays exact
// as long as nobody else changes these states; other code that binds textures goes through
// CreateTexture / CreateAllTextures (which put back the binding the cache expects) and selects
// units with SelectTextureUnit.
//
//   renderer.texture[0] = lightVolume;  renderer.texEnv[0] = TexEnvDot3TexNext;
//   renderer.texture[1] = normalMap;    renderer.texEnv[1] = TexEnvModulatePrimary;
//   renderer.SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
//   renderer.Apply();  ... draw ...
//
// Render textures: BeginRenderToTexture(handle) puts GL back to the defaults in the window's
// context and makes the render texture's pbuffer context current; EndRenderToTexture(handle)
// does the same the other way. The render texture must not be requested while drawing into it.
//
// Handles are indices into the three registries; -1 means none in a request and failure from an
// add. Nothing is ever removed, so a handle stays valid for the Renderer's life. Operations taking
// a handle check it: an unknown handle (or one of the wrong kind) does nothing and returns false
// (-1 or 0 for those that return a value), and Apply treats an unknown request as none.
//
// Units: numTextureUnits is GL_MAX_TEXTURE_UNITS_ARB (at most 32) when GL_ARB_multitexture is
// there with its glActiveTextureARB, else 1. The per-unit request arrays have that many entries;
// the setters drop handles and modes past the last unit and then return false. Modes 3, 4 and 10
// name the next unit's texture, so they belong on any unit but the last.
//
// Optional extensions: glBlendFuncSeparateEXT, glBlendEquationEXT, GL_EXT_vertex_shader and
// GL_ATI_fragment_shader entry points are called only when loaded. Without glBlendFuncSeparateEXT
// separate factors fall back to glBlendFunc of the colour pair; without glBlendEquationEXT the
// equation stays GL_FUNC_ADD_EXT; without GL_EXT_vertex_shader BeginVertexShader returns -1.
//
// Needs the window's context current from construction (after InitExtensions) to destruction.
// Single-threaded. Apply allocates nothing.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gl/render_texture.h"
#include "gl/fragment_program.h"
#include "gl/shader.h"
#include "gl/texture.h"
#include "math/grow_array.h"

// Texture-environment modes (the texEnv requests). "This unit's texture" is GL_TEXTURE0_ARB + u,
// "the next unit's" GL_TEXTURE0_ARB + u + 1 (texture_env_crossbar / NV_texture_env_combine4).
enum TexEnvMode {
    TexEnvUnknown = 0,             // cache only: forces the next request to be sent
    TexEnvModulate = 1,            // GL_MODULATE
    TexEnvModulatePrimary = 2,     // combine MODULATE(previous, primary colour)
    TexEnvModulateTexNext = 3,     // combine MODULATE(this unit's texture, next unit's texture)
    TexEnvModulateNext = 4,        // combine MODULATE(previous, next unit's texture)
    TexEnvReplace = 5,             // GL_REPLACE
    TexEnvAdd = 6,                 // GL_ADD
    TexEnvAddPrimary = 7,          // combine ADD(previous, primary colour)
    TexEnvInterpolatePrimary = 8,  // combine INTERPOLATE(previous, texture, primary colour)
    TexEnvDot3 = 9,                // combine DOT3_RGBA(previous, texture)
    TexEnvDot3TexNext = 10,        // combine DOT3_RGBA(this unit's texture, next unit's texture)
};

// Cached blend factor that matches no real one, so the next blend request is sent.
constexpr GLenum RENDERER_BLEND_UNKNOWN = static_cast<GLenum>(-1);
// Most texture units the Renderer uses (GL_TEXTURE0_ARB to GL_TEXTURE31_ARB).
constexpr int RENDERER_MAX_TEXTURE_UNITS = 32;

// State-changing GL calls the Renderer made, by kind (for benchmarks and tests).
struct RendererStats {
    int unitSelects = 0;     // glActiveTextureARB
    int textureBinds = 0;    // texture Bind operations
    int textureUnbinds = 0;  // texture Unbind operations
    int enables = 0;         // glEnable / glDisable of texture targets, shaders and GL_BLEND
    int texEnvCalls = 0;     // glTexEnvi
    int shaderBinds = 0;     // shader and vertex-shader binds
    int blendCalls = 0;      // glBlendFunc, glBlendFuncSeparateEXT, glBlendEquationEXT
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The number of units a Renderer made now would have (see the file comment).
    static int QueryTextureUnits();

    // --- Registries (owned) -----------------------------------------------------------------
    GrowArray<Texture*> textures;
    int numTextureUnits;  // length of the four per-unit arrays
    GrowArray<Shader*> shaders;
    GrowArray<VertexShader*> vertexShaders;

    // --- Cache (Apply's and the render-target switches'; read-only for others) --------------
    int activeTextureUnit = 0;         // last unit selected with glActiveTextureARB
    std::vector<int> currentTexture;   // per unit: texture bound and enabled, -1 for none
    std::vector<int> currentTexEnv;    // per unit: last mode set, TexEnvUnknown to force
    int currentVertexShader = -1;
    int currentShader = -1;
    GLenum currentBlendSrc = GL_ONE;   // RENDERER_BLEND_UNKNOWN forces the next blend call
    GLenum currentBlendDst = GL_ZERO;
    GLenum currentBlendSrcAlpha = GL_ONE;
    GLenum currentBlendDstAlpha = GL_ZERO;
    GLenum currentBlendEquation = GL_FUNC_ADD_EXT;
    bool blendEnabled = false;         // whether GL_BLEND is on

    // --- Requests (reset by Apply) ----------------------------------------------------------
    std::vector<int> texture;  // per unit: texture handle, -1 for none
    std::vector<int> texEnv;   // per unit: TexEnvMode
    int vertexShader = -1;
    int shader = -1;
    GLenum blendSrc = GL_ONE;  // (GL_ONE, GL_ZERO) for colour and alpha means blending off
    GLenum blendDst = GL_ZERO;
    GLenum blendSrcAlpha = GL_ONE;
    GLenum blendDstAlpha = GL_ZERO;
    GLenum blendEquation = GL_FUNC_ADD_EXT;

    RendererStats stats;

    // --- Adding resources: the new handle, or -1 ---------------------------------------------
    // Texture adds build the object and fill its texels in memory; GL objects come with
    // CreateTexture / CreateAllTextures. A failed add leaves the registry as it was.
    int AddTexture2DFromFile(const char* path);  // -1 when the file cannot be read
    // A copy of width x height x components bytes; -1 for sizes or components it cannot hold.
    int AddTexture2DFromMemory(const unsigned char* pixels, int width, int height, int components);
    int AddPowerRamp(int width, int height, float firstExponent, float lastExponent);  // sides >= 2
    int AddSpotTexture(int size);
    // Faces +X, -X, +Y, -Y, +Z, -Z; -1 unless all six are read and agree in size and format.
    int AddTextureCubeFromFiles(const char* positiveX, const char* negativeX,
                                const char* positiveY, const char* negativeY,
                                const char* positiveZ, const char* negativeZ);
    int AddNormalizationCubeMap(int size);
    int AddLightVectorVolume(int size);
    int AddAttenuationVolume(int size);
    int AddRenderTexture(int width, int height, bool cubeMap);  // nothing in GL yet
    int AddProceduralTexture(TextureGenerator generator);
    // A new shader with its recording open (the fragment shader bound); finish with EndShader.
    int BeginFragmentShader();
    int BeginCombinerList();  // only with GL_NV_register_combiners
    // A new GL_ARB_fragment_program program, bound; give it its text with FragmentProgram::Load
    // (ProgramAt), then EndShader.
    int BeginFragmentProgram();
    // The program of a handle from BeginFragmentProgram; null for any other handle.
    FragmentProgram* ProgramAt(int handle);
    // glGenVertexShadersEXT(1), bind it, glBeginVertexShaderEXT; -1 without the extension's
    // entry points.
    int BeginVertexShader();
    bool EndShader(int handle);
    // Stores the tag and calls glEndVertexShaderEXT.
    bool EndVertexShader(int handle, int tag);
    int GetVertexShaderTag(int handle) const;  // 0 for an unknown handle

    // --- Texture operations by handle ---------------------------------------------------------
    Texture* GetTexture(int handle) const;  // null for an unknown handle
    // Create of the texture; the active unit's cached binding is put back afterwards.
    bool CreateTexture(int handle);
    bool CreateAllTextures();  // in registry order; true
    // Unbinds the texture from every unit that has it, then deletes its GL objects.
    bool ReleaseTexture(int handle);
    // These take effect at the texture's next Create.
    bool SetTextureFilter(int handle, GLenum minFilter);
    bool SetTextureWrap(int handle, GLenum s, GLenum t);  // r becomes GL_REPEAT
    bool SetTextureWrap(int handle, GLenum s, GLenum t, GLenum r);
    bool SetTextureFormat(int handle, GLenum internalFormat);
    bool SetTextureFlags(int handle, std::uint32_t bits, bool on);
    bool MakeNormalMap(int handle);  // Texture2D with plain (not S3TC) texels only
    // Takes effect at the next bind (ProceduralTexture only).
    bool SetProceduralTime(int handle, std::int64_t time);

    // --- Requests (each false only when a value fell past the last unit) ----------------------
    bool SetTextures(int unit0);
    bool SetTextures(int unit0, int unit1);
    bool SetTextures(int unit0, int unit1, int unit2);
    bool SetTextures(int unit0, int unit1, int unit2, int unit3);
    bool SetTexEnv(int unit0);
    bool SetTexEnv(int unit0, int unit1);
    bool SetTexEnv(int unit0, int unit1, int unit2);
    bool SetTexEnv(int unit0, int unit1, int unit2, int unit3);
    bool SetBlend(GLenum src, GLenum dst);  // the same factors for colour and alpha
    bool SetBlendSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha);
    bool SetBlendEquation(GLenum equation);
    bool SetVertexShader(int handle);
    bool SetShader(int handle);
    bool ResetRequests();

    // --- Applying and switching ---------------------------------------------------------------
    // Brings GL in line with the requests, then resets them; true.
    bool Apply();
    // Selects the unit for callers' own per-unit calls (texture matrices, coordinate generation);
    // false for a unit that does not exist.
    bool SelectTextureUnit(int unit);
    // Into the render texture's pbuffer and back; false for a handle that is not a render
    // texture, or one that was never created (then nothing is switched).
    bool BeginRenderToTexture(int handle);
    bool EndRenderToTexture(int handle);
    bool SetRenderTextureFace(int handle, int face);
    // Unbinds every unit, then releases every texture (GL textures and pbuffers); true.
    bool ReleaseAllTextures();

private:
    int StoreTexture(Texture* created);
    int StoreShader(Shader* created);
    bool IsTexture(int handle) const;
    bool IsShader(int handle) const;
    bool IsVertexShader(int handle) const;
    bool SetPerUnit(std::vector<int>& requests, std::initializer_list<int> values);
    void RestoreActiveBinding(GLenum createdTarget);

    void ApplyUnit(int unit);
    void UnbindUnit(int unit);
    void ApplyTexEnv(int unit, int mode);
    void ApplyVertexShader();
    void ApplyShader();
    void ApplyBlend();
    void ApplyBlendFactors(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha);
    void SetCapability(GLenum capability, bool on);
    bool SwitchContext(int handle, bool intoPbuffer);

    bool hasMultitexture;  // GL_ARB_multitexture with glActiveTextureARB
};
