// ReadPNG against libpng's own simplified API (png_image) on the same file, in the same run: a
// 1024 x 1024 RGB PNG written at start into a private temporary folder (a smooth picture with
// some noise, so that it compresses like a texture rather than like a flat colour). Both read the
// file from disk (the page cache, after the first run) and allocate the pixel buffer each time.
// Compare the medians: the goal is ReadPNG within 1.05 x png_image.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/readers.h"

namespace {

constexpr std::uint32_t BENCH_SIDE = 1024;

// The fixture's path; written on first use and removed at exit.
const std::string& FixturePath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/waterroom-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        std::string file = std::string(dir != nullptr ? dir : "/tmp") + "/picture.png";
        std::vector<png_byte> rgb(std::size_t{BENCH_SIDE} * BENCH_SIDE * 3);
        std::uint32_t noise = 12345;
        for (std::uint32_t y = 0; y < BENCH_SIDE; ++y) {
            for (std::uint32_t x = 0; x < BENCH_SIDE; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const double wave = std::sin(x * 0.013) * std::cos(y * 0.021);
                png_byte* p = &rgb[(std::size_t{y} * BENCH_SIDE + x) * 3];
                p[0] = static_cast<png_byte>(128 + 100 * wave + (noise >> 28));
                p[1] = static_cast<png_byte>((x + y) / 8 + (noise >> 29));
                p[2] = static_cast<png_byte>(200 - y / 8 + ((noise >> 24) & 7));
            }
        }
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = BENCH_SIDE;
        image.height = BENCH_SIDE;
        image.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr)) std::abort();
        static std::string s_folder = dir != nullptr ? dir : "";
        static std::string s_file = file;
        std::atexit([] {
            unlink(s_file.c_str());
            if (!s_folder.empty()) rmdir(s_folder.c_str());
        });
        return file;
    }();
    return path;
}

void BM_ReadPNG(benchmark::State& state) {
    const std::string& path = FixturePath();
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        if (ReadPNG(path.c_str(), pixels, width, height, components, format) != IMAGE_OK) {
            state.SkipWithError("ReadPNG failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[std::size_t{width} * height * 3 - 1]);
        std::free(pixels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * BENCH_SIDE *
                            BENCH_SIDE * 3);
}
BENCHMARK(BM_ReadPNG)->Unit(benchmark::kMillisecond);

void BM_LibpngSimplifiedAPI(benchmark::State& state) {
    const std::string& path = FixturePath();
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) {
            state.SkipWithError("png_image_begin_read_from_file failed");
            break;
        }
        image.format = PNG_FORMAT_RGB;
        auto* pixels = static_cast<png_bytep>(std::malloc(PNG_IMAGE_SIZE(image)));
        if (pixels == nullptr || !png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
            std::free(pixels);
            png_image_free(&image);
            state.SkipWithError("png_image_finish_read failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[PNG_IMAGE_SIZE(image) - 1]);
        std::free(pixels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * BENCH_SIDE *
                            BENCH_SIDE * 3);
}
BENCHMARK(BM_LibpngSimplifiedAPI)->Unit(benchmark::kMillisecond);

}  // namespace
