// How the idle loop drives frames: as the demo does, on a simulated clock for a capture, timed
// for a benchmark, along a recorded path, or once more from a shot (see run_options.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_record.h"
#include "app/input_recording.h"
#include "app/rasteriser_time.h"
#include "app/run_options.h"
#include "app/screenshot.h"

class CMainFrame;

class FrameDriver {
public:
    // The simulated clock of a capture: a 1 GHz counter starting at a fixed non-zero origin, so
    // that motion, lights and the wave map follow the options exactly.
    static constexpr std::int64_t kSimulatedTicksPerSecond = 1000000000;
    static constexpr std::uint64_t kSimulatedOrigin = 1000ull * 1000000000ull;

    // `startedAt`: the performance counter when the program started (for the benchmark's report
    // of the start-up time).
    FrameDriver(const RunOptions& options, std::int64_t startedAt);
    ~FrameDriver();

    // Sets the frame's start state from the options: camera, overlay flags, a window for a
    // benchmark, the simulated clock for a capture, and for both the off-screen picture they
    // draw into; reads a shot or a path, opens a recording. False (with a message on stderr)
    // when one of these fails.
    bool Prepare(CMainFrame& frame);
    // One idle step: renders one frame and ends the run when the mode is done.
    void Step(CMainFrame& frame);

private:
    using BeforeSwap = std::function<void(const FrameRecord& record)>;
    // Renders one frame (the next of the path when replaying); `beforeSwap` sees the finished
    // frame and its record. Writes the F12 shot and the recording's line.
    void Render(CMainFrame& frame, const BeforeSwap& beforeSwap);
    void StepLive(CMainFrame& frame);
    void StepCapture(CMainFrame& frame);
    void StepFromShot(CMainFrame& frame);
    void StepBenchmark(CMainFrame& frame);
    // Prints the figures and writes the JSON file when asked; false when that write failed.
    bool ReportBenchmark(const CMainFrame& frame) const;
    void ReportReplay(const CMainFrame& frame) const;
    // The frame count of a capture or a benchmark: the options' or the path's.
    int CaptureFrames() const;
    int BenchmarkFrames() const;

    RunOptions m_options;
    std::int64_t m_startedAt;
    int m_frame = 0;                       // frames rendered so far
    std::vector<std::int64_t> m_starts;    // performance counter at each benchmark frame's start
    RasteriserThreadTimes m_threadTimesAtStart;  // each rasteriser thread at the first frame's start
    FrameRecord m_previous;                // the last frame's start and step (for shots)
    FrameRecord m_after;                   // the camera as the last frame left it
    bool m_replay = false;
    CameraPath m_path;
    std::uint64_t m_pathTicks = 0;         // simulated nanoseconds of the path so far
    Shot m_shot;                           // --from-shot
    std::unique_ptr<PathRecorder> m_recorder;
};
