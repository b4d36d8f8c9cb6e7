// ReadPNGText: the text chunks WritePNG puts before the image data come back in order, and each
// way a file can fail gives its own result.
#include <gtest/gtest.h>

#include <string>

#include "image/image.h"
#include "image/write_png.h"
#include "tests/image/test_read_support.h"

namespace {

using readtest::Bytes;
using readtest::TempDir;

TEST(ReadPNGText, WhatWritePNGWroteComesBackInOrder) {
    TempDir dir;
    const std::string path = dir.File("shot.png");
    const unsigned char pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The last entry has a keyword but no text, so an empty value must survive as an entry of its
    // own and not be dropped.
    const PngText written = {{"camera", "1 2 3"}, {"frame", "7"}, {"empty", ""}};
    ASSERT_EQ(WritePNG(path.c_str(), pixels, 2, 2, 3, false, &written), IMAGE_OK);
    PngText read;
    ASSERT_EQ(ReadPNGText(path.c_str(), read), IMAGE_OK);
    // The comparison covers keywords, values and their order together.
    EXPECT_EQ(read, written);
}

TEST(ReadPNGText, EachFailureHasItsResult) {
    TempDir dir;
    const Bytes signature = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    Bytes cutHeader = signature;
    // The chunk announces 13 bytes of IHDR data but only 2 follow. The signature is whole, so the
    // failure is one of decoding and not of an unknown format.
    cutHeader.insert(cutHeader.end(), {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0});
    // Nine bytes are more than the signature's eight, so this file is refused for its content,
    // while short.png is refused for its length.
    ASSERT_TRUE(readtest::WriteFile(dir.File("gif.png"), {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}));
    ASSERT_TRUE(readtest::WriteFile(dir.File("short.png"), {0x89, 'P', 'N'}));
    ASSERT_TRUE(readtest::WriteFile(dir.File("cut.png"), cutHeader));
    // The first name is never written to the directory, which is what makes it impossible to open.
    const struct {
        const char* name;
        int result;
    } cases[] = {
        {"missing.png", IMAGE_CANNOT_OPEN},
        {"gif.png", IMAGE_UNSUPPORTED},
        {"short.png", IMAGE_UNSUPPORTED},
        {"cut.png", IMAGE_DECODE_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngText text;
        EXPECT_EQ(ReadPNGText(dir.File(c.name).c_str(), text), c.result);
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace
