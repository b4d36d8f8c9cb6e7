// The GL extension layer: which of 40 extensions the driver offers, and their entry points.
//
// InitExtensions runs once, with the window's GL context current, and sets one flag per
// extension (ext::has_<extension name>) and one function pointer per entry point (ext::<function
// name>, typed as the extension publishes it). The rest of the program reads only these; nobody
// else looks at an extension string. The full list is gl/extension_table.h.
//
// Rules worth knowing before calling through a pointer:
//   - a flag is false and a pointer null until InitExtensions has run;
//   - a pointer is written only when its extension is found, and then holds what
//     wglGetProcAddress returned, which may be null: the flag stays set all the same. So test the
//     pointer (or rely on a flag the start-up check requires) and never call a null one;
//   - ext::has_GL_EXT_texture_env_combine is also set by GL_ARB_texture_env_combine;
//   - ext::has_GL_EXT_texture3D is also set when the driver lacks the extension but has the core
//     glTexImage3D; ext::glTexImage3DEXT then holds that function;
//   - ext::glBlendEquationEXT is loaded for GL_EXT_blend_minmax or GL_EXT_blend_subtract.
//
// The GL extension string is read through GetDriverExtensionString (the driver's string plus the
// WGL names the platform layer implements), the WGL string through wglGetExtensionsStringARB.
// Each is fetched on the first search that needs it and kept for the life of the process.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "gl/extension_table.h"
#include "platform/wgl.h"

namespace ext {

// Older drivers name GL_ATI_vertex_array_object's release call glDeleteObjectBufferATI;
// glext.h knows it only as glFreeObjectBufferATI, with the same signature.
using PFNGLDELETEOBJECTBUFFERATIPROC = PFNGLFREEOBJECTBUFFERATIPROC;

#define EXT_DECLARE_PROC(type, name) extern type name;
#define EXT_DECLARE_ROW(rule, name, procs) extern bool has_##name; procs(EXT_DECLARE_PROC)
EXT_ROWS(EXT_DECLARE_ROW)
#undef EXT_DECLARE_ROW
#undef EXT_DECLARE_PROC

}  // namespace ext

#define EXT_COUNT_PROC(type, name) +1
#define EXT_COUNT_PROCS(rule, name, procs) procs(EXT_COUNT_PROC)
#define EXT_COUNT_ROW(rule, name, procs) +1
// Function pointers in the table (rows 35 and 36 share one, so do glTexImage3DEXT/glTexImage3D).
constexpr int kExtensionPointerCount = 0 EXT_ROWS(EXT_COUNT_PROCS);
// Extension flags, one per row.
constexpr int kExtensionFlagCount = 0 EXT_ROWS(EXT_COUNT_ROW);
#undef EXT_COUNT_ROW
#undef EXT_COUNT_PROCS
#undef EXT_COUNT_PROC

// Whole-word search of the GL extension string. A name that is empty or holds a blank is never
// found, and then no string is fetched.
bool IsExtensionSupported(const char* name);

// Whole-word search of the WGL extension string of `dc` when the WGL_EXT_extensions_string flag
// is set, else of the GL extension string. Also falls back to the GL string when that flag is set
// but wglGetExtensionsStringARB is missing or returns null.
bool IsWGLExtensionSupported(HDC dc, const char* name);

// Sets every flag and loads the entry points of each extension found, then hands the texture
// upload what it may ask of the driver (SetUploadCapabilities: the two S3TC flags together and
// glCompressedTexImage2DARB). Call once, with the GL context current on `dc`.
void InitExtensions(HDC dc);

// --- Inspection (diagnostics, tests) ----------------------------------------------------------

struct ExtensionFlag {
    const char* name;  // the extension, as in the table (row 6: GL_EXT_texture_env_combine)
    bool present;
};
struct ExtensionEntryPoint {
    const char* name;  // the pointer's name (the shared 3D-image pointer: glTexImage3DEXT)
    bool loaded;       // non-null
};

// All flags in table order (kExtensionFlagCount of them).
std::vector<ExtensionFlag> ExtensionFlags();
// All pointers in loading order (kExtensionPointerCount of them).
std::vector<ExtensionEntryPoint> ExtensionEntryPoints();
// Every name InitExtensions may ask wglGetProcAddress for: the pointers' names, and glTexImage3D.
std::vector<const char*> ExtensionEntryPointNames();

// Back to the state before InitExtensions: flags false, pointers null, and both cached
// extension strings forgotten, so that the next search fetches them again; the upload's
// capabilities back to none.
void ResetExtensionsForTesting();
