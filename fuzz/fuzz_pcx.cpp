// Fuzz target for the PCX reader: the input is a whole file, read through ReadPCXBytes. Besides
// what the sanitizers catch, it aborts when the reader breaks its contract: a failure that leaves a
// buffer behind, or a success whose buffer is not wholly readable (every byte is read here).
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "image/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char* pixels = nullptr;
    std::uint32_t width = 0, height = 0, format = 0;
    std::int32_t components = 0;
    const int result =
        ReadPCXBytes(data, size, pixels, width, height, components, format, FUZZ_READ_LIMITS);
    CheckReaderResult(result, pixels, width, height, components, format);
    std::free(pixels);
    return 0;
}
