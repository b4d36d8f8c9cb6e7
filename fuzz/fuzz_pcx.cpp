// Fuzz target for the PCX reader: the input is a whole file, read through ReadPCXBytes. Besides
// what the sanitizers catch, it aborts when the reader breaks its contract: a failure that leaves a
// buffer behind, or a success whose buffer is not wholly readable (every byte is read here).
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "image/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image;
    const int result = ReadPCXBytes(data, size, image, FUZZ_READ_LIMITS);
    CheckReaderResult(result, image);
    std::free(image.pixels);
    return 0;
}
