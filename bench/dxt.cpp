// S3TC decoding: DecompressDXT (the whole operation: new buffer, every block, old buffer freed)
// and DecodeDXTLevel alone (into a buffer made beforehand) on 1024 x 1024 DXT1 and DXT5 levels of
// seeded random blocks, beside libsquish's DecompressImage on the same blocks in the same run.
// Quote the ratio of medians (run with OMP_NUM_THREADS=1, as scripts/run-benchmarks.sh does).
// Target: DecompressDXT at most 0.4 x DecompressImage. Our DXT1 output has 3 bytes per pixel
// (as the DDS reader's images do), libsquish always writes 4.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/dxt.h"
#include "image/image.h"

namespace {

constexpr std::uint32_t BENCH_SIDE = 1024;

std::vector<unsigned char> Blocks(std::uint32_t kind) {
    std::vector<unsigned char> b(DxtLevelBytes(BENCH_SIDE, BENCH_SIDE, kind));
    std::uint32_t s = 2024u + kind;
    for (unsigned char& v : b) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned char>(s >> 24);
    }
    return b;
}

std::uint32_t KindOf(const benchmark::State& state) {
    return state.range(0) == 1 ? IMAGE_DXT1 : IMAGE_DXT5;
}

void BM_DecompressDXT(benchmark::State& state) {
    const std::uint32_t kind = KindOf(state);
    const std::vector<unsigned char> blocks = Blocks(kind);
    for (auto _ : state) {
        state.PauseTiming();
        unsigned char* pixels = static_cast<unsigned char*>(std::malloc(blocks.size()));
        std::memcpy(pixels, blocks.data(), blocks.size());
        std::uint32_t width = BENCH_SIDE, height = BENCH_SIDE, format = kind;
        std::int32_t components = kind == IMAGE_DXT1 ? 3 : 4;
        state.ResumeTiming();
        DecompressDXT(pixels, width, height, components, format);
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        state.PauseTiming();
        std::free(pixels);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE);
}
BENCHMARK(BM_DecompressDXT)->ArgName("dxt")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_DecodeDXTLevel(benchmark::State& state) {
    const std::uint32_t kind = KindOf(state);
    const std::int32_t components = kind == IMAGE_DXT1 ? 3 : 4;
    const std::vector<unsigned char> blocks = Blocks(kind);
    std::vector<unsigned char> out(std::size_t(BENCH_SIDE) * BENCH_SIDE * components);
    for (auto _ : state) {
        const unsigned char* src = blocks.data();
        DecodeDXTLevel(out.data(), src, BENCH_SIDE, BENCH_SIDE, components, kind);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE);
}
BENCHMARK(BM_DecodeDXTLevel)->ArgName("dxt")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_SquishDecompressImage(benchmark::State& state) {
    const std::uint32_t kind = KindOf(state);
    const std::vector<unsigned char> blocks = Blocks(kind);
    std::vector<unsigned char> out(std::size_t(BENCH_SIDE) * BENCH_SIDE * 4);
    const int flags = kind == IMAGE_DXT1 ? squish::kDxt1 : squish::kDxt5;
    for (auto _ : state) {
        squish::DecompressImage(out.data(), BENCH_SIDE, BENCH_SIDE, blocks.data(), flags);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE);
}
BENCHMARK(BM_SquishDecompressImage)->ArgName("dxt")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
