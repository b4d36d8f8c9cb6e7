// WGL-shaped GL context functions and the WGL extensions this layer implements.
//
// Core functions (contexts, make-current, proc addresses) are declared here and implemented by
// the backend. The extension functions (pixel formats, pbuffers, render textures, extension
// string, swap interval) are not linked by name: as on Windows, callers fetch them with
// wglGetProcAddress into pointers of the types below (the extension layer in gl/ does that).
//
// Pbuffers in the SDL2 backend: an off-screen surface of 32-bit colour and 24-bit depth with its
// own GL context, which shares textures and display lists with the context current when it was
// created. Binding it to a texture (wglBindTexImageARB) makes its colour image the image of the
// texture bound on the active unit, with mipmap levels where that texture's filter needs them.
#pragma once

#include "platform/win32.h"

struct RenderingContext;
struct PbufferHandle;
using HGLRC = RenderingContext*;
using HPBUFFERARB = PbufferHandle*;
using PROC = void (*)();

HGLRC wglCreateContext(HDC dc);
BOOL wglDeleteContext(HGLRC context);
// Makes the context current on the DC's surface; (nullptr, nullptr) makes none current.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
HDC wglGetCurrentDC();
HGLRC wglGetCurrentContext();
// Answers wgl* names with this layer's own functions and other names with the driver's.
PROC wglGetProcAddress(const char* name);
// TRUE when `second` shares textures and display lists with `first`. In this layer sharing is
// fixed when a context is made: a pbuffer's context shares with the context that was current
// when it was created.
BOOL wglShareLists(HGLRC first, HGLRC second);

// The GL extension string as a Windows driver reports it: GL's own names followed by the names
// of the WGL extensions this layer implements (including WGL_EXT_extensions_string). Null when
// no context is current.
const char* GetDriverExtensionString();

// The window's off-screen target (this layer's own addition). With the window's context current
// on `dc`: from now on that context draws into and reads from an image of its own, width x height
// (RGBA 8-8-8-8, 24-bit depth), instead of the window, so that the picture depends neither on
// the window's size nor on the screen; SwapBuffers still swaps the window. (0, 0) goes back to
// the window. FALSE when no such image can be made; the window then stays the target.
BOOL SetOffscreenTarget(HDC dc, int width, int height);

// --- WGL_ARB_extensions_string, WGL_EXT_swap_control ---------------------------------------
using PFNWGLGETEXTENSIONSSTRINGARBPROC = const char* (*)(HDC dc);
using PFNWGLSWAPINTERVALEXTPROC = BOOL (*)(int interval);

// --- WGL_ARB_pixel_format ------------------------------------------------------------------
using PFNWGLGETPIXELFORMATATTRIBIVARBPROC = BOOL (*)(HDC dc, int format, int layer, UINT count,
                                                      const int* attributes, int* values);
using PFNWGLGETPIXELFORMATATTRIBFVARBPROC = BOOL (*)(HDC dc, int format, int layer, UINT count,
                                                      const int* attributes, float* values);
using PFNWGLCHOOSEPIXELFORMATARBPROC = BOOL (*)(HDC dc, const int* intAttributes,
                                                 const float* floatAttributes, UINT maxFormats,
                                                 int* formats, UINT* numFormats);

// --- WGL_ARB_pbuffer -----------------------------------------------------------------------
using PFNWGLCREATEPBUFFERARBPROC = HPBUFFERARB (*)(HDC dc, int format, int width, int height,
                                                    const int* attributes);
using PFNWGLGETPBUFFERDCARBPROC = HDC (*)(HPBUFFERARB pbuffer);
using PFNWGLRELEASEPBUFFERDCARBPROC = int (*)(HPBUFFERARB pbuffer, HDC dc);
using PFNWGLDESTROYPBUFFERARBPROC = BOOL (*)(HPBUFFERARB pbuffer);
using PFNWGLQUERYPBUFFERARBPROC = BOOL (*)(HPBUFFERARB pbuffer, int attribute, int* value);

// --- WGL_ARB_render_texture ----------------------------------------------------------------
using PFNWGLBINDTEXIMAGEARBPROC = BOOL (*)(HPBUFFERARB pbuffer, int buffer);
using PFNWGLRELEASETEXIMAGEARBPROC = BOOL (*)(HPBUFFERARB pbuffer, int buffer);
using PFNWGLSETPBUFFERATTRIBARBPROC = BOOL (*)(HPBUFFERARB pbuffer, const int* attributes);

// --- WGL_ARB_make_current_read (not implemented by this layer; typed for the extension table) --
using PFNWGLMAKECONTEXTCURRENTARBPROC = BOOL (*)(HDC drawDC, HDC readDC, HGLRC context);
using PFNWGLGETCURRENTREADDCARBPROC = HDC (*)();

// --- GL_NV_vertex_array_range's WGL part (not implemented; typed for the extension table) -----
using PFNWGLALLOCATEMEMORYNVPROC = void* (*)(int size, float readFrequency, float writeFrequency,
                                            float priority);
using PFNWGLFREEMEMORYNVPROC = void (*)(void* pointer);

// Attribute names and values, as the extensions publish them.
constexpr int WGL_NUMBER_PIXEL_FORMATS_ARB = 0x2000;
constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
constexpr int WGL_ACCELERATION_ARB = 0x2003;
constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
constexpr int WGL_PIXEL_TYPE_ARB = 0x2013;
constexpr int WGL_COLOR_BITS_ARB = 0x2014;
constexpr int WGL_RED_BITS_ARB = 0x2015;
constexpr int WGL_GREEN_BITS_ARB = 0x2017;
constexpr int WGL_BLUE_BITS_ARB = 0x2019;
constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
constexpr int WGL_NO_ACCELERATION_ARB = 0x2025;
constexpr int WGL_GENERIC_ACCELERATION_ARB = 0x2026;
constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
constexpr int WGL_TYPE_RGBA_ARB = 0x202B;
constexpr int WGL_TYPE_COLORINDEX_ARB = 0x202C;
constexpr int WGL_DRAW_TO_PBUFFER_ARB = 0x202D;
constexpr int WGL_MAX_PBUFFER_PIXELS_ARB = 0x202E;
constexpr int WGL_MAX_PBUFFER_WIDTH_ARB = 0x202F;
constexpr int WGL_MAX_PBUFFER_HEIGHT_ARB = 0x2030;
constexpr int WGL_PBUFFER_LARGEST_ARB = 0x2033;
constexpr int WGL_PBUFFER_WIDTH_ARB = 0x2034;
constexpr int WGL_PBUFFER_HEIGHT_ARB = 0x2035;
constexpr int WGL_PBUFFER_LOST_ARB = 0x2036;
constexpr int WGL_BIND_TO_TEXTURE_RGB_ARB = 0x2070;
constexpr int WGL_BIND_TO_TEXTURE_RGBA_ARB = 0x2071;
constexpr int WGL_TEXTURE_FORMAT_ARB = 0x2072;
constexpr int WGL_TEXTURE_TARGET_ARB = 0x2073;
constexpr int WGL_MIPMAP_TEXTURE_ARB = 0x2074;
constexpr int WGL_TEXTURE_RGB_ARB = 0x2075;
constexpr int WGL_TEXTURE_RGBA_ARB = 0x2076;
constexpr int WGL_NO_TEXTURE_ARB = 0x2077;
constexpr int WGL_TEXTURE_CUBE_MAP_ARB = 0x2078;
constexpr int WGL_TEXTURE_1D_ARB = 0x2079;
constexpr int WGL_TEXTURE_2D_ARB = 0x207A;
constexpr int WGL_MIPMAP_LEVEL_ARB = 0x207B;
constexpr int WGL_CUBE_MAP_FACE_ARB = 0x207C;
constexpr int WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB = 0x207D;
constexpr int WGL_TEXTURE_CUBE_MAP_NEGATIVE_X_ARB = 0x207E;
constexpr int WGL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB = 0x207F;
constexpr int WGL_TEXTURE_CUBE_MAP_NEGATIVE_Y_ARB = 0x2080;
constexpr int WGL_TEXTURE_CUBE_MAP_POSITIVE_Z_ARB = 0x2081;
constexpr int WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB = 0x2082;
constexpr int WGL_FRONT_LEFT_ARB = 0x2083;
constexpr int WGL_FRONT_RIGHT_ARB = 0x2084;
constexpr int WGL_BACK_LEFT_ARB = 0x2085;
constexpr int WGL_BACK_RIGHT_ARB = 0x2086;
