// Mipmap building on a 1024 x 1024 image: the DownsampleImage chain down to 1 x 1 (box filter, and
// the renormalising variant of normal maps) into one scratch buffer as BuildMipmaps does, beside a
// memcpy of the same image's bytes in the same run. Quote the ratio of medians. Target: the box
// chain within 4 x the memcpy. (MakeNormalMap has its own program, bench_normal_map.)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "image/mipmap.h"

namespace {

constexpr std::uint32_t BENCH_SIDE = 1024;

std::vector<unsigned char> Image(std::int32_t components) {
    std::vector<unsigned char> b(std::size_t(BENCH_SIDE) * BENCH_SIDE * components);
    std::uint32_t s = 77;
    for (unsigned char& v : b) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned char>(s >> 24);
    }
    return b;
}

void BM_DownsampleChain(benchmark::State& state) {
    const std::uint32_t flags = state.range(0) != 0 ? MIP_NORMAL_MAP : 0;
    const std::vector<unsigned char> image = Image(3);
    std::vector<unsigned char> scratch(MipChainSize(BENCH_SIDE, BENCH_SIDE, 3) - image.size());
    for (auto _ : state) {
        const unsigned char* source = image.data();
        unsigned char* next = scratch.data();
        for (std::uint32_t w = BENCH_SIDE, h = BENCH_SIDE; w > 1 || h > 1;) {
            DownsampleImage(next, source, w, h, 3, flags);
            w = MipLevelSide(w);
            h = MipLevelSide(h);
            source = next;
            next += PlainImageBytes(w, h, 3);
        }
        benchmark::DoNotOptimize(scratch.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_DownsampleChain)->ArgName("normal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MemcpyImage(benchmark::State& state) {
    const std::vector<unsigned char> image = Image(3);
    std::vector<unsigned char> copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_MemcpyImage)->Unit(benchmark::kMicrosecond);

}  // namespace
