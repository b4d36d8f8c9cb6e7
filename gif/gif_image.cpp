// ReadGIFImage, the image library's reader for ".gif" files, over the GIF codec.
//
// It reads the file up to its first picture and draws that picture on the logical screen at its
// own position (what reaches past the screen is cut off), with its own colour table or else the
// global one; an index beyond the table gives black. The result has 3 components (RGB) when the
// picture covers the whole screen and no graphic control extension before it names a transparent
// index; otherwise 4, with alpha 0 (and black) for the screen outside the picture and for the
// transparent index. Later pictures, disposal and timing are not applied.
//
// ReadWholeFile's results for a file it cannot read (IMAGE_CANNOT_OPEN when it cannot be opened);
// IMAGE_UNSUPPORTED (with a reason) for a signature other than "GIF", a file without a picture,
// an empty screen or picture, and a screen beyond IMAGE_READ_DEFAULT_LIMITS. The codec's records
// are freed in every case.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gif/gif_image.h"
#include "gif/gif_records.h"
#include "image/failure_reason.h"
#include "image/byte_reader.h"
#include "image/readers.h"

namespace {

constexpr std::int32_t GIF_GRAPHIC_CONTROL = 0xF9;

// The transparent index named by the last graphic control extension before block `end`, or -1.
int TransparentIndex(const GifFile* file, std::int32_t end) {
    int index = -1;
    for (std::int32_t i = 0; i < end; ++i) {
        const GifExtension* ext = file->block_list[i]->extension;
        if (ext == nullptr || ext->marker != GIF_GRAPHIC_CONTROL) continue;
        index = -1;  // each graphic control extension replaces the one before
        if (ext->num_sub_blocks < 1 || ext->data[0]->size < 4) continue;
        const std::uint8_t* content = ext->data[0]->content;
        if (content[0] & 1) index = content[3];
    }
    return index;
}

// Draws `picture` on a width x height canvas of `components` channels (zeros: transparent).
void Draw(const GifPicture* picture, const GifPalette* palette, int transparent,
          unsigned char* canvas, std::uint32_t width, std::uint32_t height, int components) {
    unsigned char colours[256][4];
    for (int i = 0; i < 256; ++i) {
        const bool known = palette != nullptr && palette->entries != nullptr && i < palette->length;
        const GifColour c = known ? palette->entries[i] : 0;
        colours[i][0] = static_cast<unsigned char>(GifRed(c));
        colours[i][1] = static_cast<unsigned char>(GifGreen(c));
        colours[i][2] = static_cast<unsigned char>(GifBlue(c));
        colours[i][3] = 255;
    }
    if (transparent >= 0) std::memset(colours[transparent], 0, 4);

    const std::int64_t left = picture->left, top = picture->top;
    const std::int64_t x0 = left, x1 = std::min<std::int64_t>(left + picture->width, width);
    const std::int64_t y1 = std::min<std::int64_t>(top + picture->height, height);
    if (x0 >= x1) return;
    const auto span = static_cast<std::size_t>(x1 - x0);
    for (std::int64_t y = top; y < y1; ++y) {
        const std::uint8_t* row = picture->rows[y - top];
        unsigned char* out =
            canvas + (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x0)) *
                         static_cast<std::size_t>(components);
        if (components == 3) {
            // Four bytes per store, the fourth overwritten by the next pixel drawn; the last
            // pixel of a row gets its three alone unless the next row starts right after it.
            const bool nextFollows = x0 == 0 && x1 == static_cast<std::int64_t>(width) && y + 1 < y1;
            const std::size_t wide = nextFollows ? span : span - 1;
            std::size_t x = 0;
            for (; x < wide; ++x, out += 3) std::memcpy(out, colours[row[x]], 4);
            for (; x < span; ++x, out += 3) std::memcpy(out, colours[row[x]], 3);
        } else {
            for (std::size_t x = 0; x < span; ++x, out += 4) std::memcpy(out, colours[row[x]], 4);
        }
    }
}

int Refuse(const char* reason) {
    SetImageFailureReason("%s", reason);
    return IMAGE_UNSUPPORTED;
}

}  // namespace

int GifFileToImage(const GifFile* file, unsigned char*& pixels, std::uint32_t& width,
                   std::uint32_t& height, std::int32_t& components, std::uint32_t& format) {
    if (std::memcmp(file->header, "GIF", 3) != 0) return Refuse("not a GIF file (no \"GIF\" signature)");
    std::int32_t at = 0;
    while (at < file->num_blocks && file->block_list[at]->picture == nullptr) ++at;
    if (at == file->num_blocks) return Refuse("the file holds no picture");
    const GifPicture* picture = file->block_list[at]->picture;
    const GifScreen* screen = file->logical_screen;
    if (screen->width <= 0 || screen->height <= 0) return Refuse("the logical screen is empty");
    const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS;
    const auto w = static_cast<std::uint32_t>(screen->width);
    const auto h = static_cast<std::uint32_t>(screen->height);
    if (w > limits.maxSide || h > limits.maxSide ||
        std::size_t{w} * h * 4 > limits.maxBytes) {
        return Refuse("the logical screen is larger than the reader's limits");
    }
    if (picture->rows == nullptr) {
        return Refuse(picture->height <= 0 ? "the first picture is empty"
                                           : "the first picture is too large to decode");
    }

    const int transparent = TransparentIndex(file, at);
    const bool covers = picture->left == 0 && picture->top == 0 && picture->width >= screen->width &&
                        picture->height >= screen->height;
    const int channels = transparent >= 0 || !covers ? 4 : 3;
    const GifPalette* palette = picture->has_cmap ? picture->palette
                                : screen->has_cmap ? screen->palette
                                                   : nullptr;
    const std::size_t bytes = std::size_t{w} * h * static_cast<std::size_t>(channels);
    auto* canvas = static_cast<unsigned char*>(covers ? std::malloc(bytes) : std::calloc(bytes, 1));
    if (canvas == nullptr) return Refuse("out of memory for the pixels");
    Draw(picture, palette, transparent, canvas, w, h, channels);
    pixels = canvas;
    width = w;
    height = h;
    components = channels;
    format = IMAGE_PLAIN;
    return IMAGE_OK;
}

int ReadGIFImage(const char* path, unsigned char*& pixels, std::uint32_t& width,
                 std::uint32_t& height, std::int32_t& components, std::uint32_t& format) {
    // The file comes in whole through the platform layer, as for the other readers, and the
    // codec reads it from a stream over those bytes.
    FileBytes bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    if (bytes.size == 0) return Refuse("not a GIF file (the file is empty)");
    std::FILE* in = fmemopen(bytes.data.get(), bytes.size, "rb");
    if (in == nullptr) return Refuse("cannot read the file's bytes as a stream");
    GifFile* file = CreateGifFile();
    ReadGifToFirstPicture(in, file);
    std::fclose(in);
    const int result = GifFileToImage(file, pixels, width, height, components, format);
    DestroyGifFile(file);
    return result;
}
