// imgtool's shared helpers: loading with a message, S3TC decoding, PNG writing (imgtool.h).
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/dxt.h"
#include "image/failure_reason.h"
#include "image/load_image.h"
#include "image/mipmap.h"
#include "image/readers.h"
#include "image/write_png.h"
#include "tools/imgtool/imgtool.h"

// These helpers carry an image from a path to a PNG: Load fills the LoadedImage and records its
// reader, MakePlain replaces compressed blocks with pixels, and Write turns level 0 into samples
// and stores them. The order matters, because PngSamples indexes the buffer as whole bytes per
// component and needs the reader to tell CMYK from RGBA. Load, MakePlain and Write print their own
// message on failure and return an exit status, so callers just pass that on.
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

namespace {

// Prints the message for a failed load's result and returns the exit status for it.
int ReportLoadResult(const char* path, int result) {
    // The first three results map to exit statuses of the same value; whatever else comes back
    // ends as EXIT_BAD_ARGUMENT, with the raw number kept in the message.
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

// The message, then the library's reason when it gave one; the exit status.
int ReportLoadFailure(const char* path, int result) {
    const int status = ReportLoadResult(path, result);
    // An empty reason means there is nothing to add, so the second line is left out.
    if (ImageFailureReason()[0] != '\0') {
        std::fprintf(stderr, "imgtool: %s: %s\n", path, ImageFailureReason());
    }
    return status;
}

// Whether `path` (with '\' read as '/', as the library reads it) names a directory.
bool IsDirectory(const char* path) {
    std::string local(path);
    std::replace(local.begin(), local.end(), '\\', '/');
    struct stat info {};
    // A path that does not exist makes stat fail and gives false, so Load goes on and lets
    // LoadImageFile report it.
    return stat(local.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Level 0 of a plain image as PNG samples: 1, 3 or 4 channels (see imgtool.h).
std::vector<unsigned char> PngSamples(const LoadedImage& loaded, int& channels);

}  // namespace

int Load(const char* path, LoadedImage& loaded) {
    // A directory is no image whatever its name: it cannot be opened, rather than have an
    // unsupported extension.
    if (IsDirectory(path)) {
        std::fprintf(stderr, "imgtool: cannot open %s (a directory)\n", path);
        return EXIT_CANNOT_OPEN;
    }
    Image& im = loaded.image;
    const int result =
        LoadImageFile(path, im.pixels, im.width, im.height, im.components, im.format);
    if (result != IMAGE_OK) {
        // The null must follow the free, because the LoadedImage destructor frees the same pointer
        // again when the caller returns.
        std::free(im.pixels);
        im.pixels = nullptr;
        return ReportLoadFailure(path, result);
    }
    // Set only after a successful load; until then the reader stays null, which FormatName shows
    // as "unknown".
    loaded.reader = ChooseImageReader(path);
    return 0;
}

int MipLevels(const Image& im) {
    return static_cast<int>(HeldLevelCount(im.width, im.height, im.format));
}

int MakePlain(const char* path, Image& im) {
    // Plain input returns early, so calling this a second time on a decoded image does nothing.
    if (ImageKind(im.format) == IMAGE_PLAIN) return 0;
    if (DecompressDXT(im.pixels, im.width, im.height, im.components, im.format) != IMAGE_OK) {
        std::fprintf(stderr, "imgtool: %s: the %s blocks cannot be decoded\n", path,
                     KindName(im.format));
        return EXIT_DECODE_FAILED;
    }
    return 0;
}

namespace {

// Expects plain pixels; the channel count it sets is the one Write must pass on with the samples.
std::vector<unsigned char> PngSamples(const LoadedImage& loaded, int& channels) {
    const Image& im = loaded.image;
    // Widening the first factor makes the product a size_t: in 32 bits 65536 x 65536 would wrap to
    // 0. It counts level 0 alone.
    const std::size_t count = std::size_t{im.width} * im.height;
    const unsigned char* p = im.pixels;
    std::vector<unsigned char> out;
    // A pair (10, 200) becomes the pixel (10, 200, 0); passing two channels through would make it
    // grey and alpha in a PNG.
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
            // K scales each of the other three bytes, so C = 200 with K = 128 gives 25600 / 255 =
            // 100, and K = 255 leaves them unchanged. The product is at most 65025, so the result
            // fits a byte.
            const unsigned k = p[i * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                out[i * 3 + static_cast<std::size_t>(c)] =
                    static_cast<unsigned char>(p[i * 4 + static_cast<std::size_t>(c)] * k / 255);
            }
        }
    } else {
        channels = im.components;
        // Level 0 comes first in the buffer, so copying this many bytes leaves any smaller levels
        // behind.
        out.assign(p, p + count * static_cast<std::size_t>(channels));
    }
    return out;
}

}  // namespace

int Write(const char* out, const LoadedImage& loaded) {
    int channels = 0;
    const std::vector<unsigned char> samples = PngSamples(loaded, channels);
    const int result =
        WritePNG(out, samples.data(), loaded.image.width, loaded.image.height, channels);
    // Every write failure ends as EXIT_CANNOT_OPEN, whatever the result was.
    if (result != IMAGE_OK) {
        std::fprintf(stderr, "imgtool: cannot write %s\n", out);
        return EXIT_CANNOT_OPEN;
    }
    return 0;
}

