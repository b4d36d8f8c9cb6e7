// How the idle loop drives frames: as the demo does, on a simulated clock for a capture, or
// timed for a benchmark (see run_options.h).
#pragma once

#include <cstdint>
#include <vector>

#include "app/rasteriser_time.h"
#include "app/run_options.h"

class CMainFrame;

class FrameDriver {
public:
    // The simulated clock of a capture: a 1 GHz counter starting at a fixed non-zero origin, so
    // that motion, lights and the wave map follow the options exactly.
    static constexpr std::int64_t kSimulatedTicksPerSecond = 1000000000;
    static constexpr std::uint64_t kSimulatedOrigin = 1000ull * 1000000000ull;

    // `startedAt`: the performance counter when the program started (for the benchmark's report
    // of the start-up time).
    FrameDriver(const RunOptions& options, std::int64_t startedAt) : m_options(options), m_startedAt(startedAt) {}

    // Sets the frame's start state from the options: camera, overlay flags, a window for a
    // benchmark, the simulated clock for a capture, and for both the off-screen picture they
    // draw into. False (with a message on stderr) when that picture cannot be made.
    bool Prepare(CMainFrame& frame);
    // One idle step: renders one frame and ends the run when the mode is done.
    void Step(CMainFrame& frame);

private:
    void StepCapture(CMainFrame& frame);
    void StepBenchmark(CMainFrame& frame);
    void ReportBenchmark(const CMainFrame& frame) const;

    RunOptions m_options;
    std::int64_t m_startedAt;
    int m_frame = 0;                       // frames rendered so far
    std::vector<std::int64_t> m_starts;    // performance counter at each benchmark frame's start
    RasteriserSample m_rasteriserAtStart;  // the driver's threads at the first frame's start
};
