/*
 * Turns the parsed options into a run: Prepare sets up the window object once, then each idle call
 * of Step picks one mode and advances it by at most one frame, or two when a shot is drawn again.
 * Live, capture and benchmark steps go through Render, which applies the recorded path, takes
 * screenshots and feeds the recorder, while a run from a shot calls RenderFrame itself. The modes
 * share m_frame, which selects the path's next frame and also marks a run as finished, so that
 * idle calls arriving after WM_CLOSE was posted draw nothing more. Pictures are written from the
 * hook that RenderFrame runs before the swap.
 */
#include "app/run_modes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/benchmark_report.h"
#include "app/main_frame.h"

namespace {

std::int64_t PerformanceCounter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

const char* GLText(GLenum name) {
    // glGetString returns null on an error or without a current context; the empty string lets
    // callers compare and print without a test.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

std::string SequenceName(const std::string& dir, int frame) {
    char name[32];
    // Zero padding keeps the files in frame order when sorted by name: frame 7 becomes
    // frame-000007.png.
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return dir + "/" + name;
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
        // The separator is empty for the first pass and a comma for the others, so the line reads
        // "a 1.20, b 0.35".
        std::printf("%s %s %.2f", p == 0 ? "" : ",", kTimedPassNames[p], times.ms[p]);
    }
    std::printf("\n");
}

}  // namespace

FrameDriver::FrameDriver(const RunOptions& options, std::int64_t startedAt)
    : m_options(options), m_startedAt(startedAt) {}

FrameDriver::~FrameDriver() = default;

// The order matters. A shot or path sets the state first and the command line's camera and overlay
// flags go on top; the recorder opens after that, so that its start record holds the final camera.
// The off-screen picture comes last because a shot may have replaced the width and height.
bool FrameDriver::Prepare(CMainFrame& frame) {
    std::string error;
    if (!m_options.fromShotPath.empty()) {
        if (!ReadShot(m_options.fromShotPath, m_shot, error)) {
            std::fprintf(stderr, "waterroom: cannot render the shot %s again: %s\n", m_options.fromShotPath.c_str(),
                         error.c_str());
            return false;
        }
        frame.m_showFps = m_shot.showFps;
        frame.m_showRenderTextures = m_shot.showTextures;
        frame.m_showPassTimes = !m_shot.passTimes.empty();
        frame.m_passTimesText = m_shot.passTimes;
        // The drawable the shot's picture was a part of, with the picture where it was in it.
        m_options.width = m_shot.windowWidth;
        m_options.height = m_shot.windowHeight;
        frame.m_targetAspect = m_shot.aspect;
        frame.m_targetViewX = m_shot.viewX;
        frame.m_targetViewY = m_shot.viewY;
        frame.m_targetViewWidth = m_shot.width;
        frame.m_targetViewHeight = m_shot.height;
        // A different renderer only earns a warning: the shot can still be drawn, but equal pixels
        // can't be expected.
        if (!m_shot.renderer.empty() && m_shot.renderer != GLText(GL_RENDERER)) {
            std::fprintf(stderr, "waterroom: the shot was drawn by \"%s\", this is \"%s\": pixels may differ\n",
                         m_shot.renderer.c_str(), GLText(GL_RENDERER));
        }
    }
    if (!m_options.replayPath.empty()) {
        if (!ReadCameraPath(m_options.replayPath, m_path, error)) {
            std::fprintf(stderr, "waterroom: cannot replay %s: %s\n", m_options.replayPath.c_str(), error.c_str());
            return false;
        }
        m_replay = true;
        PutStartOfFrame(frame, m_path.start);
    }
    if (m_options.haveCamera) {
        frame.m_cameraPos = Vector3{m_options.camera[0], m_options.camera[1], m_options.camera[2]};
        frame.m_cameraPitch = m_options.camera[3];
        frame.m_cameraYaw = m_options.camera[4];
        frame.m_cameraRoll = 0.0f;
    }
    // The first replayed frame starts from this record, just as later ones start from the record
    // taken at the end of Render.
    m_after = StartOfFrame(frame);
    if (m_options.showTextures) frame.m_showRenderTextures = true;
    if (m_options.hideFps) frame.m_showFps = false;
    if (m_options.relativeMouse) frame.UseRelativeMouse();
    if (!m_options.recordPath.empty()) {
        m_recorder = std::make_unique<PathRecorder>();
        if (!m_recorder->Open(m_options.recordPath, StartOfFrame(frame), error)) {
            std::fprintf(stderr, "waterroom: cannot record to %s: %s\n", m_options.recordPath.c_str(), error.c_str());
            m_recorder.reset();
            return false;
        }
        // The hook holds a plain pointer while m_recorder keeps ownership, so the recorder has to
        // live as long as the frame may call m_onLook.
        PathRecorder* recorder = m_recorder.get();
        frame.m_onLook = [recorder](int dx, int dy) { recorder->Motion(dx, dy); };
    }
    if (m_options.Captures()) {
        // The tick rate and the driven counter belong together: with 1000000000 ticks per second,
        // a counter advance of 16667000 is 16.667 ms.
        frame.m_cpuFrequency = kSimulatedTicksPerSecond;
        DriveTimeStampCounter(kSimulatedOrigin);
    }
    if (m_options.benchmarkFrames > 0) frame.m_timePasses = true;  // for the per-pass report
    if (m_options.benchmarkFrames > 0 && frame.m_fullScreen) {
        frame.OnSysKeyDown(VK_RETURN, 1, KF_ALTDOWN);  // as Alt+Enter: into a window
    }
    // The live demo, replayed or not, draws straight into the window and needs no picture of its
    // own.
    if (!m_options.Captures() && m_options.benchmarkFrames == 0) return true;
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
    // A run from a shot also carries a capture path, so it has to be picked out before the
    // ordinary captures.
    if (!m_options.fromShotPath.empty()) {
        StepFromShot(frame);
    } else if (m_options.Captures()) {
        StepCapture(frame);
    } else if (m_options.benchmarkFrames > 0) {
        StepBenchmark(frame);
    } else {
        StepLive(frame);
    }
}

// Renders one frame and keeps the records around it. The start is recorded before RenderFrame, but
// the time step is known only once the frame has run, so it is filled in inside the hook and again
// afterwards. m_previous changes only after the hook has run, so a picture's text describes this
// frame together with the one before it.
void FrameDriver::Render(CMainFrame& frame, const BeforeSwap& beforeSwap) {
    if (m_replay && m_frame < static_cast<int>(m_path.frames.size())) {
        // The path alone moves the camera: from where the last frame left it, by the recorded
        // motions and keys, on the recorded time step.
        const PathFrame& next = m_path.frames[static_cast<std::size_t>(m_frame)];
        FrameRecord start = m_after;
        start.keys = next.keys;
        PutStartOfFrame(frame, start);
        // Motions are applied one by one in recorded order, after the start state is put back,
        // since PutStartOfFrame would otherwise overwrite the turn.
        for (const auto& [dx, dy] : next.motions) frame.TurnCamera(dx, dy);
        m_pathTicks += static_cast<std::uint64_t>(std::llround(static_cast<double>(next.dt) * 10000.0));
        const std::int64_t sceneClock = SceneClock(kSimulatedOrigin + m_pathTicks, kSimulatedTicksPerSecond);
        frame.m_clock.ForceNextStep(frame.m_clock.Advance(next.dt, sceneClock));
    }
    FrameRecord record = StartOfFrame(frame);
    const bool shot = frame.m_shotRequested;
    // Cleared before rendering, so one request gives one picture and a request that arrives during
    // the frame is kept for the next.
    frame.m_shotRequested = false;
    frame.m_beforeSwap = [&] {
        record.step = frame.m_clock.LastStep();
        if (shot) {
            const std::string name = ShotFileName();
            if (WriteFramePng(frame, name, ShotText(ShotOfFrame(frame, record, m_previous)))) {
                std::fprintf(stderr, "waterroom: wrote the shot %s\n", name.c_str());
            }
        }
        if (beforeSwap) beforeSwap(record);
    };
    frame.RenderFrame();
    // The hook refers to locals of this call and must not outlive it.
    frame.m_beforeSwap = nullptr;
    record.step = frame.m_clock.LastStep();
    if (m_recorder) m_recorder->Frame(record.step.dt, record.keys);
    m_previous = record;
    m_after = StartOfFrame(frame);
    ++m_frame;
}

void FrameDriver::StepLive(CMainFrame& frame) {
    if (m_replay && m_frame >= static_cast<int>(m_path.frames.size())) {
        // The post-increment lets this branch run once. After a path of 600 frames, m_frame is 600
        // on the first extra step and larger on later ones, which then do nothing.
        if (m_frame++ == static_cast<int>(m_path.frames.size())) {
            ReportReplay(frame);
            frame.PostMessage(WM_CLOSE, 0, 0);
        }
        return;
    }
    Render(frame, nullptr);
}

int FrameDriver::CaptureFrames() const {
    return m_replay ? static_cast<int>(m_path.frames.size()) : m_options.frames;
}

int FrameDriver::BenchmarkFrames() const {
    // A path shorter than the requested count ends the benchmark early: 3600 frames asked of a
    // 600-frame path give 600.
    return m_replay ? std::min(m_options.benchmarkFrames, static_cast<int>(m_path.frames.size()))
                    : m_options.benchmarkFrames;
}

void FrameDriver::StepCapture(CMainFrame& frame) {
    const int frames = CaptureFrames();
    if (m_frame >= frames) return;
    if (!m_replay) {
        // Milliseconds to ticks of the 1 GHz clock: 16.667 ms gives 16667000. The counter is
        // computed from the frame number instead of being summed up, so a frame's time depends on
        // its number alone. A replay skips this because Render takes the step from the path.
        const auto ticksPerFrame = static_cast<std::uint64_t>(std::llround(m_options.frameMs * 1e6));
        DriveTimeStampCounter(kSimulatedOrigin + static_cast<std::uint64_t>(m_frame) * ticksPerFrame);
    }
    // Frames are numbered from 1 in file names and in the every-K test: with K = 10 the first file
    // is frame 10.
    const int number = m_frame + 1;
    const bool last = number == frames;
    const bool inSequence = m_options.captureEvery > 0 && number % m_options.captureEvery == 0;
    bool written = true;
    Render(frame, [&](const FrameRecord& record) {
        // Leaves early for frames nobody keeps, so that their pixels are neither described nor
        // written.
        if (!last && !inSequence) return;
        const PngText text = ShotText(ShotOfFrame(frame, record, m_previous));
        // The write stands before `&& written`, so on a last frame that is also in the sequence
        // both files are attempted and one failure is still remembered.
        if (inSequence) written = WriteFramePng(frame, SequenceName(m_options.captureDir, number), text) && written;
        if (last && !m_options.capturePath.empty()) written = WriteFramePng(frame, m_options.capturePath, text) && written;
    });
    if (!written) {
        frame.PostMessage(WM_CLOSE, 0, 0);
        PostQuitMessage(1);
        // Makes the test at the top of the method true, so no further frames are drawn while the
        // quit is pending.
        m_frame = frames;
        return;
    }
    if (!last) return;
    if (m_replay) ReportReplay(frame);
    frame.PostMessage(WM_CLOSE, 0, 0);
}

void FrameDriver::StepFromShot(CMainFrame& frame) {
    // The whole job is done in a single step; m_frame is set by hand below because Render, which
    // normally counts, is not used here.
    if (m_frame > 0) return;
    if (m_shot.frame > 1) {
        // The frame before, drawn as a first frame: both render textures are made, and the one
        // the shot's frame does not redraw holds the picture it showed.
        PutStartOfFrame(frame, m_shot.previous);
        CMainFrame::s_frameCount = 0;
        frame.m_clock.ForceNextStep(m_shot.previous.step);
        frame.RenderFrame();
    }
    PutStartOfFrame(frame, m_shot.current);
    // For a shot of frame 5 the count is set to 4 here, whatever the extra frame above left in it.
    CMainFrame::s_frameCount = m_shot.frame - 1;
    // The overlay adds the frame's own sample to the seven before it.
    for (int i = 1; i < 8; ++i) CMainFrame::s_fpsHistory.samples[i] = m_shot.frameRates[i - 1];
    frame.m_clock.ForceNextStep(m_shot.current.step);
    bool written = true;
    // The text is built from the shot's own records, not from newly taken ones, so the new picture
    // carries the same start states and steps as its source.
    frame.m_beforeSwap = [&] {
        written = WriteFramePng(frame, m_options.capturePath, ShotText(ShotOfFrame(frame, m_shot.current, m_shot.previous)));
    };
    frame.RenderFrame();
    frame.m_beforeSwap = nullptr;
    m_frame = 1;
    frame.PostMessage(WM_CLOSE, 0, 0);
    if (!written) PostQuitMessage(1);
}

// N frames need N + 1 stamps, because a frame's time is the distance to the next frame's start.
// The extra step with m_frame == N takes the closing stamp and reports without rendering; for 3
// frames there are 4 stamps and 3 differences.
void FrameDriver::StepBenchmark(CMainFrame& frame) {
    const int frames = BenchmarkFrames();
    if (m_frame > frames) return;
    m_starts.push_back(PerformanceCounter());
    // This is the baseline for the rasteriser figures; threads missing from this sample are not
    // counted at the end.
    if (m_frame == 0) m_threadTimesAtStart = SampleRasteriserThreadTimes();
    if (m_frame == frames) {  // the stamp that ends the last frame
        const bool reported = ReportBenchmark(frame);
        if (m_replay) ReportReplay(frame);
        // Increased after ReportReplay, which prints m_frame as the number of frames played, and
        // it makes later steps return at once.
        ++m_frame;
        frame.PostMessage(WM_CLOSE, 0, 0);
        if (!reported) PostQuitMessage(1);
        return;
    }
    Render(frame, nullptr);
}

void FrameDriver::ReportReplay(const CMainFrame& frame) const {
    // A live replay calls this with m_frame already one past the path's length, hence the smaller
    // of the two.
    std::printf("replay: %zu frames, camera %s %s %s, pitch %s, yaw %s\n", std::min(m_path.frames.size(), static_cast<std::size_t>(m_frame)),
                FormatFloat(frame.m_cameraPos.x).c_str(), FormatFloat(frame.m_cameraPos.y).c_str(),
                FormatFloat(frame.m_cameraPos.z).c_str(), FormatFloat(frame.m_cameraPitch).c_str(),
                FormatFloat(frame.m_cameraYaw).c_str());
    std::fflush(stdout);
}

bool FrameDriver::ReportBenchmark(const CMainFrame& frame) const {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    BenchmarkReport report;
    for (std::size_t i = 1; i < m_starts.size(); ++i) {
        // With a counter frequency of 10000000, a difference of 160000 is 16 ms.
        report.frameMs.push_back(static_cast<double>(m_starts[i] - m_starts[i - 1]) * 1000.0 /
                                 static_cast<double>(frequency.QuadPart));
    }
    // Sorting is done on a copy for the percentiles; report.frameMs keeps the order in which the
    // frames ran.
    std::vector<double> ms = report.frameMs;
    std::sort(ms.begin(), ms.end());
    const double total = static_cast<double>(m_starts.back() - m_starts.front()) / static_cast<double>(frequency.QuadPart);
    const double startup = static_cast<double>(m_starts.front() - m_startedAt) * 1000.0 / static_cast<double>(frequency.QuadPart);
    std::printf("benchmark: %zu frames at %dx%d: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms, "
                "%.1f frames per second; start-up to the first frame %.0f ms\n",
                ms.size(), frame.CurrentView().width, frame.CurrentView().height, Percentile(ms, 0.5), Percentile(ms, 0.95),
                Percentile(ms, 0.99), total > 0.0 ? static_cast<double>(ms.size()) / total : 0.0, startup);
    // Sampled once and used for both the printed line and the JSON file, so the two agree.
    const RasteriserThreadTimes threadTimesAtEnd = SampleRasteriserThreadTimes();
    std::printf("%s\n", RasteriserReport(m_threadTimesAtStart, threadTimesAtEnd, ms.size(), total).c_str());
    if (m_replay && m_options.benchmarkFrames > static_cast<int>(m_path.frames.size())) {
        std::printf("benchmark: the path %s ends after %zu frames\n", m_options.replayPath.c_str(), m_path.frames.size());
    }
    ReportPassTimes(frame.m_passTimers);
    std::fflush(stdout);
    // Without a JSON file nothing below can fail; only a failed write makes the result false and
    // the step post a quit code of 1.
    if (m_options.jsonPath.empty()) return true;
    report.seconds = total;
    report.startupMs = startup;
    report.width = frame.CurrentView().width;
    report.height = frame.CurrentView().height;
    report.renderer = GLText(GL_RENDERER);
    report.vendor = GLText(GL_VENDOR);
    report.version = GLText(GL_VERSION);
    report.arguments = m_options.arguments;
    report.path = m_options.replayPath;
    if (PassTimers::Available()) {
        const PassTimes times = frame.m_passTimers.WholeRun();
        NamedFigures passes;
        for (int p = 0; p < kTimedPassCount; ++p) passes.emplace_back(kTimedPassNames[p], times.ms[p]);
        // This entry is a count of frames stored among the millisecond figures, so readers of the
        // file must treat it apart from the passes.
        passes.emplace_back("frames timed", times.frames);
        report.passesMs = passes;
    }
    // The rasteriser threads' CPU time over the run: all of them per frame, and per thread as a
    // share of the wall time.
    if (const std::optional<RasteriserBusy> busy = RasteriserBusyBetween(m_threadTimesAtStart, threadTimesAtEnd, ms.size(), total)) {
        report.rasteriser = NamedFigures{
            {"threads", busy->threads},
            {"busy ms per frame", busy->busyMsPerFrame},
            {"busy share", busy->Share()},
        };
    }
    std::string error;
    if (!WriteBenchmarkJson(m_options.jsonPath, report, error)) {
        std::fprintf(stderr, "waterroom: cannot write %s: %s\n", m_options.jsonPath.c_str(), error.c_str());
        return false;
    }
    return true;
}
