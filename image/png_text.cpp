// ReadPNGText (write_png.h): libpng reads the file up to its image data, with a bound on each
// chunk it keeps, so a file claiming a huge text chunk is refused rather than allocated.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "image/image.h"
#include "image/write_png.h"

namespace {

constexpr std::size_t kMaxChunkBytes = 64 * 1024;

// The libpng part, free of objects with destructors: errors jump back to the setjmp.
bool ReadTextChunks(std::FILE* file, PngText& text) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, 256);
    png_init_io(png, file);
    png_read_info(png, info);
    png_textp chunks = nullptr;
    int count = 0;
    png_get_text(png, info, &chunks, &count);
    for (int i = 0; i < count; ++i) {
        text.emplace_back(chunks[i].key, std::string(chunks[i].text, chunks[i].text_length));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

int ReadPNGText(const char* path, PngText& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return IMAGE_CANNOT_OPEN;
    unsigned char signature[8] = {};
    const bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    bool read = false;
    if (isPng) {
        std::rewind(file);
        read = ReadTextChunks(file, text);
    }
    std::fclose(file);
    if (!isPng) return IMAGE_UNSUPPORTED;
    return read ? IMAGE_OK : IMAGE_DECODE_FAILED;
}
