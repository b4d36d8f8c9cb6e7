// The GIF records as text, for debugging (gif_records.h).
#include <cctype>
#include <cstdio>

#include "gif/gif_records.h"

// Writes the records as indented text, from the whole file down to single sub-blocks. PrintGifFile
// prints the screen and then each block, which passes its picture or extension to the matching
// function; palettes and sub-blocks are printed by shared helpers. Nothing is changed in the
// records, and each function can also be called alone on its own kind of record.
void PrintGifSubBlock(std::FILE* out, const GifSubBlock* sub) {
    if (sub == nullptr) {
        std::fputs("[]\n", out);
        return;
    }
    std::fprintf(out, "(length=%d) [", sub->size);
    bool wasPrintable = true;  // the class before the first byte
    for (std::int32_t i = 0; i < sub->size; ++i) {
        // Unsigned, because isprint is defined only for unsigned char values and EOF.
        const unsigned char c = sub->content[i];
        const bool printable = std::isprint(c) != 0;
        // A space marks each switch between text and hex: the bytes 'G', 'I', 0, 1, 'A' print as
        // [GI 00,01, A], and a block that starts with byte 0 prints as [ 00,].
        if (printable != wasPrintable) std::fputc(' ', out);
        if (printable) {
            std::fputc(c, out);
        } else {
            std::fprintf(out, "%02X,", c);
        }
        wasPrintable = printable;
    }
    std::fputs("]\n", out);
}

void PrintGifPalette(std::FILE* out, const GifPalette* palette) {
    if (palette == nullptr) return;
    std::fprintf(out, "  GifPalette (length=%d):\n", palette->length);
    // A palette whose table was not read has no entries, whatever its length says.
    if (palette->entries == nullptr) return;
    for (std::int32_t i = 0; i < palette->length; ++i) {
        const GifColour c = palette->entries[i];
        std::fprintf(out, "   %02X = 0x%02X%02X%02X\n", i, GifRed(c), GifGreen(c), GifBlue(c));
    }
}

void PrintGifScreen(std::FILE* out, const GifScreen* screen) {
    std::fputs(" GifScreen:\n", out);
    std::fprintf(out, "  width      = %d\n", screen->width);
    std::fprintf(out, "  height     = %d\n", screen->height);
    std::fprintf(out, "  has_cmap   = %d\n", screen->has_cmap ? 1 : 0);
    std::fprintf(out, "  color_res  = %d\n", screen->color_res);
    std::fprintf(out, "  sorted     = %d\n", screen->sorted ? 1 : 0);
    std::fprintf(out, "  cmap_depth = %d\n", screen->cmap_depth);
    std::fprintf(out, "  bgcolour   = %02X\n", screen->bgcolour);
    std::fprintf(out, "  aspect     = %d\n", screen->aspect);
    // The flag decides, not the pointer: CreateGifScreen gives every screen a palette record, even
    // when the file has no global table.
    if (screen->has_cmap) PrintGifPalette(out, screen->palette);
}

void PrintGifPicture(std::FILE* out, const GifPicture* picture) {
    std::fputs(" GifPicture:\n", out);
    std::fprintf(out, "  left       = %d\n", picture->left);
    std::fprintf(out, "  top        = %d\n", picture->top);
    std::fprintf(out, "  width      = %d\n", picture->width);
    std::fprintf(out, "  height     = %d\n", picture->height);
    std::fprintf(out, "  has_cmap   = %d\n", picture->has_cmap);
    std::fprintf(out, "  interlace  = %d\n", picture->interlace);
    std::fprintf(out, "  sorted     = %d\n", picture->sorted);
    std::fprintf(out, "  reserved   = %d\n", picture->reserved);
    std::fprintf(out, "  cmap_depth = %d\n", picture->cmap_depth);
    if (picture->has_cmap) PrintGifPalette(out, picture->palette);
    // Rows are null when the picture was not decoded, for instance because it exceeded the pixel
    // budget; then only the fields above are printed.
    if (picture->rows == nullptr) return;
    for (std::int32_t y = 0; y < picture->height; ++y) {
        std::fputs("   [", out);
        const std::uint8_t* row = picture->rows[y];
        // A null row prints as an empty pair of brackets, so the line count still matches the
        // height. Rows of an interlaced picture come out top to bottom, since the reader stores
        // each at its final position.
        for (std::int32_t x = 0; row != nullptr && x < picture->width; ++x) {
            std::fprintf(out, "%02X", row[x]);
        }
        std::fputs("]\n", out);
    }
}

void PrintGifExtension(std::FILE* out, const GifExtension* extension) {
    std::fputs(" GifExtension:\n", out);
    std::fprintf(out, "  marker = 0x%02X\n", extension->marker);
    for (std::int32_t i = 0; extension->data != nullptr && i < extension->num_sub_blocks; ++i) {
        std::fputs("  data = ", out);
        PrintGifSubBlock(out, extension->data[i]);
    }
}

void PrintGifBlock(std::FILE* out, const GifBlock* block) {
    std::fprintf(out, " GifBlock (intro=0x%02X):\n", block->intro);
    // The two tests are independent, and a block with neither record prints just its intro byte.
    if (block->picture != nullptr) PrintGifPicture(out, block->picture);
    if (block->extension != nullptr) PrintGifExtension(out, block->extension);
}

void PrintGifFile(std::FILE* out, const GifFile* file) {
    // Needs the terminator in header[6], which both CreateGifFile and the reader put there.
    std::fprintf(out, "Gif header=%s\n", file->header);
    if (file->logical_screen != nullptr) PrintGifScreen(out, file->logical_screen);
    for (std::int32_t i = 0; file->block_list != nullptr && i < file->num_blocks; ++i) {
        if (file->block_list[i] != nullptr) PrintGifBlock(out, file->block_list[i]);
    }
    std::fputs("End of gif.\n\n", out);
}
