// Helpers for the reader tests: a private temporary folder, an owned Image, and small PNG, JPEG
// and DDS files built in code (PNG chunks by hand, so a test can break any field and still give
// it a valid CRC; JPEG through libjpeg's compressor; DDS headers by hand).
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "image/image.h"

namespace readtest {

using Bytes = std::vector<std::uint8_t>;

// A folder of its own under /tmp, removed with its files (one level of subfolders) at the end.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/waterroom-read-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
    }
    ~TempDir() { RemoveTree(path_, 2); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    static void RemoveTree(const std::string& dir, int depth) {
        if (dir.empty()) return;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                const std::string full = dir + "/" + name;
                struct stat info {};
                if (lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && depth > 0) {
                    RemoveTree(full, depth - 1);
                } else {
                    unlink(full.c_str());
                }
            }
            closedir(d);
        }
        rmdir(dir.c_str());
    }
    std::string path_;
};

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline Bytes ReadFileBytes(const std::string& path) {
    Bytes bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

// Open file descriptors of this process (to show a reader closed its file).
inline int OpenFileCount() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++count;
        closedir(d);
    }
    return count;
}

// An Image freed at the end. Its fields start as sentinels (`pixels` null) that a reader must
// overwrite on success: tests check what each reader wrote.
struct OwnedImage : Image {
    OwnedImage() : Image{nullptr, 0xDEADBEEFu, 0xDEADBEEFu, -1, 0xDEADBEEFu} {}
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;
    ~OwnedImage() { std::free(pixels); }
    std::vector<std::uint8_t> Plain() const {
        const std::size_t n = std::size_t{width} * height * static_cast<std::size_t>(components);
        return pixels != nullptr ? std::vector<std::uint8_t>(pixels, pixels + n) : Bytes{};
    }
};

inline void PutU32BE(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}
inline void PutU32LE(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// ---- PNG ----------------------------------------------------------------------------------

// One chunk with its length and CRC.
inline Bytes PngChunk(const char type[4], const Bytes& data) {
    Bytes out;
    PutU32BE(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32BE(out,
             static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    return out;
}

// A PNG described by its header and samples. `samples` holds the unfiltered image as PNG stores
// it (rows packed at the bit depth, 16-bit samples big-endian), row after row.
struct PngFixture {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int bitDepth = 8;
    int colorType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    bool interlaced = false;
    Bytes samples;
    Bytes palette;            // PLTE data (3 bytes per entry)
    Bytes trns;               // tRNS data, if any
    Bytes bkgd;               // bKGD data, if any
    std::uint32_t gamma = 0;  // gAMA (100000 = 1.0), 0 for none

    int Channels() const {
        switch (colorType) {
            case 0:
            case 3: return 1;
            case 4: return 2;
            case 2: return 3;
            default: return 4;
        }
    }
    std::size_t RowBytes(std::uint32_t w) const {
        return (std::size_t{w} * static_cast<std::size_t>(Channels() * bitDepth) + 7) / 8;
    }
    Bytes Ihdr() const {
        Bytes d;
        PutU32BE(d, width);
        PutU32BE(d, height);
        d.push_back(static_cast<std::uint8_t>(bitDepth));
        d.push_back(static_cast<std::uint8_t>(colorType));
        d.push_back(0);
        d.push_back(0);
        d.push_back(interlaced ? 1 : 0);
        return d;
    }
    // The filtered rows (filter type 0 each), in Adam7 pass order when interlaced. Packed bit
    // depths are handled for whole pixels only; interlaced fixtures use depths of 8 or more.
    Bytes Raw() const {
        Bytes raw;
        const std::size_t rowBytes = RowBytes(width);
        if (!interlaced) {
            for (std::uint32_t y = 0; y < height; ++y) {
                raw.push_back(0);
                raw.insert(raw.end(), samples.begin() + static_cast<long>(y * rowBytes),
                           samples.begin() + static_cast<long>((y + 1) * rowBytes));
            }
            return raw;
        }
        const std::size_t pixelBytes = static_cast<std::size_t>(Channels() * bitDepth / 8);
        static const int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        static const int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int pass = 0; pass < 7; ++pass) {
            for (std::uint32_t y = static_cast<std::uint32_t>(start[pass][1]); y < height;
                 y += static_cast<std::uint32_t>(step[pass][1])) {
                if (static_cast<std::uint32_t>(start[pass][0]) >= width) break;
                raw.push_back(0);
                for (std::uint32_t x = static_cast<std::uint32_t>(start[pass][0]); x < width;
                     x += static_cast<std::uint32_t>(step[pass][0])) {
                    const std::size_t at = y * rowBytes + x * pixelBytes;
                    raw.insert(raw.end(), samples.begin() + static_cast<long>(at),
                               samples.begin() + static_cast<long>(at + pixelBytes));
                }
            }
        }
        return raw;
    }
    static Bytes Deflate(const Bytes& raw) {
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        Bytes z(size);
        compress(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
        z.resize(size);
        return z;
    }
    // The whole file; `ihdr` replaces the header data and `raw` the filtered rows when given (for
    // broken files).
    Bytes Encode(const Bytes* ihdr = nullptr, const Bytes* raw = nullptr) const {
        Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        auto add = [&out](const Bytes& chunk) {
            out.insert(out.end(), chunk.begin(), chunk.end());
        };
        add(PngChunk("IHDR", ihdr != nullptr ? *ihdr : Ihdr()));
        if (gamma != 0) {
            Bytes g;
            PutU32BE(g, gamma);
            add(PngChunk("gAMA", g));
        }
        if (!palette.empty()) add(PngChunk("PLTE", palette));
        if (!trns.empty()) add(PngChunk("tRNS", trns));
        if (!bkgd.empty()) add(PngChunk("bKGD", bkgd));
        add(PngChunk("IDAT", Deflate(raw != nullptr ? *raw : Raw())));
        add(PngChunk("IEND", {}));
        return out;
    }
};

// Where each chunk of a PNG file starts (offset of its length field) and its type.
struct PngChunkAt {
    std::size_t offset;
    std::string type;
    std::uint32_t length;
};
inline std::vector<PngChunkAt> PngChunks(const Bytes& file) {
    std::vector<PngChunkAt> chunks;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = std::uint32_t{file[at]} << 24 |
                                     std::uint32_t{file[at + 1]} << 16 |
                                     std::uint32_t{file[at + 2]} << 8 | file[at + 3];
        if (length > file.size() - at - 12) break;
        chunks.push_back({at,
                          std::string(file.begin() + static_cast<long>(at + 4),
                                      file.begin() + static_cast<long>(at + 8)),
                          length});
        at += 12 + length;
    }
    return chunks;
}

// Recomputes the CRC of every whole chunk (after a test has changed chunk data).
inline void FixPngCrcs(Bytes& file) {
    for (const PngChunkAt& c : PngChunks(file)) {
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, file.data() + c.offset + 4, static_cast<uInt>(c.length + 4)));
        for (int i = 0; i < 4; ++i) {
            file[c.offset + 8 + c.length + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
    }
}

// ---- JPEG ---------------------------------------------------------------------------------

// A width x height JPEG of `components` channels (1 grey, 3 RGB, 4 CMYK) from interleaved
// samples, through libjpeg's compressor at the given quality (4:4:4, no subsampling).
inline Bytes EncodeJPEG(std::uint32_t width, std::uint32_t height, int components,
                        const Bytes& samples, int quality = 95, bool progressive = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = std::size_t{width} * static_cast<std::size_t>(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// ---- DDS ----------------------------------------------------------------------------------

inline std::uint32_t FourCC(const char code[4]) {
    return std::uint32_t{static_cast<std::uint8_t>(code[0])} |
           std::uint32_t{static_cast<std::uint8_t>(code[1])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(code[2])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(code[3])} << 24;
}

// A 128-byte DDS header followed by `data`.
inline Bytes MakeDDS(std::uint32_t width, std::uint32_t height, std::uint32_t fourCC,
                     std::uint32_t mipMapCount, const Bytes& data, bool cubeMap = false) {
    Bytes out = {'D', 'D', 'S', ' '};
    PutU32LE(out, 124);                                         // dwSize
    PutU32LE(out, 0x1007 | (mipMapCount > 1 ? 0x20000u : 0u));  // dwFlags
    PutU32LE(out, height);
    PutU32LE(out, width);
    PutU32LE(out, 0);  // dwPitchOrLinearSize
    PutU32LE(out, 0);  // dwDepth
    PutU32LE(out, mipMapCount);
    for (int i = 0; i < 11; ++i) PutU32LE(out, 0);  // dwReserved1
    PutU32LE(out, 32);                              // pixel format: dwSize
    PutU32LE(out, fourCC != 0 ? 0x4u : 0x41u);      // DDPF_FOURCC, or RGB + alpha
    PutU32LE(out, fourCC);
    PutU32LE(out, fourCC != 0 ? 0 : 32);  // dwRGBBitCount
    PutU32LE(out, fourCC != 0 ? 0 : 0x00FF0000u);
    PutU32LE(out, fourCC != 0 ? 0 : 0x0000FF00u);
    PutU32LE(out, fourCC != 0 ? 0 : 0x000000FFu);
    PutU32LE(out, fourCC != 0 ? 0 : 0xFF000000u);
    PutU32LE(out, 0x1000 | (mipMapCount > 1 ? 0x400008u : 0u));  // dwCaps
    PutU32LE(out, cubeMap ? 0xFE00u : 0u);                       // dwCaps2
    PutU32LE(out, 0);
    PutU32LE(out, 0);
    PutU32LE(out, 0);  // dwReserved2
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// n bytes of a fixed pseudo-random pattern (so that any misplaced byte shows).
inline Bytes Pattern(std::size_t n, std::uint32_t seed = 1) {
    Bytes out(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::uint8_t& b : out) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
}

}  // namespace readtest
