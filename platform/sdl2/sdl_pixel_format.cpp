// Device contexts and the layer's one pixel format.
//
// SDL fixes a window's visual when the window is made (from the attributes StartVideo sets),
// so there is nothing to choose: format 1 is RGBA 8-8-8-8 with 24-bit depth and no stencil,
// accumulation or auxiliary buffers, for windows (double-buffered) and pbuffers alike.
// ChoosePixelFormat and wglChoosePixelFormatARB answer 1 when a request fits it, and no
// format otherwise.
#include "platform/sdl2/sdl_internal.h"

namespace {

enum class Match {
    Exact,    // the requested value must equal ours
    Boolean,  // requested TRUE/FALSE must agree with ours
    Minimum,  // ours must be at least the requested value
    Ignored,  // queried only; a request for it is accepted whatever its value
};

struct FormatAttribute {
    int name;
    int value;
    Match match;
};

constexpr FormatAttribute kFormat[] = {
    {WGL_NUMBER_PIXEL_FORMATS_ARB, 1, Match::Ignored},
    {WGL_DRAW_TO_WINDOW_ARB, 1, Match::Boolean},
    {WGL_DRAW_TO_PBUFFER_ARB, 1, Match::Boolean},
    // llvmpipe renders in software, but it is the whole driver: callers asking for an
    // accelerated format would otherwise find none at all.
    {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, Match::Exact},
    {WGL_SUPPORT_OPENGL_ARB, 1, Match::Boolean},
    {WGL_DOUBLE_BUFFER_ARB, 1, Match::Boolean},
    {sdl2::WGL_STEREO_ARB, 0, Match::Boolean},
    {WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB, Match::Exact},
    {WGL_COLOR_BITS_ARB, sdl2::kColourBits, Match::Minimum},
    {WGL_RED_BITS_ARB, 8, Match::Minimum},
    {WGL_GREEN_BITS_ARB, 8, Match::Minimum},
    {WGL_BLUE_BITS_ARB, 8, Match::Minimum},
    {WGL_ALPHA_BITS_ARB, sdl2::kAlphaBits, Match::Minimum},
    {sdl2::WGL_ACCUM_BITS_ARB, 0, Match::Minimum},
    {WGL_DEPTH_BITS_ARB, sdl2::kDepthBits, Match::Minimum},
    {WGL_STENCIL_BITS_ARB, sdl2::kStencilBits, Match::Minimum},
    {sdl2::WGL_AUX_BUFFERS_ARB, 0, Match::Minimum},
    {WGL_MAX_PBUFFER_WIDTH_ARB, sdl2::kMaxPbufferSize, Match::Ignored},
    {WGL_MAX_PBUFFER_HEIGHT_ARB, sdl2::kMaxPbufferSize, Match::Ignored},
    {WGL_MAX_PBUFFER_PIXELS_ARB, sdl2::kMaxPbufferSize * sdl2::kMaxPbufferSize, Match::Ignored},
    {WGL_BIND_TO_TEXTURE_RGB_ARB, 1, Match::Boolean},
    {WGL_BIND_TO_TEXTURE_RGBA_ARB, 1, Match::Boolean},
};

const FormatAttribute* FindAttribute(int name) {
    for (const FormatAttribute& a : kFormat) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

bool Satisfies(const FormatAttribute& ours, long long requested) {
    switch (ours.match) {
    case Match::Exact: return requested == ours.value;
    case Match::Boolean: return (requested != 0) == (ours.value != 0);
    case Match::Minimum: return requested <= ours.value;
    case Match::Ignored: return true;
    }
    return false;
}

// Checks one request list of (name, value) pairs ending with name 0. False with *known false
// when a name is not a pixel-format attribute.
template <typename Value>
bool ListSatisfied(const Value* list, bool* known) {
    *known = true;
    bool satisfied = true;
    for (; list && list[0] != 0; list += 2) {
        const FormatAttribute* ours = FindAttribute(static_cast<int>(list[0]));
        if (!ours) {
            *known = false;
            return false;
        }
        if (!Satisfies(*ours, static_cast<long long>(list[1]))) satisfied = false;
    }
    return satisfied;
}

// The checks shared by the two attribute queries; the pixel-format count needs no format.
template <typename Value>
BOOL QueryAttributes(HDC dc, int format, int layer, UINT count, const int* attributes,
                     Value* values) {
    if (!sdl2::FindDC(dc) || layer != 0 || (count > 0 && (!attributes || !values))) return FALSE;
    for (UINT i = 0; i < count; ++i) {
        const FormatAttribute* a = FindAttribute(attributes[i]);
        if (!a) return FALSE;
        if (a->name != WGL_NUMBER_PIXEL_FORMATS_ARB && format != sdl2::kPixelFormat) return FALSE;
    }
    for (UINT i = 0; i < count; ++i) values[i] = static_cast<Value>(FindAttribute(attributes[i])->value);
    return TRUE;
}

}  // namespace

namespace sdl2 {

DeviceContext* FindDC(HDC dc) {
    if (!dc) return nullptr;
    if (IsLiveWindowDC(dc) || IsLivePbufferDC(dc)) return dc;
    return nullptr;
}

BOOL WglGetPixelFormatAttribiv(HDC dc, int format, int layer, UINT count, const int* attributes,
                               int* values) {
    return QueryAttributes(dc, format, layer, count, attributes, values);
}

BOOL WglGetPixelFormatAttribfv(HDC dc, int format, int layer, UINT count, const int* attributes,
                               float* values) {
    return QueryAttributes(dc, format, layer, count, attributes, values);
}

BOOL WglChoosePixelFormat(HDC dc, const int* intAttributes, const float* floatAttributes,
                          UINT maxFormats, int* formats, UINT* numFormats) {
    if (!FindDC(dc) || !numFormats || (maxFormats > 0 && !formats)) return FALSE;
    bool intKnown = true;
    bool floatKnown = true;
    const bool intOk = ListSatisfied(intAttributes, &intKnown);
    const bool floatOk = ListSatisfied(floatAttributes, &floatKnown);
    if (!intKnown || !floatKnown) return FALSE;
    *numFormats = intOk && floatOk ? 1 : 0;
    if (*numFormats > 0 && maxFormats > 0) formats[0] = kPixelFormat;
    return TRUE;
}

}  // namespace sdl2

HDC GetDC(HWND hwnd) {
    WindowHandle* window = sdl2::FindWindow(hwnd);
    return window ? &window->dc : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
    WindowHandle* window = sdl2::FindWindow(hwnd);
    return window && dc == &window->dc ? 1 : 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* d) {
    if (!sdl2::FindDC(dc) || !d) return 0;
    const bool fits = d->iPixelType == PFD_TYPE_RGBA && d->cColorBits <= sdl2::kColourBits &&
                      d->cAlphaBits <= sdl2::kAlphaBits && d->cDepthBits <= sdl2::kDepthBits &&
                      d->cStencilBits <= sdl2::kStencilBits && d->cAccumBits == 0 &&
                      d->cAuxBuffers == 0;
    return fits ? sdl2::kPixelFormat : 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* /*descriptor*/) {
    DeviceContext* d = sdl2::FindDC(dc);
    if (!d || format != sdl2::kPixelFormat) return FALSE;
    // As in Win32, a surface's format is set once.
    if (d->pixelFormat != 0 && d->pixelFormat != format) return FALSE;
    d->pixelFormat = format;
    return TRUE;
}
