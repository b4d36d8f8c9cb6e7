// Renderer: construction and teardown, the registries and their add operations, the operations
// on textures by handle, the request setters and the render-target switches. Apply and the state
// cache are in renderer_apply.cpp.
#include "gl/renderer.h"

#include <algorithm>
#include <new>

#include "gl/extensions.h"

namespace {

// Owns GL resources in three registries and turns integer handles into operations on them. The add
// functions build an object, fill it and hand it to StoreTexture or StoreShader, which take
// ownership and give back the index as the handle. The setters only write request fields; GL sees
// them when Apply runs, and Apply then resets them. Operations that bind, release or switch
// contexts behind Apply's back repair or invalidate the cache of current state, since a stale
// entry would make Apply leave out a call that is needed.
template <typename T>
void DeleteAll(GrowArray<T*>& registry) {
    for (T*& entry : registry) {
        delete entry;  // null entries are skipped by delete itself
        entry = nullptr;
    }
}

}  // namespace

int Renderer::QueryTextureUnits() {
    // Without glActiveTextureARB no unit but the first can be selected.
    if (!ext::has_GL_ARB_multitexture || ext::glActiveTextureARB == nullptr) return 1;
    // Starts at 1 so that a query which writes nothing still gives a usable count. The clamp turns
    // 0 into 1 and 64 into 32.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    return std::clamp<int>(units, 1, RENDERER_MAX_TEXTURE_UNITS);
}

// The arrays are sized from numTextureUnits, and members are initialized in declaration order, so
// it must stay declared before them. Cache and requests start equal, at no texture and
// TexEnvModulate, so a first Apply with untouched requests has no difference to send.
Renderer::Renderer()
    : numTextureUnits(QueryTextureUnits()),
      currentTexture(static_cast<std::size_t>(numTextureUnits), -1),
      currentTexEnv(static_cast<std::size_t>(numTextureUnits), TexEnvModulate),
      texture(static_cast<std::size_t>(numTextureUnits), -1),
      texEnv(static_cast<std::size_t>(numTextureUnits), TexEnvModulate),
      hasMultitexture(ext::has_GL_ARB_multitexture && ext::glActiveTextureARB != nullptr) {}

Renderer::~Renderer() {
    DeleteAll(textures);
    DeleteAll(shaders);
    DeleteAll(vertexShaders);
}

// --- Registries ---------------------------------------------------------------------------------

bool Renderer::IsTexture(int handle) const {
    // The tests run left to right, so the registry is indexed only once the handle is known to be
    // in range; -1 stops at the first one.
    return handle >= 0 && handle < textures.Count() && textures[handle] != nullptr;
}

bool Renderer::IsShader(int handle) const {
    return handle >= 0 && handle < shaders.Count() && shaders[handle] != nullptr;
}

bool Renderer::IsVertexShader(int handle) const {
    return handle >= 0 && handle < vertexShaders.Count() && vertexShaders[handle] != nullptr;
}

Texture* Renderer::GetTexture(int handle) const { return IsTexture(handle) ? textures[handle] : nullptr; }

// The first free entry, else a new one at the end; a texture that cannot be stored is deleted.
int Renderer::StoreTexture(Texture* created) {
    // A null from a failed allocation or fill ends here as -1, which lets the add functions pass
    // their result on unchecked.
    if (created == nullptr) return -1;
    for (int i = 0; i < textures.Count(); ++i) {
        if (textures[i] == nullptr) {
            textures[i] = created;
            return i;
        }
    }
    const int handle = textures.Append(created);
    if (handle < 0) delete created;
    return handle;
}

// Takes ownership like StoreTexture, but always appends: it does not look for a free entry.
int Renderer::StoreShader(Shader* created) {
    if (created == nullptr) return -1;
    const int handle = shaders.Append(created);
    if (handle < 0) delete created;
    return handle;
}

// --- Adding textures ----------------------------------------------------------------------------

namespace {

// Builds a texture of kind T, runs `fill` on it and keeps it only when the fill succeeded.
template <typename T, typename Fill>
T* Filled(Fill fill) {
    // T is made with its default constructor and the fill runs before anything is registered, so a
    // failed load never takes up a handle. The fill is called before this returns, which is why
    // the callers' lambdas may capture their arguments by reference.
    T* created = new (std::nothrow) T;
    if (created != nullptr && !fill(*created)) {
        delete created;
        created = nullptr;
    }
    return created;
}

}  // namespace

int Renderer::AddTexture2DFromFile(const char* path) {
    return StoreTexture(Filled<Texture2D>([&](Texture2D& t) { return t.LoadFromFile(path); }));
}

int Renderer::AddTexture2DFromMemory(const unsigned char* pixels, int width, int height,
                                     int components) {
    return StoreTexture(Filled<Texture2D>(
        [&](Texture2D& t) { return t.SetPixels(pixels, width, height, components); }));
}

int Renderer::AddPowerRamp(int width, int height, float firstExponent, float lastExponent) {
    return StoreTexture(Filled<Texture2D>([&](Texture2D& t) {
        return t.MakePowerRamp(width, height, firstExponent, lastExponent);
    }));
}

int Renderer::AddSpotTexture(int size) {
    return StoreTexture(Filled<Texture2D>([&](Texture2D& t) { return t.MakeSpot(size); }));
}

int Renderer::AddTextureCubeFromFiles(const char* positiveX, const char* negativeX,
                                      const char* positiveY, const char* negativeY,
                                      const char* positiveZ, const char* negativeZ) {
    // The array order is the face order LoadFaces receives: index 0 is +X, 1 is -X, and so on to 5
    // for -Z.
    const char* const paths[6] = {positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ};
    return StoreTexture(Filled<TextureCube>([&](TextureCube& t) { return t.LoadFaces(paths); }));
}

int Renderer::AddNormalizationCubeMap(int size) {
    return StoreTexture(
        Filled<TextureCube>([&](TextureCube& t) { return t.MakeNormalizationCubeMap(size); }));
}

int Renderer::AddLightVectorVolume(int size) {
    return StoreTexture(
        Filled<Texture3D>([&](Texture3D& t) { return t.MakeLightVectorVolume(size); }));
}

int Renderer::AddAttenuationVolume(int size) {
    return StoreTexture(
        Filled<Texture3D>([&](Texture3D& t) { return t.MakeAttenuationVolume(size); }));
}

// Has no fill step, so a size of zero or less still gets a handle; the problem is reported when
// the texture is created.
int Renderer::AddRenderTexture(int width, int height, bool cubeMap) {
    return StoreTexture(new (std::nothrow) RenderTexture(width, height, cubeMap));
}

int Renderer::AddProceduralTexture(TextureGenerator generator) {
    return StoreTexture(new (std::nothrow) ProceduralTexture(generator));
}

// --- Shaders ------------------------------------------------------------------------------------

int Renderer::BeginFragmentShader() {
    FragmentShader* created = new (std::nothrow) FragmentShader;
    // Recording opens before the object is stored, and StoreShader deletes the object if the
    // registry cannot take it.
    if (created != nullptr) created->Begin();
    return StoreShader(created);
}

int Renderer::BeginCombinerList() {
    DisplayList* created = new (std::nothrow) DisplayList;
    if (created != nullptr) created->Begin();
    return StoreShader(created);
}

int Renderer::BeginFragmentProgram() {
    FragmentProgram* created = new (std::nothrow) FragmentProgram;
    if (created != nullptr) created->Begin();
    return StoreShader(created);
}

FragmentProgram* Renderer::ProgramAt(int handle) {
    // The cast gives null for a shader of another kind, so a caller can test the result alone.
    return IsShader(handle) ? dynamic_cast<FragmentProgram*>(shaders[handle]) : nullptr;
}

int Renderer::BeginVertexShader() {
    // Checked before anything is allocated, so a missing extension leaves no entry behind.
    if (ext::glGenVertexShadersEXT == nullptr || ext::glBindVertexShaderEXT == nullptr ||
        ext::glBeginVertexShaderEXT == nullptr) {
        return -1;
    }
    VertexShader* created = new (std::nothrow) VertexShader;
    if (created == nullptr) return -1;
    // Stored before the GL id is generated, so a failed append has no GL name to give back.
    const int handle = vertexShaders.Append(created);
    if (handle < 0) {
        delete created;
        return -1;
    }
    created->id = ext::glGenVertexShadersEXT(1);
    // The begin call records into the bound vertex shader, so the bind has to precede it. The
    // recording stays open until EndVertexShader.
    ext::glBindVertexShaderEXT(created->id);
    ext::glBeginVertexShaderEXT();
    return handle;
}

bool Renderer::EndShader(int handle) {
    if (!IsShader(handle)) return false;
    shaders[handle]->End();
    return true;
}

// The handle only decides where the tag is kept. glEndVertexShaderEXT takes no argument and closes
// whichever recording is open, so pass the handle of the latest BeginVertexShader.
bool Renderer::EndVertexShader(int handle, int tag) {
    if (!IsVertexShader(handle)) return false;
    vertexShaders[handle]->tag = tag;
    if (ext::glEndVertexShaderEXT != nullptr) ext::glEndVertexShaderEXT();
    return true;
}

// A stored tag of 0 looks the same as an unknown handle, so use nonzero tags where the difference
// matters.
int Renderer::GetVertexShaderTag(int handle) const {
    return IsVertexShader(handle) ? vertexShaders[handle]->tag : 0;
}

// --- Texture operations by handle ---------------------------------------------------------------

// Create binds the new texture on the active unit: bind back the one the cache says is there, or
// the next Apply that keeps it would draw with the new one.
void Renderer::RestoreActiveBinding(GLenum createdTarget) {
    // The cached handle is used without a check, so currentTexture may hold only -1 or the handle
    // of a registered texture.
    const int current = currentTexture[static_cast<std::size_t>(activeTextureUnit)];
    if (current < 0) return;
    const Texture* bound = textures[current];
    // Each target has its own binding point on a unit: creating a cube map leaves a bound 2D
    // texture in place, and nothing needs restoring. A texture without a name has nothing to bind
    // back.
    if (bound->target == createdTarget && bound->name != TEXTURE_NO_NAME) {
        // Binds the name directly instead of calling Bind, because a render texture's image is
        // still attached to it and must not be attached a second time.
        glBindTexture(bound->target, bound->name);
    }
}

bool Renderer::CreateTexture(int handle) {
    Texture* t = GetTexture(handle);
    if (t == nullptr) return false;
    const bool created = t->Create();
    // Runs even when Create failed, since the binding may already have changed by then.
    RestoreActiveBinding(t->target);
    return created;
}

bool Renderer::CreateAllTextures() {
    // Results are ignored so that one failure does not stop the rest; an empty entry is simply
    // refused by CreateTexture.
    for (int i = 0; i < textures.Count(); ++i) CreateTexture(i);
    return true;
}

bool Renderer::ReleaseTexture(int handle) {
    Texture* t = GetTexture(handle);
    if (t == nullptr) return false;
    // GL reuses deleted names: a cache entry left pointing at this texture would skip the bind
    // of whatever gets the name next.
    for (int unit = 0; unit < numTextureUnits; ++unit) {
        // One texture can be bound on several units, so the loop does not stop at the first match.
        // Unbinding comes before Release, while the texture still has its name and image.
        if (currentTexture[static_cast<std::size_t>(unit)] == handle) UnbindUnit(unit);
    }
    return t->Release();
}

bool Renderer::SetTextureFilter(int handle, GLenum minFilter) {
    Texture* t = GetTexture(handle);
    if (t != nullptr) t->SetFilter(minFilter);
    return t != nullptr;
}

bool Renderer::SetTextureWrap(int handle, GLenum s, GLenum t) {
    return SetTextureWrap(handle, s, t, GL_REPEAT);
}

bool Renderer::SetTextureWrap(int handle, GLenum s, GLenum t, GLenum r) {
    Texture* wrapped = GetTexture(handle);
    if (wrapped != nullptr) wrapped->SetWrap(s, t, r);
    return wrapped != nullptr;
}

bool Renderer::SetTextureFormat(int handle, GLenum internalFormat) {
    Texture* t = GetTexture(handle);
    if (t != nullptr) t->SetFormat(internalFormat);
    return t != nullptr;
}

bool Renderer::SetTextureFlags(int handle, std::uint32_t bits, bool on) {
    Texture* t = GetTexture(handle);
    if (t != nullptr) t->SetFlags(bits, on);
    return t != nullptr;
}

bool Renderer::MakeNormalMap(int handle) {
    // The cast yields null both for an unknown handle and for another kind of texture, so one test
    // covers both.
    auto* t = dynamic_cast<Texture2D*>(GetTexture(handle));
    return t != nullptr && t->MakeNormalMap();
}

bool Renderer::SetProceduralTime(int handle, std::int64_t time) {
    auto* t = dynamic_cast<ProceduralTexture*>(GetTexture(handle));
    if (t != nullptr) t->SetTime(time);
    return t != nullptr;
}

// --- Requests -----------------------------------------------------------------------------------

bool Renderer::SetPerUnit(std::vector<int>& requests, std::initializer_list<int> values) {
    int unit = 0;
    for (const int value : values) {
        if (unit >= numTextureUnits) return false;
        requests[static_cast<std::size_t>(unit++)] = value;
    }
    return true;
}

bool Renderer::SetTextures(int unit0) { return SetPerUnit(texture, {unit0}); }
bool Renderer::SetTextures(int unit0, int unit1) { return SetPerUnit(texture, {unit0, unit1}); }
bool Renderer::SetTextures(int unit0, int unit1, int unit2) {
    return SetPerUnit(texture, {unit0, unit1, unit2});
}
bool Renderer::SetTextures(int unit0, int unit1, int unit2, int unit3) {
    return SetPerUnit(texture, {unit0, unit1, unit2, unit3});
}

bool Renderer::SetTexEnv(int unit0) { return SetPerUnit(texEnv, {unit0}); }
bool Renderer::SetTexEnv(int unit0, int unit1) { return SetPerUnit(texEnv, {unit0, unit1}); }
bool Renderer::SetTexEnv(int unit0, int unit1, int unit2) {
    return SetPerUnit(texEnv, {unit0, unit1, unit2});
}
bool Renderer::SetTexEnv(int unit0, int unit1, int unit2, int unit3) {
    return SetPerUnit(texEnv, {unit0, unit1, unit2, unit3});
}

// Passing the same pair twice matters for switching blending off, which needs GL_ONE and GL_ZERO
// in both the colour and the alpha factors.
bool Renderer::SetBlend(GLenum src, GLenum dst) { return SetBlendSeparate(src, dst, src, dst); }

bool Renderer::SetBlendSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
    blendSrc = src;
    blendDst = dst;
    blendSrcAlpha = srcAlpha;
    blendDstAlpha = dstAlpha;
    return true;
}

bool Renderer::SetBlendEquation(GLenum equation) {
    blendEquation = equation;
    return true;
}

// The handle is stored unchecked and the result is true even for an unknown one; Apply sorts that
// out later.
bool Renderer::SetVertexShader(int handle) {
    vertexShader = handle;
    return true;
}

bool Renderer::SetShader(int handle) {
    shader = handle;
    return true;
}

// Touches only the requests, never the cache, so GL keeps its state until the next Apply compares
// the two.
bool Renderer::ResetRequests() {
    std::fill(texture.begin(), texture.end(), -1);
    std::fill(texEnv.begin(), texEnv.end(), TexEnvModulate);
    vertexShader = -1;
    shader = -1;
    blendSrc = blendSrcAlpha = GL_ONE;
    blendDst = blendDstAlpha = GL_ZERO;
    blendEquation = GL_FUNC_ADD_EXT;
    return true;
}

// --- Render targets and teardown ----------------------------------------------------------------

// Leaves the current context at the defaults (which the other context has too, or was left at
// by the last switch) and forces the next mode and blend requests to be sent, then switches.
bool Renderer::SwitchContext(int handle, bool intoPbuffer) {
    auto* target = dynamic_cast<RenderTexture*>(GetTexture(handle));
    // Tested before any state changes, so a refused switch leaves the pending requests intact.
    // After a successful one they are gone, so write a pass's requests after the switch.
    if (target == nullptr || target->savedContext == nullptr) return false;
    // Must come before Apply: the unknown mode differs from the requested TexEnvModulate on every
    // unit, so Apply sends it to the context being left even where the cache already said
    // modulate.
    std::fill(currentTexEnv.begin(), currentTexEnv.end(), TexEnvUnknown);
    ResetRequests();
    Apply();
    // Has to follow Apply, which works on the old context. The factors now match no real request,
    // so the first Apply in the new context sends its own.
    currentBlendSrc = currentBlendDst = RENDERER_BLEND_UNKNOWN;
    currentBlendSrcAlpha = currentBlendDstAlpha = RENDERER_BLEND_UNKNOWN;
    // The active unit is per-context state. Selecting unit 0 while the old context is still
    // current leaves that context, and the cache, at the value a fresh context starts with.
    SelectTextureUnit(0);
    return intoPbuffer ? target->MakeCurrent() : target->RestoreCurrent();
}

bool Renderer::BeginRenderToTexture(int handle) { return SwitchContext(handle, true); }

// Takes the same handle as the matching begin, because the DC and context to return to are stored
// in that render texture.
bool Renderer::EndRenderToTexture(int handle) { return SwitchContext(handle, false); }

bool Renderer::SetRenderTextureFace(int handle, int face) {
    // Goes straight to the pbuffer and involves neither the requests nor the cache.
    auto* target = dynamic_cast<RenderTexture*>(GetTexture(handle));
    return target != nullptr && target->SetFace(face);
}

bool Renderer::ReleaseAllTextures() {
    // All units are cleared before the first Release, so no cache entry refers to a texture whose
    // GL objects are gone. The objects themselves stay registered and their handles remain valid.
    for (int unit = 0; unit < numTextureUnits; ++unit) {
        if (currentTexture[static_cast<std::size_t>(unit)] != -1) UnbindUnit(unit);
    }
    for (Texture* t : textures) {
        if (t != nullptr) t->Release();
    }
    return true;
}
