// imgtool: looks into and converts image files through the image library.
//
//   imgtool info FILE                 what LoadImageFile delivers: format, size, components,
//                                     mipmap levels, kind of data
//   imgtool convert FILE OUT.png      FILE (anything LoadImageFile reads) as an 8-bit PNG
//   imgtool normalmap HEIGHTMAP OUT.png   the normal map MakeNormalMap makes of a height map
//
// FILE is read exactly as the demo reads it (so '\' separates directories). S3TC data is decoded
// with DecompressDXT; of a mipmap chain only level 0 is written. Channels are written as they
// mean in an Image: 1 component as grey, 3 as RGB, 4 as RGBA; 2 components (a du/dv pair, not
// grey and alpha) as RGB with du in red, dv in green and 0 in blue. A four-component JPEG holds
// CMYK as stored, not RGBA: it is written as RGB with red = C x K / 255 (and so on), the usual
// reading of Adobe's inverted CMYK.
//
// Exit status: 0 success, 1 a file cannot be opened (or OUT cannot be written), 2 unsupported
// (extension, signature or variant), 3 the data cannot be decoded, 4 a bad argument (usage
// errors, or a height map that is not grey or RGB). Messages go to stderr, info to stdout.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/dxt.h"
#include "image/image.h"
#include "image/load_image.h"
#include "image/normal_map.h"
#include "image/readers.h"
#include "image/write_png.h"

namespace {

constexpr int EXIT_CANNOT_OPEN = IMAGE_CANNOT_OPEN;
constexpr int EXIT_UNSUPPORTED = IMAGE_UNSUPPORTED;
constexpr int EXIT_DECODE_FAILED = IMAGE_DECODE_FAILED;
constexpr int EXIT_BAD_ARGUMENT = IMAGE_BAD_ARGUMENT;

void PrintUsage(std::FILE* to = stderr) {
    std::fprintf(to,
                 "usage: imgtool info FILE             format, size, components, mip levels, kind\n"
                 "       imgtool convert FILE OUT.png  any readable image (DXT decoded) as an 8-bit PNG\n"
                 "       imgtool normalmap HEIGHTMAP OUT.png\n"
                 "exit status: 0 success, 1 cannot open, 2 unsupported, 3 decode failed, 4 bad argument\n");
}

// An Image that frees its buffer.
struct LoadedImage {
    Image image;
    ImageReader reader = nullptr;
    ~LoadedImage() { std::free(image.pixels); }
};

const char* FormatName(ImageReader reader) {
    if (reader == ReadTGA) return "TGA";
    if (reader == ReadPCX) return "PCX";
    if (reader == ReadBMP) return "BMP";
    if (reader == ReadJPEG) return "JPEG";
    if (reader == ReadPNG) return "PNG";
    if (reader == ReadGIFImage) return "GIF";
    if (reader == ReadDDS) return "DDS";
    return "unknown";
}

const char* KindName(std::uint32_t format) {
    switch (ImageKind(format)) {
        case IMAGE_PLAIN: return "plain";
        case IMAGE_DXT1: return "DXT1";
        case IMAGE_DXT3: return "DXT3";
        case IMAGE_DXT5: return "DXT5";
        default: return "unknown";
    }
}

// Prints why a load failed and returns the exit status for it.
int ReportLoadFailure(const char* path, int result) {
    switch (result) {
        case IMAGE_CANNOT_OPEN:
            std::fprintf(stderr, "imgtool: cannot open %s\n", path);
            return EXIT_CANNOT_OPEN;
        case IMAGE_UNSUPPORTED:
            std::fprintf(stderr,
                         "imgtool: %s: unsupported (unknown extension, wrong signature or a "
                         "variant the reader does not handle)\n",
                         path);
            return EXIT_UNSUPPORTED;
        case IMAGE_DECODE_FAILED:
            std::fprintf(stderr, "imgtool: %s: the data cannot be decoded\n", path);
            return EXIT_DECODE_FAILED;
        default:
            std::fprintf(stderr, "imgtool: %s: cannot be read (result %d)\n", path, result);
            return EXIT_BAD_ARGUMENT;
    }
}

// Loads `path`; 0, or the exit status after a message.
int Load(const char* path, LoadedImage& loaded) {
    Image& im = loaded.image;
    const int result =
        LoadImageFile(path, im.pixels, im.width, im.height, im.components, im.format);
    if (result != IMAGE_OK) {
        std::free(im.pixels);
        im.pixels = nullptr;
        return ReportLoadFailure(path, result);
    }
    loaded.reader = ChooseImageReader(path);
    return 0;
}

// Number of mipmap levels the buffer holds.
int MipLevels(const Image& im) {
    if ((im.format & IMAGE_HAS_MIPMAPS) == 0) return 1;
    int levels = 1;
    for (std::uint32_t w = im.width, h = im.height; w > 1 || h > 1; ++levels) {
        if (w > 1) w /= 2;
        if (h > 1) h /= 2;
    }
    return levels;
}

// Decodes S3TC data into plain pixels (level 0 first, as the buffer then holds). 0 or an exit
// status after a message.
int MakePlain(const char* path, Image& im) {
    if (ImageKind(im.format) == IMAGE_PLAIN) return 0;
    if (DecompressDXT(im.pixels, im.width, im.height, im.components, im.format) != IMAGE_OK) {
        std::fprintf(stderr, "imgtool: %s: the %s blocks cannot be decoded\n", path,
                     KindName(im.format));
        return EXIT_DECODE_FAILED;
    }
    return 0;
}

// Level 0 of a plain image as PNG samples: 1, 3 or 4 channels (see the top of the file).
std::vector<unsigned char> PngSamples(const LoadedImage& loaded, int& channels) {
    const Image& im = loaded.image;
    const std::size_t count = std::size_t{im.width} * im.height;
    const unsigned char* p = im.pixels;
    std::vector<unsigned char> out;
    if (im.components == 2) {
        channels = 3;
        out.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            out[i * 3] = p[i * 2];
            out[i * 3 + 1] = p[i * 2 + 1];
            out[i * 3 + 2] = 0;
        }
    } else if (im.components == 4 && loaded.reader == ReadJPEG) {
        channels = 3;
        out.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned k = p[i * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                out[i * 3 + static_cast<std::size_t>(c)] =
                    static_cast<unsigned char>(p[i * 4 + static_cast<std::size_t>(c)] * k / 255);
            }
        }
    } else {
        channels = im.components;
        out.assign(p, p + count * static_cast<std::size_t>(channels));
    }
    return out;
}

int Write(const char* out, const LoadedImage& loaded) {
    int channels = 0;
    const std::vector<unsigned char> samples = PngSamples(loaded, channels);
    const int result =
        WritePNG(out, samples.data(), loaded.image.width, loaded.image.height, channels);
    if (result != IMAGE_OK) {
        std::fprintf(stderr, "imgtool: cannot write %s\n", out);
        return EXIT_CANNOT_OPEN;
    }
    return 0;
}

int Info(const char* path) {
    LoadedImage loaded;
    if (const int status = Load(path, loaded)) return status;
    const Image& im = loaded.image;
    std::printf("file: %s\n", path);
    std::printf("format: %s\n", FormatName(loaded.reader));
    std::printf("size: %u x %u\n", im.width, im.height);
    std::printf("components: %d\n", im.components);
    std::printf("mip levels: %d\n", MipLevels(im));
    std::printf("kind: %s (format word 0x%08X)\n", KindName(im.format), im.format);
    return 0;
}

int Convert(const char* path, const char* out) {
    LoadedImage loaded;
    if (const int status = Load(path, loaded)) return status;
    if (const int status = MakePlain(path, loaded.image)) return status;
    return Write(out, loaded);
}

int NormalMap(const char* path, const char* out) {
    LoadedImage loaded;
    if (const int status = Load(path, loaded)) return status;
    if (const int status = MakePlain(path, loaded.image)) return status;
    Image& im = loaded.image;
    const std::int32_t components = im.components;
    std::uint32_t mipFlags = 0;
    if (!MakeNormalMap(im.pixels, im.width, im.height, im.components, mipFlags)) {
        std::fprintf(stderr,
                     "imgtool: %s: a height map must be grey or RGB (this one has %d components)\n",
                     path, components);
        return EXIT_BAD_ARGUMENT;
    }
    return Write(out, loaded);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return EXIT_BAD_ARGUMENT;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        PrintUsage(stdout);
        return EXIT_SUCCESS;
    }
    if (command == "info" && argc == 3) return Info(argv[2]);
    if (command == "convert" && argc == 4) return Convert(argv[2], argv[3]);
    if (command == "normalmap" && argc == 4) return NormalMap(argv[2], argv[3]);
    if (command == "info" || command == "convert" || command == "normalmap") {
        std::fprintf(stderr, "imgtool: %s: wrong number of arguments\n", command.c_str());
    } else {
        std::fprintf(stderr, "imgtool: unknown command '%s'\n", command.c_str());
    }
    PrintUsage();
    return EXIT_BAD_ARGUMENT;
}
