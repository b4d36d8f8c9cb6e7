// Normal maps of a 1024 x 1024 grey height map: MakeNormalMap, the same computation through the
// generic neighbourhood driver (FilterImage calling NormalMapKernel per pixel: the form the fast
// path must match byte for byte), and OpenCV's 3 x 3 Sobel gradients in x and y with replicated
// borders (CV_16S, one thread) as the peer, which computes the two sums but no normal. Quote the
// ratio of medians. Target: MakeNormalMap at most 2 ms.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/filter.h"
#include "image/image.h"
#include "image/normal_map.h"

namespace {

constexpr std::uint32_t BENCH_SIDE = 1024;

// Seeded noise: every gradient occurs, so no branch of the square root is favoured.
const std::vector<unsigned char>& Heights() {
    static const std::vector<unsigned char> heights = [] {
        std::vector<unsigned char> b(std::size_t(BENCH_SIDE) * BENCH_SIDE);
        std::uint32_t s = 77;
        for (unsigned char& v : b) {
            s = s * 1664525u + 1013904223u;
            v = static_cast<unsigned char>(s >> 24);
        }
        return b;
    }();
    return heights;
}

// Each iteration works on a fresh copy (both forms free their input), made outside the timing.
template <typename Run>
void TimeOnCopies(benchmark::State& state, Run run) {
    const std::vector<unsigned char>& heights = Heights();
    for (auto _ : state) {
        state.PauseTiming();
        unsigned char* pixels = static_cast<unsigned char*>(std::malloc(heights.size()));
        std::memcpy(pixels, heights.data(), heights.size());
        state.ResumeTiming();
        run(pixels);
        benchmark::DoNotOptimize(pixels);
        state.PauseTiming();
        std::free(pixels);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE);
}

void BM_MakeNormalMap(benchmark::State& state) {
    TimeOnCopies(state, [](unsigned char*& pixels) {
        std::uint32_t width = BENCH_SIDE, height = BENCH_SIDE, format = IMAGE_PLAIN, flags = 0;
        std::int32_t components = 1;
        MakeNormalMap(pixels, width, height, components, format, flags);
    });
}
BENCHMARK(BM_MakeNormalMap)->Unit(benchmark::kMillisecond);

void BM_NormalMapKernelThroughFilterImage(benchmark::State& state) {
    TimeOnCopies(state, [](unsigned char*& pixels) {
        std::uint32_t width = BENCH_SIDE, height = BENCH_SIDE;
        std::int32_t components = 1;
        FilterImage(pixels, width, height, components, NormalMapKernel, 1, 1, 1, 1, EDGE_CLAMP,
                    BENCH_SIDE, BENCH_SIDE, 3, 0);
    });
}
BENCHMARK(BM_NormalMapKernelThroughFilterImage)->Unit(benchmark::kMillisecond);

void BM_OpenCVSobelXY(benchmark::State& state) {
    cv::setNumThreads(1);
    const cv::Mat source(BENCH_SIDE, BENCH_SIDE, CV_8UC1, const_cast<unsigned char*>(Heights().data()));
    cv::Mat gx, gy;
    for (auto _ : state) {
        cv::Sobel(source, gx, CV_16S, 1, 0, 3, 1.0, 0.0, cv::BORDER_REPLICATE);
        cv::Sobel(source, gy, CV_16S, 0, 1, 3, 1.0, 0.0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(gx.data);
        benchmark::DoNotOptimize(gy.data);
    }
    state.SetItemsProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE);
}
BENCHMARK(BM_OpenCVSobelXY)->Unit(benchmark::kMillisecond);

}  // namespace
