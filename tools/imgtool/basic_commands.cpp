// imgtool info, convert and normalmap.
#include <cstdint>
#include <cstdio>

#include "image/dds_format.h"
#include "image/normal_map.h"
#include "image/readers.h"
#include "tools/imgtool/imgtool.h"

// Each command loads its first argument into a LoadedImage, whose destructor frees the pixels on
// whichever return is taken, and hands a non-zero helper status straight back as its own result.
// RunInfo prints the image as loaded, so block-compressed data still shows its own kind, while the
// other two call MakePlain before they touch pixels and finish in Write.
int RunInfo(int, char** argv) {
    const char* path = argv[0];
    LoadedImage loaded;
    if (const int status = Load(path, loaded)) return status;
    const Image& im = loaded.image;
    std::printf("file: %s\n", path);
    std::printf("format: %s\n", FormatName(loaded.reader));
    // The reader doubles as the format tag, and the description is asked for by path rather than
    // taken from the loaded image.
    if (loaded.reader == ReadDDS) {
        char pixelFormat[96];
        DescribeDdsFile(path, pixelFormat, sizeof pixelFormat);
        std::printf("pixel format: %s\n", pixelFormat);
    }
    std::printf("size: %u x %u\n", im.width, im.height);
    std::printf("components: %d\n", im.components);
    std::printf("mip levels: %d\n", MipLevels(im));
    std::printf("kind: %s (format word 0x%08X)\n", KindName(im.format), im.format);
    return 0;
}

int RunConvert(int, char** argv) {
    const char* path = argv[0];
    const char* out = argv[1];
    LoadedImage loaded;
    if (const int status = Load(path, loaded)) return status;
    if (const int status = MakePlain(path, loaded.image)) return status;
    return Write(out, loaded);
}

int RunNormalMap(int, char** argv) {
    const char* path = argv[0];
    const char* out = argv[1];
    LoadedImage loaded;
    if (const int status = Load(path, loaded)) return status;
    if (const int status = MakePlain(path, loaded.image)) return status;
    Image& im = loaded.image;
    // Copied before the call, so the message gives the count that was passed in.
    const std::int32_t components = im.components;
    std::uint32_t mipFlags = 0;
    if (!MakeNormalMap(im.pixels, im.width, im.height, im.components, im.format, mipFlags)) {
        std::fprintf(stderr,
                     "imgtool: %s: a height map must be grey or RGB (this one has %d components)\n",
                     path, components);
        return EXIT_BAD_ARGUMENT;
    }
    return Write(out, loaded);
}
