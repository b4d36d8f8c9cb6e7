// Fuzz target for the GIF writer: whatever ReadGifFile makes of the input is written with
// WriteGifFile and read again, and the two readings must be the same records (their dumps are
// compared). Runs on the checked allocator, so that every block's guards are checked on every
// call and what is released balances what was taken.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_gif_support.h"
#include "gif/app_alloc.h"
#include "gif/gif_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app_mem_set_checked(1);
    const std::int32_t before = app_mem_bytes();
    GifFile* file = FuzzReadGif(data, size, false);
    if (FuzzPixels(file) > FUZZ_GIF_MAX_PIXELS) {
        DestroyGifFile(file);
        app_mem_set_checked(0);
        return 0;
    }
    const std::vector<std::uint8_t> written = FuzzWrite(file);
    GifFile* again = FuzzReadGif(written.data(), written.size(), false);
    const std::string first = FuzzDump(file), second = FuzzDump(again);
    DestroyGifFile(again);
    DestroyGifFile(file);
    if (first != second) {
        std::fprintf(stderr, "written and read back, the records differ\n");
        std::abort();
    }
    if (app_mem_bytes() != before) {
        std::fprintf(stderr, "the records did not release what they took\n");
        std::abort();
    }
    app_mem_set_checked(0);
    return 0;
}
