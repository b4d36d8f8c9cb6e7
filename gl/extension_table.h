// The extension table: every extension the layer detects and every entry point it loads.
//
// Two kinds of X-macro lists, expanded by gl/extensions.h and gl/extensions.cpp into the flag and
// pointer declarations, their definitions, the loads and the resets, so that a name is written
// once.
//
//   EXT_PROCS_<extension>(X)   the entry points of one extension, in loading order:
//                              X(pointer type, GL/WGL function name)
//   EXT_ROWS(X)                the extensions, in the order InitExtensions tests them:
//                              X(rule, extension name, entry-point list)
//
// The rule says how a row is searched and loaded (the Detect* functions in extensions.cpp):
//   GL             found in the GL extension string; load the list when found
//   WGL            found by IsWGLExtensionSupported; load the list when found
//   EnvCombine     GL_EXT_texture_env_combine, or else GL_ARB_texture_env_combine: one flag
//   Texture3D      found: load glTexImage3DEXT; absent: load the core glTexImage3D into the same
//                  pointer, and the flag says whether that came back non-null
//   BlendEquation  the pointer shared with GL_EXT_blend_minmax (the row before) is loaded when
//                  either of the two is found
//
// An extension name here (GL_ARB_multitexture...) is also a macro of <GL/glext.h> (defined as 1),
// so a macro given to EXT_ROWS must use it only with # or ## (which do not expand it), never pass
// it on to another macro.
//
// The pointer types are those of <GL/glext.h> and platform/wgl.h, with one exception declared in
// gl/extensions.h (PFNGLDELETEOBJECTBUFFERATIPROC).
#pragma once

// --- Entry points per extension -------------------------------------------------------------

// The ARB function, although the extension tested is the EXT one.
#define EXT_PROCS_WGL_EXT_extensions_string(X)                     \
    X(PFNWGLGETEXTENSIONSSTRINGARBPROC, wglGetExtensionsStringARB)

// Only the float forms with 2 and 3 coordinates have pointers; another variant needs just one more
// X line, since declaration, definition, load and reset all come from this list. Every line but
// the last must end in a backslash with nothing after it, and a // comment inside the list would
// swallow the lines joined to it. A function name may stand in one list only, because each
// appearance defines a pointer of that name.
#define EXT_PROCS_GL_ARB_multitexture(X)                   \
    X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)       \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB) \
    X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB)   \
    X(PFNGLMULTITEXCOORD2FVARBPROC, glMultiTexCoord2fvARB) \
    X(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3fARB)   \
    X(PFNGLMULTITEXCOORD3FVARBPROC, glMultiTexCoord3fvARB)

// Both take a parameter name and one value, and differ only in the type of that value. The
// settings are a tessellation level and the modes for interpolating points and normals, so
// integers suffice for all of them and the float form is a convenience.
#define EXT_PROCS_GL_ATI_pn_triangles(X)           \
    X(PFNGLPNTRIANGLESIATIPROC, glPNTrianglesiATI) \
    X(PFNGLPNTRIANGLESFATIPROC, glPNTrianglesfATI)

// There are only vector forms because the main parameter is a 2x2 rotation matrix, passed as four
// values in one call. The two getters also answer which texture units can take a bump map, so a
// caller asks them before choosing the unit for the offset texture instead of assuming unit 0.
#define EXT_PROCS_GL_ATI_envmap_bumpmap(X)                           \
    X(PFNGLTEXBUMPPARAMETERIVATIPROC, glTexBumpParameterivATI)       \
    X(PFNGLTEXBUMPPARAMETERFVATIPROC, glTexBumpParameterfvATI)       \
    X(PFNGLGETTEXBUMPPARAMETERIVATIPROC, glGetTexBumpParameterivATI) \
    X(PFNGLGETTEXBUMPPARAMETERFVATIPROC, glGetTexBumpParameterfvATI)

// glDeleteObjectBufferATI is the older drivers' name of what glext.h calls glFreeObjectBufferATI.
#define EXT_PROCS_GL_ATI_vertex_array_object(X)                          \
    X(PFNGLNEWOBJECTBUFFERATIPROC, glNewObjectBufferATI)                 \
    X(PFNGLISOBJECTBUFFERATIPROC, glIsObjectBufferATI)                   \
    X(PFNGLUPDATEOBJECTBUFFERATIPROC, glUpdateObjectBufferATI)           \
    X(PFNGLGETOBJECTBUFFERFVATIPROC, glGetObjectBufferfvATI)             \
    X(PFNGLGETOBJECTBUFFERIVATIPROC, glGetObjectBufferivATI)             \
    X(PFNGLDELETEOBJECTBUFFERATIPROC, glDeleteObjectBufferATI)           \
    X(PFNGLARRAYOBJECTATIPROC, glArrayObjectATI)                         \
    X(PFNGLGETARRAYOBJECTFVATIPROC, glGetArrayObjectfvATI)               \
    X(PFNGLGETARRAYOBJECTIVATIPROC, glGetArrayObjectivATI)               \
    X(PFNGLVARIANTARRAYOBJECTATIPROC, glVariantArrayObjectATI)           \
    X(PFNGLGETVARIANTARRAYOBJECTFVATIPROC, glGetVariantArrayObjectfvATI) \
    X(PFNGLGETVARIANTARRAYOBJECTIVATIPROC, glGetVariantArrayObjectivATI)

// These draw with indices taken from an array set beforehand: glElementPointerATI names it, and
// the draw calls then take a count but no index pointer. The indices may live in a buffer made
// with the GL_ATI_vertex_array_object functions, yet the two rows are tested separately, so code
// that combines them must check both flags.
#define EXT_PROCS_GL_ATI_element_array(X)                            \
    X(PFNGLELEMENTPOINTERATIPROC, glElementPointerATI)               \
    X(PFNGLDRAWELEMENTARRAYATIPROC, glDrawElementArrayATI)           \
    X(PFNGLDRAWRANGEELEMENTARRAYATIPROC, glDrawRangeElementArrayATI)

// Two of the four names are WGL functions, but they belong to an extension announced in the GL
// string, so the row uses the GL rule and loads them along with the others. Memory from
// wglAllocateMemoryNV must go back through wglFreeMemoryNV, not free or delete. The usual order is
// to allocate, declare the range with glVertexArrayRangeNV, and flush before overwriting vertices
// that earlier draws may still be reading.
#define EXT_PROCS_GL_NV_vertex_array_range(X)                      \
    X(PFNGLFLUSHVERTEXARRAYRANGENVPROC, glFlushVertexArrayRangeNV) \
    X(PFNGLVERTEXARRAYRANGENVPROC, glVertexArrayRangeNV)           \
    X(PFNWGLALLOCATEMEMORYNVPROC, wglAllocateMemoryNV)             \
    X(PFNWGLFREEMEMORYNVPROC, wglFreeMemoryNV)

// The digit in an operation's name is its number of source arguments, and each argument brings
// three parameters: register, replication and modifier. glColorFragmentOp1ATI therefore takes 7
// parameters, Op2 takes 10 and Op3 takes 13; the alpha forms have one fewer, as they lack the
// destination mask. Operations are recorded between the begin and end calls for the shader bound
// at that time. glGenFragmentShadersATI returns the first of a run of names, while the delete call
// takes a single name, so a run of 3 needs three deletes.
#define EXT_PROCS_GL_ATI_fragment_shader(X)                                  \
    X(PFNGLGENFRAGMENTSHADERSATIPROC, glGenFragmentShadersATI)               \
    X(PFNGLBINDFRAGMENTSHADERATIPROC, glBindFragmentShaderATI)               \
    X(PFNGLDELETEFRAGMENTSHADERATIPROC, glDeleteFragmentShaderATI)           \
    X(PFNGLBEGINFRAGMENTSHADERATIPROC, glBeginFragmentShaderATI)             \
    X(PFNGLENDFRAGMENTSHADERATIPROC, glEndFragmentShaderATI)                 \
    X(PFNGLPASSTEXCOORDATIPROC, glPassTexCoordATI)                           \
    X(PFNGLSAMPLEMAPATIPROC, glSampleMapATI)                                 \
    X(PFNGLCOLORFRAGMENTOP1ATIPROC, glColorFragmentOp1ATI)                   \
    X(PFNGLCOLORFRAGMENTOP2ATIPROC, glColorFragmentOp2ATI)                   \
    X(PFNGLCOLORFRAGMENTOP3ATIPROC, glColorFragmentOp3ATI)                   \
    X(PFNGLALPHAFRAGMENTOP1ATIPROC, glAlphaFragmentOp1ATI)                   \
    X(PFNGLALPHAFRAGMENTOP2ATIPROC, glAlphaFragmentOp2ATI)                   \
    X(PFNGLALPHAFRAGMENTOP3ATIPROC, glAlphaFragmentOp3ATI)                   \
    X(PFNGLSETFRAGMENTSHADERCONSTANTATIPROC, glSetFragmentShaderConstantATI)

// Seven functions set state and six read it back. Constant colours have four components and need a
// vector form of glCombinerParameter, while single values such as the number of general combiners
// can use the scalar forms. The getters cover inputs and outputs of the general stages and inputs
// of the final one; what glCombinerParameter sets is read with the ordinary glGet calls. No getter
// has a scalar form because results are written through a pointer.
#define EXT_PROCS_GL_NV_register_combiners(X)                                            \
    X(PFNGLCOMBINERPARAMETERFVNVPROC, glCombinerParameterfvNV)                           \
    X(PFNGLCOMBINERPARAMETERFNVPROC, glCombinerParameterfNV)                             \
    X(PFNGLCOMBINERPARAMETERIVNVPROC, glCombinerParameterivNV)                           \
    X(PFNGLCOMBINERPARAMETERINVPROC, glCombinerParameteriNV)                             \
    X(PFNGLCOMBINERINPUTNVPROC, glCombinerInputNV)                                       \
    X(PFNGLCOMBINEROUTPUTNVPROC, glCombinerOutputNV)                                     \
    X(PFNGLFINALCOMBINERINPUTNVPROC, glFinalCombinerInputNV)                             \
    X(PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC, glGetCombinerInputParameterfvNV)           \
    X(PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC, glGetCombinerInputParameterivNV)           \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC, glGetCombinerOutputParameterfvNV)         \
    X(PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC, glGetCombinerOutputParameterivNV)         \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC, glGetFinalCombinerInputParameterfvNV) \
    X(PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC, glGetFinalCombinerInputParameterivNV)

// The eight glWeight functions differ only in element type: signed byte, short, int, float and
// double, then the three unsigned integers. Each takes a count and an array, so one call supplies
// all the weights of a vertex; glWeightPointerARB does the same for vertex arrays.
// glVertexBlendARB sets how many vertex units take part. When GL computes the last weight so that
// the sum is one, a caller using two units passes a single weight: 0.25 makes the other 0.75.
#define EXT_PROCS_GL_ARB_vertex_blend(X)             \
    X(PFNGLWEIGHTBVARBPROC, glWeightbvARB)           \
    X(PFNGLWEIGHTSVARBPROC, glWeightsvARB)           \
    X(PFNGLWEIGHTIVARBPROC, glWeightivARB)           \
    X(PFNGLWEIGHTFVARBPROC, glWeightfvARB)           \
    X(PFNGLWEIGHTDVARBPROC, glWeightdvARB)           \
    X(PFNGLWEIGHTUBVARBPROC, glWeightubvARB)         \
    X(PFNGLWEIGHTUSVARBPROC, glWeightusvARB)         \
    X(PFNGLWEIGHTUIVARBPROC, glWeightuivARB)         \
    X(PFNGLWEIGHTPOINTERARBPROC, glWeightPointerARB) \
    X(PFNGLVERTEXBLENDARBPROC, glVertexBlendARB)

// The stream calls go by component count (2, 3, 4), then type; normals have 3 components.
#define EXT_PROCS_GL_ATI_vertex_streams(X)                                 \
    X(PFNGLCLIENTACTIVEVERTEXSTREAMATIPROC, glClientActiveVertexStreamATI) \
    X(PFNGLVERTEXBLENDENVIATIPROC, glVertexBlendEnviATI)                   \
    X(PFNGLVERTEXBLENDENVFATIPROC, glVertexBlendEnvfATI)                   \
    X(PFNGLVERTEXSTREAM2SATIPROC, glVertexStream2sATI)                     \
    X(PFNGLVERTEXSTREAM2SVATIPROC, glVertexStream2svATI)                   \
    X(PFNGLVERTEXSTREAM2IATIPROC, glVertexStream2iATI)                     \
    X(PFNGLVERTEXSTREAM2IVATIPROC, glVertexStream2ivATI)                   \
    X(PFNGLVERTEXSTREAM2FATIPROC, glVertexStream2fATI)                     \
    X(PFNGLVERTEXSTREAM2FVATIPROC, glVertexStream2fvATI)                   \
    X(PFNGLVERTEXSTREAM2DATIPROC, glVertexStream2dATI)                     \
    X(PFNGLVERTEXSTREAM2DVATIPROC, glVertexStream2dvATI)                   \
    X(PFNGLVERTEXSTREAM3SATIPROC, glVertexStream3sATI)                     \
    X(PFNGLVERTEXSTREAM3SVATIPROC, glVertexStream3svATI)                   \
    X(PFNGLVERTEXSTREAM3IATIPROC, glVertexStream3iATI)                     \
    X(PFNGLVERTEXSTREAM3IVATIPROC, glVertexStream3ivATI)                   \
    X(PFNGLVERTEXSTREAM3FATIPROC, glVertexStream3fATI)                     \
    X(PFNGLVERTEXSTREAM3FVATIPROC, glVertexStream3fvATI)                   \
    X(PFNGLVERTEXSTREAM3DATIPROC, glVertexStream3dATI)                     \
    X(PFNGLVERTEXSTREAM3DVATIPROC, glVertexStream3dvATI)                   \
    X(PFNGLVERTEXSTREAM4SATIPROC, glVertexStream4sATI)                     \
    X(PFNGLVERTEXSTREAM4SVATIPROC, glVertexStream4svATI)                   \
    X(PFNGLVERTEXSTREAM4IATIPROC, glVertexStream4iATI)                     \
    X(PFNGLVERTEXSTREAM4IVATIPROC, glVertexStream4ivATI)                   \
    X(PFNGLVERTEXSTREAM4FATIPROC, glVertexStream4fATI)                     \
    X(PFNGLVERTEXSTREAM4FVATIPROC, glVertexStream4fvATI)                   \
    X(PFNGLVERTEXSTREAM4DATIPROC, glVertexStream4dATI)                     \
    X(PFNGLVERTEXSTREAM4DVATIPROC, glVertexStream4dvATI)                   \
    X(PFNGLNORMALSTREAM3BATIPROC, glNormalStream3bATI)                     \
    X(PFNGLNORMALSTREAM3BVATIPROC, glNormalStream3bvATI)                   \
    X(PFNGLNORMALSTREAM3SATIPROC, glNormalStream3sATI)                     \
    X(PFNGLNORMALSTREAM3SVATIPROC, glNormalStream3svATI)                   \
    X(PFNGLNORMALSTREAM3IATIPROC, glNormalStream3iATI)                     \
    X(PFNGLNORMALSTREAM3IVATIPROC, glNormalStream3ivATI)                   \
    X(PFNGLNORMALSTREAM3FATIPROC, glNormalStream3fATI)                     \
    X(PFNGLNORMALSTREAM3FVATIPROC, glNormalStream3fvATI)                   \
    X(PFNGLNORMALSTREAM3DATIPROC, glNormalStream3dATI)                     \
    X(PFNGLNORMALSTREAM3DVATIPROC, glNormalStream3dvATI)

// The largest list apart from the vertex streams, in groups: shader objects, instructions,
// symbols, values, bindings and queries. Instructions are recorded between the begin and end
// calls. glGenSymbolsEXT returns the first of a run of ids, so asking for 4 and getting 10 means
// 10 to 13. Invariants and local constants have one setter each because the type is an argument;
// variants change per vertex and have eight typed setters. Variants can also come from arrays,
// hence their pointer function, the enable and disable pair, and a pointer getter that the other
// two kinds do not have.
#define EXT_PROCS_GL_EXT_vertex_shader(X)                                    \
    X(PFNGLBEGINVERTEXSHADEREXTPROC, glBeginVertexShaderEXT)                 \
    X(PFNGLENDVERTEXSHADEREXTPROC, glEndVertexShaderEXT)                     \
    X(PFNGLBINDVERTEXSHADEREXTPROC, glBindVertexShaderEXT)                   \
    X(PFNGLGENVERTEXSHADERSEXTPROC, glGenVertexShadersEXT)                   \
    X(PFNGLDELETEVERTEXSHADEREXTPROC, glDeleteVertexShaderEXT)               \
    X(PFNGLSHADEROP1EXTPROC, glShaderOp1EXT)                                 \
    X(PFNGLSHADEROP2EXTPROC, glShaderOp2EXT)                                 \
    X(PFNGLSHADEROP3EXTPROC, glShaderOp3EXT)                                 \
    X(PFNGLSWIZZLEEXTPROC, glSwizzleEXT)                                     \
    X(PFNGLWRITEMASKEXTPROC, glWriteMaskEXT)                                 \
    X(PFNGLINSERTCOMPONENTEXTPROC, glInsertComponentEXT)                     \
    X(PFNGLEXTRACTCOMPONENTEXTPROC, glExtractComponentEXT)                   \
    X(PFNGLGENSYMBOLSEXTPROC, glGenSymbolsEXT)                               \
    X(PFNGLSETINVARIANTEXTPROC, glSetInvariantEXT)                           \
    X(PFNGLSETLOCALCONSTANTEXTPROC, glSetLocalConstantEXT)                   \
    X(PFNGLVARIANTBVEXTPROC, glVariantbvEXT)                                 \
    X(PFNGLVARIANTSVEXTPROC, glVariantsvEXT)                                 \
    X(PFNGLVARIANTIVEXTPROC, glVariantivEXT)                                 \
    X(PFNGLVARIANTFVEXTPROC, glVariantfvEXT)                                 \
    X(PFNGLVARIANTDVEXTPROC, glVariantdvEXT)                                 \
    X(PFNGLVARIANTUBVEXTPROC, glVariantubvEXT)                               \
    X(PFNGLVARIANTUSVEXTPROC, glVariantusvEXT)                               \
    X(PFNGLVARIANTUIVEXTPROC, glVariantuivEXT)                               \
    X(PFNGLVARIANTPOINTEREXTPROC, glVariantPointerEXT)                       \
    X(PFNGLENABLEVARIANTCLIENTSTATEEXTPROC, glEnableVariantClientStateEXT)   \
    X(PFNGLDISABLEVARIANTCLIENTSTATEEXTPROC, glDisableVariantClientStateEXT) \
    X(PFNGLBINDLIGHTPARAMETEREXTPROC, glBindLightParameterEXT)               \
    X(PFNGLBINDMATERIALPARAMETEREXTPROC, glBindMaterialParameterEXT)         \
    X(PFNGLBINDTEXGENPARAMETEREXTPROC, glBindTexGenParameterEXT)             \
    X(PFNGLBINDTEXTUREUNITPARAMETEREXTPROC, glBindTextureUnitParameterEXT)   \
    X(PFNGLBINDPARAMETEREXTPROC, glBindParameterEXT)                         \
    X(PFNGLISVARIANTENABLEDEXTPROC, glIsVariantEnabledEXT)                   \
    X(PFNGLGETVARIANTBOOLEANVEXTPROC, glGetVariantBooleanvEXT)               \
    X(PFNGLGETVARIANTINTEGERVEXTPROC, glGetVariantIntegervEXT)               \
    X(PFNGLGETVARIANTFLOATVEXTPROC, glGetVariantFloatvEXT)                   \
    X(PFNGLGETVARIANTPOINTERVEXTPROC, glGetVariantPointervEXT)               \
    X(PFNGLGETINVARIANTBOOLEANVEXTPROC, glGetInvariantBooleanvEXT)           \
    X(PFNGLGETINVARIANTINTEGERVEXTPROC, glGetInvariantIntegervEXT)           \
    X(PFNGLGETINVARIANTFLOATVEXTPROC, glGetInvariantFloatvEXT)               \
    X(PFNGLGETLOCALCONSTANTBOOLEANVEXTPROC, glGetLocalConstantBooleanvEXT)   \
    X(PFNGLGETLOCALCONSTANTINTEGERVEXTPROC, glGetLocalConstantIntegervEXT)   \
    X(PFNGLGETLOCALCONSTANTFLOATVEXTPROC, glGetLocalConstantFloatvEXT)

// The two work as a pair around a group of draws. glLockArraysEXT(0, 24) promises that vertices 0
// to 23 of the enabled arrays will not change, which lets the driver transform them once and reuse
// them in several passes. Array contents in that range must stay untouched until the unlock call,
// or the passes may draw with stale vertices.
#define EXT_PROCS_GL_EXT_compiled_vertex_array(X)  \
    X(PFNGLLOCKARRAYSEXTPROC, glLockArraysEXT)     \
    X(PFNGLUNLOCKARRAYSEXTPROC, glUnlockArraysEXT)

// Loaded from glTexImage3D, the OpenGL 1.2 name, when the extension is absent.
#define EXT_PROCS_GL_EXT_texture3D(X)          \
    X(PFNGLTEXIMAGE3DEXTPROC, glTexImage3DEXT)

// Although this is a WGL extension, its row uses the GL rule, so the name is looked for in the GL
// extension string and not through IsWGLExtensionSupported. The interval counts vertical retraces
// per buffer swap: 1 ties swaps to the refresh, 2 halves the rate, and 0 stops the waiting. It
// applies to the current context's window, so a context must be current when it is called.
#define EXT_PROCS_WGL_EXT_swap_control(X)            \
    X(PFNWGLSWAPINTERVALEXTPROC, wglSwapIntervalEXT)

// These calls move compressed data but bring no specific format with them; the S3TC formats come
// from GL_EXT_texture_compression_s3tc, which has a row of its own without entry points. Uploading
// such textures therefore needs both flags. The caller passes the data size in bytes, counted in
// whole 4x4 blocks: a 5x5 DXT1 image takes 2x2 blocks of 8 bytes, or 32 bytes.
// glGetCompressedTexImageARB writes a whole level, so its buffer must be sized from the level's
// compressed size first.
#define EXT_PROCS_GL_ARB_texture_compression(X)                          \
    X(PFNGLCOMPRESSEDTEXIMAGE1DARBPROC, glCompressedTexImage1DARB)       \
    X(PFNGLCOMPRESSEDTEXIMAGE2DARBPROC, glCompressedTexImage2DARB)       \
    X(PFNGLCOMPRESSEDTEXIMAGE3DARBPROC, glCompressedTexImage3DARB)       \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC, glCompressedTexSubImage1DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC, glCompressedTexSubImage2DARB) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC, glCompressedTexSubImage3DARB) \
    X(PFNGLGETCOMPRESSEDTEXIMAGEARBPROC, glGetCompressedTexImageARB)

// One call sets four factors, source and destination for colour and then for alpha, where
// glBlendFunc uses one pair for both. This matters when destination alpha is kept: drawing alpha
// 0.5 over alpha 0.5 with the usual source-alpha pair stores 0.5, while a source factor of one for
// alpha alone stores 0.75, the true coverage.
#define EXT_PROCS_GL_EXT_blend_func_separate(X)              \
    X(PFNGLBLENDFUNCSEPARATEEXTPROC, glBlendFuncSeparateEXT)

// Shared by GL_EXT_blend_minmax and GL_EXT_blend_subtract.
#define EXT_PROCS_blend_equation(X)                  \
    X(PFNGLBLENDEQUATIONEXTPROC, glBlendEquationEXT)

// The first row under the WGL rule, and so dependent on the string function loaded by the first
// row of the table. Windows hands out these addresses only while a context is current, and a
// window's pixel format can be set just once; a program that wants to pick its format this way
// first needs a context on another window. The attribute lists given to wglChoosePixelFormatARB
// end with a zero, whereas the two query functions take a count.
#define EXT_PROCS_WGL_ARB_pixel_format(X)                                \
    X(PFNWGLGETPIXELFORMATATTRIBIVARBPROC, wglGetPixelFormatAttribivARB) \
    X(PFNWGLGETPIXELFORMATATTRIBFVARBPROC, wglGetPixelFormatAttribfvARB) \
    X(PFNWGLCHOOSEPIXELFORMATARBPROC, wglChoosePixelFormatARB)

// The order of use is create, get the device context, render, release that context, destroy.
// Creation needs a pixel format that allows drawing to pbuffers, which is found with the
// WGL_ARB_pixel_format functions, so both flags matter. The device context must go back through
// wglReleasePbufferDCARB and not ReleaseDC. The query function reports the size really granted and
// whether a display mode change has lost the contents, in which case the buffer has to be created
// again.
#define EXT_PROCS_WGL_ARB_pbuffer(X)                         \
    X(PFNWGLCREATEPBUFFERARBPROC, wglCreatePbufferARB)       \
    X(PFNWGLGETPBUFFERDCARBPROC, wglGetPbufferDCARB)         \
    X(PFNWGLRELEASEPBUFFERDCARBPROC, wglReleasePbufferDCARB) \
    X(PFNWGLDESTROYPBUFFERARBPROC, wglDestroyPbufferARB)     \
    X(PFNWGLQUERYPBUFFERARBPROC, wglQueryPbufferARB)

// wglMakeContextCurrentARB takes separate device contexts for drawing and reading, so a copy can
// take its pixels from a pbuffer while drawing goes to the window. wglGetCurrentReadDCARB returns
// the reading one; plain wglGetCurrentDC returns the drawing one. Code that switches for a while
// must save and restore both.
#define EXT_PROCS_WGL_ARB_make_current_read(X)                   \
    X(PFNWGLMAKECONTEXTCURRENTARBPROC, wglMakeContextCurrentARB) \
    X(PFNWGLGETCURRENTREADDCARBPROC, wglGetCurrentReadDCARB)

// These work on pbuffer handles, so they are of use only together with the WGL_ARB_pbuffer list.
// Binding makes the pbuffer's colour buffer the image of the current texture without a copy; it
// must be released before the pbuffer is drawn to again. wglSetPbufferAttribARB chooses the mipmap
// level or cube face that later drawing goes to, so filling a cube map takes six such switches.
#define EXT_PROCS_WGL_ARB_render_texture(X)                  \
    X(PFNWGLBINDTEXIMAGEARBPROC, wglBindTexImageARB)         \
    X(PFNWGLRELEASETEXIMAGEARBPROC, wglReleaseTexImageARB)   \
    X(PFNWGLSETPBUFFERATTRIBARBPROC, wglSetPbufferAttribARB)

// glProgramStringARB loads text into the program bound to its target, so the order is generate,
// bind, then load. The length is passed explicitly and does not count a terminating NUL. These
// functions carry no parameter setters, so constants must be written into the program text or get
// their own X lines here. GL_ARB_vertex_program uses the same five functions; a row for it would
// have to share this list's pointers, as the two blend rows do, and not name them a second time.
#define EXT_PROCS_GL_ARB_fragment_program(X)             \
    X(PFNGLPROGRAMSTRINGARBPROC, glProgramStringARB)     \
    X(PFNGLBINDPROGRAMARBPROC, glBindProgramARB)         \
    X(PFNGLDELETEPROGRAMSARBPROC, glDeleteProgramsARB)   \
    X(PFNGLGENPROGRAMSARBPROC, glGenProgramsARB)         \
    X(PFNGLGETPROGRAMIVARBPROC, glGetProgramivARB)

// The extension's own three, then the OpenGL 1.5 query functions it times with.
#define EXT_PROCS_GL_ARB_timer_query(X)                      \
    X(PFNGLQUERYCOUNTERPROC, glQueryCounter)                 \
    X(PFNGLGETQUERYOBJECTI64VPROC, glGetQueryObjecti64v)     \
    X(PFNGLGETQUERYOBJECTUI64VPROC, glGetQueryObjectui64v)   \
    X(PFNGLGENQUERIESPROC, glGenQueries)                     \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries)               \
    X(PFNGLBEGINQUERYPROC, glBeginQuery)                     \
    X(PFNGLENDQUERYPROC, glEndQuery)                         \
    X(PFNGLGETQUERYOBJECTIVPROC, glGetQueryObjectiv)

// No entry points.
#define EXT_NO_PROCS(X)

// The extensions in detection order. WGL_EXT_extensions_string comes first: the WGL rows are
// searched in the string its entry point returns. The last two rows came later: the water's
// second fragment path and the per-pass timers.
#define EXT_ROWS(X)                                                                 \
    X(GL, WGL_EXT_extensions_string, EXT_PROCS_WGL_EXT_extensions_string)           \
    X(GL, GL_ARB_multitexture, EXT_PROCS_GL_ARB_multitexture)                       \
    X(GL, GL_ARB_texture_cube_map, EXT_NO_PROCS)                                    \
    X(GL, GL_ARB_texture_env_crossbar, EXT_NO_PROCS)                                \
    X(GL, GL_ARB_texture_env_add, EXT_NO_PROCS)                                     \
    X(EnvCombine, GL_EXT_texture_env_combine, EXT_NO_PROCS)                         \
    X(GL, GL_ARB_texture_env_dot3, EXT_NO_PROCS)                                    \
    X(GL, GL_EXT_texture_env_dot3, EXT_NO_PROCS)                                    \
    X(GL, GL_EXT_packed_pixels, EXT_NO_PROCS)                                       \
    X(GL, GL_EXT_texture_compression_s3tc, EXT_NO_PROCS)                            \
    X(GL, GL_EXT_texture_edge_clamp, EXT_NO_PROCS)                                  \
    X(GL, GL_EXT_texture_lod_bias, EXT_NO_PROCS)                                    \
    X(GL, GL_EXT_texture_filter_anisotropic, EXT_NO_PROCS)                          \
    X(GL, GL_EXT_stencil_wrap, EXT_NO_PROCS)                                        \
    X(GL, GL_ATI_texture_mirror_once, EXT_NO_PROCS)                                 \
    X(GL, GL_ATIX_texture_env_route, EXT_NO_PROCS)                                  \
    X(GL, GL_ATIX_texture_env_combine3, EXT_NO_PROCS)                               \
    X(GL, GL_NV_texture_env_combine4, EXT_NO_PROCS)                                 \
    X(GL, GL_SGIS_generate_mipmap, EXT_NO_PROCS)                                    \
    X(GL, GL_ATI_pn_triangles, EXT_PROCS_GL_ATI_pn_triangles)                       \
    X(GL, GL_ATI_envmap_bumpmap, EXT_PROCS_GL_ATI_envmap_bumpmap)                   \
    X(GL, GL_ATI_vertex_array_object, EXT_PROCS_GL_ATI_vertex_array_object)         \
    X(GL, GL_ATI_element_array, EXT_PROCS_GL_ATI_element_array)                     \
    X(GL, GL_NV_vertex_array_range, EXT_PROCS_GL_NV_vertex_array_range)             \
    X(GL, GL_ATI_fragment_shader, EXT_PROCS_GL_ATI_fragment_shader)                 \
    X(GL, GL_NV_register_combiners, EXT_PROCS_GL_NV_register_combiners)             \
    X(GL, GL_ARB_vertex_blend, EXT_PROCS_GL_ARB_vertex_blend)                       \
    X(GL, GL_ATI_vertex_streams, EXT_PROCS_GL_ATI_vertex_streams)                   \
    X(GL, GL_EXT_vertex_shader, EXT_PROCS_GL_EXT_vertex_shader)                     \
    X(GL, GL_EXT_compiled_vertex_array, EXT_PROCS_GL_EXT_compiled_vertex_array)     \
    X(Texture3D, GL_EXT_texture3D, EXT_PROCS_GL_EXT_texture3D)                      \
    X(GL, WGL_EXT_swap_control, EXT_PROCS_WGL_EXT_swap_control)                     \
    X(GL, GL_ARB_texture_compression, EXT_PROCS_GL_ARB_texture_compression)         \
    X(GL, GL_EXT_blend_func_separate, EXT_PROCS_GL_EXT_blend_func_separate)         \
    X(GL, GL_EXT_blend_minmax, EXT_NO_PROCS)                                        \
    X(BlendEquation, GL_EXT_blend_subtract, EXT_PROCS_blend_equation)               \
    X(WGL, WGL_ARB_pixel_format, EXT_PROCS_WGL_ARB_pixel_format)                    \
    X(WGL, WGL_ARB_pbuffer, EXT_PROCS_WGL_ARB_pbuffer)                              \
    X(WGL, WGL_ARB_make_current_read, EXT_PROCS_WGL_ARB_make_current_read)          \
    X(WGL, WGL_ARB_render_texture, EXT_PROCS_WGL_ARB_render_texture)              \
    X(GL, GL_ARB_fragment_program, EXT_PROCS_GL_ARB_fragment_program)             \
    X(GL, GL_ARB_timer_query, EXT_PROCS_GL_ARB_timer_query)
