#include "app/run_modes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_frame.h"
#include "app/rasteriser_time.h"
#include "image/image.h"
#include "image/write_png.h"

namespace {

std::int64_t PerformanceCounter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

// Why a write failed, in words: the system's reason when it gave one.
std::string WriteFailure(int result, int savedErrno) {
    if (savedErrno != 0) return std::strerror(savedErrno);
    switch (result) {
        case IMAGE_CANNOT_OPEN: return "the file cannot be created";
        case IMAGE_BAD_ARGUMENT: return "the picture is empty";
        default: return "the PNG encoder failed";
    }
}

// Reads the finished frame (before the swap) from the target it was drawn into and writes it as
// a PNG with rows from the top. True on success.
bool CaptureFrame(const CMainFrame& frame, const std::string& path) {
    const CMainFrame::FrameView view = frame.CurrentView();
    const auto width = static_cast<std::uint32_t>(view.width);
    const auto height = static_cast<std::uint32_t>(view.height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view.x, view.y, view.width, view.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    errno = 0;
    const int result = WritePNG(path.c_str(), pixels.data(), width, height, 3, /*bottomUp=*/true);
    const int savedErrno = errno;
    if (result != IMAGE_OK) {
        std::fprintf(stderr, "waterroom: cannot write the capture %s: %s\n", path.c_str(),
                     WriteFailure(result, savedErrno).c_str());
        return false;
    }
    return true;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
    const double index = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(index));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = index - static_cast<double>(below);
    return sorted[below] * (1.0 - weight) + sorted[above] * weight;
}

// The benchmark's per-pass line: the driver's milliseconds per frame, over every frame whose
// figures came back; or why there are none.
void ReportPassTimes(const PassTimers& timers) {
    if (!PassTimers::Available()) {
        std::printf("benchmark: no per-pass times: the driver does not offer GL_ARB_timer_query\n");
        return;
    }
    const PassTimes times = timers.WholeRun();
    std::printf("benchmark: per pass (GL_ARB_timer_query, mean ms per frame over %d frames):", times.frames);
    for (int p = 0; p < kTimedPassCount; ++p) {
        std::printf("%s %s %.2f", p == 0 ? "" : ",", kTimedPassNames[p], times.ms[p]);
    }
    std::printf("\n");
}

}  // namespace

bool FrameDriver::Prepare(CMainFrame& frame) {
    if (m_options.haveCamera) {
        frame.m_cameraPos = Vector3{m_options.camera[0], m_options.camera[1], m_options.camera[2]};
        frame.m_cameraPitch = m_options.camera[3];
        frame.m_cameraYaw = m_options.camera[4];
        frame.m_cameraRoll = 0.0f;
    }
    if (m_options.showTextures) frame.m_showRenderTextures = true;
    if (m_options.hideFps) frame.m_showFps = false;
    if (!m_options.capturePath.empty()) {
        frame.m_cpuFrequency = kSimulatedTicksPerSecond;
        DriveTimeStampCounter(kSimulatedOrigin);
    }
    if (m_options.benchmarkFrames > 0) frame.m_timePasses = true;  // for the per-pass report
    if (m_options.benchmarkFrames > 0 && frame.m_fullScreen) {
        frame.OnSysKeyDown(VK_RETURN, 1, KF_ALTDOWN);  // as Alt+Enter: into a window
    }
    if (m_options.capturePath.empty() && m_options.benchmarkFrames == 0) return true;
    // Captures and benchmarks draw into a picture of their own: the same options give the same
    // picture whatever the screen, the window manager or the window's mode.
    if (!SetOffscreenTarget(frame.m_hDC, m_options.width, m_options.height)) {
        std::fprintf(stderr, "waterroom: cannot make a %dx%d picture to render into\n", m_options.width,
                     m_options.height);
        return false;
    }
    frame.m_targetWidth = m_options.width;
    frame.m_targetHeight = m_options.height;
    return true;
}

void FrameDriver::Step(CMainFrame& frame) {
    if (!m_options.capturePath.empty()) {
        StepCapture(frame);
    } else if (m_options.benchmarkFrames > 0) {
        StepBenchmark(frame);
    } else {
        frame.RenderFrame();
    }
}

void FrameDriver::StepCapture(CMainFrame& frame) {
    if (m_frame >= m_options.frames) return;
    const auto ticksPerFrame = static_cast<std::uint64_t>(std::llround(m_options.frameMs * 1e6));
    DriveTimeStampCounter(kSimulatedOrigin + static_cast<std::uint64_t>(m_frame) * ticksPerFrame);
    const bool last = m_frame + 1 == m_options.frames;
    bool written = true;
    if (last) frame.m_beforeSwap = [&] { written = CaptureFrame(frame, m_options.capturePath); };
    frame.RenderFrame();
    frame.m_beforeSwap = nullptr;
    ++m_frame;
    if (!last) return;
    frame.PostMessage(WM_CLOSE, 0, 0);
    if (!written) PostQuitMessage(1);
}

void FrameDriver::StepBenchmark(CMainFrame& frame) {
    if (m_frame > m_options.benchmarkFrames) return;
    m_starts.push_back(PerformanceCounter());
    if (m_frame == 0) m_rasteriserAtStart = SampleRasteriserThreads();
    if (m_frame == m_options.benchmarkFrames) {  // the stamp that ends the last frame
        ReportBenchmark(frame);
        ++m_frame;
        frame.PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    frame.RenderFrame();
    ++m_frame;
}

void FrameDriver::ReportBenchmark(const CMainFrame& frame) const {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    for (std::size_t i = 1; i < m_starts.size(); ++i) {
        ms.push_back(static_cast<double>(m_starts[i] - m_starts[i - 1]) * 1000.0 / static_cast<double>(frequency.QuadPart));
    }
    std::sort(ms.begin(), ms.end());
    const double total = static_cast<double>(m_starts.back() - m_starts.front()) / static_cast<double>(frequency.QuadPart);
    const double startup = static_cast<double>(m_starts.front() - m_startedAt) * 1000.0 / static_cast<double>(frequency.QuadPart);
    std::printf("benchmark: %zu frames at %dx%d: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms, "
                "%.1f frames per second; start-up to the first frame %.0f ms\n",
                ms.size(), frame.CurrentView().width, frame.CurrentView().height, Percentile(ms, 0.5), Percentile(ms, 0.95),
                Percentile(ms, 0.99), total > 0.0 ? static_cast<double>(ms.size()) / total : 0.0, startup);
    std::printf("%s\n", RasteriserReport(m_rasteriserAtStart, SampleRasteriserThreads(), ms.size(), total).c_str());
    ReportPassTimes(frame.m_passTimers);
    std::fflush(stdout);
}
