// The recording GL: what unit-test binaries link in place of libGL.
//
// It defines the GL 1.1 (and GLU) entry points the program calls, with Mesa's <GL/gl.h>
// prototypes, and hands out recording stubs for extension entry points through GetProcAddress
// (give it to fake::SetProcResolver). Every call is appended to one log with its arguments; a
// small model keeps the state tests ask about most: the active texture unit, per-unit bindings,
// enables and texture-environment parameters, global enables, blend factors and equation, the bound
// fragment and vertex shaders, matrix stack depths and the GL error flag. Client-side float arrays
// (positions, colours, per-unit coordinates) are modelled too: glDrawArrays is logged, followed
// by the glBegin, per-vertex calls (coordinates, colour, position) and glEnd that would draw the
// same vertices in immediate mode, so tests of what is drawn see the same calls either way.
//
// Arguments are logged as doubles in call order. Arrays passed by pointer are expanded in place
// (glLoadMatrixf logs 16 numbers, glColor4fv 4, glDeleteTextures n then the names); output
// pointers are not logged. Image uploads also copy the bytes GL would read into Call::data,
// sized from the format, type and GL_UNPACK_ALIGNMENT, so an undersized buffer trips ASan here
// as it would crash a driver.
//
// Adding a GL function that only needs recording is one RECGL_RECORD line in recording_gl.cpp.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/wgl.h"

namespace recgl {

struct Call {
    std::string name;                // e.g. "glBindTexture"
    std::vector<double> args;        // see the file comment
    std::vector<unsigned char> data; // bytes an upload read; empty when it passed null
};

// --- Setting up ---------------------------------------------------------------------------
// Empty log, default state (unit 0, nothing bound or enabled, GL_MODULATE, blend GL_ONE/GL_ZERO
// with GL_FUNC_ADD, unpack alignment 4, viewport 0 0 0 0, 8 texture units, no error), default
// strings (GL_EXTENSIONS empty), no missing procs, texture names from 1 without reuse.
void Reset();

// With recording off, calls are no longer appended to the log (the state model still follows
// them): for benchmarks of the program's own CPU time. On after Reset.
void SetRecording(bool on);

// What glGetString answers; null simulates a call without a current context. The texts stay
// valid for the whole process, as code may keep the pointers.
void SetString(GLenum name, const char* value);
// GL_MAX_TEXTURE_UNITS_ARB; selecting a unit at or past it is GL_INVALID_ENUM.
void SetMaxTextureUnits(int units);
// Answers for glGetIntegerv / glGetFloatv queries the model does not cover (others give 0).
void SetInteger(GLenum pname, std::vector<GLint> values);
void SetFloat(GLenum pname, std::vector<GLfloat> values);
// Raises the GL error flag (kept until glGetError reads it, like GL keeps the first error).
void RaiseError(GLenum error);
// With reuse on, glGenTextures hands out the lowest free names, so deleted names come back (as
// many drivers do); off, names only increase.
void SetReuseTextureNames(bool reuse);
// Queries: the result a query gets when it ends (0 after Reset), and whether ended queries
// report their result as available (true after Reset).
void SetQueryElapsed(GLuint64 nanoseconds);
void SetQueriesAvailable(bool available);

// --- Extension entry points ---------------------------------------------------------------
// A recording stub for the extension functions the program calls, a distinct placeholder that
// aborts with the name for the other GL names of the extension table, null for names made
// missing, for WGL names (the fake platform answers those) and for any unknown name.
PROC GetProcAddress(const char* name);
void SetMissingProc(const char* name);

// --- The log ------------------------------------------------------------------------------
const std::vector<Call>& Calls();
int Count(const char* name);
// Calls after a mark: take Mark() before the code under test, then CallsSince(mark).
std::size_t Mark();
std::vector<Call> CallsSince(std::size_t mark);
// Only the calls of one function, in order.
std::vector<Call> CallsTo(const char* name, std::size_t mark = 0);
// Just the names, handy for asserting a sequence.
std::vector<std::string> NamesSince(std::size_t mark);

// --- The state model ----------------------------------------------------------------------
constexpr int kModelUnits = 32;  // units the model can hold; SetMaxTextureUnits caps the usable

int ActiveUnit();  // 0-based
// Texture bound on a unit for GL_TEXTURE_1D, _2D, _3D or _CUBE_MAP (0 for other targets).
GLuint Bound(int unit, GLenum target);
// Per-unit capabilities: texture targets and GL_TEXTURE_GEN_S/T/R/Q.
bool UnitEnabled(int unit, GLenum cap);
// Any capability as glIsEnabled sees it (per-unit ones on the active unit); not logged.
bool Enabled(GLenum cap);
GLint EnvMode(int unit);  // GL_TEXTURE_ENV_MODE
// Any GL_TEXTURE_ENV parameter of a unit (combine function, sources, operands, scale), the
// fresh-context default when it was never set.
GLint TexEnv(int unit, GLenum pname);
bool TextureExists(GLuint name);  // generated or bound, and not deleted

struct BlendState {
    GLenum srcRGB, dstRGB, srcAlpha, dstAlpha;
    GLenum equation;
};
BlendState Blend();

GLuint BoundFragmentShader();  // GL_ATI_fragment_shader id, 0 for none
GLuint BoundVertexShader();    // GL_EXT_vertex_shader id, 0 for none
GLuint BoundFragmentProgram(); // GL_ARB_fragment_program id, 0 for none
int MatrixDepth(GLenum mode);  // 1 when nothing is pushed
GLenum PendingError();         // the error flag, without reading (clearing) it

}  // namespace recgl
