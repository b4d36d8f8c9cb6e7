// The readers' file access through the platform layer's file calls, on the fake backend: served
// bytes decode without touching the disk, read errors and sizes that change under the read are
// handled, every handle is closed, '\' separates directories; and the real files pass through.
#include <gtest/gtest.h>

#include <string>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/load_image.h"
#include "platform/fake/fake_files.h"
#include "tests/image/tga_pcx_bmp_fixtures.h"

namespace {

using readtest::Bytes;
using readtest::OwnedImage;

struct ServedFiles {
    ServedFiles() { fake::ResetFiles(); }
    ~ServedFiles() { fake::ResetFiles(); }
};

int Load(const std::string& path, OwnedImage& image) {
    return LoadImageFile(path.c_str(), image.pixels, image.width, image.height, image.components,
                         image.format);
}

Bytes SmallTga() {
    readtest::TgaFixture f;
    f.width = 2;
    f.data = {1, 2, 3, 4, 5, 6};
    return f.Encode();
}

TEST(ReadWholeFile, ServedFilesDecodeAndEveryHandleIsClosed) {
    ServedFiles files;
    fake::ServedFile oneByteAtATime{SmallTga()};
    oneByteAtATime.chunk = 1;
    fake::ServeFile("/nowhere/Textures/small.tga", oneByteAtATime);
    OwnedImage image;
    ASSERT_EQ(Load("\\nowhere\\Textures\\small.tga", image), IMAGE_OK) << ImageFailureReason();
    EXPECT_EQ(image.Plain(), (Bytes{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(fake::OpenServedFiles(), 0);
    ASSERT_EQ(fake::OpenedPaths().size(), 1u);
    EXPECT_EQ(fake::OpenedPaths()[0], "\\nowhere\\Textures\\small.tga");
}

TEST(ReadWholeFile, ReadErrorsRefusalsAndSizesThatChange) {
    ServedFiles files;
    const Bytes tga = SmallTga();
    struct Case {
        const char* what;
        fake::ServedFile file;
        int result;
        const char* reason;
    };
    fake::ServedFile refused;
    refused.refuseOpen = true;
    fake::ServedFile readError{tga};
    readError.readErrorAfter = 10;
    readError.chunk = 4;
    fake::ServedFile shrank{tga};
    shrank.reportedSize = tga.size() + 100;  // the file lost bytes after its size was taken
    fake::ServedFile grew{tga};
    grew.reportedSize = 20;  // the file grew: only the size at the open is read
    fake::ServedFile huge{tga};
    huge.reportedSize = std::uint64_t{1} << 40;
    const Case cases[] = {
        {"cannot open", refused, IMAGE_CANNOT_OPEN, "cannot open"},
        {"read error", readError, IMAGE_DECODE_FAILED, "read error after 10 bytes"},
        {"shrank", shrank, IMAGE_OK, ""},
        {"grew", grew, IMAGE_DECODE_FAILED, "pixel data cut short: 2 of 6"},
        {"larger than the library takes", huge, IMAGE_UNSUPPORTED, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::ServeFile("served.tga", c.file);
        OwnedImage image;
        EXPECT_EQ(Load("served.tga", image), c.result);
        if (c.result != IMAGE_OK) {
            EXPECT_EQ(image.pixels, nullptr);
            EXPECT_NE(std::string(ImageFailureReason()).find(c.reason), std::string::npos)
                << ImageFailureReason();
        }
        EXPECT_EQ(fake::OpenServedFiles(), 0);
    }
}

TEST(ReadWholeFile, RealFilesPassThroughWithBackslashesAsSeparators) {
    readtest::TempDir dir;
    ASSERT_TRUE(readtest::WriteFile(dir.File("small.tga"), SmallTga()));
    std::string windowsPath = dir.File("small.tga");
    for (char& ch : windowsPath) {
        if (ch == '/') ch = '\\';
    }
    const int before = readtest::OpenFileCount();
    OwnedImage image;
    ASSERT_EQ(Load(windowsPath, image), IMAGE_OK) << ImageFailureReason();
    EXPECT_EQ(image.Plain(), (Bytes{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(readtest::OpenFileCount(), before);
    // Only GENERIC_READ with OPEN_EXISTING opens; directories do not.
    EXPECT_EQ(CreateFileA(dir.File("small.tga").c_str(), 0x40000000u, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA(dir.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(file, &info));
    EXPECT_EQ(info.nFileSizeLow, SmallTga().size());
    EXPECT_EQ(info.nFileSizeHigh, 0u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));  // a closed handle is refused, not used
}

}  // namespace
