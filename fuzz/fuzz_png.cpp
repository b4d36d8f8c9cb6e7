// Fuzz target for the PNG reader: the input is a whole file, read through ReadPNGBytes. Besides
// what the sanitizers catch, it aborts when the reader breaks its contract: a failure that leaves
// a buffer behind, or a success whose buffer is not wholly readable (every byte is read here).
//
// libpng is not instrumented, so the fuzzer cannot learn its CRCs: each input is also read a
// second time with the CRC of every whole chunk made valid, which lets damaged chunk data reach
// the decoder behind the CRC check.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "image/readers.h"

namespace {

void ReadOnce(const std::uint8_t* data, std::size_t size) {
    Image image;
    const int result = ReadPNGBytes(data, size, image, FUZZ_READ_LIMITS);
    CheckReaderResult(result, image);
    std::free(image.pixels);
}

// Gives every whole chunk after the signature a valid CRC; false if none changed.
bool FixCrcs(std::vector<std::uint8_t>& file) {
    bool changed = false;
    std::size_t at = 8;
    while (file.size() >= 12 && at <= file.size() - 12) {
        const std::uint32_t length = std::uint32_t{file[at]} << 24 |
                                     std::uint32_t{file[at + 1]} << 16 |
                                     std::uint32_t{file[at + 2]} << 8 | file[at + 3];
        if (length > file.size() - 12 - at) break;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, file.data() + at + 4, static_cast<uInt>(length + 4)));
        std::uint8_t* stored = file.data() + at + 8 + length;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            changed = changed || stored[i] != byte;
            stored[i] = byte;
        }
        at += 12 + std::size_t{length};
    }
    return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadOnce(data, size);
    std::vector<std::uint8_t> fixed(data, data + size);
    if (FixCrcs(fixed)) ReadOnce(fixed.data(), fixed.size());
    return 0;
}
