// Shared by the GIF fuzz targets: records read from bytes in memory, written to bytes, printed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gif/gif_records.h"

inline GifFile* FuzzReadGif(const std::uint8_t* data, std::size_t size, bool firstPictureOnly) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen needs a buffer even for no bytes
    std::FILE* in = fmemopen(copy.data(), size, "rb");
    GifFile* file = CreateGifFile();
    if (in == nullptr) return file;
    if (firstPictureOnly) {
        ReadGifToFirstPicture(in, file);
    } else {
        ReadGifFile(in, file);
    }
    std::fclose(in);
    return file;
}

inline std::vector<std::uint8_t> FuzzWrite(const GifFile* file) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    if (out == nullptr) std::abort();
    WriteGifFile(out, file);
    std::fclose(out);
    std::vector<std::uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

inline std::string FuzzDump(const GifFile* file) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    if (out == nullptr) std::abort();
    PrintGifFile(out, file);
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

// Pixels of all decoded pictures: the targets print and re-encode only small readings, so that a
// few bytes claiming a huge picture cost one zero-filled allocation, not seconds of text.
constexpr std::int64_t FUZZ_GIF_MAX_PIXELS = std::int64_t{1} << 18;

inline std::int64_t FuzzPixels(const GifFile* file) {
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < file->num_blocks; ++i) {
        const GifPicture* p = file->block_list[i]->picture;
        if (p != nullptr && p->rows != nullptr) total += std::int64_t{p->width} * p->height;
    }
    return total;
}
