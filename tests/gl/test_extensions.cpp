// The extension layer against scripted drivers: the GL string comes from the recording GL, the
// WGL string and the WGL entry points from the fake platform, GL entry points from the
// recording GL's stubs.
#include "gl/extensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "image/upload_capabilities.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/recording_gl.h"
#include "tests/support/recording_gl_drivers.h"

namespace {

// An arbitrary non-null handle that the tests only pass along and compare, never use as a real
// device context.
const HDC kDC = reinterpret_cast<HDC>(std::uintptr_t{0x5dc});

// A wglGetExtensionsStringARB of the test's own, to see when and for which DC it is called.
int s_wglStringCalls = 0;
// Holds the DC of the latest call only.
HDC s_wglStringDC = nullptr;
// Null plays a driver whose entry point exists but gives no string.
const char* s_wglStringAnswer = nullptr;
// The layer calls this through a plain function pointer, so it can carry no state of its own; the
// counters live in file-level variables that Clean sets back.
const char* CountingWGLString(HDC dc) {
    ++s_wglStringCalls;
    s_wglStringDC = dc;
    return s_wglStringAnswer;
}

// A name that is not in the table fails the test at once, so a misspelling here is not mistaken
// for an entry point that did not load.
bool Loaded(const char* name) {
    for (const ExtensionEntryPoint& point : ExtensionEntryPoints()) {
        if (std::string(point.name) == name) return point.loaded;
    }
    ADD_FAILURE() << "no entry point " << name;
    return false;
}

// Puts one blank between words and none at the ends: "a" and "b" give "a b".
std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The extension layer keeps its flags, pointers and strings in global state, so each test starts
// with Clean and ends with a reset. Tests that loop over a table have to clean up between rows
// themselves, or a row would see the strings cached by the one before.
class Extensions : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    // Leaves no flags or cached strings behind for other suites.
    void TearDown() override { ResetExtensionsForTesting(); }

    // A fresh platform, GL and layer; also run between the cases of a table.
    static void Clean() {
        fake::Reset();
        recgl::Reset();
        ResetExtensionsForTesting();
        // The resolver is installed after the resets, so that they cannot undo it, and before any
        // InitExtensions, which looks up its entry points through it.
        fake::SetProcResolver(&recgl::GetProcAddress);
        s_wglStringCalls = 0;
        s_wglStringDC = nullptr;
        s_wglStringAnswer = nullptr;
    }

    // Only sets what the driver will answer. It has no effect on a string that the layer has
    // already cached.
    static void SetDriver(const std::string& gl, const char* wgl) {
        recgl::SetString(GL_EXTENSIONS, gl.c_str());
        fake::SetWGLExtensionString(wgl);
    }
    // Replaces the fake's WGL string even when the caller passes none. A test that wants the
    // fake's default string has to call InitExtensions directly.
    static void Init(const std::string& gl, const char* wgl = "") {
        SetDriver(gl, wgl);
        InitExtensions(kDC);
    }
};

// --- The whole-word search -------------------------------------------------------------------

TEST_F(Extensions, FindsOnlyWholeWords) {
    struct Case {
        const char* list;
        const char* name;
        bool found;
    };
    // The second row is the one that catches a search giving up too early: "GL_EXT_texture" first
    // matches at offset 0, where "3D" follows, and the whole word starts only at offset 17. The
    // search has to go on after a partial match.
    const Case cases[] = {
        {"GL_EXT_texture3D", "GL_EXT_texture", false},                // only as a prefix
        {"GL_EXT_texture3D GL_EXT_texture", "GL_EXT_texture", true},  // prefix first, word later
        {"GL_EXT_texture3D GL_EXT_texture GL_EXT_bgra", "GL_EXT_texture", true},
        {"WGL_ARB_render_texture", "GL_ARB_render_texture", false},   // only as a suffix
        {"GL_ARB_texture_env_combine GL_EXT_bgra", "GL_ARB_texture_env_combine", true},  // first
        {"GL_EXT_bgra GL_ARB_texture_env_combine", "GL_ARB_texture_env_combine", true},  // last
        {"GL_EXT_bgra GL_ARB_texture_env_combine ", "GL_ARB_texture_env_combine", true},
        {"GL_ARB_texture_env_combine", "GL_ARB_texture_env_combine", true},  // the only word
        {"GL_EXT_bgra  GL_EXT_abgr", "GL_EXT_abgr", true},            // two blanks between
        {"GL_EXT_abg", "GL_EXT_abgr", false},                         // name longer than the list
        {"", "GL_EXT_abgr", false},
    };
    for (const Case& c : cases) {
        // Without this reset every row after the first would be searched in the first row's
        // string.
        ResetExtensionsForTesting();
        recgl::SetString(GL_EXTENSIONS, c.list);
        EXPECT_EQ(IsExtensionSupported(c.name), c.found)
            << '"' << c.name << "\" in \"" << c.list << '"';
    }
}

TEST_F(Extensions, EmptyOrBlankNamesAreNeverFoundAndFetchNoString) {
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_bgra GL_EXT_abgr");
    // The flag and the pointer are set by hand so that a WGL search could fetch the WGL string;
    // the zero count below then shows that the name was rejected earlier, not that there was
    // nothing to call.
    ext::has_WGL_EXT_extensions_string = true;
    ext::wglGetExtensionsStringARB = &CountingWGLString;
    s_wglStringAnswer = "GL_EXT_bgra GL_EXT_abgr";
    // The second name occurs letter for letter in both strings, yet must not be found: a name
    // containing a blank is not one word.
    for (const char* name : {"", "GL_EXT_bgra GL_EXT_abgr", " GL_EXT_bgra", "GL_EXT_bgra "}) {
        EXPECT_FALSE(IsExtensionSupported(name)) << '"' << name << '"';
        EXPECT_FALSE(IsWGLExtensionSupported(kDC, name)) << '"' << name << '"';
    }
    EXPECT_EQ(recgl::Count("glGetString"), 0);
    EXPECT_EQ(s_wglStringCalls, 0);
}

TEST_F(Extensions, GLStringIsFetchedOnceAndKept) {
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_bgra");
    EXPECT_TRUE(IsExtensionSupported("GL_EXT_bgra"));
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_abgr");  // the driver's answer changes: not seen
    EXPECT_FALSE(IsExtensionSupported("GL_EXT_abgr"));
    EXPECT_TRUE(IsExtensionSupported("GL_EXT_bgra"));
    // The WGL flag is clear here, so this search falls back to the GL string. It uses the same
    // cached copy, which is why the count below is still one.
    EXPECT_FALSE(IsWGLExtensionSupported(kDC, "GL_EXT_abgr"));
    EXPECT_EQ(recgl::Count("glGetString"), 1);
}

// A null answer is remembered just like a string. One search made too early, before a context is
// current, therefore makes all GL extensions look absent until the layer is reset.
TEST_F(Extensions, StringMissingAtTheFirstSearchIsNotFetchedAgain) {
    recgl::SetString(GL_EXTENSIONS, nullptr);  // no current context
    EXPECT_FALSE(IsExtensionSupported("GL_EXT_bgra"));
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_bgra");
    EXPECT_FALSE(IsExtensionSupported("GL_EXT_bgra"));
    EXPECT_EQ(recgl::Count("glGetString"), 1);
}

// --- Which string a WGL search reads ---------------------------------------------------------

TEST_F(Extensions, WGLSearchReadsTheWGLStringOnlyWhenItCanBeHad) {
    // None leaves the pointer null, while ReturnsNull installs a function that answers null; the
    // layer must fall back to the GL string in both cases, but only the second costs a call.
    enum class Pointer { None, ReturnsNull, ReturnsString };
    struct Case {
        const char* what;
        bool flag;
        Pointer pointer;
        bool searchesWGL;
        int fetches;
    };
    // The fetch count covers the two searches made for each row. In the last row it is 1, not 2,
    // so a null answer from the WGL entry point is not asked for again.
    const Case cases[] = {
        {"flag clear", false, Pointer::ReturnsString, false, 0},
        {"flag set", true, Pointer::ReturnsString, true, 1},
        {"flag set, no entry point", true, Pointer::None, false, 0},
        {"flag set, entry point returns null", true, Pointer::ReturnsNull, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        // Each string holds a name that the other lacks: WGL_ARB_pixel_format is only in the GL
        // string and WGL_ARB_pbuffer only in the WGL one. The two opposite expectations below thus
        // show which string was read, and that the two are never merged.
        recgl::SetString(GL_EXTENSIONS, "GL_ARB_multitexture WGL_ARB_pixel_format");
        ext::has_WGL_EXT_extensions_string = c.flag;
        if (c.pointer != Pointer::None) ext::wglGetExtensionsStringARB = &CountingWGLString;
        s_wglStringAnswer = c.pointer == Pointer::ReturnsString ? "WGL_ARB_pbuffer" : nullptr;

        EXPECT_EQ(IsWGLExtensionSupported(kDC, "WGL_ARB_pbuffer"), c.searchesWGL);
        EXPECT_EQ(IsWGLExtensionSupported(kDC, "WGL_ARB_pixel_format"), !c.searchesWGL);
        EXPECT_EQ(s_wglStringCalls, c.fetches);
        // In rows without a fetch the recorded DC is still null, so there is nothing to compare.
        if (c.fetches > 0) {
            EXPECT_EQ(s_wglStringDC, kDC);
        }
    }
}

// --- InitExtensions, row by row --------------------------------------------------------------

TEST_F(Extensions, WGLRowsAreSearchedWhereRowOneSays) {
    // The expected values follow from the first flag: it decides which one of the two strings is
    // searched for the other four. In the last row WGL_ARB_pbuffer is listed in the GL string and
    // still counts as absent, because the WGL string is in use and does not name it.
    struct Case {
        const char* gl;
        const char* wgl;
        bool extensionsString;  // row 1
        bool pixelFormat, pbuffer, makeCurrentRead, renderTexture;  // rows 37 to 40
    };
    const Case cases[] = {
        // No WGL_EXT_extensions_string: all four in the GL string; the WGL string is ignored.
        {"GL_ARB_multitexture WGL_ARB_pbuffer WGL_ARB_render_texture",
         "WGL_ARB_pixel_format WGL_ARB_make_current_read", false, false, true, false, true},
        // Row 1 tests the EXT name; the ARB one does not count.
        {"WGL_ARB_extensions_string WGL_ARB_pbuffer", "WGL_ARB_render_texture", false, false,
         true, false, false},
        // With it: the WGL string only.
        {"WGL_EXT_extensions_string WGL_ARB_pbuffer", "WGL_ARB_pixel_format WGL_ARB_render_texture",
         true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl);
        Clean();
        Init(c.gl, c.wgl);
        EXPECT_EQ(ext::has_WGL_EXT_extensions_string, c.extensionsString);
        EXPECT_EQ(ext::wglGetExtensionsStringARB != nullptr, c.extensionsString);
        // One fetch serves all the WGL rows of a single InitExtensions.
        EXPECT_EQ(fake::CountCalls("wglGetExtensionsStringARB"), c.extensionsString ? 1 : 0);
        EXPECT_EQ(ext::has_WGL_ARB_pixel_format, c.pixelFormat);
        EXPECT_EQ(ext::has_WGL_ARB_pbuffer, c.pbuffer);
        EXPECT_EQ(ext::has_WGL_ARB_make_current_read, c.makeCurrentRead);
        EXPECT_EQ(ext::has_WGL_ARB_render_texture, c.renderTexture);
        // Pointers follow their flags (these WGL functions are all implemented by the fake).
        EXPECT_EQ(ext::wglChoosePixelFormatARB != nullptr, c.pixelFormat);
        EXPECT_EQ(ext::wglCreatePbufferARB != nullptr, c.pbuffer);
        EXPECT_EQ(ext::wglBindTexImageARB != nullptr, c.renderTexture);
    }
}

TEST_F(Extensions, EnvCombineFlagIsSetByEitherName) {
    struct Case {
        const char* gl;
        bool flag;
    };
    // The last row has names that differ only in vendor prefix or trailing digit; they must not
    // set the flag.
    const Case cases[] = {
        {"GL_EXT_texture_env_combine", true},
        {"GL_ARB_texture_env_combine", true},
        {"GL_EXT_texture_env_combine GL_ARB_texture_env_combine", true},
        {"GL_NV_texture_env_combine4 GL_ATIX_texture_env_combine3", false},
    };
    for (const Case& c : cases) {
        Clean();
        Init(c.gl);
        EXPECT_EQ(ext::has_GL_EXT_texture_env_combine, c.flag) << c.gl;
    }
}

// The flag and the pointer can disagree. When the extension is listed but its entry point is
// missing, the core function is not tried: the flag stays true and the pointer null. Only when the
// extension is not listed does the core function decide both.
TEST_F(Extensions, Texture3DFallsBackToTheCoreFunction) {
    struct Case {
        const char* what;
        const char* gl;
        const char* missingProc;  // null: every entry point resolves
        bool flag;
        const char* loadedFrom;   // null: the pointer stays null
    };
    const Case cases[] = {
        {"extension present", "GL_EXT_texture3D", nullptr, true, "glTexImage3DEXT"},
        {"extension present, its entry point missing", "GL_EXT_texture3D", "glTexImage3DEXT", true,
         nullptr},
        {"extension absent, core function present", "GL_EXT_texture", nullptr, true,
         "glTexImage3D"},
        {"extension absent, core function missing", "GL_EXT_texture", "glTexImage3D", false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        // Has to come after Clean and before Init, which is when the entry points are resolved.
        if (c.missingProc != nullptr) recgl::SetMissingProc(c.missingProc);
        Init(c.gl);
        EXPECT_EQ(ext::has_GL_EXT_texture3D, c.flag);
        // One pointer serves both names, so a non-null check would not tell them apart. Comparing
        // with the stub's address shows whether glTexImage3DEXT or the core glTexImage3D was
        // loaded into it.
        const PROC expected = c.loadedFrom ? recgl::GetProcAddress(c.loadedFrom) : nullptr;
        EXPECT_EQ(reinterpret_cast<PROC>(ext::glTexImage3DEXT), expected);
    }
}

// Despite its WGL name, this extension is looked up in the GL string even while a WGL string is
// available. The second half lists it in the WGL string only, and it is not found.
TEST_F(Extensions, SwapControlIsSearchedInTheGLString) {
    Init("WGL_EXT_extensions_string WGL_EXT_swap_control", "WGL_ARB_pbuffer");
    EXPECT_TRUE(ext::has_WGL_EXT_swap_control);
    EXPECT_NE(ext::wglSwapIntervalEXT, nullptr);

    // Starts over, since the strings and the flag from the first half would otherwise still be in
    // place.
    Clean();
    Init("WGL_EXT_extensions_string", "WGL_EXT_swap_control");
    EXPECT_FALSE(ext::has_WGL_EXT_swap_control);
    EXPECT_EQ(ext::wglSwapIntervalEXT, nullptr);
}

// Two extensions share the one entry point glBlendEquationEXT, so either flag is enough to load
// it, while each flag still reports only its own name.
TEST_F(Extensions, BlendEquationIsLoadedForMinmaxOrSubtract) {
    struct Case {
        const char* gl;
        bool minmax, subtract, loaded;
    };
    const Case cases[] = {
        {"GL_EXT_blend_minmax", true, false, true},
        {"GL_EXT_blend_subtract", false, true, true},
        {"GL_EXT_blend_minmax GL_EXT_blend_subtract", true, true, true},
        {"GL_EXT_blend_func_separate GL_EXT_blend_color", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl);
        Clean();
        Init(c.gl);
        EXPECT_EQ(ext::has_GL_EXT_blend_minmax, c.minmax);
        EXPECT_EQ(ext::has_GL_EXT_blend_subtract, c.subtract);
        EXPECT_EQ(ext::glBlendEquationEXT != nullptr, c.loaded);
    }
}

// A flag says that the driver lists the extension, not that each of its functions can be called.
// One missing function leaves only its own pointer null: glMultiTexCoord2fARB still loads although
// glActiveTextureARB does not. Code that calls through a pointer has to check that pointer.
TEST_F(Extensions, FoundExtensionKeepsItsFlagWhenAnEntryPointIsMissing) {
    recgl::SetMissingProc("glActiveTextureARB");
    recgl::SetMissingProc("glSampleMapATI");
    Init("GL_ARB_multitexture GL_ATI_fragment_shader");
    EXPECT_TRUE(ext::has_GL_ARB_multitexture);
    EXPECT_TRUE(ext::has_GL_ATI_fragment_shader);
    EXPECT_EQ(ext::glActiveTextureARB, nullptr);
    EXPECT_EQ(ext::glSampleMapATI, nullptr);
    EXPECT_NE(ext::glMultiTexCoord2fARB, nullptr);
    EXPECT_NE(ext::glPassTexCoordATI, nullptr);
}

// The upload is told S3TC only when both compression extensions are there, and gets the entry
// point as loaded (null included); a reset takes it back.
TEST_F(Extensions, InitHandsTheUploadItsCapabilities) {
    // The middle row has the entry point but no S3TC, and the last has S3TC but no entry point.
    // TakesS3TC must be false for both, as it needs the two together.
    const struct {
        const char* gl;
        bool missingEntryPoint;
        bool s3tc, entryPoint;
    } drivers[] = {
        {"", false, false, false},
        {"GL_EXT_texture_compression_s3tc", false, false, false},
        {"GL_ARB_texture_compression", false, false, true},
        {"GL_ARB_texture_compression GL_EXT_texture_compression_s3tc", false, true, true},
        {"GL_EXT_texture_compression_s3tc GL_ARB_texture_compression", true, true, false},
    };
    for (const auto& d : drivers) {
        SCOPED_TRACE(d.gl);
        Clean();
        if (d.missingEntryPoint) recgl::SetMissingProc("glCompressedTexImage2DARB");
        Init(d.gl);
        const UploadCapabilities& upload = UploadCapabilitiesInUse();
        EXPECT_EQ(upload.s3tc, d.s3tc);
        // Also holds in rows where nothing was loaded, since both sides are null; the next check
        // tells which case it is.
        EXPECT_EQ(upload.compressedTexImage2D, ext::glCompressedTexImage2DARB);
        EXPECT_EQ(upload.compressedTexImage2D != nullptr, d.entryPoint);
        EXPECT_EQ(upload.TakesS3TC(), d.s3tc && d.entryPoint);
    }
    // The loop ends on a row with s3tc set, so the checks that follow see a real change from true
    // to false.
    ResetExtensionsForTesting();
    EXPECT_FALSE(UploadCapabilitiesInUse().s3tc);
    EXPECT_EQ(UploadCapabilitiesInUse().compressedTexImage2D, nullptr);
}

// --- The table as a whole --------------------------------------------------------------------

TEST_F(Extensions, TableHas42Flags187PointersAnd188Names) {
    // There is one more name than there are pointers, which fits glTexImage3DEXT being loadable
    // under two names. Adding a row to the table means changing these numbers as well.
    EXPECT_EQ(kExtensionFlagCount, 42);
    EXPECT_EQ(ExtensionFlags().size(), 42u);
    EXPECT_EQ(kExtensionPointerCount, 187);
    EXPECT_EQ(ExtensionEntryPoints().size(), 187u);
    const std::vector<const char*> names = ExtensionEntryPointNames();
    EXPECT_EQ(names.size(), 188u);
    // A set drops duplicates, so any repeated name would make it smaller than 188.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 188u) << "a name twice";
}

TEST_F(Extensions, NothingIsSetBeforeInitNorAfterReset) {
    // Used twice, once on the untouched layer and once after the reset; it walks the whole table,
    // so new rows are covered without a change here.
    auto expectAllClear = [] {
        for (const ExtensionFlag& flag : ExtensionFlags()) EXPECT_FALSE(flag.present) << flag.name;
        for (const ExtensionEntryPoint& point : ExtensionEntryPoints()) {
            EXPECT_FALSE(point.loaded) << point.name;
        }
    };
    expectAllClear();

    Init("WGL_EXT_extensions_string GL_ARB_multitexture GL_ATI_fragment_shader GL_EXT_texture3D",
         "WGL_ARB_pbuffer WGL_ARB_render_texture");
    // Makes sure that Init really filled the layer, as otherwise the second check would pass
    // without proving anything.
    ASSERT_TRUE(ext::has_WGL_ARB_render_texture);
    ResetExtensionsForTesting();
    expectAllClear();

    // The cached strings are gone too: the next search fetches again.
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_bgra");
    EXPECT_TRUE(IsExtensionSupported("GL_EXT_bgra"));
    // One fetch was made by Init and one by the search after the reset; the recording GL itself
    // was not reset in between.
    EXPECT_EQ(recgl::Count("glGetString"), 2);
}

// The single exception comes from the fallback to the core glTexImage3D. The table lists that
// pointer and its flag under their EXT names, so those are the names compared here.
TEST_F(Extensions, DriverWithNoExtensionsLoadsOnlyTheCore3DFunction) {
    Init("");
    for (const ExtensionFlag& flag : ExtensionFlags()) {
        EXPECT_EQ(flag.present, std::string(flag.name) == "GL_EXT_texture3D") << flag.name;
    }
    for (const ExtensionEntryPoint& point : ExtensionEntryPoints()) {
        EXPECT_EQ(point.loaded, std::string(point.name) == "glTexImage3DEXT") << point.name;
    }
}

// Every name the table asks for must be one the recording GL (with its own, separately written
// list) or the fake knows: a misspelt name would come back null here.
TEST_F(Extensions, DriverWithEveryExtensionLoadsEveryEntryPoint) {
    std::vector<std::string> gl;
    std::vector<std::string> wgl;
    for (const ExtensionFlag& flag : ExtensionFlags()) {
        const std::string name = flag.name;
        // rfind with position 0 can match only at the start, so this tests for a prefix. The
        // WGL_EXT_ names stay in the GL string, where the layer looks for them;
        // WGL_EXT_extensions_string has to be there for the WGL string to be read at all.
        const bool wglRow = name.rfind("WGL_ARB_", 0) == 0;  // rows 37 to 40
        (wglRow ? wgl : gl).push_back(name);
    }
    // Kept in a variable so that the characters passed on as a plain pointer belong to a named
    // string.
    const std::string wglString = Join(wgl);
    Init(Join(gl), wglString.c_str());

    for (const ExtensionFlag& flag : ExtensionFlags()) EXPECT_TRUE(flag.present) << flag.name;
    // WGL functions the platform layer does not implement.
    const std::set<std::string> unimplemented = {"wglAllocateMemoryNV", "wglFreeMemoryNV",
                                                 "wglMakeContextCurrentARB",
                                                 "wglGetCurrentReadDCARB"};
    for (const ExtensionEntryPoint& point : ExtensionEntryPoints()) {
        // Works in both directions: a function in the list above that starts to load fails the
        // test just like another one that does not.
        EXPECT_EQ(point.loaded, unimplemented.count(point.name) == 0) << point.name;
    }
}

TEST_F(Extensions, MesaLlvmpipeHasWhatTheProgramNeeds) {
    // As the SDL2 backend reports it: Mesa's string with the layer's WGL names appended, and
    // the fake's default WGL string.
    const std::string gl =
        std::string(recgl::kMesaLlvmpipeExtensions) + "WGL_EXT_extensions_string";
    // The string is set directly, not through Init, which would replace the fake's default WGL
    // string. The two parts above are joined with no blank added, so Mesa's string has to end in
    // one for the WGL name to stand as a word of its own.
    recgl::SetString(GL_EXTENSIONS, gl.c_str());
    InitExtensions(kDC);

    // What the start-up check requires.
    EXPECT_TRUE(ext::has_GL_ATI_fragment_shader);
    EXPECT_TRUE(ext::has_GL_ARB_texture_env_dot3);
    // Either extension satisfies the requirement, so this does not say which of them Mesa lists.
    EXPECT_TRUE(ext::has_GL_ARB_texture_env_crossbar || ext::has_GL_NV_texture_env_combine4);
    EXPECT_TRUE(ext::has_GL_EXT_texture3D);
    EXPECT_TRUE(ext::has_GL_EXT_texture_edge_clamp);
    EXPECT_TRUE(ext::has_GL_SGIS_generate_mipmap);
    EXPECT_TRUE(ext::has_WGL_ARB_render_texture);
    // Flags that change behaviour, and the entry points called under them.
    EXPECT_TRUE(ext::has_GL_ARB_multitexture);
    EXPECT_TRUE(ext::has_GL_ARB_texture_compression);
    EXPECT_TRUE(ext::has_GL_EXT_texture_compression_s3tc);
    EXPECT_TRUE(ext::has_GL_ARB_fragment_program);
    EXPECT_TRUE(ext::has_GL_ARB_timer_query);
    // These are looked up by their table names, so glTexImage3DEXT passes whichever of its two
    // functions was loaded.
    for (const char* name :
         {"glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fARB", "glMultiTexCoord3fARB", "glTexImage3DEXT",
          "glCompressedTexImage2DARB", "glBlendFuncSeparateEXT", "glBlendEquationEXT",
          "glGenFragmentShadersATI", "glSetFragmentShaderConstantATI", "wglChoosePixelFormatARB",
          "wglCreatePbufferARB", "wglBindTexImageARB", "wglSetPbufferAttribARB", "glProgramStringARB",
          "glBeginQuery", "glGetQueryObjectui64v"}) {
        EXPECT_TRUE(Loaded(name)) << name;
    }
    // Mesa has no GL_EXT_vertex_shader: its entry points stay null, so callers must check.
    EXPECT_FALSE(ext::has_GL_EXT_vertex_shader);
    // The pointer is checked as well as the flag, since a caller that skips the flag would call
    // through this null.
    EXPECT_EQ(ext::glGenVertexShadersEXT, nullptr);
    EXPECT_FALSE(ext::has_GL_NV_register_combiners);
}

}  // namespace
