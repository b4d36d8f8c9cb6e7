// Bilinear resizing 1024 x 1024 -> 512 x 512 (RGB and RGBA): ResizeImage beside OpenCV's resize
// with INTER_LINEAR on one thread, same sizes, same run. Quote the ratio of medians. Target:
// ResizeImage at most 2 x OpenCV. (OpenCV places samples at pixel centres and so computes other
// values; it is the peer for speed only. For an exact halving it takes its 2 x 2 averaging path.)
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/resize.h"

namespace {

constexpr std::uint32_t FROM = 1024;
constexpr std::uint32_t TO = 512;

std::vector<unsigned char> Source(int components) {
    std::vector<unsigned char> b(std::size_t(FROM) * FROM * components);
    std::uint32_t s = 99;
    for (unsigned char& v : b) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned char>(s >> 24);
    }
    return b;
}

// ResizeImage frees its input, so each iteration gets a fresh copy, made outside the timing.
void BM_ResizeImageBilinear(benchmark::State& state) {
    const auto components = static_cast<std::int32_t>(state.range(0));
    const std::vector<unsigned char> source = Source(components);
    for (auto _ : state) {
        state.PauseTiming();
        unsigned char* pixels = static_cast<unsigned char*>(std::malloc(source.size()));
        std::memcpy(pixels, source.data(), source.size());
        std::uint32_t width = FROM, height = FROM;
        std::int32_t c = components;
        state.ResumeTiming();
        ResizeImage(pixels, width, height, c, TO, TO, RESIZE_BILINEAR);
        benchmark::DoNotOptimize(pixels);
        state.PauseTiming();
        std::free(pixels);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TO * TO);
}
BENCHMARK(BM_ResizeImageBilinear)->ArgName("channels")->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_OpenCVResizeLinear(benchmark::State& state) {
    cv::setNumThreads(1);
    const auto components = static_cast<int>(state.range(0));
    std::vector<unsigned char> source = Source(components);
    const cv::Mat from(FROM, FROM, CV_8UC(components), source.data());
    cv::Mat to;
    for (auto _ : state) {
        cv::resize(from, to, cv::Size(TO, TO), 0, 0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(to.data);
    }
    state.SetItemsProcessed(state.iterations() * TO * TO);
}
BENCHMARK(BM_OpenCVResizeLinear)->ArgName("channels")->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
