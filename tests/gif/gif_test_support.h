// Helpers for the GIF tests: GIF files built byte by byte (with an LZW code packer of the test's
// own, so that streams the writer would never make can be built), records read from and written
// to memory, the dump as a string, and giflib (an independent decoder) on bytes in memory.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gif/gif_records.h"

namespace giftest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// "GIF87a"/"GIF89a", a screen and a global table of `colours` entries (colour i = i*10, i*20,
// i*30) when colours > 0 (a power of two from 2 to 256).
inline Bytes Header(const char* version, int width, int height, int colours) {
    Bytes b(version, version + 6);
    Put16(b, width);
    Put16(b, height);
    int depth = 0;
    while ((2 << depth) < colours) ++depth;
    b.push_back(static_cast<std::uint8_t>(colours > 0 ? 0x80 | 0x70 | depth : 0x70));
    b.push_back(0);  // background
    b.push_back(0);  // aspect
    for (int i = 0; i < colours; ++i) {
        b.push_back(static_cast<std::uint8_t>(i * 10));
        b.push_back(static_cast<std::uint8_t>(i * 20));
        b.push_back(static_cast<std::uint8_t>(i * 30));
    }
    return b;
}

inline void Descriptor(Bytes& b, int left, int top, int width, int height, int packed = 0) {
    b.push_back(0x2C);
    Put16(b, left);
    Put16(b, top);
    Put16(b, width);
    Put16(b, height);
    b.push_back(static_cast<std::uint8_t>(packed));
}

// Packs codes low bits first, each with its own width, into sub-blocks of at most 255 bytes and
// the terminator, after the minimum code size byte.
inline void ImageData(Bytes& b, int minCodeSize, const std::vector<std::pair<int, int>>& codes) {
    b.push_back(static_cast<std::uint8_t>(minCodeSize));
    Bytes packed;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const auto& [code, width] : codes) {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) packed.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        b.push_back(static_cast<std::uint8_t>(n));
        b.insert(b.end(), packed.begin() + static_cast<long>(at),
                 packed.begin() + static_cast<long>(at + n));
    }
    b.push_back(0);
}

// A plain LZW coder of the test's own: codes with their widths for `pixels`, a clear code first
// and the end code last. With `clearWhenFull`, a clear code follows the definition of code 4095;
// without, the full table is kept in use (a deferred clear) and codes stay 12 bits wide.
inline std::vector<std::pair<int, int>> Lzw(int m, const Bytes& pixels, bool clearWhenFull) {
    const int clear = 1 << m, end = clear + 1;
    std::vector<std::pair<int, int>> codes;
    std::map<std::pair<int, int>, int> table;
    int next = end + 1, width = m + 1;
    codes.push_back({clear, width});
    int current = -1;
    for (std::uint8_t p : pixels) {
        if (current < 0) {
            current = p;
            continue;
        }
        auto found = table.find({current, p});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        codes.push_back({current, width});
        if (next < 4096) {
            table[{current, p}] = next++;
            if (next > (1 << width) && width < 12) ++width;  // the reader widens one code later
        }
        if (next == 4096 && clearWhenFull) {
            codes.push_back({clear, width});
            table.clear();
            next = end + 1;
            width = m + 1;
        }
        current = p;
    }
    if (current >= 0) codes.push_back({current, width});
    codes.push_back({end, width});
    return codes;
}

// Reads records from bytes in memory (a stream over a copy).
inline GifFile* ReadBytes(const Bytes& bytes, bool firstPictureOnly = false) {
    Bytes copy = bytes;
    if (copy.empty()) copy.push_back(0);  // fmemopen needs a buffer; size 0 reads nothing
    std::FILE* in = fmemopen(copy.data(), bytes.size(), "rb");
    GifFile* file = CreateGifFile();
    if (firstPictureOnly) {
        ReadGifToFirstPicture(in, file);
    } else {
        ReadGifFile(in, file);
    }
    std::fclose(in);
    return file;
}

inline Bytes WriteBytes(const GifFile* file) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    WriteGifFile(out, file);
    std::fclose(out);
    Bytes bytes(data, data + size);
    std::free(data);
    return bytes;
}

inline std::string Dump(const GifFile* file) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    PrintGifFile(out, file);
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

// Owns a GifFile for a test.
struct Owned {
    GifFile* file;
    explicit Owned(GifFile* f) : file(f) {}
    ~Owned() { DestroyGifFile(file); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    GifFile* operator->() const { return file; }
};

// The rows of a picture as one buffer (row 0 first).
inline Bytes Indices(const GifPicture* p) {
    Bytes out;
    for (int y = 0; p->rows != nullptr && y < p->height; ++y) {
        out.insert(out.end(), p->rows[y], p->rows[y] + p->width);
    }
    return out;
}

// giflib on bytes in memory, slurped; null when it refuses them.
struct MemoryInput {
    const Bytes* bytes;
    std::size_t at;
};

inline int ReadMemory(GifFileType* gif, GifByteType* to, int n) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t left = in->bytes->size() - in->at;
    const std::size_t take = std::min<std::size_t>(left, static_cast<std::size_t>(n));
    std::memcpy(to, in->bytes->data() + in->at, take);
    in->at += take;
    return static_cast<int>(take);
}

struct Giflib {
    MemoryInput input{};
    GifFileType* gif = nullptr;
    int slurp = GIF_ERROR;

    explicit Giflib(const Bytes& bytes) : input{&bytes, 0} {
        int error = 0;
        gif = DGifOpen(&input, ReadMemory, &error);
        if (gif != nullptr) slurp = DGifSlurp(gif);
    }
    ~Giflib() {
        int error = 0;
        if (gif != nullptr) DGifCloseFile(gif, &error);
    }
    Giflib(const Giflib&) = delete;
    Giflib& operator=(const Giflib&) = delete;
    bool Ok() const { return gif != nullptr && slurp == GIF_OK && gif->ImageCount > 0; }
    Bytes FirstIndices() const {
        const SavedImage& image = gif->SavedImages[0];
        const std::size_t n = std::size_t(image.ImageDesc.Width) * std::size_t(image.ImageDesc.Height);
        return Bytes(image.RasterBits, image.RasterBits + n);
    }
};

}  // namespace giftest
