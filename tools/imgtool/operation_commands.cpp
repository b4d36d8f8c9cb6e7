// imgtool filter, resize, rotate, saturation, invert, stretch, mirror, flip and transpose: one
// operation of the image library on a loaded image, written as PNG.
//
// `filter` and `saturation` work on RGB: the image is first made 3-component (grey repeated into
// red, green and blue; a du/dv pair as red and green over blue 0; alpha dropped; a CMYK JPEG
// turned into RGB as `convert` shows it). The other commands keep the components the image has.
// A malformed number, name or mode returns EXIT_USAGE.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image/channels.h"
#include "image/colour.h"
#include "image/filter.h"
#include "image/geometry.h"
#include "image/kernels.h"
#include "image/pixel_arithmetic.h"
#include "image/readers.h"
#include "image/resize.h"
#include "tools/imgtool/imgtool.h"

namespace {

struct NamedKernel {
    const char* name;
    FilterKernel kernel;
};

const NamedKernel s_kernels[] = {
    {"sobel-x", SobelXKernel},      {"sobel-y", SobelYKernel},  {"sobel", SobelMagnitudeKernel},
    {"laplacian", LaplacianKernel}, {"median", MedianKernel},   {"gaussian", GaussianKernel},
    {"mean", MeanKernel},           {"sharpen", SharpenKernel},
};

// A whole decimal integer in [lo, hi], or false.
bool ParseInteger(const char* text, long lo, long hi, long& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    value = v;
    return true;
}

// A whole finite number, or false.
bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

int Usage(const char* command, const char* what, const char* text) {
    std::fprintf(stderr, "imgtool: %s: bad %s '%s'\n", command, what, text);
    return EXIT_USAGE;
}

// Message and exit status for an operation the library refused.
int Refused(const char* command, const char* path, int result) {
    std::fprintf(stderr, "imgtool: %s: cannot work on %s (result %d)\n", command, path, result);
    return EXIT_BAD_ARGUMENT;
}

// Loads `path` as plain pixels; 0 or the exit status.
int LoadPlain(const char* path, LoadedImage& loaded) {
    if (const int status = Load(path, loaded)) return status;
    return MakePlain(path, loaded.image);
}

// Makes the image 3-component (see the top of the file); an operation's result.
int MakeRGB(LoadedImage& loaded) {
    Image& im = loaded.image;
    switch (im.components) {
        case 1: {
            // The grey plane twice more, behind the grey byte.
            unsigned char* plane = nullptr;
            int result = CopyImage(im.pixels, plane, 1, im.width, im.height);
            for (int k = 1; k <= 2 && result == IMAGE_OK; ++k) {
                result = InsertChannel(im.pixels, im.width, im.height, im.components, plane, k);
            }
            std::free(plane);
            return result;
        }
        case 2: return InsertConstantChannel(im.pixels, im.width, im.height, im.components, 0, 2);
        case 3: return IMAGE_OK;
        case 4:
            if (loaded.reader == ReadJPEG) {
                // Adobe's inverted CMYK as stored: red = C x K / 255 and so on.
                const std::size_t count = std::size_t{im.width} * im.height;
                for (std::size_t i = 0; i < count; ++i) {
                    unsigned char* p = im.pixels + i * 4;
                    for (int c = 0; c < 3; ++c) {
                        p[c] = static_cast<unsigned char>(p[c] * p[3] / 255);
                    }
                }
            }
            return RemoveChannel(im.pixels, im.width, im.height, im.components, 3);
        default: return IMAGE_BAD_ARGUMENT;
    }
}

// Loads `path`, applies `op` to the image and writes `out`; the exit status.
template <typename Op>
int Transform(const char* command, const char* path, const char* out, bool rgb, Op op) {
    LoadedImage loaded;
    if (const int status = LoadPlain(path, loaded)) return status;
    Image& im = loaded.image;
    if (rgb) {
        if (const int result = MakeRGB(loaded)) return Refused(command, path, result);
    }
    if (const int result = op(im)) return Refused(command, path, result);
    return Write(out, loaded);
}

}  // namespace

int RunFilter(int, char** argv) {
    const NamedKernel* chosen = nullptr;
    for (const NamedKernel& k : s_kernels) {
        if (std::strcmp(argv[0], k.name) == 0) chosen = &k;
    }
    if (chosen == nullptr) return Usage("filter", "kernel name", argv[0]);
    return Transform("filter", argv[1], argv[2], true, [chosen](Image& im) {
        return FilterImage(im.pixels, im.width, im.height, im.components, chosen->kernel, 1, 1, 1,
                           1, EDGE_CLAMP, im.width, im.height, KERNEL_PIXEL_BYTES, 0);
    });
}

int RunResize(int, char** argv) {
    long w = 0, h = 0;
    if (!ParseInteger(argv[0], 1, RESIZE_MAX_SIDE, w)) return Usage("resize", "width", argv[0]);
    if (!ParseInteger(argv[1], 1, RESIZE_MAX_SIDE, h)) return Usage("resize", "height", argv[1]);
    int mode = -1;
    if (std::strcmp(argv[2], "nearest") == 0) mode = RESIZE_NEAREST;
    if (std::strcmp(argv[2], "bilinear") == 0) mode = RESIZE_BILINEAR;
    if (std::strcmp(argv[2], "cubic") == 0) mode = RESIZE_CUBIC;
    if (mode < 0) return Usage("resize", "mode", argv[2]);
    return Transform("resize", argv[3], argv[4], false, [=](Image& im) {
        return ResizeImage(im.pixels, im.width, im.height, im.components,
                           static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), mode);
    });
}

int RunRotate(int, char** argv) {
    double degrees = 0;
    if (!ParseNumber(argv[0], degrees)) return Usage("rotate", "angle", argv[0]);
    int mode = -1;
    if (std::strcmp(argv[1], "fit") == 0) mode = ROTATE_FIT;
    if (std::strcmp(argv[1], "keep") == 0) mode = ROTATE_KEEP;
    if (mode < 0) return Usage("rotate", "mode", argv[1]);
    // Whole turns first, so that large angles keep their precision as a float.
    const auto radians = static_cast<float>(std::fmod(degrees, 360.0) * 3.14159265358979 / 180.0);
    return Transform("rotate", argv[2], argv[3], false, [=](Image& im) {
        return RotateImage(im.pixels, im.width, im.height, im.components, radians, mode);
    });
}

int RunSaturation(int, char** argv) {
    long factor = 0;
    if (!ParseInteger(argv[0], 0, 255, factor)) return Usage("saturation", "factor", argv[0]);
    return Transform("saturation", argv[1], argv[2], true, [=](Image& im) {
        return ScaleSaturation(im.pixels, im.width, im.height, im.components,
                               static_cast<int>(factor));
    });
}

int RunInvert(int, char** argv) {
    return Transform("invert", argv[0], argv[1], false, [](Image& im) {
        return InvertImage(im.pixels, im.components, im.width, im.height);
    });
}

int RunStretch(int, char** argv) {
    return Transform("stretch", argv[0], argv[1], false, [](Image& im) {
        return StretchContrast(im.pixels, im.width, im.height, im.components);
    });
}

int RunMirror(int, char** argv) {
    return Transform("mirror", argv[0], argv[1], false, [](Image& im) {
        return MirrorImage(im.pixels, im.width, im.height, im.components);
    });
}

int RunFlip(int, char** argv) {
    return Transform("flip", argv[0], argv[1], false, [](Image& im) {
        return FlipImage(im.pixels, im.width, im.height, im.components);
    });
}

int RunTranspose(int, char** argv) {
    return Transform("transpose", argv[0], argv[1], false, [](Image& im) {
        return TransposeImage(im.pixels, im.width, im.height, im.components);
    });
}
