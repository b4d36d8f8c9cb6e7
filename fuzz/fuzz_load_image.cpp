// Fuzz target for LoadImageFile as a program calls it: a real file on disk, its reader chosen by
// the extension. The input's first byte picks the extension (so one corpus reaches every reader,
// and the extension and the contents may disagree, as they do in files people rename); the rest
// is the file's contents. The result is checked against the readers' contract.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "image/load_image.h"

namespace {

const char* const s_extensions[] = {".tga", ".pcx", ".bmp", ".jpg", ".jpeg", ".png", ".gif",
                                    ".dds", ".TGA", ".Bmp", ".txt", ""};

// One scratch file per process (fuzzers may run as several processes at once).
const std::string& ScratchStem() {
    static const std::string stem = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/fuzz_load_image_" +
               std::to_string(::getpid());
    }();
    return stem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::size_t count = sizeof s_extensions / sizeof s_extensions[0];
    const std::string path = ScratchStem() + s_extensions[data[0] % count];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    const bool written = std::fwrite(data + 1, 1, size - 1, file) == size - 1;
    std::fclose(file);
    if (written) {
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        const int result = LoadImageFile(path.c_str(), pixels, width, height, components, format);
        // The file readers work to the default limits.
        CheckReaderResult(result, pixels, width, height, components, format,
                          IMAGE_READ_DEFAULT_LIMITS);
        std::free(pixels);
    }
    std::remove(path.c_str());
    return 0;
}
