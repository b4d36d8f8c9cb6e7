// ReadJPEG on JPEG files made with libjpeg's compressor: components and samples, files libjpeg
// cannot decode (the process goes on), every cut file, broken headers, random damage, the limits.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "image/failure_reason.h"
#include "image/load_image.h"
#include "image/readers.h"
#include "tests/image/test_read_support.h"

namespace {

using readtest::Bytes;
using readtest::OwnedImage;

int Decode(const Bytes& file, OwnedImage& image,
           const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS) {
    return ReadJPEGBytes(file.data(), file.size(), image, limits);
}

// Flat 8 x 8 areas of one colour each, so that the decoded samples come back within a level or two.
Bytes Blocks(std::uint32_t w, std::uint32_t h, int components) {
    Bytes samples(std::size_t{w} * h * static_cast<std::size_t>(components));
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            for (int c = 0; c < components; ++c) {
                samples[(std::size_t{y} * w + x) * static_cast<std::size_t>(components) +
                        static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(
                        40 + 50 * ((x / 8 + y / 8 + static_cast<std::uint32_t>(c)) % 4));
            }
        }
    }
    return samples;
}

// Offset of the first SOS marker (the end of the header) and of the first byte after its segment
// (the start of the entropy-coded data).
struct ScanStart {
    std::size_t marker;
    std::size_t data;
};
ScanStart FirstScan(const Bytes& file) {
    for (std::size_t i = 2; i + 4 <= file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xDA) {
            return {i, i + 2 + (std::size_t{file[i + 2]} << 8 | file[i + 3])};
        }
    }
    return {file.size(), file.size()};
}

TEST(ReadJPEG, DeliversTheFilesComponentsAndSamples) {
    struct Case {
        const char* name;
        int components;
        bool progressive;
    };
    const Case cases[] = {
        {"grey", 1, false},
        {"RGB", 3, false},
        {"CMYK as stored", 4, false},
        {"progressive RGB", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes samples = Blocks(24, 16, c.components);
        OwnedImage image;
        ASSERT_EQ(
            Decode(readtest::EncodeJPEG(24, 16, c.components, samples, 100, c.progressive), image),
            IMAGE_OK);
        EXPECT_EQ(image.width, 24u);
        EXPECT_EQ(image.height, 16u);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, IMAGE_PLAIN);
        const Bytes got = image.Plain();
        ASSERT_EQ(got.size(), samples.size());
        int worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - samples[i]));
        EXPECT_LE(worst, 3);
    }
}

TEST(ReadJPEG, AFileLibjpegCannotDecodeFailsAndTheProcessGoesOn) {
    readtest::TempDir dir;
    readtest::PngFixture png;
    png.samples = {1, 2, 3};
    ASSERT_TRUE(readtest::WriteFile(dir.File("png.jpg"), png.Encode()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("empty.jpeg"), {}));
    for (const char* name : {"png.jpg", "empty.jpeg"}) {
        OwnedImage image;
        EXPECT_EQ(LoadImageFile(dir.File(name).c_str(), image.pixels, image.width, image.height,
                                image.components, image.format),
                  IMAGE_DECODE_FAILED)
            << name;
        EXPECT_EQ(image.pixels, nullptr);
    }
    OwnedImage missing;
    EXPECT_EQ(ReadJPEG(dir.File("none.jpg").c_str(), missing.pixels, missing.width, missing.height,
                       missing.components, missing.format),
              IMAGE_CANNOT_OPEN);
}

// Every cut fails cleanly: libjpeg would finish a file cut inside its entropy-coded data (or
// between the scans of a progressive one) with a warning and grey rows, which must not pass for a
// loaded image. From the first scan's data on, the reason says the data ends early. No prefix
// leaks or reads past the bytes given (the sanitizers watch every one); the whole file reads.
TEST(ReadJPEG, EveryCutFileFails) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes file = readtest::EncodeJPEG(16, 16, 3, Blocks(16, 16, 3), 90, progressive);
        const ScanStart scan = FirstScan(file);
        ASSERT_LT(scan.data, file.size());
        for (std::size_t n = 0; n < file.size(); ++n) {
            const Bytes prefix(file.begin(), file.begin() + static_cast<long>(n));
            OwnedImage image;
            ClearImageFailureReason();
            EXPECT_EQ(Decode(prefix, image), IMAGE_DECODE_FAILED) << n << " bytes";
            EXPECT_EQ(image.pixels, nullptr) << n << " bytes";
            EXPECT_STRNE(ImageFailureReason(), "") << n << " bytes";
            if (n >= scan.data) {
                EXPECT_STREQ(ImageFailureReason(), "JPEG data ends early") << n << " bytes";
            }
        }
        OwnedImage whole;
        EXPECT_EQ(Decode(file, whole), IMAGE_OK);
    }
}

TEST(ReadJPEG, RefusesBrokenHeaders) {
    const Bytes good = readtest::EncodeJPEG(16, 8, 3, Blocks(16, 8, 3));
    std::size_t sof = 0;
    for (std::size_t i = 2; i + 1 < good.size(); ++i) {
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    }
    ASSERT_NE(sof, 0u);
    // SOF0: FF C0, length (2), precision (1), height (2), width (2), components (1), ...
    auto changed = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes file = good;
        std::size_t i = at;
        for (std::uint8_t b : bytes) file[i++] = b;
        return file;
    };
    struct Case {
        const char* name;
        Bytes file;
        int result;
    };
    const Case cases[] = {
        {"no SOI", changed(0, {0x00}), IMAGE_DECODE_FAILED},
        {"precision 12", changed(sof + 4, {12}), IMAGE_DECODE_FAILED},
        {"height 0 and no DNL", changed(sof + 5, {0, 0}), IMAGE_DECODE_FAILED},
        {"width 0", changed(sof + 7, {0, 0}), IMAGE_DECODE_FAILED},
        {"no components", changed(sof + 9, {0}), IMAGE_DECODE_FAILED},
        {"SOF length too short", changed(sof + 2, {0, 5}), IMAGE_DECODE_FAILED},
        {"width above the limit", changed(sof + 7, {0xFF, 0x00}), IMAGE_UNSUPPORTED},
        {"height above the limit", changed(sof + 5, {0x40, 0x01}), IMAGE_UNSUPPORTED},
        {"SOI only", Bytes{0xFF, 0xD8}, IMAGE_DECODE_FAILED},
        {"SOI then EOI", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, IMAGE_DECODE_FAILED},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        EXPECT_EQ(Decode(c.file, image), c.result) << c.name;
        EXPECT_EQ(image.pixels, nullptr) << c.name;
    }
}

TEST(ReadJPEG, SurvivesRandomDamage) {
    const Bytes originals[] = {readtest::EncodeJPEG(24, 16, 3, Blocks(24, 16, 3), 80),
                               readtest::EncodeJPEG(24, 16, 1, Blocks(24, 16, 1), 80, true)};
    std::mt19937 random(99);
    int failures = 0;
    for (const Bytes& original : originals) {
        for (int round = 0; round < 600; ++round) {
            Bytes file = original;
            const int changes = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < changes; ++i) {
                file[2 + random() % (file.size() - 2)] = static_cast<std::uint8_t>(random());
            }
            OwnedImage image;
            const int result = Decode(file, image);
            if (result == IMAGE_OK) {
                ASSERT_GE(image.components, 1);
                ASSERT_LE(image.components, 4);
                image.Plain();
            } else {
                ++failures;
                ASSERT_EQ(image.pixels, nullptr);
            }
        }
    }
    EXPECT_GT(failures, 20);
}

TEST(ReadJPEG, RefusesImagesBeyondTheLimits) {
    const Bytes file = readtest::EncodeJPEG(16, 8, 3, Blocks(16, 8, 3));
    struct Case {
        ReadLimits limits;
        int result;
    };
    const Case cases[] = {
        {{16, 384}, IMAGE_OK},
        {{15, 384}, IMAGE_UNSUPPORTED},
        {{16, 383}, IMAGE_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        EXPECT_EQ(Decode(file, image, c.limits), c.result)
            << c.limits.maxSide << " / " << c.limits.maxBytes;
    }
}

}  // namespace
