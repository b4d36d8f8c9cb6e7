// FilterImage with the Gaussian and the median kernel, and the cubic resize, on a 1024 x 1024 RGB
// image, each beside OpenCV's single-thread counterpart (GaussianBlur 3 x 3, medianBlur 3, resize
// with INTER_CUBIC) in the same run. Rounding differs between the two; only the times compare.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "image/filter.h"
#include "image/kernels.h"
#include "image/resize.h"

namespace {

// Our operations free the input and allocate the output on every call; with glibc's defaults the
// two 3 MB buffers go back to the system at each free and come back as fresh pages, so the run
// would time page faults that OpenCV's single reused output never takes. Keep freed memory in the
// heap for both sides.
const bool s_heapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

constexpr int kSide = 1024;
constexpr int kResized = 1536;  // the cubic resize enlarges by 3 / 2

const std::vector<unsigned char>& Source() {
    static const std::vector<unsigned char> s_pixels = [] {
        // Smooth gradients with noise: a photograph's mix of flat and busy regions.
        std::vector<unsigned char> p(std::size_t{kSide} * kSide * 3);
        std::mt19937 random(7);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const int v = (x * (c + 1) + y * (3 - c)) / 8 + static_cast<int>(random() % 32);
                    p[(std::size_t(y) * kSide + x) * 3 + c] = static_cast<unsigned char>(v & 255);
                }
            }
        }
        return p;
    }();
    return s_pixels;
}

// A fresh malloc'd copy of the source, as the operations replace the buffer.
unsigned char* Copy() {
    const std::vector<unsigned char>& p = Source();
    auto* out = static_cast<unsigned char*>(std::malloc(p.size()));
    std::memcpy(out, p.data(), p.size());
    return out;
}

void RunKernel(benchmark::State& state, FilterKernel kernel) {
    for (auto _ : state) {
        state.PauseTiming();
        unsigned char* pixels = Copy();
        std::uint32_t w = kSide, h = kSide;
        std::int32_t c = 3;
        state.ResumeTiming();
        FilterImage(pixels, w, h, c, kernel, 1, 1, 1, 1, EDGE_CLAMP, w, h, 3, 0);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

void BM_FilterGaussian(benchmark::State& state) { RunKernel(state, GaussianKernel); }
void BM_FilterMedian(benchmark::State& state) { RunKernel(state, MedianKernel); }

void BM_ResizeCubic(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        unsigned char* pixels = Copy();
        std::uint32_t w = kSide, h = kSide;
        std::int32_t c = 3;
        state.ResumeTiming();
        ResizeImage(pixels, w, h, c, kResized, kResized, RESIZE_CUBIC);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

cv::Mat SourceMat() {
    cv::setNumThreads(1);
    return cv::Mat(kSide, kSide, CV_8UC3, const_cast<unsigned char*>(Source().data())).clone();
}

void BM_OpenCVGaussianBlur(benchmark::State& state) {
    const cv::Mat src = SourceMat();
    for (auto _ : state) {
        cv::Mat dst;  // allocated inside, as FilterImage allocates its output
        cv::GaussianBlur(src, dst, cv::Size(3, 3), 0, 0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    }
}

void BM_OpenCVMedianBlur(benchmark::State& state) {
    const cv::Mat src = SourceMat();
    for (auto _ : state) {
        cv::Mat dst;
        cv::medianBlur(src, dst, 3);
        benchmark::DoNotOptimize(dst.data);
    }
}

void BM_OpenCVResizeCubic(benchmark::State& state) {
    const cv::Mat src = SourceMat();
    for (auto _ : state) {
        cv::Mat dst;
        cv::resize(src, dst, cv::Size(kResized, kResized), 0, 0, cv::INTER_CUBIC);
        benchmark::DoNotOptimize(dst.data);
    }
}

}  // namespace

BENCHMARK(BM_FilterGaussian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVGaussianBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterMedian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVMedianBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeCubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVResizeCubic)->Unit(benchmark::kMillisecond);
