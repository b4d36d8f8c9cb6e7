// Creating and destroying the GIF records (gif_records.h); all memory through the allocator.
#include <cstring>

#include "gif/app_alloc.h"
#include "gif/gif_records.h"

namespace {

// Allocates the records zeroed, so counts start at 0 and pointers at null, and frees them as a
// tree. A file owns its screen and blocks, a block its picture or extension, and those own their
// palettes, rows and sub-blocks. Each destroy function accepts null and frees the children before
// the record itself, so destroying the file releases everything below it.
template <typename T>
T* CreateZeroed() {
    return static_cast<T*>(app_alloc_zeroed(static_cast<std::int32_t>(sizeof(T))));
}

}  // namespace

GifSubBlock* CreateGifSubBlock(std::int32_t size) {
    auto* sub = CreateZeroed<GifSubBlock>();
    sub->size = size;
    sub->content = static_cast<std::uint8_t*>(app_alloc_zeroed(size));
    return sub;
}

void DestroyGifSubBlock(GifSubBlock* sub) {
    if (sub == nullptr) return;
    app_free(sub->content);
    app_free(sub);
}

GifPalette* CreateGifPalette() { return CreateZeroed<GifPalette>(); }

void DestroyGifPalette(GifPalette* palette) {
    if (palette == nullptr) return;
    app_free(palette->entries);
    app_free(palette);
}

GifScreen* CreateGifScreen() {
    auto* screen = CreateZeroed<GifScreen>();
    // Always present, because the reader sets the palette's length and entries through this
    // pointer without testing it; has_cmap tells whether a table was read.
    screen->palette = CreateGifPalette();
    return screen;
}

void DestroyGifScreen(GifScreen* screen) {
    if (screen == nullptr) return;
    DestroyGifPalette(screen->palette);
    app_free(screen);
}

GifPicture* CreateGifPicture() {
    auto* picture = CreateZeroed<GifPicture>();
    picture->palette = CreateGifPalette();
    return picture;
}

void DestroyGifPicture(GifPicture* picture) {
    if (picture == nullptr) return;
    DestroyGifPalette(picture->palette);
    if (picture->rows != nullptr) {
        // The height doubles as the number of rows, so it must not change once the rows are
        // allocated.
        for (std::int32_t y = 0; y < picture->height; ++y) app_free(picture->rows[y]);
        app_free(picture->rows);
    }
    app_free(picture);
}

GifExtension* CreateGifExtension() { return CreateZeroed<GifExtension>(); }

void DestroyGifExtension(GifExtension* extension) {
    if (extension == nullptr) return;
    if (extension->data != nullptr) {
        for (std::int32_t i = 0; i < extension->num_sub_blocks; ++i) {
            DestroyGifSubBlock(extension->data[i]);
        }
        app_free(extension->data);
    }
    app_free(extension);
}

GifBlock* CreateGifBlock() { return CreateZeroed<GifBlock>(); }

void DestroyGifBlock(GifBlock* block) {
    if (block == nullptr) return;
    // A block normally holds just one of the two; the other is null and its destroy call returns
    // at once.
    DestroyGifPicture(block->picture);
    DestroyGifExtension(block->extension);
    app_free(block);
}

GifFile* CreateGifFile() {
    auto* file = CreateZeroed<GifFile>();
    // Seven bytes, so the terminator is copied too. ReadFile later replaces the six characters
    // with those of the stream.
    std::memcpy(file->header, "GIF87a", 7);
    file->logical_screen = CreateGifScreen();
    return file;
}

void DestroyGifFile(GifFile* file) {
    if (file == nullptr) return;
    DestroyGifScreen(file->logical_screen);
    if (file->block_list != nullptr) {
        // Frees exactly num_blocks entries, which Append raises only after storing a block.
        for (std::int32_t i = 0; i < file->num_blocks; ++i) DestroyGifBlock(file->block_list[i]);
        app_free(file->block_list);
    }
    app_free(file);
}
