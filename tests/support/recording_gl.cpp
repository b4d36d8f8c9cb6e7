// The recording GL; see recording_gl.h.
#include "tests/support/recording_gl.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace recgl {
namespace {

// Replaces the GL 1.1 entry points, gluPerspective and a set of extension functions with versions
// that draw nothing: they log their name and arguments and keep a small model of GL state up to
// date. Core functions are reached by linking, extension functions through GetProcAddress, which
// hands out a recording stub, an aborting placeholder or null. Everything meets in the one State
// behind S(): setters prepare the answers GL will give, entry points change the model and append
// to the log, and getters let a test read both. Reset has to run first, because it fills in the
// strings glGetString serves.
constexpr int kTargetCount = 4;  // GL_TEXTURE_1D, _2D, _3D, _CUBE_MAP
constexpr int kModelviewStackDepth = 32;
constexpr int kProjectionStackDepth = 32;
constexpr int kTextureStackDepth = 10;

// State that GL keeps separately for each texture unit. Value-initialised arrays mean texture 0
// bound and all targets and texgen off, as in a fresh context.
struct Unit {
    std::array<GLuint, kTargetCount> bound{};
    std::array<bool, kTargetCount> targetEnabled{};
    std::array<bool, 4> texGenEnabled{};  // S, T, R, Q
    GLint envMode = GL_MODULATE;
    // Holds only what was set explicitly; TexEnv falls back to DefaultTexEnv for the rest. The
    // environment mode never lands here, since SetEnvMode sends it to envMode.
    std::map<GLenum, GLint> env;  // other GL_TEXTURE_ENV parameters set on the unit
    // Depths start at 1, not 0, because a GL matrix stack holds its current matrix from the start.
    int textureMatrixDepth = 1;
};

// Everything Reset must forget belongs in this struct, since assigning State{} is how it is
// cleared. The recording switch and the pool of strings live outside it and are not affected by
// that assignment.
struct State {
    std::vector<Call> log;

    std::array<Unit, kModelUnits> units{};
    int active = 0;
    // The bound both active-texture stubs test against. SetMaxTextureUnits clamps it to
    // kModelUnits, the length of the per-unit arrays.
    int maxUnits = 8;
    std::set<GLenum> enabled;  // capabilities that are not per unit
    // Source factor one and destination factor zero: the incoming colour replaces the old one,
    // GL's initial blend function.
    BlendState blend{GL_ONE, GL_ZERO, GL_ONE, GL_ZERO, GL_FUNC_ADD_EXT};
    GLint unpackAlignment = 4;
    std::array<GLint, 4> viewport{};
    GLenum matrixMode = GL_MODELVIEW;
    int modelviewDepth = 1;
    int projectionDepth = 1;
    bool insideBegin = false;
    // One slot: Error fills it only when it is empty, and glGetError empties it.
    GLenum error = GL_NO_ERROR;

    // Client-side vertex arrays (GL_FLOAT only): positions, colours and per-unit coordinates.
    struct Array {
        bool enabled = false;
        GLint size = 0;
        GLsizei stride = 0;  // in bytes; 0: tightly packed
        // Borrowed from the caller, not copied. The memory is read when glDrawArrays runs, so it
        // must still be alive then, and changes made after the pointer call are seen.
        const GLfloat* pointer = nullptr;
    };
    Array vertexArray;
    Array colourArray;
    std::array<Array, kModelUnits> texCoordArrays{};
    // Separate from `active`, as in GL: this one selects the coordinate array that client-state
    // calls work on, the other selects the unit for binding, texgen and environment calls.
    int clientActive = 0;

    std::map<GLuint, GLenum> textures;  // live names -> target of first bind (0: not yet bound)
    // Counters for names start at 1 because 0 means the default texture, or no object at all.
    GLuint nextTexture = 1;
    bool reuseTextureNames = false;
    GLuint nextList = 1;
    GLuint nextFragmentShader = 1;
    GLuint nextVertexShader = 1;
    GLuint fragmentShader = 0;
    GLuint vertexShader = 0;
    GLuint nextProgram = 1;
    GLuint fragmentProgram = 0;

    GLuint nextQuery = 1;
    GLuint activeQuery = 0;                  // the query between glBeginQuery and glEndQuery
    std::map<GLuint, GLuint64> queryResults; // ended queries -> their result
    GLuint64 queryElapsed = 0;               // the result glEndQuery gives the active query
    bool queriesAvailable = true;

    std::map<GLenum, const char*> strings;
    // Consulted by glGetIntegerv only after ModelIntegers declines, so a value set for a query the
    // model covers, such as GL_VIEWPORT, is not returned.
    std::map<GLenum, std::vector<GLint>> integers;
    // Consulted first by glGetFloatv, ahead of the model, the reverse of the order used for
    // integers.
    std::map<GLenum, std::vector<GLfloat>> floats;
    std::set<std::string> missingProcs;
};

// The static is built on the first call, so the state exists even when a GL function runs during
// another file's static initialisation.
State& S() {
    static State state;
    return state;
}

// Every string ever served, kept for the process: callers may cache glGetString's pointer.
const char* Keep(const char* text) {
    // Set nodes do not move when others are inserted, so each c_str() stays valid to the end of
    // the process. Equal texts share one entry and therefore one pointer.
    static std::set<std::string> pool;
    return text == nullptr ? nullptr : pool.insert(text).first->c_str();
}

void SetDefaults() {
    State& s = S();
    // The assignment must come before the defaults, which it would otherwise wipe out. It also
    // empties the log, so a mark taken earlier no longer refers to the same place.
    s = State{};
    s.strings[GL_VENDOR] = Keep("waterroom tests");
    s.strings[GL_RENDERER] = Keep("Recording GL");
    s.strings[GL_VERSION] = Keep("1.1 Recording GL");
    s.strings[GL_EXTENSIONS] = Keep("");
    s.integers[GL_PROGRAM_ERROR_POSITION_ARB] = {-1};  // the last program loaded without fault
}

// Keeps the oldest pending error, as GL does for a single error flag: GL_INVALID_ENUM followed by
// GL_INVALID_VALUE is reported as GL_INVALID_ENUM.
void Error(GLenum error) {
    if (S().error == GL_NO_ERROR) S().error = error;
}

// --- Logging --------------------------------------------------------------------------------

bool s_recording = true;

// Turns every argument into a double, so tests compare enums, integers and floats as one type;
// 32-bit integers survive this exactly. Pointers cannot be cast this way and must be left out of
// the argument list. The reference returned points into the log vector and may dangle after the
// next Record, so finish appending to it before logging anything else.
template <typename... Args>
Call& Record(const char* name, Args... args) {
    if (!s_recording) {
        // Nothing kept: callers may still append to the call they get.
        static Call s_discarded;
        // The same static object serves every discarded call, so without clearing it the arguments
        // and data appended by callers would pile up.
        s_discarded.args.clear();
        s_discarded.data.clear();
        return s_discarded;
    }
    Call& call = S().log.emplace_back();
    call.name = name;
    call.args = {static_cast<double>(args)...};
    return call;
}

// Lets a macro pass a parenthesised argument list: Recorder{"glClear"}(mask).
struct Recorder {
    // Only the pointer is held, and Record copies the text into the call. The macros pass string
    // literals, which outlive it.
    const char* name;
    template <typename... Args>
    Call& operator()(Args... args) const {
        return Record(name, args...);
    }
};

// Adds the array's values after the arguments already logged. A null array adds nothing, so the
// call then shows only its scalar arguments.
template <typename T>
void Append(Call& call, const T* values, int count) {
    if (values == nullptr) return;
    for (int i = 0; i < count; ++i) call.args.push_back(static_cast<double>(values[i]));
}

// Takes a copy because the caller may free or overwrite its buffer as soon as the GL call returns.
// Null data, as when a texture is allocated without an image, leaves Call::data empty.
void CopyData(Call& call, const void* data, std::size_t bytes) {
    if (data == nullptr) return;
    const auto* begin = static_cast<const unsigned char*>(data);
    call.data.assign(begin, begin + bytes);
}

// --- Model helpers --------------------------------------------------------------------------

int TargetIndex(GLenum target) {
    // The result is the slot in Unit::bound and Unit::targetEnabled. ModelIntegers reads bound[0]
    // to bound[3] by number, so changing this order means changing it there too. The single faces
    // of a cube map are not listed and give -1.
    switch (target) {
        case GL_TEXTURE_1D: return 0;
        case GL_TEXTURE_2D: return 1;
        case GL_TEXTURE_3D: return 2;
        case GL_TEXTURE_CUBE_MAP: return 3;
        default: return -1;
    }
}

// Slot in Unit::texGenEnabled, or -1 when the capability is not a texgen one, which sends the
// caller on to the global set.
int TexGenIndex(GLenum cap) {
    switch (cap) {
        case GL_TEXTURE_GEN_S: return 0;
        case GL_TEXTURE_GEN_T: return 1;
        case GL_TEXTURE_GEN_R: return 2;
        case GL_TEXTURE_GEN_Q: return 3;
        default: return -1;
    }
}

Unit& ActiveUnitState() { return S().units[static_cast<std::size_t>(S().active)]; }

// The flag behind a capability: per unit for texture targets and texgen, else global.
void SetCapability(GLenum cap, bool on) {
    Unit& unit = ActiveUnitState();
    // The per-unit tables are tried first and the global set takes what is left. With unit 2
    // active, enabling GL_TEXTURE_2D sets units[2].targetEnabled[1], while GL_BLEND goes into the
    // shared set whichever unit is active.
    if (int t = TargetIndex(cap); t >= 0) {
        unit.targetEnabled[static_cast<std::size_t>(t)] = on;
    } else if (int g = TexGenIndex(cap); g >= 0) {
        unit.texGenEnabled[static_cast<std::size_t>(g)] = on;
    } else if (on) {
        S().enabled.insert(cap);
    } else {
        S().enabled.erase(cap);
    }
}

// Mirrors the lookup order of SetCapability. The index is not checked here: UnitEnabled tests its
// range first and Enabled passes the active unit. For a global capability the unit makes no
// difference.
bool CapabilityOn(int unitIndex, GLenum cap) {
    const Unit& unit = S().units[static_cast<std::size_t>(unitIndex)];
    if (int t = TargetIndex(cap); t >= 0) return unit.targetEnabled[static_cast<std::size_t>(t)];
    if (int g = TexGenIndex(cap); g >= 0) return unit.texGenEnabled[static_cast<std::size_t>(g)];
    return S().enabled.count(cap) != 0;
}

// Returns a pointer so that push and pop can change the depth in place. For GL_TEXTURE it is the
// stack of the active unit, so changing units changes the stack. Null marks a mode that
// glMatrixMode refuses, and since refused modes are never stored, push and pop can dereference the
// result for the current mode.
int* MatrixDepthOf(GLenum mode) {
    switch (mode) {
        case GL_MODELVIEW: return &S().modelviewDepth;
        case GL_PROJECTION: return &S().projectionDepth;
        case GL_TEXTURE: return &ActiveUnitState().textureMatrixDepth;
        default: return nullptr;
    }
}

// The default branch stands for GL_TEXTURE: callers pass the stored matrix mode, which
// glMatrixMode has already limited to the three known ones.
int MaxMatrixDepth(GLenum mode) {
    switch (mode) {
        case GL_MODELVIEW: return kModelviewStackDepth;
        case GL_PROJECTION: return kProjectionStackDepth;
        default: return kTextureStackDepth;
    }
}

std::size_t BytesPerPixel(GLenum format, GLenum type) {
    std::size_t components = 0;
    switch (format) {
        case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_LUMINANCE:
        case GL_DEPTH_COMPONENT: case GL_COLOR_INDEX:
            components = 1; break;
        case GL_LUMINANCE_ALPHA: components = 2; break;
        case GL_RGB: case GL_BGR: components = 3; break;
        case GL_RGBA: case GL_BGRA: components = 4; break;
        default: return 0;
    }
    // Plain types are multiplied by the component count, while packed types hold a whole pixel in
    // one value. GL_RGB with GL_UNSIGNED_SHORT takes 2 * 3 = 6 bytes, but with
    // GL_UNSIGNED_SHORT_5_6_5 only 2.
    switch (type) {
        case GL_UNSIGNED_BYTE: case GL_BYTE: return components;
        case GL_UNSIGNED_SHORT: case GL_SHORT: return 2 * components;
        case GL_UNSIGNED_INT: case GL_INT: case GL_FLOAT: return 4 * components;
        case GL_UNSIGNED_BYTE_3_3_2: case GL_UNSIGNED_BYTE_2_3_3_REV: return 1;
        case GL_UNSIGNED_SHORT_5_6_5: case GL_UNSIGNED_SHORT_5_6_5_REV:
        case GL_UNSIGNED_SHORT_4_4_4_4: case GL_UNSIGNED_SHORT_4_4_4_4_REV:
        case GL_UNSIGNED_SHORT_5_5_5_1: case GL_UNSIGNED_SHORT_1_5_5_5_REV:
            return 2;
        case GL_UNSIGNED_INT_8_8_8_8: case GL_UNSIGNED_INT_8_8_8_8_REV:
        case GL_UNSIGNED_INT_10_10_10_2: case GL_UNSIGNED_INT_2_10_10_10_REV:
            return 4;
        default: return 0;
    }
}

// What GL reads for an image of `depth` slices: rows padded to the unpack alignment, except the
// last. Zero for formats the model does not know.
std::size_t ImageBytes(GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type) {
    const std::size_t pixel = BytesPerPixel(format, type);
    if (pixel == 0 || width <= 0 || height <= 0 || depth <= 0) return 0;
    const std::size_t row = pixel * static_cast<std::size_t>(width);
    // Keeps the division below away from zero, since glPixelStorei stores the alignment as it was
    // given.
    const auto alignment = static_cast<std::size_t>(std::max(S().unpackAlignment, 1));
    // Rounds the row up to the alignment. Three GL_RGB byte pixels make a row of 9, and an
    // alignment of 4 gives a stride of 12.
    const std::size_t stride = (row + alignment - 1) / alignment * alignment;
    // Slices follow one another as further rows, so height 2 and depth 3 count as 6 rows.
    const std::size_t rows = static_cast<std::size_t>(height) * static_cast<std::size_t>(depth);
    // The last row is counted without padding, because the caller's buffer may end there. Two rows
    // of 9 bytes at stride 12 give 12 + 9 = 21; counting 24 would read past a buffer of exact
    // size.
    return stride * (rows - 1) + row;
}

// Answers of the model for glGetIntegerv; false when it does not cover the query.
bool ModelIntegers(GLenum pname, std::vector<GLint>& out) {
    // `out` is left untouched when the result is false, so the caller can go on to its own
    // fallback.
    const State& s = S();
    const Unit& unit = s.units[static_cast<std::size_t>(s.active)];
    switch (pname) {
        case GL_MAX_TEXTURE_UNITS_ARB: out = {s.maxUnits}; return true;
        case GL_ACTIVE_TEXTURE_ARB:
            // GL reports the enum and not the index: with unit 2 active the answer is
            // GL_TEXTURE0_ARB + 2.
            out = {static_cast<GLint>(GL_TEXTURE0_ARB) + s.active};
            return true;
        case GL_TEXTURE_BINDING_1D: out = {static_cast<GLint>(unit.bound[0])}; return true;
        case GL_TEXTURE_BINDING_2D: out = {static_cast<GLint>(unit.bound[1])}; return true;
        case GL_TEXTURE_BINDING_3D: out = {static_cast<GLint>(unit.bound[2])}; return true;
        case GL_TEXTURE_BINDING_CUBE_MAP: out = {static_cast<GLint>(unit.bound[3])}; return true;
        case GL_VIEWPORT: out.assign(s.viewport.begin(), s.viewport.end()); return true;
        // These two queries report the RGB factors. Separate alpha factors show only through
        // Blend().
        case GL_BLEND_SRC: out = {static_cast<GLint>(s.blend.srcRGB)}; return true;
        case GL_BLEND_DST: out = {static_cast<GLint>(s.blend.dstRGB)}; return true;
        case GL_MATRIX_MODE: out = {static_cast<GLint>(s.matrixMode)}; return true;
        case GL_UNPACK_ALIGNMENT: out = {s.unpackAlignment}; return true;
        default: return false;
    }
}

GLuint GenerateTextureName() {
    State& s = S();
    if (s.reuseTextureNames) {
        // Finds the smallest free name. With 1, 2 and 3 live and 2 deleted, the next name is 2,
        // where the counter would give 4. This lets a test meet a name that has come back for a
        // different texture.
        GLuint name = 1;
        while (s.textures.count(name) != 0) ++name;
        return name;
    }
    return s.nextTexture++;
}

void SetEnvMode(GLenum target, GLenum pname, GLint mode) {
    // Parameters for other targets are logged by the caller but do not enter the model.
    if (target != GL_TEXTURE_ENV) return;
    if (pname == GL_TEXTURE_ENV_MODE) {
        ActiveUnitState().envMode = mode;
    } else {
        ActiveUnitState().env[pname] = mode;
    }
}

// What a fresh context has for a GL_TEXTURE_ENV parameter of the combiners.
GLint DefaultTexEnv(GLenum pname) {
    // Lets TexEnv answer the same whether a parameter was never touched or was set to its default.
    // Parameters not listed here read as 0.
    switch (pname) {
        case GL_COMBINE_RGB_ARB: case GL_COMBINE_ALPHA_ARB: return GL_MODULATE;
        case GL_SOURCE0_RGB_ARB: case GL_SOURCE0_ALPHA_ARB: return GL_TEXTURE;
        case GL_SOURCE1_RGB_ARB: case GL_SOURCE1_ALPHA_ARB: return GL_PREVIOUS_ARB;
        case GL_SOURCE2_RGB_ARB: case GL_SOURCE2_ALPHA_ARB: return GL_CONSTANT_ARB;
        case GL_OPERAND0_RGB_ARB: case GL_OPERAND1_RGB_ARB: return GL_SRC_COLOR;
        case GL_OPERAND2_RGB_ARB: case GL_OPERAND0_ALPHA_ARB: case GL_OPERAND1_ALPHA_ARB:
        case GL_OPERAND2_ALPHA_ARB: return GL_SRC_ALPHA;
        case GL_RGB_SCALE_ARB: case GL_ALPHA_SCALE: return 1;
        default: return 0;
    }
}

// --- Extension stubs ------------------------------------------------------------------------

// Records a call of gl<name> with the listed arguments.
#define RECGL_STUB(name, params, args) \
    void name##Stub params { Recorder{"gl" #name} args; }

// The difference is taken in signed arithmetic, so an enum below GL_TEXTURE0_ARB becomes negative
// and is refused instead of wrapping round. With maxUnits 2, GL_TEXTURE2_ARB gives 2, which is out
// of range: GL_INVALID_ENUM is raised and the active unit stays as it was. The refused call is
// still in the log.
void ActiveTextureARBStub(GLenum texture) {
    Record("glActiveTextureARB", texture);
    const long unit = static_cast<long>(texture) - static_cast<long>(GL_TEXTURE0_ARB);
    if (unit < 0 || unit >= S().maxUnits) {
        Error(GL_INVALID_ENUM);
        return;
    }
    S().active = static_cast<int>(unit);
}
// Same range check as for the server-side unit, but it moves clientActive, which picks the
// coordinate array for glTexCoordPointer and the client-state calls. Texture bindings are not
// affected.
void ClientActiveTextureARBStub(GLenum texture) {
    Record("glClientActiveTextureARB", texture);
    const long unit = static_cast<long>(texture) - static_cast<long>(GL_TEXTURE0_ARB);
    if (unit < 0 || unit >= S().maxUnits) {
        Error(GL_INVALID_ENUM);
        return;
    }
    S().clientActive = static_cast<int>(unit);
}
// Expands to MultiTexCoord2fARBStub, which logs "glMultiTexCoord2fARB" with its three arguments
// and leaves the model alone. The coordinates are found only in the log, not in a getter.
RECGL_STUB(MultiTexCoord2fARB, (GLenum target, GLfloat s, GLfloat t), (target, s, t))
RECGL_STUB(MultiTexCoord3fARB, (GLenum target, GLfloat s, GLfloat t, GLfloat r), (target, s, t, r))
void MultiTexCoord2fvARBStub(GLenum target, const GLfloat* v) {
    // Logged under the vector form's own name, with the values after the target, so the argument
    // list has the same layout as that of the scalar form.
    Append(Record("glMultiTexCoord2fvARB", target), v, 2);
}
void MultiTexCoord3fvARBStub(GLenum target, const GLfloat* v) {
    Append(Record("glMultiTexCoord3fvARB", target), v, 3);
}

// Records under `name`: the same stub serves glTexImage3DEXT and the core glTexImage3D, both
// called through the extension's pointer type.
void RecordTexImage3D(const char* name, GLenum target, GLint level, GLenum internalformat,
                      GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format,
                      GLenum type, const void* pixels) {
    // The image size follows the unpack alignment in force at this moment, which is why the pixels
    // are measured and copied now.
    Call& call = Record(name, target, level, internalformat, width, height, depth, border, format,
                        type);
    CopyData(call, pixels, ImageBytes(width, height, depth, format, type));
}
void TexImage3DEXTStub(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                       GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type,
                       const void* pixels) {
    RecordTexImage3D("glTexImage3DEXT", target, level, internalformat, width, height, depth,
                     border, format, type, pixels);
}
void TexImage3DStub(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                    GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type,
                    const void* pixels) {
    RecordTexImage3D("glTexImage3D", target, level, internalformat, width, height, depth, border,
                     format, type, pixels);
}

void CompressedTexImage2DARBStub(GLenum target, GLint level, GLenum internalformat,
                                 GLsizei width, GLsizei height, GLint border, GLsizei imageSize,
                                 const void* data) {
    // The caller states the byte count, so neither the format nor the unpack alignment matters. A
    // size of zero or less copies nothing.
    Call& call = Record("glCompressedTexImage2DARB", target, level, internalformat, width, height,
                        border, imageSize);
    CopyData(call, data, imageSize > 0 ? static_cast<std::size_t>(imageSize) : 0);
}

void BlendFuncSeparateEXTStub(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha) {
    Record("glBlendFuncSeparateEXT", srcRGB, dstRGB, srcAlpha, dstAlpha);
    // Only the four factors change; the blend equation is kept until glBlendEquationEXT sets it.
    BlendState& blend = S().blend;
    blend.srcRGB = srcRGB;
    blend.dstRGB = dstRGB;
    blend.srcAlpha = srcAlpha;
    blend.dstAlpha = dstAlpha;
}
void BlendEquationEXTStub(GLenum mode) {
    Record("glBlendEquationEXT", mode);
    S().blend.equation = mode;
}

// GL_ATI_fragment_shader.
GLuint GenFragmentShadersATIStub(GLuint range) {
    Record("glGenFragmentShadersATI", range);
    if (range == 0) {
        Error(GL_INVALID_VALUE);
        return 0;
    }
    // Reserves a run of consecutive ids and returns the first. Asking for 3 when the next id is 1
    // returns 1 and leaves the next at 4. A range of 0 reserves nothing.
    const GLuint first = S().nextFragmentShader;
    S().nextFragmentShader += range;
    return first;
}
// Any id is accepted, whether or not it came from the generator; 0 unbinds.
void BindFragmentShaderATIStub(GLuint id) {
    Record("glBindFragmentShaderATI", id);
    S().fragmentShader = id;
}
void DeleteFragmentShaderATIStub(GLuint id) {
    Record("glDeleteFragmentShaderATI", id);
    // Deleting the bound shader falls back to 0, so BoundFragmentShader does not go on naming a
    // deleted one. Deleting another shader leaves the binding alone.
    if (S().fragmentShader == id) S().fragmentShader = 0;
}
// The shader-building calls go to the log and nowhere else, so the order of begin, operations and
// end has to be checked there.
RECGL_STUB(BeginFragmentShaderATI, (), ())
RECGL_STUB(EndFragmentShaderATI, (), ())
RECGL_STUB(PassTexCoordATI, (GLuint dst, GLuint coord, GLenum swizzle), (dst, coord, swizzle))
RECGL_STUB(SampleMapATI, (GLuint dst, GLuint interp, GLenum swizzle), (dst, interp, swizzle))
RECGL_STUB(ColorFragmentOp1ATI,
           (GLenum op, GLuint dst, GLuint dstMask, GLuint dstMod, GLuint arg1, GLuint arg1Rep,
            GLuint arg1Mod),
           (op, dst, dstMask, dstMod, arg1, arg1Rep, arg1Mod))
RECGL_STUB(ColorFragmentOp2ATI,
           (GLenum op, GLuint dst, GLuint dstMask, GLuint dstMod, GLuint arg1, GLuint arg1Rep,
            GLuint arg1Mod, GLuint arg2, GLuint arg2Rep, GLuint arg2Mod),
           (op, dst, dstMask, dstMod, arg1, arg1Rep, arg1Mod, arg2, arg2Rep, arg2Mod))
RECGL_STUB(ColorFragmentOp3ATI,
           (GLenum op, GLuint dst, GLuint dstMask, GLuint dstMod, GLuint arg1, GLuint arg1Rep,
            GLuint arg1Mod, GLuint arg2, GLuint arg2Rep, GLuint arg2Mod, GLuint arg3,
            GLuint arg3Rep, GLuint arg3Mod),
           (op, dst, dstMask, dstMod, arg1, arg1Rep, arg1Mod, arg2, arg2Rep, arg2Mod, arg3,
            arg3Rep, arg3Mod))
RECGL_STUB(AlphaFragmentOp1ATI,
           (GLenum op, GLuint dst, GLuint dstMod, GLuint arg1, GLuint arg1Rep, GLuint arg1Mod),
           (op, dst, dstMod, arg1, arg1Rep, arg1Mod))
RECGL_STUB(AlphaFragmentOp2ATI,
           (GLenum op, GLuint dst, GLuint dstMod, GLuint arg1, GLuint arg1Rep, GLuint arg1Mod,
            GLuint arg2, GLuint arg2Rep, GLuint arg2Mod),
           (op, dst, dstMod, arg1, arg1Rep, arg1Mod, arg2, arg2Rep, arg2Mod))
RECGL_STUB(AlphaFragmentOp3ATI,
           (GLenum op, GLuint dst, GLuint dstMod, GLuint arg1, GLuint arg1Rep, GLuint arg1Mod,
            GLuint arg2, GLuint arg2Rep, GLuint arg2Mod, GLuint arg3, GLuint arg3Rep,
            GLuint arg3Mod),
           (op, dst, dstMod, arg1, arg1Rep, arg1Mod, arg2, arg2Rep, arg2Mod, arg3, arg3Rep,
            arg3Mod))
void SetFragmentShaderConstantATIStub(GLuint dst, const GLfloat* value) {
    // A constant has four components, so `value` must point to at least four floats or be null.
    Append(Record("glSetFragmentShaderConstantATI", dst), value, 4);
}

// GL_ARB_fragment_program: the calls the program makes. The program text goes into Call::data.
void GenProgramsARBStub(GLsizei n, GLuint* ids) {
    Record("glGenProgramsARB", n);
    // Programs have their own counter, so a program and a shader may carry the same number. The
    // names handed out are not logged, just how many were asked for.
    for (GLsizei i = 0; i < n; ++i) ids[i] = S().nextProgram++;
}
void BindProgramARBStub(GLenum target, GLuint id) {
    Record("glBindProgramARB", target, id);
    // Bindings to other program targets are logged but not tracked.
    if (target == GL_FRAGMENT_PROGRAM_ARB) S().fragmentProgram = id;
}
void DeleteProgramsARBStub(GLsizei n, const GLuint* ids) {
    Append(Record("glDeleteProgramsARB", n), ids, n);
    for (GLsizei i = 0; i < n; ++i) {
        // A deleted program that is bound leaves 0 bound, as with the shaders above.
        if (S().fragmentProgram == ids[i]) S().fragmentProgram = 0;
    }
}
void ProgramStringARBStub(GLenum target, GLenum format, GLsizei len, const void* string) {
    Call& call = Record("glProgramStringARB", target, format, len);
    const auto* bytes = static_cast<const unsigned char*>(string);
    // The text is taken by its length, so it needs no terminating zero. There is no null check
    // here: `string` must point to `len` readable bytes.
    call.data.assign(bytes, bytes + len);
}
void GetProgramivARBStub(GLenum target, GLenum pname, GLint* params) {
    // The answer below is 0 for every parameter. Whether a program loaded is asked elsewhere,
    // through GL_PROGRAM_ERROR_POSITION_ARB, for which SetDefaults puts in -1.
    Record("glGetProgramivARB", target, pname);
    *params = 0;
}

// Queries (GL_ARB_timer_query and the OpenGL 1.5 functions it uses): each ended query's result
// is what SetQueryElapsed said when it ended.
void GenQueriesStub(GLsizei n, GLuint* ids) {
    Record("glGenQueries", n);
    for (GLsizei i = 0; i < n; ++i) ids[i] = S().nextQuery++;
}
void DeleteQueriesStub(GLsizei n, const GLuint* ids) {
    Append(Record("glDeleteQueries", n), ids, n);
    // Forgets the result too, so reading a deleted query gives 0 and it no longer counts as
    // available.
    for (GLsizei i = 0; i < n; ++i) S().queryResults.erase(ids[i]);
}
void BeginQueryStub(GLenum target, GLuint id) {
    Record("glBeginQuery", target, id);
    // One query can be active at a time, whatever its target. A refused begin leaves the running
    // query active, so the next glEndQuery still ends that one.
    if (S().activeQuery != 0 || id == 0) {
        Error(GL_INVALID_OPERATION);
        return;
    }
    S().activeQuery = id;
}
void EndQueryStub(GLenum target) {
    Record("glEndQuery", target);
    if (S().activeQuery == 0) {
        Error(GL_INVALID_OPERATION);
        return;
    }
    // The value is fixed at this moment. After SetQueryElapsed(500) and glEndQuery the query keeps
    // 500, even when a later SetQueryElapsed says 900 for the next one.
    S().queryResults[S().activeQuery] = S().queryElapsed;
    S().activeQuery = 0;
}
void QueryCounterStub(GLuint id, GLenum target) {
    Record("glQueryCounter", id, target);
    // A counter query has no begin or end: its result is there at once, from the same value
    // SetQueryElapsed provides, and an active query is not disturbed.
    S().queryResults[id] = S().queryElapsed;
}
void GetQueryObjectivStub(GLuint id, GLenum pname, GLint* params) {
    Record("glGetQueryObjectiv", id, pname);
    // Availability needs both an ended query and the switch from SetQueriesAvailable, so a test
    // can hold finished results back. Any other parameter reads as 0.
    const bool ended = S().queryResults.count(id) != 0;
    *params = pname == GL_QUERY_RESULT_AVAILABLE ? (ended && S().queriesAvailable ? 1 : 0) : 0;
}
void GetQueryObjectui64vStub(GLuint id, GLenum pname, GLuint64* params) {
    Record("glGetQueryObjectui64v", id, pname);
    // The result is given even while SetQueriesAvailable(false) holds results back: that switch
    // changes just the availability answer. A query that has not ended reads as 0.
    const auto it = S().queryResults.find(id);
    *params = it != S().queryResults.end() ? it->second : 0;
}
void GetQueryObjecti64vStub(GLuint id, GLenum pname, GLint64* params) {
    Record("glGetQueryObjecti64v", id, pname);
    const auto it = S().queryResults.find(id);
    *params = it != S().queryResults.end() ? static_cast<GLint64>(it->second) : 0;
}

// GL_EXT_vertex_shader: the calls the program makes.
GLuint GenVertexShadersEXTStub(GLuint range) {
    Record("glGenVertexShadersEXT", range);
    if (range == 0) {
        Error(GL_INVALID_VALUE);
        return 0;
    }
    // Counted apart from the fragment shaders, so both kinds start at 1.
    const GLuint first = S().nextVertexShader;
    S().nextVertexShader += range;
    return first;
}
void BindVertexShaderEXTStub(GLuint id) {
    Record("glBindVertexShaderEXT", id);
    S().vertexShader = id;
}
void DeleteVertexShaderEXTStub(GLuint id) {
    Record("glDeleteVertexShaderEXT", id);
    // As with fragment shaders, removing the bound one leaves 0 bound.
    if (S().vertexShader == id) S().vertexShader = 0;
}
RECGL_STUB(BeginVertexShaderEXT, (), ())
RECGL_STUB(EndVertexShaderEXT, (), ())

#undef RECGL_STUB

// The stub's own type must be exactly the published pointer type, or this does not compile.
template <typename Pointer>
PROC As(Pointer function) {
    // This cast would take any function type. The check is in the parameter: the caller names
    // Pointer explicitly, and a function with another signature does not convert to it.
    return reinterpret_cast<PROC>(function);
}

// Pairs a GL name with its function, stored under the common PROC type; the caller of
// GetProcAddress casts it back to the real type before calling.
struct Stub {
    const char* name;
    PROC proc;
};

// Makes the string and the function from the same `name`, so an entry cannot announce one function
// and deliver another.
#define RECGL_STUB_ENTRY(type, name) {"gl" #name, As<type>(&name##Stub)}
// A new stub takes effect only once it has an entry here. Without one, GetProcAddress goes on to
// the placeholder for that name, or to null when kKnownNames does not list it either.
const Stub kStubs[] = {
    RECGL_STUB_ENTRY(PFNGLACTIVETEXTUREARBPROC, ActiveTextureARB),
    RECGL_STUB_ENTRY(PFNGLCLIENTACTIVETEXTUREARBPROC, ClientActiveTextureARB),
    RECGL_STUB_ENTRY(PFNGLMULTITEXCOORD2FARBPROC, MultiTexCoord2fARB),
    RECGL_STUB_ENTRY(PFNGLMULTITEXCOORD2FVARBPROC, MultiTexCoord2fvARB),
    RECGL_STUB_ENTRY(PFNGLMULTITEXCOORD3FARBPROC, MultiTexCoord3fARB),
    RECGL_STUB_ENTRY(PFNGLMULTITEXCOORD3FVARBPROC, MultiTexCoord3fvARB),
    RECGL_STUB_ENTRY(PFNGLTEXIMAGE3DEXTPROC, TexImage3DEXT),
    RECGL_STUB_ENTRY(PFNGLTEXIMAGE3DEXTPROC, TexImage3D),
    RECGL_STUB_ENTRY(PFNGLCOMPRESSEDTEXIMAGE2DARBPROC, CompressedTexImage2DARB),
    RECGL_STUB_ENTRY(PFNGLBLENDFUNCSEPARATEEXTPROC, BlendFuncSeparateEXT),
    RECGL_STUB_ENTRY(PFNGLBLENDEQUATIONEXTPROC, BlendEquationEXT),
    RECGL_STUB_ENTRY(PFNGLGENFRAGMENTSHADERSATIPROC, GenFragmentShadersATI),
    RECGL_STUB_ENTRY(PFNGLBINDFRAGMENTSHADERATIPROC, BindFragmentShaderATI),
    RECGL_STUB_ENTRY(PFNGLDELETEFRAGMENTSHADERATIPROC, DeleteFragmentShaderATI),
    RECGL_STUB_ENTRY(PFNGLBEGINFRAGMENTSHADERATIPROC, BeginFragmentShaderATI),
    RECGL_STUB_ENTRY(PFNGLENDFRAGMENTSHADERATIPROC, EndFragmentShaderATI),
    RECGL_STUB_ENTRY(PFNGLPASSTEXCOORDATIPROC, PassTexCoordATI),
    RECGL_STUB_ENTRY(PFNGLSAMPLEMAPATIPROC, SampleMapATI),
    RECGL_STUB_ENTRY(PFNGLCOLORFRAGMENTOP1ATIPROC, ColorFragmentOp1ATI),
    RECGL_STUB_ENTRY(PFNGLCOLORFRAGMENTOP2ATIPROC, ColorFragmentOp2ATI),
    RECGL_STUB_ENTRY(PFNGLCOLORFRAGMENTOP3ATIPROC, ColorFragmentOp3ATI),
    RECGL_STUB_ENTRY(PFNGLALPHAFRAGMENTOP1ATIPROC, AlphaFragmentOp1ATI),
    RECGL_STUB_ENTRY(PFNGLALPHAFRAGMENTOP2ATIPROC, AlphaFragmentOp2ATI),
    RECGL_STUB_ENTRY(PFNGLALPHAFRAGMENTOP3ATIPROC, AlphaFragmentOp3ATI),
    RECGL_STUB_ENTRY(PFNGLSETFRAGMENTSHADERCONSTANTATIPROC, SetFragmentShaderConstantATI),
    RECGL_STUB_ENTRY(PFNGLGENVERTEXSHADERSEXTPROC, GenVertexShadersEXT),
    RECGL_STUB_ENTRY(PFNGLBINDVERTEXSHADEREXTPROC, BindVertexShaderEXT),
    RECGL_STUB_ENTRY(PFNGLBEGINVERTEXSHADEREXTPROC, BeginVertexShaderEXT),
    RECGL_STUB_ENTRY(PFNGLENDVERTEXSHADEREXTPROC, EndVertexShaderEXT),
    RECGL_STUB_ENTRY(PFNGLDELETEVERTEXSHADEREXTPROC, DeleteVertexShaderEXT),
    RECGL_STUB_ENTRY(PFNGLGENPROGRAMSARBPROC, GenProgramsARB),
    RECGL_STUB_ENTRY(PFNGLBINDPROGRAMARBPROC, BindProgramARB),
    RECGL_STUB_ENTRY(PFNGLDELETEPROGRAMSARBPROC, DeleteProgramsARB),
    RECGL_STUB_ENTRY(PFNGLPROGRAMSTRINGARBPROC, ProgramStringARB),
    RECGL_STUB_ENTRY(PFNGLGETPROGRAMIVARBPROC, GetProgramivARB),
    RECGL_STUB_ENTRY(PFNGLGENQUERIESPROC, GenQueries),
    RECGL_STUB_ENTRY(PFNGLDELETEQUERIESPROC, DeleteQueries),
    RECGL_STUB_ENTRY(PFNGLBEGINQUERYPROC, BeginQuery),
    RECGL_STUB_ENTRY(PFNGLENDQUERYPROC, EndQuery),
    RECGL_STUB_ENTRY(PFNGLQUERYCOUNTERPROC, QueryCounter),
    RECGL_STUB_ENTRY(PFNGLGETQUERYOBJECTIVPROC, GetQueryObjectiv),
    RECGL_STUB_ENTRY(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v),
    RECGL_STUB_ENTRY(PFNGLGETQUERYOBJECTI64VPROC, GetQueryObjecti64v),
};
#undef RECGL_STUB_ENTRY

// Every GL name the extension layer may load, written out here on its own (not taken from
// gl/extension_table.h) so that a misspelt name in the table finds no entry point in tests.
constexpr const char* kKnownNames[] = {
    "glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fARB",
    "glMultiTexCoord2fvARB", "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB", "glPNTrianglesiATI", "glPNTrianglesfATI", "glTexBumpParameterivATI",
    "glTexBumpParameterfvATI", "glGetTexBumpParameterivATI", "glGetTexBumpParameterfvATI",
    "glNewObjectBufferATI", "glIsObjectBufferATI", "glUpdateObjectBufferATI",
    "glGetObjectBufferfvATI", "glGetObjectBufferivATI", "glDeleteObjectBufferATI",
    "glArrayObjectATI", "glGetArrayObjectfvATI", "glGetArrayObjectivATI", "glVariantArrayObjectATI",
    "glGetVariantArrayObjectfvATI", "glGetVariantArrayObjectivATI", "glElementPointerATI",
    "glDrawElementArrayATI", "glDrawRangeElementArrayATI", "glFlushVertexArrayRangeNV",
    "glVertexArrayRangeNV", "glGenFragmentShadersATI", "glBindFragmentShaderATI",
    "glDeleteFragmentShaderATI", "glBeginFragmentShaderATI", "glEndFragmentShaderATI",
    "glPassTexCoordATI", "glSampleMapATI", "glColorFragmentOp1ATI", "glColorFragmentOp2ATI",
    "glColorFragmentOp3ATI", "glAlphaFragmentOp1ATI", "glAlphaFragmentOp2ATI",
    "glAlphaFragmentOp3ATI", "glSetFragmentShaderConstantATI", "glCombinerParameterfvNV",
    "glCombinerParameterfNV", "glCombinerParameterivNV", "glCombinerParameteriNV",
    "glCombinerInputNV", "glCombinerOutputNV", "glFinalCombinerInputNV",
    "glGetCombinerInputParameterfvNV", "glGetCombinerInputParameterivNV",
    "glGetCombinerOutputParameterfvNV", "glGetCombinerOutputParameterivNV",
    "glGetFinalCombinerInputParameterfvNV", "glGetFinalCombinerInputParameterivNV", "glWeightbvARB",
    "glWeightsvARB", "glWeightivARB", "glWeightfvARB", "glWeightdvARB", "glWeightubvARB",
    "glWeightusvARB", "glWeightuivARB", "glWeightPointerARB", "glVertexBlendARB",
    "glClientActiveVertexStreamATI", "glVertexBlendEnviATI", "glVertexBlendEnvfATI",
    "glVertexStream2sATI", "glVertexStream2svATI", "glVertexStream2iATI", "glVertexStream2ivATI",
    "glVertexStream2fATI", "glVertexStream2fvATI", "glVertexStream2dATI", "glVertexStream2dvATI",
    "glVertexStream3sATI", "glVertexStream3svATI", "glVertexStream3iATI", "glVertexStream3ivATI",
    "glVertexStream3fATI", "glVertexStream3fvATI", "glVertexStream3dATI", "glVertexStream3dvATI",
    "glVertexStream4sATI", "glVertexStream4svATI", "glVertexStream4iATI", "glVertexStream4ivATI",
    "glVertexStream4fATI", "glVertexStream4fvATI", "glVertexStream4dATI", "glVertexStream4dvATI",
    "glNormalStream3bATI", "glNormalStream3bvATI", "glNormalStream3sATI", "glNormalStream3svATI",
    "glNormalStream3iATI", "glNormalStream3ivATI", "glNormalStream3fATI", "glNormalStream3fvATI",
    "glNormalStream3dATI", "glNormalStream3dvATI", "glBeginVertexShaderEXT", "glEndVertexShaderEXT",
    "glBindVertexShaderEXT", "glGenVertexShadersEXT", "glDeleteVertexShaderEXT", "glShaderOp1EXT",
    "glShaderOp2EXT", "glShaderOp3EXT", "glSwizzleEXT", "glWriteMaskEXT", "glInsertComponentEXT",
    "glExtractComponentEXT", "glGenSymbolsEXT", "glSetInvariantEXT", "glSetLocalConstantEXT",
    "glVariantbvEXT", "glVariantsvEXT", "glVariantivEXT", "glVariantfvEXT", "glVariantdvEXT",
    "glVariantubvEXT", "glVariantusvEXT", "glVariantuivEXT", "glVariantPointerEXT",
    "glEnableVariantClientStateEXT", "glDisableVariantClientStateEXT", "glBindLightParameterEXT",
    "glBindMaterialParameterEXT", "glBindTexGenParameterEXT", "glBindTextureUnitParameterEXT",
    "glBindParameterEXT", "glIsVariantEnabledEXT", "glGetVariantBooleanvEXT",
    "glGetVariantIntegervEXT", "glGetVariantFloatvEXT", "glGetVariantPointervEXT",
    "glGetInvariantBooleanvEXT", "glGetInvariantIntegervEXT", "glGetInvariantFloatvEXT",
    "glGetLocalConstantBooleanvEXT", "glGetLocalConstantIntegervEXT", "glGetLocalConstantFloatvEXT",
    "glLockArraysEXT", "glUnlockArraysEXT", "glTexImage3DEXT", "glCompressedTexImage1DARB",
    "glCompressedTexImage2DARB", "glCompressedTexImage3DARB", "glCompressedTexSubImage1DARB",
    "glCompressedTexSubImage2DARB", "glCompressedTexSubImage3DARB", "glGetCompressedTexImageARB",
    "glBlendFuncSeparateEXT", "glBlendEquationEXT", "glProgramStringARB", "glBindProgramARB",
    "glDeleteProgramsARB", "glGenProgramsARB", "glGetProgramivARB", "glQueryCounter",
    "glGetQueryObjecti64v", "glGetQueryObjectui64v", "glGenQueries", "glDeleteQueries",
    "glBeginQuery", "glEndQuery", "glGetQueryObjectiv",
    "glTexImage3D",
};
// Sizes both the placeholder array and the search through the names, so the two stay the same
// length when a name is added.
constexpr std::size_t kKnownCount = sizeof(kKnownNames) / sizeof(kKnownNames[0]);

// Stands in for an extension function no test expects to be called.
template <std::size_t I>
void Placeholder() {
    // A plain function pointer carries no data, so the name to print comes from the template
    // index: each name gets a function of its own.
    std::fprintf(stderr,
                 "recording GL: %s was called but has no recording stub "
                 "(add one in tests/support/recording_gl.cpp)\n",
                 kKnownNames[I]);
    // Stops the test process at the call itself, since going on would leave the call out of the
    // log unnoticed.
    std::abort();
}

template <std::size_t... I>
std::array<PROC, sizeof...(I)> MakePlaceholders(std::index_sequence<I...>) {
    // Expands to one function per index in ascending order, so kPlaceholders[i] reports
    // kKnownNames[i].
    return {&Placeholder<I>...};
}
const std::array<PROC, kKnownCount> kPlaceholders =
    MakePlaceholders(std::make_index_sequence<kKnownCount>());

}  // namespace

// --- Public interface -----------------------------------------------------------------------

void SetRecording(bool on) { s_recording = on; }

void Reset() {
    SetDefaults();
    // The switch is not part of State, so it has to be turned back on here; otherwise a test that
    // switched recording off would silence the next one.
    s_recording = true;
}

// A null value is stored as such: glGetString then returns null without raising an error, unlike
// for a name that was never set.
void SetString(GLenum name, const char* value) { S().strings[name] = Keep(value); }
// At least one unit remains: asking for 0 gives 1. The unit that is active now is not changed,
// even when it lies above the new limit.
void SetMaxTextureUnits(int units) { S().maxUnits = std::clamp(units, 1, kModelUnits); }
// Give as many values as the query returns, because glGetIntegerv writes the whole vector to the
// caller's buffer.
void SetInteger(GLenum pname, std::vector<GLint> values) {
    S().integers[pname] = std::move(values);
}
void SetFloat(GLenum pname, std::vector<GLfloat> values) { S().floats[pname] = std::move(values); }
// Goes through Error, so an error that is already pending wins over this one.
void RaiseError(GLenum error) { Error(error); }
// Takes effect from the next glGenTextures; names already handed out stay live.
void SetReuseTextureNames(bool reuse) { S().reuseTextureNames = reuse; }
void SetQueryElapsed(GLuint64 nanoseconds) { S().queryElapsed = nanoseconds; }
void SetQueriesAvailable(bool available) { S().queriesAvailable = available; }

PROC GetProcAddress(const char* name) {
    // Tested before the tables, so a test can hide a function that does have a stub.
    if (name == nullptr || S().missingProcs.count(name) != 0) return nullptr;
    // Stubs come before placeholders because their names are in kKnownNames as well; searched the
    // other way round, a call with a working stub would abort.
    for (const Stub& stub : kStubs) {
        if (std::strcmp(stub.name, name) == 0) return stub.proc;
    }
    for (std::size_t i = 0; i < kKnownCount; ++i) {
        if (std::strcmp(kKnownNames[i], name) == 0) return kPlaceholders[i];
    }
    return nullptr;
}

// Affects later lookups. A pointer fetched before this call keeps working, so hide the function
// before the extension layer loads its table.
void SetMissingProc(const char* name) { S().missingProcs.insert(name); }

// A reference to the live log: it grows with each recorded call and is emptied by Reset. Copy what
// has to outlast further GL calls.
const std::vector<Call>& Calls() { return S().log; }

int Count(const char* name) {
    // Counts from the last Reset. The calls that glDrawArrays writes out for its vertices are
    // included.
    return static_cast<int>(std::count_if(S().log.begin(), S().log.end(),
                                          [name](const Call& call) { return call.name == name; }));
}

// The position of the next call to be logged. After 10 calls it is 10, and CallsSince(10) begins
// with the eleventh. The mark loses its meaning at Reset.
std::size_t Mark() { return S().log.size(); }

std::vector<Call> CallsSince(std::size_t mark) {
    const std::vector<Call>& log = S().log;
    // Covers a mark with nothing logged after it, and a stale one beyond the end of a log that was
    // reset, where the iterator below would be out of range.
    if (mark >= log.size()) return {};
    return std::vector<Call>(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
}

std::vector<Call> CallsTo(const char* name, std::size_t mark) {
    std::vector<Call> calls;
    // Works on copies, so the result stays valid while more calls are logged.
    for (const Call& call : CallsSince(mark)) {
        if (call.name == name) calls.push_back(call);
    }
    return calls;
}

// Drops the arguments, which suits tests that compare only the order of calls.
std::vector<std::string> NamesSince(std::size_t mark) {
    std::vector<std::string> names;
    for (const Call& call : CallsSince(mark)) names.push_back(call.name);
    return names;
}

int ActiveUnit() { return S().active; }

GLuint Bound(int unit, GLenum target) {
    const int t = TargetIndex(target);
    // An unknown unit or target gives 0, the same answer as for nothing bound.
    if (unit < 0 || unit >= kModelUnits || t < 0) return 0;
    return S().units[static_cast<std::size_t>(unit)].bound[static_cast<std::size_t>(t)];
}

bool UnitEnabled(int unit, GLenum cap) {
    if (unit < 0 || unit >= kModelUnits) return false;
    return CapabilityOn(unit, cap);
}

// For texture targets and texgen this answers for the active unit; UnitEnabled asks about another
// without switching to it.
bool Enabled(GLenum cap) { return CapabilityOn(S().active, cap); }

GLint EnvMode(int unit) {
    if (unit < 0 || unit >= kModelUnits) return 0;
    return S().units[static_cast<std::size_t>(unit)].envMode;
}

GLint TexEnv(int unit, GLenum pname) {
    if (unit < 0 || unit >= kModelUnits) return 0;
    const Unit& state = S().units[static_cast<std::size_t>(unit)];
    // The mode has a field of its own, so looking in the map would miss it and give the default.
    if (pname == GL_TEXTURE_ENV_MODE) return state.envMode;
    const auto it = state.env.find(pname);
    return it != state.env.end() ? it->second : DefaultTexEnv(pname);
}

// True from glGenTextures on, before the first bind, and also for a name that was created by
// binding it.
bool TextureExists(GLuint name) { return S().textures.count(name) != 0; }
BlendState Blend() { return S().blend; }
GLuint BoundFragmentShader() { return S().fragmentShader; }
GLuint BoundVertexShader() { return S().vertexShader; }
GLuint BoundFragmentProgram() { return S().fragmentProgram; }

// An untouched stack gives 1 and an unknown mode 0. For GL_TEXTURE the depth is that of the active
// unit, so a test for balanced pushes and pops must look at the unit it means.
int MatrixDepth(GLenum mode) {
    const int* depth = MatrixDepthOf(mode);
    return depth != nullptr ? *depth : 0;
}

// Looks without clearing the error or logging a call, so a test can check it without changing what
// it examines.
GLenum PendingError() { return S().error; }

}  // namespace recgl

// --- The GL 1.1 and GLU entry points ----------------------------------------------------------

using recgl::Append;
using recgl::CopyData;
using recgl::Record;
using recgl::Recorder;
using recgl::S;

// A function whose only effect is to be logged: name, (parameters), (arguments to log).
#define RECGL_RECORD(name, params, args) \
    extern "C" void GLAPIENTRY name params { Recorder{#name} args; }
// A function taking one array of `count` floats.
#define RECGL_RECORD_ARRAY(name, count) \
    extern "C" void GLAPIENTRY name(const GLfloat* v) { Append(Record(#name), v, count); }

extern "C" {

const GLubyte* GLAPIENTRY glGetString(GLenum name) {
    Record("glGetString", name);
    const auto it = S().strings.find(name);
    // An unknown name raises GL_INVALID_ENUM and gives null, as GL does.
    if (it == S().strings.end()) {
        recgl::Error(GL_INVALID_ENUM);
        return nullptr;
    }
    // The pointer comes from Keep's pool, so it stays readable after SetString replaces the value
    // or Reset clears the state.
    return reinterpret_cast<const GLubyte*>(it->second);
}

void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) {
    Record("glGetIntegerv", pname);
    std::vector<GLint> values;
    // The model answers first, then the values from SetInteger, then a single 0.
    if (!recgl::ModelIntegers(pname, values)) {
        const auto it = S().integers.find(pname);
        values = it != S().integers.end() ? it->second : std::vector<GLint>{0};
    }
    // Writes as many values as the answer holds, so `params` needs room for all of them: four for
    // GL_VIEWPORT, for example.
    std::copy(values.begin(), values.end(), params);
}

void GLAPIENTRY glGetFloatv(GLenum pname, GLfloat* params) {
    Record("glGetFloatv", pname);
    std::vector<GLfloat> values;
    std::vector<GLint> integers;
    // The order is: a value from SetFloat, an identity matrix, the integer model, then a single 0.
    // Matrices need the second step because the model follows the depth of the stacks and not
    // their contents.
    if (const auto it = S().floats.find(pname); it != S().floats.end()) {
        values = it->second;
    } else if (pname == GL_MODELVIEW_MATRIX || pname == GL_PROJECTION_MATRIX ||
               pname == GL_TEXTURE_MATRIX) {
        values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    } else if (recgl::ModelIntegers(pname, integers)) {
        values.assign(integers.begin(), integers.end());
    } else {
        values = {0};
    }
    std::copy(values.begin(), values.end(), params);
}

GLenum GLAPIENTRY glGetError(void) {
    Record("glGetError");
    // Reading also clears, so a second call in a row gives GL_NO_ERROR.
    const GLenum error = S().error;
    S().error = GL_NO_ERROR;
    return error;
}

GLboolean GLAPIENTRY glIsEnabled(GLenum cap) {
    Record("glIsEnabled", cap);
    return recgl::Enabled(cap) ? GL_TRUE : GL_FALSE;
}

void GLAPIENTRY glEnable(GLenum cap) {
    Record("glEnable", cap);
    recgl::SetCapability(cap, true);
}

void GLAPIENTRY glDisable(GLenum cap) {
    Record("glDisable", cap);
    recgl::SetCapability(cap, false);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    Record("glViewport", x, y, width, height);
    S().viewport = {x, y, width, height};
}

// --- Textures ---

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
    Record("glBindTexture", target, texture);
    const int t = recgl::TargetIndex(target);
    if (t < 0) {
        recgl::Error(GL_INVALID_ENUM);
        return;
    }
    if (texture != 0) {
        // operator[] inserts a missing name with target 0, which the next line takes as not yet
        // bound.
        GLenum& first = S().textures[texture];  // binding an unused name creates it
        if (first == 0) first = target;
        // The first target is permanent. Once name 5 has been bound as GL_TEXTURE_2D, binding it
        // as GL_TEXTURE_3D raises GL_INVALID_OPERATION and leaves the unit's old binding in place.
        // Name 0 skips this check, as it is valid for every target.
        if (first != target) {
            recgl::Error(GL_INVALID_OPERATION);
            return;
        }
    }
    recgl::ActiveUnitState().bound[static_cast<std::size_t>(t)] = texture;
}

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    Record("glGenTextures", n);
    for (GLsizei i = 0; i < n; ++i) {
        textures[i] = recgl::GenerateTextureName();
        // Has to happen inside the loop: with reuse on, the next pass looks for a name missing
        // from this map and would otherwise find the same one again.
        S().textures[textures[i]] = 0;
    }
}

// Deleting a bound texture unbinds it from every unit, as GL does.
void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    Append(Record("glDeleteTextures", n), textures, n);
    for (GLsizei i = 0; i < n; ++i) {
        // Name 0 is ignored, as in GL. Without this, the search below would treat empty slots as
        // bindings of the deleted texture.
        if (textures[i] == 0) continue;
        S().textures.erase(textures[i]);
        for (recgl::Unit& unit : S().units) {
            for (GLuint& bound : unit.bound) {
                if (bound == textures[i]) bound = 0;
            }
        }
    }
}

void GLAPIENTRY glTexEnvi(GLenum target, GLenum pname, GLint param) {
    Record("glTexEnvi", target, pname, param);
    recgl::SetEnvMode(target, pname, param);
}

void GLAPIENTRY glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    Record("glTexEnvf", target, pname, param);
    // Fractions are cut off in the model, while the log keeps the value as passed: a scale of 2.0
    // is stored as 2.
    recgl::SetEnvMode(target, pname, static_cast<GLint>(param));
}

void GLAPIENTRY glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
    // Only the environment colour has four components. Reading four for another parameter could
    // run past the caller's single value.
    Append(Record("glTexEnvfv", target, pname), params, pname == GL_TEXTURE_ENV_COLOR ? 4 : 1);
    // The model keeps just the first component, cut to an integer, so a test of an environment
    // colour should read the log.
    if (params != nullptr) recgl::SetEnvMode(target, pname, static_cast<GLint>(params[0]));
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const GLvoid* pixels) {
    recgl::Call& call = Record("glTexImage2D", target, level, internalFormat, width, height,
                               border, format, type);
    // A 2D image is measured as a single slice. Null pixels still log the call, with its size and
    // format but no data.
    CopyData(call, pixels, recgl::ImageBytes(width, height, 1, format, type));
}

void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                GLsizei width, GLsizei height, GLenum format, GLenum type,
                                const GLvoid* pixels) {
    recgl::Call& call = Record("glTexSubImage2D", target, level, xoffset, yoffset, width, height,
                               format, type);
    // Measured from the size of the updated rectangle, not of the whole texture, which the model
    // does not remember.
    CopyData(call, pixels, recgl::ImageBytes(width, height, 1, format, type));
}

void GLAPIENTRY glPixelStorei(GLenum pname, GLint param) {
    Record("glPixelStorei", pname, param);
    // The one parameter ImageBytes depends on; it applies to uploads made after this call. Others
    // are only logged.
    if (pname == GL_UNPACK_ALIGNMENT) S().unpackAlignment = param;
}

void GLAPIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
    Record("glBlendFunc", sfactor, dfactor);
    recgl::BlendState& blend = S().blend;
    // Sets the RGB and the alpha factors together, so it also undoes an earlier
    // glBlendFuncSeparateEXT.
    blend.srcRGB = blend.srcAlpha = sfactor;
    blend.dstRGB = blend.dstAlpha = dfactor;
}

// --- Matrices and primitives ---

void GLAPIENTRY glMatrixMode(GLenum mode) {
    Record("glMatrixMode", mode);
    // Refusing unknown modes here is what lets push and pop use the stored mode without a null
    // check.
    if (recgl::MatrixDepthOf(mode) == nullptr) {
        recgl::Error(GL_INVALID_ENUM);
        return;
    }
    S().matrixMode = mode;
}

void GLAPIENTRY glPushMatrix(void) {
    Record("glPushMatrix");
    int& depth = *recgl::MatrixDepthOf(S().matrixMode);
    // With a limit of 32 and a starting depth of 1, 31 pushes succeed and the next raises
    // GL_STACK_OVERFLOW without changing the depth. A texture stack of 10 allows 9.
    if (depth >= recgl::MaxMatrixDepth(S().matrixMode)) {
        recgl::Error(GL_STACK_OVERFLOW);
        return;
    }
    ++depth;
}

void GLAPIENTRY glPopMatrix(void) {
    Record("glPopMatrix");
    int& depth = *recgl::MatrixDepthOf(S().matrixMode);
    // The last matrix cannot be popped: at depth 1 the call raises GL_STACK_UNDERFLOW and the
    // depth stays 1.
    if (depth <= 1) {
        recgl::Error(GL_STACK_UNDERFLOW);
        return;
    }
    --depth;
}

void GLAPIENTRY glBegin(GLenum mode) {
    Record("glBegin", mode);
    // A nested glBegin raises the error but adds no level, so a single glEnd closes both.
    if (S().insideBegin) recgl::Error(GL_INVALID_OPERATION);
    S().insideBegin = true;
}

void GLAPIENTRY glEnd(void) {
    Record("glEnd");
    // Reports a glEnd that has no glBegin, which would otherwise show only as a stray name in the
    // log.
    if (!S().insideBegin) recgl::Error(GL_INVALID_OPERATION);
    S().insideBegin = false;
}

}  // extern "C"

namespace {

recgl::State::Array* ClientArray(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY: return &S().vertexArray;
        case GL_COLOR_ARRAY: return &S().colourArray;
        // Chosen by the client unit at the time of the call, so glClientActiveTextureARB has to
        // come before the enable or disable meant for another unit.
        case GL_TEXTURE_COORD_ARRAY: return &S().texCoordArrays[static_cast<std::size_t>(S().clientActive)];
        default: return nullptr;
    }
}

void SetPointer(recgl::State::Array* array, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    // A refused call keeps the previous pointer, size and stride. The limits on size also protect
    // LogElement, which uses size - 1 as an index into tables of four names. When both type and
    // size are wrong, the type decides the error.
    if (type != GL_FLOAT || size < 1 || size > 4 || stride < 0) {
        recgl::Error(type != GL_FLOAT ? GL_INVALID_ENUM : GL_INVALID_VALUE);
        return;
    }
    array->size = size;
    array->stride = stride;
    array->pointer = static_cast<const GLfloat*>(pointer);
}

const GLfloat* Element(const recgl::State::Array& array, GLint index) {
    // A stride of 0 means tightly packed. With 3 floats per element that is 12 bytes, so element 2
    // starts at byte 24; with a stride of 28 it starts at byte 56.
    const GLsizei stride = array.stride != 0 ? array.stride : array.size * static_cast<GLsizei>(sizeof(GLfloat));
    // The offset is in bytes, so it is added to a byte pointer, and in ptrdiff_t so that a large
    // index does not overflow int.
    return reinterpret_cast<const GLfloat*>(reinterpret_cast<const unsigned char*>(array.pointer) +
                                            static_cast<std::ptrdiff_t>(index) * stride);
}

// Logs element `index` of the enabled arrays as the immediate-mode calls that would give GL
// the same vertex: the coordinates of each unit, the colour, then the position.
void LogElement(GLint index) {
    // Indexed by size - 1: two components select "glTexCoord2f".
    const char* texCoordNames[] = {"glTexCoord1f", "glTexCoord2f", "glTexCoord3f", "glTexCoord4f"};
    const char* multiNames[] = {"glMultiTexCoord1fARB", "glMultiTexCoord2fARB", "glMultiTexCoord3fARB",
                                "glMultiTexCoord4fARB"};
    for (std::size_t unit = 0; unit < S().texCoordArrays.size(); ++unit) {
        const recgl::State::Array& a = S().texCoordArrays[unit];
        if (!a.enabled) continue;
        const GLfloat* v = Element(a, index);
        // Unit 0 is logged as plain glTexCoord, the other units as glMultiTexCoord with their unit
        // enum in front, so an array on unit 2 is logged with GL_TEXTURE2_ARB as its first
        // argument.
        if (unit == 0) {
            Append(Record(texCoordNames[a.size - 1]), v, a.size);
        } else {
            Append(Record(multiNames[a.size - 1], GL_TEXTURE0_ARB + unit), v, a.size);
        }
    }
    if (S().colourArray.enabled) {
        const recgl::State::Array& a = S().colourArray;
        // Two names are enough: glColorPointer refuses sizes below 3 and SetPointer those above 4.
        recgl::Call& call = Record(a.size == 4 ? "glColor4f" : "glColor3f");
        Append(call, Element(a, index), a.size);
    }
    // The position has to come last, because in immediate mode glVertex completes the vertex with
    // the colour and coordinates current at that point. glDrawArrays has already checked that this
    // array is enabled and has a pointer.
    const recgl::State::Array& a = S().vertexArray;
    const char* vertexNames[] = {"glVertex1f", "glVertex2f", "glVertex3f", "glVertex4f"};
    Append(Record(vertexNames[a.size - 1]), Element(a, index), a.size);
}

}  // namespace

extern "C" {

void GLAPIENTRY glEnableClientState(GLenum array) {
    Record("glEnableClientState", array);
    if (recgl::State::Array* a = ClientArray(array)) {
        // Enabling and setting the pointer are independent and may come in either order before the
        // draw.
        a->enabled = true;
    } else {
        recgl::Error(GL_INVALID_ENUM);
    }
}

void GLAPIENTRY glDisableClientState(GLenum array) {
    Record("glDisableClientState", array);
    if (recgl::State::Array* a = ClientArray(array)) {
        // The pointer and layout are kept, so enabling the array again resumes with them.
        a->enabled = false;
    } else {
        recgl::Error(GL_INVALID_ENUM);
    }
}

void GLAPIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    // The address is left out of the log; the values behind it appear when glDrawArrays reads
    // them.
    Record("glVertexPointer", size, type, stride);
    SetPointer(&S().vertexArray, size, type, stride, pointer);
}

void GLAPIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    Record("glColorPointer", size, type, stride);
    // Colours need three or four components. SetPointer would let 1 and 2 through, so this is
    // tested first.
    if (size < 3) {
        recgl::Error(GL_INVALID_VALUE);
        return;
    }
    SetPointer(&S().colourArray, size, type, stride, pointer);
}

void GLAPIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    Record("glTexCoordPointer", size, type, stride);
    // Belongs to the client unit selected now; selecting another unit later does not move it.
    SetPointer(&S().texCoordArrays[static_cast<std::size_t>(S().clientActive)], size, type, stride,
               pointer);
}

// Logged as itself and then as the glBegin, per-vertex calls and glEnd that draw the same
// vertices, so that tests of what is drawn read the same calls from either way of drawing.
void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Record("glDrawArrays", mode, first, count);
    if (count < 0 || first < 0) {
        recgl::Error(GL_INVALID_VALUE);
        return;
    }
    // The arrays may not be drawn between glBegin and glEnd. The call itself is logged, but its
    // vertices are not.
    if (S().insideBegin) {
        recgl::Error(GL_INVALID_OPERATION);
        return;
    }
    if (!S().vertexArray.enabled || S().vertexArray.pointer == nullptr) return;  // draws nothing
    // Returning here also avoids reading the arrays.
    if (!recgl::s_recording) return;  // nothing to log: the benchmarks time the program alone
    // Logged directly and not through glBegin, so insideBegin is unchanged. With position and
    // colour arrays enabled, drawing 3 vertices logs glDrawArrays, glBegin, three pairs of colour
    // and vertex, and glEnd: 9 calls. A count of 0 logs an empty glBegin and glEnd pair.
    Record("glBegin", mode);
    for (GLint i = first; i < first + count; ++i) LogElement(i);
    Record("glEnd");
}

GLuint GLAPIENTRY glGenLists(GLsizei range) {
    Record("glGenLists", range);
    if (range <= 0) {
        // A range of 0 returns 0 quietly; only a negative one is an error.
        if (range < 0) recgl::Error(GL_INVALID_VALUE);
        return 0;
    }
    const GLuint first = S().nextList;
    // Reserves consecutive names: a range of 4 starting from 1 returns 1 and leaves 5 as the next.
    // Deleting lists does not give names back.
    S().nextList += static_cast<GLuint>(range);
    return first;
}

}  // extern "C"

// The functions made with this macro leave the model alone: their effect is a line in the log,
// with the arguments in the order of the last list.
RECGL_RECORD(glClear, (GLbitfield mask), (mask))
RECGL_RECORD(glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),
             (red, green, blue, alpha))
RECGL_RECORD(glFlush, (void), ())
RECGL_RECORD(glFinish, (void), ())
// Only recorded: the pixels are left as the caller had them.
RECGL_RECORD(glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                            GLvoid* /*pixels*/),
             (x, y, width, height, format, type))
RECGL_RECORD(glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),
             (red, green, blue, alpha))
RECGL_RECORD(glShadeModel, (GLenum mode), (mode))
RECGL_RECORD(glHint, (GLenum target, GLenum mode), (target, mode))
RECGL_RECORD(glDepthFunc, (GLenum func), (func))
RECGL_RECORD(glDepthMask, (GLboolean flag), (flag))
RECGL_RECORD(glCullFace, (GLenum mode), (mode))

RECGL_RECORD(glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
RECGL_RECORD(glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))
RECGL_RECORD(glCopyTexImage2D,
             (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
              GLsizei height, GLint border),
             (target, level, internalformat, x, y, width, height, border))
RECGL_RECORD(glTexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param))
RECGL_RECORD(glTexGenf, (GLenum coord, GLenum pname, GLfloat param), (coord, pname, param))
extern "C" void GLAPIENTRY glTexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
    // The generation mode is a single value, while the texgen planes have four; the count keeps
    // the read within what the caller passed.
    Append(Record("glTexGenfv", coord, pname), params, pname == GL_TEXTURE_GEN_MODE ? 1 : 4);
}

// Matrix contents are not tracked: these calls are logged, but glGetFloatv goes on returning the
// identity unless a test supplies a matrix with SetFloat.
RECGL_RECORD(glLoadIdentity, (void), ())
RECGL_RECORD_ARRAY(glLoadMatrixf, 16)
RECGL_RECORD_ARRAY(glMultMatrixf, 16)
RECGL_RECORD(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))
RECGL_RECORD(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
RECGL_RECORD(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
RECGL_RECORD(glOrtho,
             (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val,
              GLdouble far_val),
             (left, right, bottom, top, near_val, far_val))
RECGL_RECORD(gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar),
             (fovy, aspect, zNear, zFar))

RECGL_RECORD(glVertex2f, (GLfloat x, GLfloat y), (x, y))
RECGL_RECORD(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
RECGL_RECORD_ARRAY(glVertex3fv, 3)
RECGL_RECORD(glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
RECGL_RECORD(glTexCoord3f, (GLfloat s, GLfloat t, GLfloat r), (s, t, r))
RECGL_RECORD_ARRAY(glTexCoord2fv, 2)
RECGL_RECORD(glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue))
RECGL_RECORD(glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),
             (red, green, blue, alpha))
RECGL_RECORD_ARRAY(glColor3fv, 3)
RECGL_RECORD_ARRAY(glColor4fv, 4)
RECGL_RECORD(glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))
RECGL_RECORD_ARRAY(glNormal3fv, 3)

RECGL_RECORD(glNewList, (GLuint list, GLenum mode), (list, mode))
RECGL_RECORD(glEndList, (void), ())
RECGL_RECORD(glCallList, (GLuint list), (list))
RECGL_RECORD(glDeleteLists, (GLuint list, GLsizei range), (list, range))
