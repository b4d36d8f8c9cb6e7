/*
 * Formats a finished run's report as JSON text and writes it to a file. WriteBenchmarkJson opens
 * the target first and only then has BenchmarkJson build the whole text in memory, so a path that
 * cannot be opened costs no formatting. Strings pass through Quoted and doubles through Number,
 * while the statistics come from a sorted copy of the frame times.
 */
#include "app/benchmark_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// JSON has no infinities or NaN: those become null.
std::string Number(double value) {
    if (!std::isfinite(value)) return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// An absent optional gives null, but one that holds an empty list gives {}.
std::string Figures(const std::optional<NamedFigures>& figures) {
    if (!figures) return "null";
    std::string out = "{";
    for (std::size_t i = 0; i < figures->size(); ++i) {
        out += (i ? ", " : "") + Quoted((*figures)[i].first) + ": " + Number((*figures)[i].second);
    }
    return out + "}";
}

}  // namespace

// Needs ascending input and a fraction from 0 to 1, neither of which is checked. For {10, 20, 30,
// 40} at 0.95 the index is 2.85, so the result is 30 * 0.15 + 40 * 0.85 = 38.5.
double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0.0;
    const double index = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(index));
    // At fraction 1 the index is already the last element, so its neighbour is clamped to stay
    // inside the vector.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = index - static_cast<double>(below);
    return sorted[below] * (1.0 - weight) + sorted[above] * weight;
}

std::string BenchmarkJson(const BenchmarkReport& report) {
    // Sorting a copy leaves report.frameMs in run order for the frame_ms list.
    std::vector<double> sorted = report.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double sum = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    const double count = static_cast<double>(sorted.size());
    std::string out = "{\n";
    out += "  \"frames\": " + std::to_string(report.frameMs.size()) + ",\n";
    // One frame time per line: easy to read with line tools as well as with JSON ones.
    out += "  \"frame_ms\": [\n";
    for (std::size_t i = 0; i < report.frameMs.size(); ++i) {
        out += "    " + Number(report.frameMs[i]) + (i + 1 < report.frameMs.size() ? ",\n" : "\n");
    }
    out += "  ],\n";
    out += "  \"median_ms\": " + Number(Percentile(sorted, 0.5)) + ",\n";
    out += "  \"p95_ms\": " + Number(Percentile(sorted, 0.95)) + ",\n";
    out += "  \"p99_ms\": " + Number(Percentile(sorted, 0.99)) + ",\n";
    out += "  \"min_ms\": " + Number(sorted.empty() ? 0.0 : sorted.front()) + ",\n";
    out += "  \"max_ms\": " + Number(sorted.empty() ? 0.0 : sorted.back()) + ",\n";
    // Without the guard a run with no frames would divide 0 by 0 and print null instead of 0.
    out += "  \"mean_ms\": " + Number(count > 0 ? sum / count : 0.0) + ",\n";
    // Frames over elapsed time, so time spent between frames counts too: 120 frames in 2 s give
    // 60.
    out += "  \"fps\": " + Number(report.seconds > 0.0 ? count / report.seconds : 0.0) + ",\n";
    out += "  \"startup_ms\": " + Number(report.startupMs) + ",\n";
    out += "  \"renderer\": " + Quoted(report.renderer) + ",\n";
    out += "  \"vendor\": " + Quoted(report.vendor) + ",\n";
    out += "  \"version\": " + Quoted(report.version) + ",\n";
    out += "  \"width\": " + std::to_string(report.width) + ",\n";
    out += "  \"height\": " + std::to_string(report.height) + ",\n";
    out += "  \"arguments\": [";
    for (std::size_t i = 0; i < report.arguments.size(); ++i) out += (i ? ", " : "") + Quoted(report.arguments[i]);
    out += "],\n";
    out += "  \"path\": " + (report.path.empty() ? std::string("null") : Quoted(report.path)) + ",\n";
    out += "  \"passes_ms\": " + Figures(report.passesMs) + ",\n";
    out += "  \"rasteriser\": " + Figures(report.rasteriser) + "\n";
    out += "}\n";
    return out;
}

bool WriteBenchmarkJson(const std::string& file, const BenchmarkReport& report, std::string& error) {
    errno = 0;
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    const std::string text = BenchmarkJson(report);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Saved before fclose, which may change errno.
    const int writeErrno = errno;
    // Buffered data may reach the disk only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = writeErrno != 0 ? std::strerror(writeErrno) : "write failed";
        return false;
    }
    return true;
}
