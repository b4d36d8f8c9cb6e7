// ReadDDS beside a plain read of the same file (fopen, fread into a malloc'd buffer of the file's
// size, fclose) in the same run: a 1024 x 1024 DXT1 texture with its whole chain of levels and a
// 1024 x 1024 DXT5 one without, both written at start into a private temporary folder. Both
// sides read from the page cache after the first run and allocate their buffer each time; the
// plain read does nothing else, so it is the floor for a reader whose blocks go to the caller as
// they lie in the file. Compare the medians: the goal is at most 1.1 x the plain read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/readers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(std::uint8_t(v >> s));
}

// A DDS file of `side` x `side` with the given FourCC and `levels` levels of pseudo-random blocks.
Bytes Dds(std::uint32_t side, const char* fourCC, std::uint32_t blockBytes, std::uint32_t levels) {
    Bytes b = {'D', 'D', 'S', ' '};
    PutU32(b, 124);
    PutU32(b, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000 | (levels > 1 ? 0x20000 : 0));
    PutU32(b, side);  // height
    PutU32(b, side);  // width
    PutU32(b, (side / 4) * (side / 4) * blockBytes);
    PutU32(b, 0);
    PutU32(b, levels);
    for (int i = 0; i < 11; ++i) PutU32(b, 0);
    PutU32(b, 32);   // pixel format size
    PutU32(b, 0x4);  // FourCC
    b.insert(b.end(), fourCC, fourCC + 4);
    for (int i = 0; i < 5; ++i) PutU32(b, 0);
    PutU32(b, 0x1000 | (levels > 1 ? 0x400008 : 0));
    for (int i = 0; i < 4; ++i) PutU32(b, 0);
    std::uint32_t noise = 987654321u, s = side;
    for (std::uint32_t level = 0; level < levels; ++level, s = s > 1 ? s / 2 : 1) {
        const std::size_t blocks = std::size_t{(s + 3) / 4} * ((s + 3) / 4);
        for (std::size_t i = 0; i < blocks * blockBytes; ++i) {
            noise = noise * 1664525u + 1013904223u;
            b.push_back(std::uint8_t(noise >> 24));
        }
    }
    return b;
}

struct Files {
    std::string dir, dxt1, dxt5;
    Files() {
        char templ[] = "/tmp/bench_read_dds_XXXXXX";
        dir = mkdtemp(templ);
        dxt1 = dir + "/chain.dds";
        dxt5 = dir + "/dxt5.dds";
        Write(dxt1, Dds(1024, "DXT1", 8, 11));
        Write(dxt5, Dds(1024, "DXT5", 16, 1));
    }
    ~Files() {
        std::remove(dxt1.c_str());
        std::remove(dxt5.c_str());
        rmdir(dir.c_str());
    }
    static void Write(const std::string& path, const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(b.data(), 1, b.size(), f) != b.size()) std::abort();
        std::fclose(f);
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

const std::string& PathOf(int which) { return which == 0 ? TheFiles().dxt1 : TheFiles().dxt5; }

void BM_ReadDDS(benchmark::State& state) {
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        if (ReadDDS(path.c_str(), pixels, width, height, components, format) != IMAGE_OK) {
            state.SkipWithError("ReadDDS failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
        std::free(pixels);
    }
}

void BM_PlainRead(benchmark::State& state) {
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) std::abort();
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
        if (std::fread(bytes, 1, static_cast<std::size_t>(size), f) != static_cast<std::size_t>(size)) std::abort();
        std::fclose(f);
        benchmark::DoNotOptimize(bytes[0]);
        std::free(bytes);
    }
}

// 0: DXT1 with its chain (699,192 bytes of blocks); 1: DXT5, level 0 only (1 MiB).
BENCHMARK(BM_ReadDDS)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1);

}  // namespace
