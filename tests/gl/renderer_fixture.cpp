/*
 * Puts a Renderer on the recording GL and the fake platform, and turns what they log into text
 * that a test can compare with its expected lines. SetUp clears both logs, makes a window with a
 * current context and ends in Restart, which a test may call again for another extension string.
 * The extension layer is global state shared by all tests, so it is reset with each new Renderer
 * and again in TearDown. The log helpers read from a mark onward, so a mark has to be taken just
 * before the calls under test.
 */
#include "tests/gl/renderer_fixture.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "gl/extensions.h"
#include "platform/backend.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/recording_gl.h"
#include "tests/support/recording_gl_drivers.h"

const std::string kFixtureExtensions = recgl::kMesaLlvmpipeExtensions;

namespace {

// Whole numbers are printed without a decimal point, so an enum reads as 3553, while 0.5 goes
// through %g. Below 1e15 a value needs at most 16 characters with its sign, which fits the buffer;
// larger values, infinities and NaN take the %g branch.
std::string Text(const std::string& name, const std::vector<double>& args) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        char number[32];
        const double value = args[i];
        if (value == std::floor(value) && std::fabs(value) < 1e15) {
            std::snprintf(number, sizeof number, "%.0f", value);
        } else {
            std::snprintf(number, sizeof number, "%g", value);
        }
        text += (i ? ", " : "") + std::string(number);
    }
    return text + ")";
}

// Names are matched exactly, so a state call missing from this set silently disappears from
// StateCalls.
const std::set<std::string> kStateNames = {
    "glBindTexture",      "glEnable",           "glDisable",
    "glTexEnvi",          "glBlendFunc",        "glBlendFuncSeparateEXT",
    "glBlendEquationEXT", "glActiveTextureARB", "glBindFragmentShaderATI",
    "glBindVertexShaderEXT", "glCallList"};

}  // namespace

std::string Call(const char* name, std::initializer_list<double> args) {
    return Text(name, std::vector<double>(args));
}

Lines StateCalls(std::size_t mark) {
    Lines lines;
    for (const recgl::Call& call : recgl::CallsSince(mark)) {
        if (kStateNames.count(call.name) != 0) lines.push_back(Text(call.name, call.args));
    }
    return lines;
}

std::size_t PlatformMark() { return fake::Calls().size(); }

// A name appears once for each matching call, in log order, so repeated calls show up as repeated
// lines.
Lines PlatformCalls(std::size_t from, std::initializer_list<const char*> names) {
    const std::set<std::string> wanted(names.begin(), names.end());
    Lines lines;
    const std::vector<fake::Call>& calls = fake::Calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (wanted.count(calls[i].name) != 0) lines.push_back(calls[i].name);
    }
    return lines;
}

void RendererTest::SetUp() {
    fake::Reset();
    recgl::Reset();
    ResetExtensionsForTesting();
    fake::SetProcResolver(&recgl::GetProcAddress);
    CREATESTRUCT cs{};
    cs.cx = 64;
    cs.cy = 64;
    cs.lpszName = "renderer test";
    owner.m_hWnd = platform::CreateNativeWindow(&owner, cs);
    dc = GetDC(owner.m_hWnd);
    context = wglCreateContext(dc);
    // A failure here leaves SetUp before Restart, so renderer stays null; TearDown still runs.
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    Restart(kFixtureExtensions);
}

void RendererTest::TearDown() {
    renderer.reset();
    ResetExtensionsForTesting();
    wglMakeCurrent(nullptr, nullptr);
    if (owner.m_hWnd) platform::DestroyNativeWindow(owner.m_hWnd);
    owner.m_hWnd = nullptr;
    fake::Reset();
    recgl::Reset();
}

void RendererTest::Restart(const std::string& extensions) {
    // The old Renderer goes first, while the extension layer it was built on is still loaded.
    renderer.reset();
    ResetExtensionsForTesting();
    // The platform layer appends the WGL names it implements to the driver's string.
    recgl::SetString(GL_EXTENSIONS, (extensions + " WGL_EXT_extensions_string").c_str());
    // The string must be in place by now, because the layer keeps the first one it fetches until
    // it is reset.
    InitExtensions(dc);
    renderer = std::make_unique<Renderer>();
}

int RendererTest::Texture2DCreated() {
    const unsigned char texels[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const int handle = renderer->AddTexture2DFromMemory(texels, 2, 2, 3);
    renderer->SetTextureFilter(handle, GL_LINEAR);
    renderer->CreateTexture(handle);
    return handle;
}

int RendererTest::Texture3DCreated() {
    const int handle = renderer->AddAttenuationVolume(4);
    renderer->CreateTexture(handle);
    return handle;
}

int RendererTest::CubeCreated() {
    const int handle = renderer->AddNormalizationCubeMap(2);
    renderer->SetTextureFilter(handle, GL_LINEAR);
    renderer->CreateTexture(handle);
    return handle;
}

int RendererTest::RenderTextureCreated(bool cubeMap) {
    const int handle = renderer->AddRenderTexture(16, 16, cubeMap);
    renderer->CreateTexture(handle);
    return handle;
}
