// ReadTGA and ReadBMP beside stb_image on the same 1024 x 1024 files, in the same run: TGA 24-bit
// uncompressed and run-length encoded, BMP 8-bit and 24-bit. ReadPCX (8 bits, 256 colours) beside
// a plain decode loop of the same file (fread, then a byte-at-a-time run-length decode through the
// palette), since stb_image has no PCX reader. Every reader reads its file from disk (the page
// cache after the first run) and allocates its pixel buffer each time. The files are written at
// start into a private temporary folder: a picture of flat patches with noisy stretches, so that
// the run-length files hold both runs and literal packets. Compare the medians: the goal is at
// most 0.5 x the peer's time for each file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/readers.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Both sides of every fixture. The writers rely on this value: it fits the 16-bit size fields of
// TGA and PCX, it makes BMP rows whole multiples of 4 bytes, and the even row length suits PCX.
constexpr std::uint32_t SIDE = 1024;
using Bytes = std::vector<std::uint8_t>;

// Little-endian, as the BMP header wants it: 24 becomes the bytes 24, 0. Bits above the low 16 are
// dropped.
void PutU16(Bytes& b, unsigned v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void PutU32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(std::uint8_t(v >> s));
}

// Palette index of pixel (x, y): flat 16 x 16 patches, every fourth row band noisy.
std::uint8_t Index(std::uint32_t x, std::uint32_t y, std::uint32_t& noise) {
    // Advanced for flat pixels too, so a noisy value depends only on the pixel's place in the
    // scan. The multiplication wraps modulo 2^32 by design.
    noise = noise * 1664525u + 1013904223u;
    // Rows 24 to 31 of every 32 are noisy. The top byte is taken because the low bits of such a
    // generator repeat after short periods.
    if ((y / 8) % 4 == 3) return std::uint8_t(noise >> 24);
    // The sum wraps modulo 256: the last patch gives 63 * 7 + 63 * 3 = 630, stored as 118.
    // Neighbouring patches in a row differ by 7, so a flat row is made of runs of exactly 16
    // pixels.
    return std::uint8_t((x / 16) * 7 + (y / 16) * 3);
}
// The one mapping from index to colour, used for the palettes and for the true-colour pixels
// alike, so that the files agree on colours. Index 100 gives 100, 155 and 44 (300 wrapped).
void Colour(std::uint8_t i, std::uint8_t rgb[3]) {
    rgb[0] = i;
    rgb[1] = std::uint8_t(255 - i);
    rgb[2] = std::uint8_t(i * 3);
}

std::vector<std::uint8_t> Indices() {
    std::vector<std::uint8_t> out(std::size_t{SIDE} * SIDE);
    // A fixed seed: every run of the benchmark decodes the same picture.
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < SIDE; ++y)
        for (std::uint32_t x = 0; x < SIDE; ++x) out[std::size_t{y} * SIDE + x] = Index(x, y, noise);
    return out;
}

// An 18-byte header with no identification field and no colour map, so pixel data follows at once.
// Type 2 is raw true colour, type 10 run-length true colour. The descriptor byte stays 0, which
// declares the rows bottom-up: row 0 of the indices is the bottom of the picture.
Bytes TgaHeader(std::uint8_t type) {
    Bytes b(18, 0);
    b[2] = type;
    b[12] = b[14] = std::uint8_t(SIDE);
    b[13] = b[15] = std::uint8_t(SIDE >> 8);
    b[16] = 24;
    return b;
}

Bytes TgaRaw(const std::vector<std::uint8_t>& idx) {
    Bytes b = TgaHeader(2);
    for (std::uint8_t i : idx) {
        std::uint8_t c[3];
        Colour(i, c);
        // TGA stores blue, green, red.
        b.insert(b.end(), {c[2], c[1], c[0]});
    }
    return b;
}

// Run-length packets per row: runs of equal pixels of 2 or more, literals otherwise.
Bytes TgaRle(const std::vector<std::uint8_t>& idx) {
    Bytes b = TgaHeader(10);
    for (std::uint32_t y = 0; y < SIDE; ++y) {
        // Packets are built from one row at a time, so none crosses a row end.
        const std::uint8_t* row = &idx[std::size_t{y} * SIDE];
        std::uint32_t x = 0;
        while (x < SIDE) {
            std::uint32_t n = 1;
            while (x + n < SIDE && n < 128 && row[x + n] == row[x]) ++n;
            std::uint8_t c[3];
            if (n >= 2) {
                Colour(row[x], c);
                // The top bit marks a run and the low seven bits hold the length minus one, hence
                // the cap of 128. A 16-pixel patch becomes 0x8F and one colour: 4 bytes for 48.
                b.insert(b.end(), {std::uint8_t(0x80 | (n - 1)), c[2], c[1], c[0]});
                x += n;
                continue;
            }
            // Here the next pixel differs or the row has ended. The literal grows until a pixel
            // equals the one before it: A B B yields a literal of A B, and the second B starts the
            // next packet.
            n = 1;
            while (x + n < SIDE && n < 128 && row[x + n] != row[x + n - 1]) ++n;
            b.push_back(std::uint8_t(n - 1));
            for (std::uint32_t k = 0; k < n; ++k) {
                Colour(row[x + k], c);
                b.insert(b.end(), {c[2], c[1], c[0]});
            }
            x += n;
        }
    }
    return b;
}

Bytes Bmp(const std::vector<std::uint8_t>& idx, unsigned bits) {
    const std::uint32_t paletteBytes = bits == 8 ? 1024 : 0;
    // Rounded up to 4 bytes, as BMP requires: 1024 at 8 bits, 3072 at 24. Both are multiples
    // already, so the row loop below writes no padding; another SIDE could need some.
    const std::uint32_t stride = (SIDE * bits / 8 + 3) & ~3u;
    Bytes b = {'B', 'M'};
    PutU32(b, 54 + paletteBytes + stride * SIDE);
    PutU32(b, 0);
    // Offset of the pixels: 14 + 40 header bytes, plus the palette, so 1078 at 8 bits and 54 at
    // 24.
    PutU32(b, 54 + paletteBytes);
    PutU32(b, 40);
    PutU32(b, SIDE);
    PutU32(b, SIDE);
    PutU16(b, 1);
    PutU16(b, bits);
    // Zero here means, among other things, no compression and, at 8 bits, a full palette of 256
    // entries.
    for (int i = 0; i < 6; ++i) PutU32(b, 0);
    if (bits == 8) {
        for (unsigned i = 0; i < 256; ++i) {
            std::uint8_t c[3];
            Colour(std::uint8_t(i), c);
            b.insert(b.end(), {c[2], c[1], c[0], 0});
        }
    }
    // A positive height means the bottom row comes first.
    for (std::uint32_t k = 0; k < SIDE; ++k) {
        const std::uint8_t* row = &idx[std::size_t{SIDE - 1 - k} * SIDE];
        for (std::uint32_t x = 0; x < SIDE; ++x) {
            if (bits == 8) {
                b.push_back(row[x]);
            } else {
                std::uint8_t c[3];
                Colour(row[x], c);
                b.insert(b.end(), {c[2], c[1], c[0]});
            }
        }
    }
    return b;
}

Bytes Pcx(const std::vector<std::uint8_t>& idx) {
    Bytes b(128, 0);
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
    // PCX stores the last column and row, not the size: 1023 is the bytes 0xFF, 0x03. The first
    // column and row stay 0.
    b[8] = std::uint8_t(SIDE - 1), b[9] = std::uint8_t((SIDE - 1) >> 8);
    b[10] = b[8], b[11] = b[9];
    b[65] = 1;
    b[66] = std::uint8_t(SIDE), b[67] = std::uint8_t(SIDE >> 8);
    for (std::uint32_t y = 0; y < SIDE; ++y) {
        const std::uint8_t* row = &idx[std::size_t{y} * SIDE];
        for (std::uint32_t x = 0; x < SIDE;) {
            std::uint32_t n = 1;
            while (x + n < SIDE && n < 63 && row[x + n] == row[x]) ++n;
            // Bytes from 192 up are counts, so a lone value above 191 needs a count of 1: 200 is
            // written as 193, 200. Sixteen pixels of 7 become 208, 7. Six bits of count cap a run
            // at 63.
            if (n > 1 || row[x] > 191) b.push_back(std::uint8_t(192 + n));
            b.push_back(row[x]);
            x += n;
        }
    }
    // Marks the 256-colour palette, which must be the last 768 bytes of the file.
    b.push_back(0x0C);
    for (unsigned i = 0; i < 256; ++i) {
        std::uint8_t c[3];
        Colour(std::uint8_t(i), c);
        b.insert(b.end(), c, c + 3);
    }
    return b;
}

struct Fixtures {
    std::string dir, tgaRaw, tgaRle, bmp8, bmp24, pcx;
};

std::string Write(const std::string& dir, const char* name, const Bytes& bytes) {
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return path;
}

// The first call writes all five files; later calls return the same paths.
const Fixtures& Files() {
    static const Fixtures files = [] {
        char pattern[] = "/tmp/waterroom-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        Fixtures f;
        f.dir = made;
        const std::vector<std::uint8_t> idx = Indices();
        f.tgaRaw = Write(f.dir, "raw.tga", TgaRaw(idx));
        f.tgaRle = Write(f.dir, "rle.tga", TgaRle(idx));
        f.bmp8 = Write(f.dir, "pal8.bmp", Bmp(idx, 8));
        f.bmp24 = Write(f.dir, "rgb24.bmp", Bmp(idx, 24));
        f.pcx = Write(f.dir, "pal8.pcx", Pcx(idx));
        std::atexit([] {
            const Fixtures& all = Files();
            for (const std::string* p : {&all.tgaRaw, &all.tgaRle, &all.bmp8, &all.bmp24, &all.pcx})
                unlink(p->c_str());
            rmdir(all.dir.c_str());
        });
        return f;
    }();
    return files;
}

// The path arrives ready-made, so writing the fixtures stays outside the timed loop. Opening,
// decoding, allocating and freeing are all inside it.
void RunOurs(benchmark::State& state, ImageReader reader, const std::string& path) {
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        if (reader(path.c_str(), pixels, width, height, components, format) != IMAGE_OK) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError("our reader failed");
            break;
        }
        // Uses the last byte of a three-component picture, so that the compiler must keep the
        // result.
        benchmark::DoNotOptimize(pixels[std::size_t{width} * height * 3 - 1]);
        std::free(pixels);
    }
}

void RunStb(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        // The final 0 keeps the file's own channel count, so no conversion is added to the peer's
        // time.
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
        if (pixels == nullptr) {
            state.SkipWithError("stb_image failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[std::size_t(width) * height * 3 - 1]);
        stbi_image_free(pixels);
    }
}

// The plain loop: read the file, decode one byte at a time, look each index up in the palette.
void RunPlainPcx(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) std::abort();
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        Bytes file(static_cast<std::size_t>(size));
        if (std::fread(file.data(), 1, file.size(), f) != file.size()) std::abort();
        std::fclose(f);
        // Found from the end, since the compressed pixels before it vary in length.
        const std::uint8_t* palette = &file[file.size() - 768];
        const std::size_t total = std::size_t{SIDE} * SIDE;
        auto* out = static_cast<unsigned char*>(std::malloc(total * 3));
        std::size_t at = 0, in = 128;
        while (at < total && in < file.size() - 768) {
            std::uint8_t b = file[in++];
            std::size_t n = 1;
            if (b > 191) {
                n = b - 192u;
                b = file[in++];
            }
            // The second condition cuts a run that would pass the end of the output.
            for (; n > 0 && at < total; --n, ++at) {
                out[at * 3] = palette[b * 3];
                out[at * 3 + 1] = palette[b * 3 + 1];
                out[at * 3 + 2] = palette[b * 3 + 2];
            }
        }
        benchmark::DoNotOptimize(out[total * 3 - 1]);
        std::free(out);
    }
}

// Files() is evaluated before the runner starts its loop, so whichever benchmark comes first
// creates the files untimed.
void BM_ReadTGA_Raw24(benchmark::State& s) { RunOurs(s, ReadTGA, Files().tgaRaw); }
void BM_Stb_TGA_Raw24(benchmark::State& s) { RunStb(s, Files().tgaRaw); }
void BM_ReadTGA_Rle24(benchmark::State& s) { RunOurs(s, ReadTGA, Files().tgaRle); }
void BM_Stb_TGA_Rle24(benchmark::State& s) { RunStb(s, Files().tgaRle); }
void BM_ReadBMP_Pal8(benchmark::State& s) { RunOurs(s, ReadBMP, Files().bmp8); }
void BM_Stb_BMP_Pal8(benchmark::State& s) { RunStb(s, Files().bmp8); }
void BM_ReadBMP_Rgb24(benchmark::State& s) { RunOurs(s, ReadBMP, Files().bmp24); }
void BM_Stb_BMP_Rgb24(benchmark::State& s) { RunStb(s, Files().bmp24); }
void BM_ReadPCX_Pal8(benchmark::State& s) { RunOurs(s, ReadPCX, Files().pcx); }
void BM_PlainLoop_PCX_Pal8(benchmark::State& s) { RunPlainPcx(s, Files().pcx); }

BENCHMARK(BM_ReadTGA_Raw24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stb_TGA_Raw24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTGA_Rle24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stb_TGA_Rle24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBMP_Pal8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stb_BMP_Pal8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBMP_Rgb24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stb_BMP_Rgb24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPCX_Pal8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop_PCX_Pal8)->Unit(benchmark::kMillisecond);

}  // namespace
