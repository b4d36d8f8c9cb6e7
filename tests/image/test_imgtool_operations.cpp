// imgtool's operation commands, run as a program: bad arguments exit 4 with the usage; each
// command writes what the library's operation makes of the image (read back by stb_image); and
// `filter` of corpus photos (WATERROOM_CORPUS_DIR; skipped without it) equals a plain
// pixel-by-pixel reading of each kernel's formula.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "image/channels.h"
#include "image/colour.h"
#include "image/geometry.h"
#include "image/load_image.h"
#include "image/pixel_arithmetic.h"
#include "image/resize.h"
#include "tests/image/imgtool_runner.h"
#include "tests/image/kernel_reference.h"
#include "tests/image/test_read_support.h"

namespace {

using imgtooltest::Imgtool;
using imgtooltest::ToolRun;
using readtest::Bytes;
using readtest::OwnedImage;
using readtest::TempDir;

// The PNG at `path` as stb_image reads it, with the channels it has.
Bytes ReadBack(const std::string& path, int& width, int& height, int& channels) {
    // The last argument, 0, keeps the file's own channel count, so a command that adds or drops a
    // channel shows in `channels`. When the file can't be decoded the result is empty, and callers
    // start the three counts at 0 so that their size checks then fail.
    stbi_uc* p = stbi_load(path.c_str(), &width, &height, &channels, 0);
    if (p == nullptr) return {};
    // The factors are widened before they are multiplied, so the product isn't limited to int. The
    // copy has to be made before stbi_image_free, which releases the buffer that `p` points into.
    Bytes out(p, p + std::size_t(width) * std::size_t(height) * std::size_t(channels));
    stbi_image_free(p);
    return out;
}

// The input is a valid PNG, so a status of 4 can only come from the arguments.
TEST(ImgtoolOperations, BadArgumentsExitFourWithTheUsage) {
    TempDir dir;
    readtest::PngFixture rgb;
    rgb.width = 2;
    rgb.samples = {1, 2, 3, 4, 5, 6};
    const std::string in = dir.File("in.png"), out = dir.File("out.png");
    ASSERT_TRUE(readtest::WriteFile(in, rgb.Encode()));
    // Each row breaks one rule: an unknown name, a missing or extra path, a zero size, trailing
    // characters ("4x"), a width beyond 32 bits, an angle that isn't a finite number, a negative
    // factor. 2.5 is refused for its fraction, not its size, since the next test has a factor of 3
    // accepted.
    const std::vector<std::string> bad[] = {
        {"filter", "blur", in, out},
        {"filter", "sobel", in},
        {"resize", "0", "4", "cubic", in, out},
        {"resize", "4", "4x", "cubic", in, out},
        {"resize", "4", "4", "bicubic", in, out},
        {"resize", "99999999999", "4", "nearest", in, out},
        {"rotate", "ten", "fit", in, out},
        {"rotate", "10", "wide", in, out},
        {"rotate", "inf", "keep", in, out},
        {"saturation", "-1", in, out},
        {"saturation", "2.5", in, out},
        {"invert", in},
        {"transpose", in, out, "extra"},
    };
    for (const auto& args : bad) {
        std::string line;
        for (const std::string& a : args) line += " " + a;
        SCOPED_TRACE("imgtool" + line);
        const ToolRun run = Imgtool(dir, args);
        EXPECT_EQ(run.status, 4);
        EXPECT_NE(run.err.find("usage: imgtool"), std::string::npos) << run.err;
    }
    // These arguments are well formed and only the input file is absent, so the status is 1, which
    // keeps a failed read distinct from misuse.
    const ToolRun missing = Imgtool(dir, {"filter", "mean", dir.File("missing.png"), out});
    EXPECT_EQ(missing.status, 1);

    // Help that was asked for is a success and goes to standard output; the usage after bad
    // arguments is looked for in the error output.
    const ToolRun help = Imgtool(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* usage :
         {"imgtool filter NAME IN OUT.png", "imgtool resize W H MODE IN OUT.png",
          "imgtool rotate DEGREES MODE IN OUT.png", "imgtool saturation FACTOR IN OUT.png",
          "imgtool invert IN OUT.png", "imgtool stretch IN OUT.png", "imgtool mirror IN OUT.png",
          "imgtool flip IN OUT.png", "imgtool transpose IN OUT.png", "sobel-x", "laplacian",
          "nearest", "bilinear", "cubic", "keep"}) {
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
    }
}

using Operation = std::function<int(OwnedImage&)>;

// Each command runs on one PNG, and the expected image comes from loading that same PNG and
// calling the library directly. The written file is decoded by stb_image, so the project's own PNG
// reader can't hide a fault in the writing.
TEST(ImgtoolOperations, EachCommandWritesWhatTheLibraryMakes) {
    TempDir dir;
    readtest::PngFixture rgba;
    // Width and height differ, so a command that mixes them up fails the size checks. Colour type
    // 6 is RGBA, which gives 5 x 3 x 4 = 60 sample bytes.
    rgba.width = 5;
    rgba.height = 3;
    rgba.colorType = 6;
    rgba.samples = readtest::Pattern(5 * 3 * 4);
    const std::string in = dir.File("in.png"), out = dir.File("out.png");
    ASSERT_TRUE(readtest::WriteFile(in, rgba.Encode()));
    // The returned closure must capture by value, because w, h and mode are gone once this outer
    // lambda returns.
    auto resize = [](std::uint32_t w, std::uint32_t h, int mode) {
        return [=](OwnedImage& im) {
            return ResizeImage(im.pixels, im.width, im.height, im.components, w, h, mode);
        };
    };
    // The angle is computed in double and narrowed to float once, at the end. Bytes are compared
    // exactly below, so an angle rounded in another way could change a resampled pixel.
    auto rotate = [](float degrees, int mode) {
        return [=](OwnedImage& im) {
            return RotateImage(im.pixels, im.width, im.height, im.components,
                               static_cast<float>(degrees * 3.14159265358979 / 180.0), mode);
        };
    };
    struct Case {
        std::vector<std::string> args;  // before IN OUT.png
        Operation op;
    };
    // The command given 390 degrees is compared with the library turning by 30: 390 - 360 = 30, so
    // whole turns must make no difference to the bytes.
    const Case cases[] = {
        {{"resize", "9", "2", "nearest"}, resize(9, 2, RESIZE_NEAREST)},
        {{"resize", "9", "2", "bilinear"}, resize(9, 2, RESIZE_BILINEAR)},
        {{"resize", "3", "7", "cubic"}, resize(3, 7, RESIZE_CUBIC)},
        {{"rotate", "90", "fit"}, rotate(90, ROTATE_FIT)},
        {{"rotate", "-30", "keep"}, rotate(-30, ROTATE_KEEP)},
        {{"rotate", "390", "fit"}, rotate(30, ROTATE_FIT)},
        {{"invert"},
         [](OwnedImage& im) { return InvertImage(im.pixels, im.components, im.width, im.height); }},
        {{"stretch"},
         [](OwnedImage& im) {
             return StretchContrast(im.pixels, im.width, im.height, im.components);
         }},
        {{"mirror"},
         [](OwnedImage& im) { return MirrorImage(im.pixels, im.width, im.height, im.components); }},
        {{"flip"},
         [](OwnedImage& im) { return FlipImage(im.pixels, im.width, im.height, im.components); }},
        {{"transpose"},
         [](OwnedImage& im) {
             return TransposeImage(im.pixels, im.width, im.height, im.components);
         }},
        // Saturation works on RGB: the alpha channel is dropped first.
        {{"saturation", "3"},
         [](OwnedImage& im) {
             // The removal is a statement of its own because the call after it reads
             // im.components, which must already be 3. If it fails, its code is returned and the
             // ASSERT on c.op reports it.
             const int r = RemoveChannel(im.pixels, im.width, im.height, im.components, 3);
             return r != IMAGE_OK
                        ? r
                        : ScaleSaturation(im.pixels, im.width, im.height, im.components, 3);
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(in);
        args.push_back(out);
        std::string line;
        for (const std::string& a : args) line += " " + a;
        SCOPED_TRACE("imgtool" + line);
        const ToolRun run = Imgtool(dir, args);
        // This must stop the test on failure: the cases share one output path, so going on would
        // compare the file left by the case before.
        ASSERT_EQ(run.status, 0) << run.err;
        // The source is loaded afresh for each case, since the operation changes the image it is
        // given, including its size and channel count.
        OwnedImage expected;
        ASSERT_EQ(LoadImageFile(in.c_str(), expected.pixels, expected.width, expected.height,
                                expected.components, expected.format),
                  IMAGE_OK);
        ASSERT_EQ(c.op(expected), IMAGE_OK);
        int w = 0, h = 0, channels = 0;
        const Bytes written = ReadBack(out, w, h, channels);
        EXPECT_EQ(std::uint32_t(w), expected.width);
        EXPECT_EQ(std::uint32_t(h), expected.height);
        EXPECT_EQ(channels, expected.components);
        EXPECT_EQ(written, expected.Plain());
    }
}

TEST(ImgtoolOperations, FilterOfCorpusPhotosMatchesTheKernelFormulas) {
    const std::string corpus = WATERROOM_CORPUS_DIR;
    // A colour photograph (JPEG) and a grey one (PNG, which the command makes RGB by repeating
    // the grey byte).
    const std::string photos[] = {corpus + "/jpeg/hopper.jpg", corpus + "/png/bricks-gray.png"};
    // Both photos must be readable, or the whole test is skipped rather than failed.
    if (access(photos[0].c_str(), R_OK) != 0 || access(photos[1].c_str(), R_OK) != 0) {
        GTEST_SKIP() << "no corpus photos at " << corpus;
    }
    TempDir dir;
    const std::string out = dir.File("out.png");
    for (const std::string& photo : photos) {
        OwnedImage im;
        ASSERT_EQ(
            LoadImageFile(photo.c_str(), im.pixels, im.width, im.height, im.components, im.format),
            IMAGE_OK);
        Bytes rgb;
        // A grey byte is inserted three times and a colour byte once: grey 77 becomes 77 77 77,
        // while 10 20 30 stays as it is.
        for (const std::uint8_t v : im.Plain()) {
            rgb.insert(rgb.end(), im.components == 1 ? 3 : 1, v);
        }
        // An image with 2 or 4 components would give a different byte count and stop here, before
        // the reference filter reads `rgb` as three bytes per pixel.
        ASSERT_EQ(rgb.size(), std::size_t{im.width} * im.height * 3) << photo;
        for (const char* name : kerneltest::kNames) {
            SCOPED_TRACE(photo + " " + name);
            // The tool gets the photo itself, not `rgb`, so its own widening of grey to RGB is
            // tested along with the kernel.
            const ToolRun run = Imgtool(dir, {"filter", name, photo, out});
            ASSERT_EQ(run.status, 0) << run.err;
            int w = 0, h = 0, channels = 0;
            const Bytes written = ReadBack(out, w, h, channels);
            // These are ASSERTs because w and h, taken from the written file, tell the reference
            // filter how to walk `rgb`; a wrong size must not get that far.
            ASSERT_EQ(std::uint32_t(w), im.width);
            ASSERT_EQ(std::uint32_t(h), im.height);
            ASSERT_EQ(channels, 3);
            EXPECT_TRUE(written == kerneltest::Filter(name, rgb, w, h));
        }
    }
}

}  // namespace
