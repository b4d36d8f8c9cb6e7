// The benchmark's report as a JSON file for plotting and comparing: every frame time, the
// percentiles, the driver's strings, the picture's size and the options; the per-pass breakdown
// and the rasteriser's busy figures when the run has them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Named figures, written as a JSON object in this order.
using NamedFigures = std::vector<std::pair<std::string, double>>;

struct BenchmarkReport {
    std::vector<double> frameMs;  // in the order the frames ran
    double startupMs = 0.0;
    double seconds = 0.0;         // from the first frame's start to the last one's end
    int width = 0;
    int height = 0;
    std::string renderer;
    std::string vendor;
    std::string version;
    std::vector<std::string> arguments;  // the command line after the program's name
    std::string path;                    // the replayed path, if any
    // Milliseconds per pass ("main", "render textures", ...), when timer queries ran.
    std::optional<NamedFigures> passesMs;
    // The rasteriser threads' figures ("threads", "busy ms per frame", "busy share"), when
    // measured (rasteriser_time.h).
    std::optional<NamedFigures> rasteriser;
};

// The value at `fraction` (0 to 1) of sorted values, interpolated between neighbours; 0 when
// there are none.
double Percentile(const std::vector<double>& sorted, double fraction);

// The report as JSON text: {"frames", "frame_ms": [...], "median_ms", "p95_ms", "p99_ms",
// "min_ms", "max_ms", "mean_ms", "fps", "startup_ms", "renderer", "vendor", "version",
// "width", "height", "arguments": [...], "path", "passes_ms", "rasteriser"} with null for the
// optional parts a run does not have.
std::string BenchmarkJson(const BenchmarkReport& report);

// Writes BenchmarkJson to `file`. False with the reason in `error`.
bool WriteBenchmarkJson(const std::string& file, const BenchmarkReport& report, std::string& error);
