// PNG writing through libpng's write API (see png_writer.h).
#include "tools/texgen/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace texgen {

namespace {

// The libpng part, kept free of C++ objects with destructors because libpng reports errors by
// jumping back to the setjmp below. `rows` holds height pointers into the caller's pixels.
bool WriteRows(std::FILE* file, png_bytep* rows, int width, int height, int colourType) {
    // The null arguments keep libpng's default error and warning handlers; the default error
    // handler is the one that jumps through png_jmpbuf.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when first called and non-zero when a libpng call below fails. Both pointers are
    // set before this point and not changed until the final destroy, so they are still valid to
    // free here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const char* path, const std::vector<std::uint8_t>& pixels, int width, int height,
              int components) {
    // The sign tests come first so that no negative value reaches the casts, and the product is
    // formed in size_t. A 2 x 2 RGB picture must bring exactly 12 bytes.
    if ((components != 1 && components != 3) || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(components)) {
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // libpng's row type is not const, hence the cast; the pixels are only read.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) *
                    static_cast<std::size_t>(components)]);
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = WriteRows(file, rows.data(), width, height,
                                   components == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB);
    // Closed in its own statement so that the file is released even after a failed write. Buffered
    // bytes may reach the disk only now, so a failure here counts too.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace texgen
