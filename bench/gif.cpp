// The GIF codec beside giflib, in the same run, on the same two 1024 x 1024 pictures of 256
// colours: a photo-like one (smooth shading with grain, which LZW finds few long strings in) and a
// flat graphic (large areas, stripes and shapes). Written at start into a private temporary
// folder by giflib, so both decoders read the same files.
//
// - Decoding: ReadGIFImage (ReadGifToFirstPicture, then the adapter's palette lookup into RGB)
//   against DGifOpenFileName + DGifSlurp + the same lookup into a malloc'd RGB buffer.
// - Encoding: WriteGifFile of the records against EGifPutLine row by row, both into memory; the
//   "bytes" counter is the size of the file each makes.
// Compare the medians (scripts/run-benchmarks.sh gif): the goals are decoding within 0.8 x
// giflib's time, encoding within 1.0 x, and our files at most 1 % larger.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gif/app_alloc.h"
#include "gif/gif_records.h"
#include "image/readers.h"

namespace {

constexpr int SIDE = 1024;

struct Picture {
    std::vector<GifByteType> indices;
    GifColorType colours[256];
};

Picture PhotoLike() {
    Picture p{};
    for (int i = 0; i < 256; ++i) {  // a 8 x 8 x 4 colour cube
        p.colours[i] = {GifByteType((i >> 5) * 36), GifByteType(((i >> 2) & 7) * 36),
                        GifByteType((i & 3) * 85)};
    }
    p.indices.resize(std::size_t(SIDE) * SIDE);
    std::uint32_t noise = 12345;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double r = 3.5 + 3.4 * std::sin(x * 0.011 + y * 0.004);
            const double g = 3.5 + 3.4 * std::cos(y * 0.013 - x * 0.002);
            const double b = 1.5 + 1.4 * std::sin((x + y) * 0.007);
            const int grain = int(noise >> 30) - 1;
            auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
            const int ri = clamp(int(r) + grain, 7), gi = clamp(int(g), 7), bi = clamp(int(b), 3);
            p.indices[std::size_t(y) * SIDE + std::size_t(x)] = GifByteType(ri << 5 | gi << 2 | bi);
        }
    }
    return p;
}

Picture FlatGraphic() {
    Picture p{};
    for (int i = 0; i < 256; ++i) p.colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    p.indices.resize(std::size_t(SIDE) * SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            int c = (x / 128 + y / 128 * 8) % 16;                       // tiles
            if ((x + y) % 97 < 3) c = 200;                              // diagonal stripes
            const int dx = x - 600, dy = y - 400;
            if (dx * dx + dy * dy < 200 * 200) c = 40 + (dy + 200) / 25;  // a shaded disc
            if (y > 900 && x % 64 < 32) c = 255;                       // a dashed band
            p.indices[std::size_t(y) * SIDE + std::size_t(x)] = GifByteType(c);
        }
    }
    return p;
}

// giflib's encoding of a picture, row by row, into `out`.
int AppendOutput(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<std::vector<GifByteType>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

bool GiflibEncode(const Picture& p, std::vector<GifByteType>& out) {
    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendOutput, &error);
    if (gif == nullptr) return false;
    ColorMapObject* map = GifMakeMapObject(256, p.colours);
    bool ok = EGifPutScreenDesc(gif, SIDE, SIDE, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, SIDE, SIDE, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < SIDE; ++y) {
        ok = EGifPutLine(gif, const_cast<GifByteType*>(&p.indices[std::size_t(y) * SIDE]), SIDE) ==
             GIF_OK;
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// Our records of a picture (one block, the global table).
GifFile* Records(const Picture& p) {
    GifFile* file = CreateGifFile();
    GifScreen* s = file->logical_screen;
    s->width = s->height = SIDE;
    s->has_cmap = 1;
    s->color_res = 8;
    s->cmap_depth = 8;
    s->palette->length = 256;
    s->palette->entries = static_cast<GifColour*>(app_alloc(256 * sizeof(GifColour)));
    for (int i = 0; i < 256; ++i) {
        s->palette->entries[i] = GifRGB(p.colours[i].Red, p.colours[i].Green, p.colours[i].Blue);
    }
    GifBlock* block = CreateGifBlock();
    block->intro = GIF_PICTURE_INTRO;
    GifPicture* picture = block->picture = CreateGifPicture();
    picture->width = picture->height = SIDE;
    picture->rows = static_cast<std::uint8_t**>(app_alloc(SIDE * sizeof(std::uint8_t*)));
    for (int y = 0; y < SIDE; ++y) {
        picture->rows[y] = static_cast<std::uint8_t*>(app_alloc(SIDE));
        std::memcpy(picture->rows[y], &p.indices[std::size_t(y) * SIDE], SIDE);
    }
    file->block_list = static_cast<GifBlock**>(app_alloc(sizeof(GifBlock*)));
    file->block_list[0] = block;
    file->num_blocks = 1;
    return file;
}

struct Fixture {
    Picture picture;
    std::string path;  // giflib's file of it
};

// The two fixtures, written on first use and removed at exit.
const Fixture& Get(int which) {
    static const std::vector<Fixture> fixtures = [] {
        char pattern[] = "/tmp/waterroom-bench-gif-XXXXXX";
        const char* dir = mkdtemp(pattern);
        static std::string s_dir = dir != nullptr ? dir : "/tmp";
        std::vector<Fixture> made = {{PhotoLike(), s_dir + "/photo.gif"},
                                     {FlatGraphic(), s_dir + "/flat.gif"}};
        for (const Fixture& f : made) {
            std::vector<GifByteType> bytes;
            if (!GiflibEncode(f.picture, bytes)) std::abort();
            std::FILE* out = std::fopen(f.path.c_str(), "wb");
            if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
                std::abort();
            std::fclose(out);
        }
        static std::vector<std::string> s_files = {made[0].path, made[1].path};
        std::atexit([] {
            for (const std::string& f : s_files) unlink(f.c_str());
            rmdir(s_dir.c_str());
        });
        return made;
    }();
    return fixtures[std::size_t(which)];
}

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "photo" : "flat"); }

void BM_DecodeReadGIFImage(benchmark::State& state) {
    const Fixture& f = Get(int(state.range(0)));
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        if (ReadGIFImage(f.path.c_str(), pixels, width, height, components, format) != IMAGE_OK) {
            state.SkipWithError("ReadGIFImage failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[std::size_t(width) * height * 3 - 1]);
        std::free(pixels);
    }
    Label(state);
}
BENCHMARK(BM_DecodeReadGIFImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeGiflibSlurp(benchmark::State& state) {
    const Fixture& f = Get(int(state.range(0)));
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(f.path.c_str(), &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
            if (gif != nullptr) DGifCloseFile(gif, &error);
            state.SkipWithError("DGifSlurp failed");
            break;
        }
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        const std::size_t n = std::size_t(gif->SWidth) * std::size_t(gif->SHeight);
        auto* rgb = static_cast<unsigned char*>(std::malloc(n * 3));
        for (std::size_t i = 0; i < n; ++i) {
            const GifColorType& c = map->Colors[image.RasterBits[i]];
            rgb[i * 3] = c.Red;
            rgb[i * 3 + 1] = c.Green;
            rgb[i * 3 + 2] = c.Blue;
        }
        benchmark::DoNotOptimize(rgb[n * 3 - 1]);
        std::free(rgb);
        DGifCloseFile(gif, &error);
    }
    Label(state);
}
BENCHMARK(BM_DecodeGiflibSlurp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodeWriteGifFile(benchmark::State& state) {
    const Fixture& f = Get(int(state.range(0)));
    GifFile* file = Records(f.picture);
    std::size_t bytes = 0;
    for (auto _ : state) {
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&data, &size);
        WriteGifFile(out, file);
        std::fclose(out);
        bytes = size;
        benchmark::DoNotOptimize(data[size - 1]);
        std::free(data);
    }
    DestroyGifFile(file);
    state.counters["bytes"] = double(bytes);
    Label(state);
}
BENCHMARK(BM_EncodeWriteGifFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodeGiflibPutLine(benchmark::State& state) {
    const Fixture& f = Get(int(state.range(0)));
    std::vector<GifByteType> out;
    out.reserve(std::size_t(SIDE) * SIDE * 2);
    for (auto _ : state) {
        if (!GiflibEncode(f.picture, out)) {
            state.SkipWithError("EGifPutLine failed");
            break;
        }
        benchmark::DoNotOptimize(out.back());
    }
    state.counters["bytes"] = double(out.size());
    Label(state);
}
BENCHMARK(BM_EncodeGiflibPutLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
