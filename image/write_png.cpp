/*
 * Turns 8-bit pixels into a PNG by handing libpng a table of row pointers, so the pixels are not
 * copied here. WritePNG checks its arguments and builds the row table and text chunks before it
 * opens the file, so a refused call leaves an existing file at that path untouched. WriteRows then
 * runs the libpng calls on the open file and reports failure as false. The vectors and the file
 * belong to WritePNG, which closes the file on either result.
 */
#include "image/write_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "image/image.h"
#include "image/try_resize.h"

namespace {

// The libpng part, free of objects with destructors: libpng reports errors by jumping back to
// the setjmp below.
bool WriteRows(std::FILE* file, png_bytep* rows, std::uint32_t width, std::uint32_t height, int colourType,
               png_textp text, int textCount) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Set only once both structs exist, so an error in any later libpng call lands here and frees
    // both.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Must precede png_write_info, which writes the chunks ahead of the pixels.
    if (textCount > 0) png_set_text(png, info, text, textCount);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

int ColourType(int components) {
    switch (components) {
        case 1: return PNG_COLOR_TYPE_GRAY;
        case 2: return PNG_COLOR_TYPE_GRAY_ALPHA;
        case 3: return PNG_COLOR_TYPE_RGB;
        case 4: return PNG_COLOR_TYPE_RGBA;
        // No PNG colour type is negative, so WritePNG can test for this.
        default: return -1;
    }
}

}  // namespace

int WritePNG(const char* path, const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
             int components, bool bottomUp, const PngText* text) {
    const int colourType = ColourType(components);
    // PNG sides are limited to 2^31 - 1.
    if (!pixels || colourType < 0 || width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        return IMAGE_BAD_ARGUMENT;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    std::vector<png_bytep> rows;
    if (!TryResize(rows, height)) return IMAGE_DECODE_FAILED;
    for (std::uint32_t y = 0; y < height; ++y) {
        // With height 3 and bottomUp, output rows 0, 1, 2 read source rows 2, 1, 0.
        const std::uint32_t source = bottomUp ? height - 1 - y : y;
        rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(source) * stride);
    }
    std::vector<png_text> chunks;
    if (text) {
        for (const auto& [keyword, value] : *text) {
            if (keyword.empty() || keyword.size() > 79) return IMAGE_BAD_ARGUMENT;
            png_text chunk{};
            chunk.compression = PNG_TEXT_COMPRESSION_NONE;
            // Points into the caller's strings, which outlive the write.
            chunk.key = const_cast<char*>(keyword.c_str());
            chunk.text = const_cast<char*>(value.c_str());
            chunk.text_length = value.size();
            chunks.push_back(chunk);
        }
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return IMAGE_CANNOT_OPEN;
    const bool written = WriteRows(file, rows.data(), width, height, colourType, chunks.data(),
                                   static_cast<int>(chunks.size()));
    // Closing flushes buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    return written && closed ? IMAGE_OK : IMAGE_DECODE_FAILED;
}
