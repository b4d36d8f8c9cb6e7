// Reading the GIF records from a stream (gif_records.h).
#include <climits>
#include <cstring>

#include "gif/app_alloc.h"
#include "gif/gif_decode.h"
#include "gif/gif_input.h"
#include "gif/gif_records.h"

namespace {

// The interlace passes: (first row, step).
constexpr std::int32_t GIF_PASSES[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// Appends one pointer to an array that grows one entry at a time; false (nothing appended)
// once the array's size in bytes would no longer fit the allocator's 32-bit sizes.
template <typename T>
bool Append(T**& array, std::int32_t& count, T* item) {
    constexpr std::int32_t most = INT32_MAX / static_cast<std::int32_t>(sizeof(T*));
    // On false the caller still owns the item and must destroy it. With 8-byte pointers the limit
    // is 268435455 entries, so the size computed below cannot overflow.
    if (count >= most) return false;
    array = static_cast<T**>(
        app_realloc(array, static_cast<std::int32_t>(sizeof(T*)) * (count + 1)));
    array[count++] = item;
    return true;
}

// Reads a picture's descriptor, table and image data; its rows are decoded when they fit
// within `budget` pixels (which they use up), else they stay null and the data is skipped.
void ReadPicture(std::FILE* in, GifPicture* picture, std::int64_t& budget) {
    picture->left = GifGetWord(in);
    picture->top = GifGetWord(in);
    picture->width = GifGetWord(in);
    picture->height = GifGetWord(in);
    const int packed = GifGetByte(in);
    picture->has_cmap = (packed >> 7) & 1;
    picture->interlace = (packed >> 6) & 1;
    picture->sorted = (packed >> 5) & 1;
    picture->reserved = (packed >> 3) & 3;
    if (picture->has_cmap) {
        // The low three bits hold the depth less one: packed 0x82 gives depth 3, a table of 8
        // colours and 24 bytes to read. Without a table the depth keeps the value it had.
        picture->cmap_depth = (packed & 7) + 1;
        picture->palette->length = 1 << picture->cmap_depth;
        ReadGifPalette(in, picture->palette);
    }

    const std::int32_t width = picture->width, height = picture->height;
    // Computed in 64 bits, since 65535 x 65535 does not fit in 32.
    const std::int64_t pixels = std::int64_t{width} * height;
    // Created even for a picture that will not be decoded, because SkipGifImageData needs it. The
    // minimum code size byte follows the colour table, so this must come after the palette is
    // read.
    GifDecoder* decoder = CreateGifDecoder(GifGetByte(in));
    // A picture of width 0 passes and gets rows of no pixels; one of height 0 leaves rows null.
    if (height > 0 && pixels <= GIF_MAX_PICTURE_PIXELS && pixels <= budget) {
        budget -= pixels;
        picture->rows = static_cast<std::uint8_t**>(
            app_alloc_zeroed(static_cast<std::int32_t>(sizeof(std::uint8_t*)) * height));
        // All rows are allocated zeroed before any is decoded, so the ones that broken or short
        // data never reaches read as index 0. They also stay in place, as the decoder copies
        // strings from earlier rows.
        for (std::int32_t y = 0; y < height; ++y) {
            picture->rows[y] = static_cast<std::uint8_t*>(app_alloc_zeroed(width));
        }
        if (width > 0) {
            if (picture->interlace) {
                // For height 10 the passes visit rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
                for (const auto& pass : GIF_PASSES) {
                    for (std::int32_t y = pass[0]; y < height; y += pass[1]) {
                        // Leaves only this pass; the later passes stop at their first row in the
                        // same way.
                        if (GifDecoderExhausted(decoder)) break;
                        DecodeGifRow(decoder, in, picture->rows[y], width);
                    }
                }
            } else {
                for (std::int32_t y = 0; y < height && !GifDecoderExhausted(decoder); ++y) {
                    DecodeGifRow(decoder, in, picture->rows[y], width);
                }
            }
        }
    }
    // Runs even when every row was decoded: the end code and the terminator may still be unread,
    // and the next block starts after them.
    SkipGifImageData(decoder, in);
    DestroyGifDecoder(decoder);
}

// Reads the blocks after the screen; with `first_picture_only`, up to the first picture.
void ReadBlocks(std::FILE* in, GifFile* file, bool first_picture_only) {
    // Shared by all pictures of the file, so that many pictures together cannot decode more than
    // this many pixels.
    std::int64_t budget = GIF_MAX_FILE_PIXELS;
    for (;;) {
        GifBlock* block = CreateGifBlock();
        block->intro = GifGetByte(in);
        if (block->intro == GIF_PICTURE_INTRO) {
            block->picture = CreateGifPicture();
            ReadPicture(in, block->picture, budget);
        } else if (block->intro == GIF_EXTENSION_INTRO) {
            block->extension = CreateGifExtension();
            ReadGifExtension(in, block->extension);
        } else {
            // A byte past the end of the stream reads as 0, which is no known intro, so a cut file
            // ends the loop here.
            DestroyGifBlock(block);  // the trailer, the end of the stream, or no block at all
            return;
        }
        if (!Append(file->block_list, file->num_blocks, block)) {
            DestroyGifBlock(block);
            return;
        }
        // Tested after the append, so the picture is already in the list. A picture that was too
        // large to decode also ends the reading.
        if (first_picture_only && block->picture != nullptr) return;
    }
}

void ReadFile(std::FILE* in, GifFile* file, bool first_picture_only) {
    std::uint8_t header[6];
    GifGetBytes(in, header, 6);
    std::memcpy(file->header, header, 6);
    file->header[6] = '\0';
    // The header keeps the bytes that were read, which is how callers recognise a wrong signature.
    // The three version bytes are not checked.
    if (std::memcmp(file->header, "GIF", 3) != 0) return;
    ReadGifScreen(in, file->logical_screen);
    ReadBlocks(in, file, first_picture_only);
}

}  // namespace

GifSubBlock* ReadGifSubBlock(std::FILE* in) {
    const int size = GifGetByte(in);
    // Length 0 is the terminator that ends a run of sub-blocks. The end of the stream also reads
    // as 0, so loops over sub-blocks stop there too.
    if (size == 0) return nullptr;
    GifSubBlock* sub = CreateGifSubBlock(size);
    GifGetBytes(in, sub->content, size);
    return sub;
}

void ReadGifPalette(std::FILE* in, GifPalette* palette) {
    app_free(palette->entries);
    // Cleared before the length test, so a palette of length 0 does not keep a pointer to freed
    // memory. The caller sets the length first.
    palette->entries = nullptr;
    if (palette->length <= 0) return;
    palette->entries = static_cast<GifColour*>(
        app_alloc(static_cast<std::int32_t>(sizeof(GifColour)) * palette->length));
    for (std::int32_t i = 0; i < palette->length; ++i) {
        std::uint8_t rgb[3];
        GifGetBytes(in, rgb, 3);
        palette->entries[i] = GifRGB(rgb[0], rgb[1], rgb[2]);
    }
}

void ReadGifScreen(std::FILE* in, GifScreen* screen) {
    screen->width = GifGetWord(in);
    screen->height = GifGetWord(in);
    const int packed = GifGetByte(in);
    screen->has_cmap = (packed >> 7) & 1;
    // Packed 0xF7 gives a global table, color_res 8, not sorted, and depth 8, that is 256 colours.
    screen->color_res = ((packed >> 4) & 7) + 1;
    screen->sorted = (packed >> 3) & 1;
    screen->cmap_depth = (packed & 7) + 1;
    screen->bgcolour = GifGetByte(in);
    screen->aspect = GifGetByte(in);
    if (screen->has_cmap) {
        screen->palette->length = 1 << screen->cmap_depth;
        ReadGifPalette(in, screen->palette);
    }
}

void ReadGifPicture(std::FILE* in, GifPicture* picture) {
    // A picture read on its own gets a full budget, not one shared with earlier calls.
    std::int64_t budget = GIF_MAX_FILE_PIXELS;
    ReadPicture(in, picture, budget);
}

void ReadGifExtension(std::FILE* in, GifExtension* extension) {
    extension->marker = GifGetByte(in);
    while (GifSubBlock* sub = ReadGifSubBlock(in)) {
        // Reading goes on when the list is full, so that the stream still ends up past the
        // terminator.
        if (!Append(extension->data, extension->num_sub_blocks, sub)) DestroyGifSubBlock(sub);
    }
}

void ReadGifBlock(std::FILE* in, GifBlock* block) {
    // The block should be newly created: its picture or extension pointer is overwritten without
    // freeing an earlier record. Any other intro byte leaves both as they were.
    block->intro = GifGetByte(in);
    if (block->intro == GIF_PICTURE_INTRO) {
        block->picture = CreateGifPicture();
        ReadGifPicture(in, block->picture);
    } else if (block->intro == GIF_EXTENSION_INTRO) {
        block->extension = CreateGifExtension();
        ReadGifExtension(in, block->extension);
    }
}

void ReadGifFile(std::FILE* in, GifFile* file) { ReadFile(in, file, false); }

void ReadGifToFirstPicture(std::FILE* in, GifFile* file) { ReadFile(in, file, true); }

GifFile* LoadGifFile(const char* path) {
    std::FILE* in = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (in == nullptr) return nullptr;
    GifFile* file = CreateGifFile();
    ReadGifFile(in, file);
    std::fclose(in);
    // Null is returned for a null path, a file that does not open or a wrong signature. A cut file
    // still gives a record, which the caller releases with DestroyGifFile.
    if (std::memcmp(file->header, "GIF", 3) != 0) {
        DestroyGifFile(file);
        return nullptr;
    }
    return file;
}
