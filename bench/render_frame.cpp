// Our own CPU time per frame: RenderFrame of the whole scene on the fake platform and the
// recording GL with recording switched off, so the driver's work is left out. Compare with the
// frame time on llvmpipe (waterroom --benchmark N): the scene's own share should stay small.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <string>

#include "app/main_frame.h"
#include "gl/extensions.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/recording_gl.h"
#include "tests/support/recording_gl_drivers.h"

namespace {

CMainFrame* MakeFrame() {
    fake::Reset();
    recgl::Reset();
    ResetExtensionsForTesting();
    fake::SetProcResolver(recgl::GetProcAddress);
    // Mesa's names, and the WGL ones our platform layer adds on this machine.
    static const std::string extensions = std::string(recgl::kMesaLlvmpipeExtensions) + " WGL_EXT_extensions_string";
    recgl::SetString(GL_EXTENSIONS, extensions.c_str());
    fake::SetDisplayModes({fake::Mode(1024, 768, 32, 60)});
    auto* frame = new CMainFrame;  // loads the textures from ../Textures beside the program
    frame->m_cpuFrequency = 1000000000;
    return frame;
}

// frameMs: simulated time per frame. At 16.7 ms the wave map is regenerated every frame (it
// refreshes at most every 16,000 ticks of 2^-20 s), at 10 ms on about two frames in three.
void BM_RenderFrame(benchmark::State& state) {
    CMainFrame* frame = MakeFrame();
    recgl::SetRecording(false);
    const auto ticksPerFrame = static_cast<std::uint64_t>(state.range(0)) * 100000;  // tenths of ms
    // The wave map keeps its last refresh time for the process: the clock must never go back,
    // across repetitions too.
    static std::uint64_t now = 1000000000000ull;
    for (auto _ : state) {
        now += ticksPerFrame;
        fake::SetTimeStamp(now);
        frame->RenderFrame();
    }
    recgl::SetRecording(true);
    frame->SendMessage(WM_CLOSE);
}
BENCHMARK(BM_RenderFrame)->Arg(167)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
