// Extension detection and entry-point loading; see gl/extensions.h.
#include "gl/extensions.h"

#include <cstring>

#include "image/upload_capabilities.h"

namespace ext {

#define EXT_DEFINE_PROC(type, name) type name = nullptr;
#define EXT_DEFINE_ROW(rule, name, procs) bool has_##name = false; procs(EXT_DEFINE_PROC)
EXT_ROWS(EXT_DEFINE_ROW)
#undef EXT_DEFINE_ROW
#undef EXT_DEFINE_PROC

}  // namespace ext

namespace {

// The core name that feeds ext::glTexImage3DEXT when GL_EXT_texture3D is absent.
constexpr const char* kCoreTexImage3D = "glTexImage3D";

// The two extension strings, each fetched at most once (a null answer is kept too).
struct CachedString {
    bool fetched = false;
    const char* text = nullptr;
};
CachedString s_glExtensions;
CachedString s_wglExtensions;

const char* GLExtensionString() {
    if (!s_glExtensions.fetched) {
        s_glExtensions.text = GetDriverExtensionString();
        s_glExtensions.fetched = true;
    }
    return s_glExtensions.text;
}

// Null when the WGL string cannot be had; the caller then searches the GL string.
const char* WGLExtensionString(HDC dc) {
    if (!s_wglExtensions.fetched) {
        if (ext::wglGetExtensionsStringARB == nullptr) return nullptr;
        s_wglExtensions.text = ext::wglGetExtensionsStringARB(dc);
        s_wglExtensions.fetched = true;
    }
    return s_wglExtensions.text;
}

bool IsSearchableName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::strchr(name, ' ') == nullptr;
}

// `name` as a whole blank-separated word of `list`. An occurrence counts when it starts at the
// search position or after a blank, and ends at a blank or the end; a rejected occurrence moves
// the search position to its end.
bool ContainsWord(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    const char* position = list;
    for (;;) {
        const char* hit = std::strstr(position, name);
        if (hit == nullptr) return false;
        const char* end = hit + length;
        if ((hit == position || hit[-1] == ' ') && (*end == ' ' || *end == '\0')) return true;
        position = end;
    }
}

template <typename Pointer>
void LoadProc(Pointer& pointer, const char* name) {
    pointer = reinterpret_cast<Pointer>(wglGetProcAddress(name));
}

// How each rule of the table is searched and loaded; each returns the row's flag.
using LoadList = void (*)();

bool DetectGL(HDC, const char* name, LoadList load) {
    const bool found = IsExtensionSupported(name);
    if (found) load();
    return found;
}

bool DetectWGL(HDC dc, const char* name, LoadList load) {
    const bool found = IsWGLExtensionSupported(dc, name);
    if (found) load();
    return found;
}

bool DetectEnvCombine(HDC, const char* name, LoadList) {
    return IsExtensionSupported(name) || IsExtensionSupported("GL_ARB_texture_env_combine");
}

bool DetectTexture3D(HDC, const char* name, LoadList load) {
    if (IsExtensionSupported(name)) {
        load();
        return true;
    }
    // OpenGL 1.2 made the function core: a driver may offer it without the extension.
    LoadProc(ext::glTexImage3DEXT, kCoreTexImage3D);
    return ext::glTexImage3DEXT != nullptr;
}

// Runs right after the GL_EXT_blend_minmax row, whose flag is therefore already known.
bool DetectBlendEquation(HDC, const char* name, LoadList load) {
    const bool found = IsExtensionSupported(name);
    if (found || ext::has_GL_EXT_blend_minmax) load();
    return found;
}

// What the texture upload may ask of the driver, from the flags and pointers just set.
void PassUploadCapabilities() {
    UploadCapabilities capabilities;
    capabilities.s3tc =
        ext::has_GL_ARB_texture_compression && ext::has_GL_EXT_texture_compression_s3tc;
    capabilities.compressedTexImage2D = ext::glCompressedTexImage2DARB;
    SetUploadCapabilities(capabilities);
}

}  // namespace

bool IsExtensionSupported(const char* name) {
    if (!IsSearchableName(name)) return false;
    return ContainsWord(GLExtensionString(), name);
}

bool IsWGLExtensionSupported(HDC dc, const char* name) {
    if (!IsSearchableName(name)) return false;
    const char* wgl = ext::has_WGL_EXT_extensions_string ? WGLExtensionString(dc) : nullptr;
    return ContainsWord(wgl != nullptr ? wgl : GLExtensionString(), name);
}

void InitExtensions(HDC dc) {
#define EXT_LOAD_PROC(type, name) LoadProc(ext::name, #name);
#define EXT_DETECT_ROW(rule, name, procs) \
    ext::has_##name = Detect##rule(dc, #name, [] { procs(EXT_LOAD_PROC) });
    EXT_ROWS(EXT_DETECT_ROW)
#undef EXT_DETECT_ROW
#undef EXT_LOAD_PROC
    PassUploadCapabilities();
}

std::vector<ExtensionFlag> ExtensionFlags() {
    std::vector<ExtensionFlag> flags;
#define EXT_LIST_ROW(rule, name, procs) flags.push_back({#name, ext::has_##name});
    EXT_ROWS(EXT_LIST_ROW)
#undef EXT_LIST_ROW
    return flags;
}

std::vector<ExtensionEntryPoint> ExtensionEntryPoints() {
    std::vector<ExtensionEntryPoint> points;
#define EXT_LIST_PROC(type, name) points.push_back({#name, ext::name != nullptr});
#define EXT_LIST_ROW(rule, name, procs) procs(EXT_LIST_PROC)
    EXT_ROWS(EXT_LIST_ROW)
#undef EXT_LIST_ROW
#undef EXT_LIST_PROC
    return points;
}

std::vector<const char*> ExtensionEntryPointNames() {
    std::vector<const char*> names;
    for (const ExtensionEntryPoint& point : ExtensionEntryPoints()) names.push_back(point.name);
    names.push_back(kCoreTexImage3D);
    return names;
}

void ResetExtensionsForTesting() {
#define EXT_RESET_PROC(type, name) ext::name = nullptr;
#define EXT_RESET_ROW(rule, name, procs) ext::has_##name = false; procs(EXT_RESET_PROC)
    EXT_ROWS(EXT_RESET_ROW)
#undef EXT_RESET_ROW
#undef EXT_RESET_PROC
    s_glExtensions = CachedString{};
    s_wglExtensions = CachedString{};
    SetUploadCapabilities(UploadCapabilities{});
}
