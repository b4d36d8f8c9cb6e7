// Writing the GIF records in GIF syntax (gif_records.h). Multi-byte values are 16-bit little-
// endian; records are written as they stand (a palette whose length disagrees with its depth is
// written unchanged).
#include <cstdio>

#include "gif/gif_encode.h"
#include "gif/gif_records.h"

namespace {

// Start row and step of each interlace pass. For a height of 10 the passes give rows 0 and 8, then
// 4, then 2 and 6, then 1, 3, 5, 7 and 9, so each row comes up exactly once.
constexpr std::int32_t GIF_PASSES[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

void PutByte(std::FILE* out, std::int32_t value) { std::fputc(value & 0xFF, out); }

// Low byte first; bits above the sixteenth are dropped, so 65537 is written as the bytes 01 00.
void PutWord(std::FILE* out, std::int32_t value) {
    PutByte(out, value);
    PutByte(out, value >> 8);
}

// The depth of a table of `length` colours: the bits an index into it needs.
int DepthFor(std::int32_t length) {
    // The cap of 8 matches byte-sized indices. A length of 5 gives 3, because 4 is too few and 8
    // is enough; lengths 0 and 1 give 0, which MinCodeSize raises to its floor of 2.
    int depth = 0;
    while (depth < 8 && (1 << depth) < length) ++depth;
    return depth;
}

// The minimum code size for a picture: wide enough for the table it uses (its own, else the
// global one) and for the largest index it holds, and at least 2.
int MinCodeSize(const GifPicture* picture, const GifPalette* global) {
    int size = 2;
    if (picture->has_cmap) {
        if (picture->cmap_depth > size) size = picture->cmap_depth;
    } else if (global != nullptr) {
        const int depth = DepthFor(global->length);
        if (depth > size) size = depth;
    }
    if (picture->rows != nullptr && picture->width > 0) {
        // ORing the indices keeps the highest bit in use, and that alone decides the width: 5 and
        // 8 give 13, which needs 4 bits just as 8 does.
        unsigned largest = 0;
        for (std::int32_t y = 0; y < picture->height; ++y) {
            const std::uint8_t* row = picture->rows[y];
            if (row == nullptr) continue;
            for (std::int32_t x = 0; x < picture->width; ++x) largest |= row[x];
        }
        while (size < 8 && (largest >> size) != 0) ++size;
    }
    return size > 8 ? 8 : size;
}

// The encoder is started and finished even when there are no rows, so the descriptor is still
// followed by image data. Null rows are skipped, not replaced by zeros.
void WriteImageData(std::FILE* out, const GifPicture* picture, const GifPalette* global) {
    GifEncoder* encoder = StartGifEncoder(out, MinCodeSize(picture, global));
    if (picture->rows != nullptr && picture->width > 0) {
        auto feed = [&](std::int32_t y) {
            if (picture->rows[y] != nullptr) {
                FeedGifEncoder(encoder, picture->rows[y], picture->width);
            }
        };
        // Rows lie in memory from top to bottom whatever the flag says; only the order of feeding
        // changes, and it has to agree with the interlace bit already written in the descriptor.
        if (picture->interlace) {
            for (const auto& pass : GIF_PASSES) {
                for (std::int32_t y = pass[0]; y < picture->height; y += pass[1]) feed(y);
            }
        } else {
            for (std::int32_t y = 0; y < picture->height; ++y) feed(y);
        }
    }
    FinishGifEncoder(encoder);
}

}  // namespace

void WriteGifSubBlock(std::FILE* out, const GifSubBlock* sub) {
    if (sub == nullptr || sub->size <= 0) {
        PutByte(out, 0);
        return;
    }
    PutByte(out, sub->size);
    std::fwrite(sub->content, 1, static_cast<std::size_t>(sub->size), out);
}

void WriteGifPalette(std::FILE* out, const GifPalette* palette) {
    if (palette == nullptr || palette->entries == nullptr) return;
    for (std::int32_t i = 0; i < palette->length; ++i) {
        const GifColour c = palette->entries[i];
        const unsigned char rgb[3] = {static_cast<unsigned char>(GifRed(c)),
                                      static_cast<unsigned char>(GifGreen(c)),
                                      static_cast<unsigned char>(GifBlue(c))};
        std::fwrite(rgb, 1, 3, out);
    }
}

void WriteGifScreen(std::FILE* out, const GifScreen* screen) {
    PutWord(out, screen->width);
    PutWord(out, screen->height);
    int packed = 0;
    if (screen->has_cmap) packed |= 0x80;
    // Depths are stored less one in three bits: a resolution of 8 becomes 7, or 0x70 here. With a
    // global table of depth 8 and no sorting the whole byte is 0xF7.
    packed |= ((screen->color_res - 1) & 7) << 4;
    if (screen->sorted) packed |= 0x08;
    // Unlike a picture's depth, this one is written even without a global table, so the value
    // survives a round trip.
    if (screen->cmap_depth > 0) packed |= (screen->cmap_depth - 1) & 7;
    PutByte(out, packed);
    PutByte(out, screen->bgcolour);
    PutByte(out, screen->aspect);
    if (screen->has_cmap) WriteGifPalette(out, screen->palette);
}

void WriteGifPicture(std::FILE* out, const GifPicture* picture, const GifPalette* global) {
    PutWord(out, picture->left);
    PutWord(out, picture->top);
    PutWord(out, picture->width);
    PutWord(out, picture->height);
    int packed = 0;
    if (picture->has_cmap) packed |= 0x80;
    if (picture->interlace) packed |= 0x40;
    if (picture->sorted) packed |= 0x20;
    packed |= (picture->reserved & 3) << 3;
    if (picture->has_cmap && picture->cmap_depth > 0) packed |= (picture->cmap_depth - 1) & 7;
    PutByte(out, packed);
    if (picture->has_cmap) WriteGifPalette(out, picture->palette);
    WriteImageData(out, picture, global);
}

void WriteGifExtension(std::FILE* out, const GifExtension* extension) {
    PutByte(out, extension->marker);
    if (extension->data != nullptr) {
        for (std::int32_t i = 0; i < extension->num_sub_blocks; ++i) {
            WriteGifSubBlock(out, extension->data[i]);
        }
    }
    // The zero length byte ends the sub-block chain and is needed even when there are no
    // sub-blocks.
    PutByte(out, 0);
}

void WriteGifBlock(std::FILE* out, const GifBlock* block, const GifPalette* global) {
    PutByte(out, block->intro);
    if (block->picture != nullptr) WriteGifPicture(out, block->picture, global);
    if (block->extension != nullptr) WriteGifExtension(out, block->extension);
}

void WriteGifFile(std::FILE* out, const GifFile* file) {
    // Always the six bytes, so that a version with a zero byte in it reads back the same.
    std::fwrite(file->header, 1, 6, out);
    const GifScreen* screen = file->logical_screen;
    const GifPalette* global = nullptr;
    if (screen != nullptr) {
        WriteGifScreen(out, screen);
        // The palette record exists even without a global table, so the flag decides. Otherwise
        // the code size could follow a table that is not in the file.
        if (screen->has_cmap) global = screen->palette;
    }
    if (file->block_list != nullptr) {
        for (std::int32_t i = 0; i < file->num_blocks; ++i) {
            if (file->block_list[i] != nullptr) WriteGifBlock(out, file->block_list[i], global);
        }
    }
    PutByte(out, GIF_TRAILER);
}

// Opening with "wb" empties an existing file, so a null `file` leaves one of zero length. Binary
// mode matters on Windows, where text mode would turn each 0x0A byte into two.
void SaveGifFile(const char* path, const GifFile* file) {
    std::FILE* out = path != nullptr ? std::fopen(path, "wb") : nullptr;
    if (out == nullptr) return;
    if (file != nullptr) WriteGifFile(out, file);
    std::fclose(out);
}
