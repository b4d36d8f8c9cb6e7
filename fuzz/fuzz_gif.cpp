// Fuzz target for the GIF reader: the input is a whole file, read with ReadGifFile from a stream
// over the bytes, drawn as an Image by the adapter's GifFileToImage (whose result must keep the
// reader contract of fuzz_check.h), and printed. The same input is also read with
// ReadGifToFirstPicture, whose records must be the first blocks of the whole reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_gif_support.h"
#include "gif/gif_image.h"
#include "gif/gif_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GifFile* file = FuzzReadGif(data, size, false);
    const GifScreen* screen = file->logical_screen;
    if (screen->width <= 2048 && screen->height <= 2048) {  // within FUZZ_READ_LIMITS' bytes
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        const int result = GifFileToImage(file, pixels, width, height, components, format);
        CheckReaderResult(result, pixels, width, height, components, format);
        std::free(pixels);
    }
    GifFile* first = FuzzReadGif(data, size, true);
    if (FuzzPixels(file) <= FUZZ_GIF_MAX_PIXELS) {
        // The first-picture dump is the whole one up to its last block, then the closing line.
        const std::string whole = FuzzDump(file), start = FuzzDump(first);
        const std::string closing = "End of gif.\n\n";
        const std::size_t shared = start.size() - closing.size();
        if (whole.compare(0, shared, start, 0, shared) != 0) {
            std::fprintf(stderr, "ReadGifToFirstPicture differs from the start of ReadGifFile\n");
            std::abort();
        }
    }
    DestroyGifFile(first);
    DestroyGifFile(file);
    return 0;
}
