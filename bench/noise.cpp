// Noise timings: Noise3 per call beside libnoise's GradientCoherentNoise3D on the same points in the
// same run (quote the ratio of medians; each iteration is 4096 calls), and one refresh of the wave
// normal map (32,768 Noise3 evaluations plus 16,384 FastInvSqrt). Targets: Noise3 at most 0.45 x
// the peer on the grid walk and on scattered points; a refresh under 0.5 ms on one core.
#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <cstdint>
#include <vector>

#include "math/noise.h"

namespace {

constexpr int BENCH_POINTS = 4096;

// Three sets of points, all deterministic so that the two peers see the same sequence:
// scattered ones (a new lattice cell almost every call: table lookups dominate), a grid walk
// (64 rows of 64 points, successive points 1/64 apart along a row, as a row of a map sampled at
// 64 texels per lattice unit), and the wave map's own (64 rows x 64 columns of its first scale,
// 0.132 cells apart, at one time).
std::vector<float> ScatteredPoints() {
    std::vector<float> p(BENCH_POINTS * 3);
    std::uint32_t s = 12345;
    for (float& v : p) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int>(s >> 8) % 60000 - 30000) * 0.001f;
    }
    return p;
}

std::vector<float> WavePoints() {
    std::vector<float> p;
    p.reserve(BENCH_POINTS * 3);
    for (int r = 0; r < 64; ++r) {
        for (int c = 0; c < 64; ++c) {
            p.push_back(static_cast<float>((r - 63.5) * 0.132));
            p.push_back(static_cast<float>((c - 63.5) * 0.132));
            p.push_back(1.25f);
        }
    }
    return p;
}

std::vector<float> GridWalkPoints() {
    std::vector<float> p;
    p.reserve(BENCH_POINTS * 3);
    for (int r = 0; r < 64; ++r) {
        for (int c = 0; c < 64; ++c) {
            p.push_back(static_cast<float>(r) * 0.75f - 20.0f);
            p.push_back(static_cast<float>(c) / 64.0f + 3.3f);
            p.push_back(1.25f);
        }
    }
    return p;
}

enum PointSet { SCATTERED, GRID_WALK, WAVE };

const std::vector<float>& Points(PointSet set) {
    static const std::vector<float> scattered = ScatteredPoints();
    static const std::vector<float> walk = GridWalkPoints();
    static const std::vector<float> wave = WavePoints();
    return set == SCATTERED ? scattered : set == GRID_WALK ? walk : wave;
}

void BM_Noise3(benchmark::State& state, PointSet set) {
    InitNoise(0);
    const std::vector<float>& points = Points(set);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < BENCH_POINTS; ++i) sum += Noise3(&points[i * 3]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * BENCH_POINTS);
}
BENCHMARK_CAPTURE(BM_Noise3, scattered, SCATTERED);
BENCHMARK_CAPTURE(BM_Noise3, grid_walk, GRID_WALK);
BENCHMARK_CAPTURE(BM_Noise3, wave_points, WAVE);

void BM_LibnoiseGradientCoherentNoise3D(benchmark::State& state, PointSet set) {
    const std::vector<float>& points = Points(set);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < BENCH_POINTS; ++i) {
            sum += noise::GradientCoherentNoise3D(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * BENCH_POINTS);
}
BENCHMARK_CAPTURE(BM_LibnoiseGradientCoherentNoise3D, scattered, SCATTERED);
BENCHMARK_CAPTURE(BM_LibnoiseGradientCoherentNoise3D, grid_walk, GRID_WALK);
BENCHMARK_CAPTURE(BM_LibnoiseGradientCoherentNoise3D, wave_points, WAVE);

// One refresh per iteration: the time advances by exactly the refresh interval each time, and keeps
// advancing across repetitions (the generator refuses a clock that goes back).
void BM_GenerateNoiseNormalMap(benchmark::State& state) {
    static std::int64_t time = 0;
    unsigned char* pixels = nullptr;
    std::uint32_t width = 0, height = 0;
    time += NOISE_REFRESH_TICKS;
    GenerateNoiseNormalMap(&pixels, &width, &height, time);  // the first one runs InitNoise(0)
    for (auto _ : state) {
        time += NOISE_REFRESH_TICKS;
        GenerateNoiseNormalMap(&pixels, &width, &height, time);
        benchmark::DoNotOptimize(pixels);
        if (pixels == nullptr) state.SkipWithError("no refresh");
    }
}
BENCHMARK(BM_GenerateNoiseNormalMap)->Unit(benchmark::kMicrosecond);

}  // namespace
