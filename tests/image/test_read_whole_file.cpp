// The readers' file access through the platform layer's file calls, on the fake backend: served
// bytes decode without touching the disk, read errors and sizes that change under the read are
// handled, every handle is closed, '\' separates directories; and the real files pass through.
#include <gtest/gtest.h>

#include <string>

#include "image/byte_reader.h"
#include "image/dxt.h"
#include "image/failure_reason.h"
#include "image/load_image.h"
#include "image/mipmap.h"
#include "image/readers.h"
#include "platform/fake/fake_files.h"
#include "tests/image/test_dds_support.h"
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

// ReadDDS reads its headers and then the levels straight into the delivered buffer (blocks) or a
// scratch buffer (converted formats): whatever the pieces the reads come in, it gives what the
// bytes form gives over the whole file; a read error or a file that shrinks inside the image data
// is a failure with its reason.
TEST(ReadWholeFile, DdsFilesReadInPiecesGiveWhatTheBytesFormGives) {
    ServedFiles served;
    Bytes chainBlocks(8 * 4 + 8 + 8);  // 8 x 8 DXT1: four blocks, then 4 x 4, 2 x 2 and 1 x 1
    for (std::size_t i = 0; i < chainBlocks.size(); ++i) chainBlocks[i] = std::uint8_t(i * 37 + 1);
    chainBlocks.resize(8 * 4 + 8 + 8 + 8);
    Bytes bgr(3 * 2 * 3);
    for (std::size_t i = 0; i < bgr.size(); ++i) bgr[i] = std::uint8_t(200 - i * 9);
    const Bytes dds[] = {
        ddstest::DdsFile::FourCC("DXT1").Size(8, 8, 4).Data(chainBlocks).Encode(),
        ddstest::DdsFile::FourCC("DXT5").Size(4, 4).Data(Bytes(16 + 5, 0x5A)).Encode(),
        ddstest::DdsFile::Dx10(71).Size(4, 4).Data(Bytes(8, 0xC3)).Encode(),  // BC1 in DX10
        ddstest::DdsFile::Masked(ddstest::RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0)
            .Size(3, 2)
            .Data(bgr)
            .Encode(),
    };
    for (const Bytes& file : dds) {
        OwnedImage whole;
        ASSERT_EQ(ReadDDSBytes(file.data(), file.size(), whole), IMAGE_OK) << ImageFailureReason();
        const std::size_t bytes =
            ImageKind(whole.format) != IMAGE_PLAIN
                ? DxtDataBytes(whole.width, whole.height, whole.format)
                : PlainLevelsBytes(whole.width, whole.height, whole.components,
                                   HeldLevelCount(whole.width, whole.height, whole.format));
        for (const std::uint32_t chunk : {1u, 7u, 1u << 20}) {
            SCOPED_TRACE(testing::Message() << file.size() << "-byte file in reads of " << chunk);
            fake::ServedFile inPieces{file};
            inPieces.chunk = chunk;
            fake::ServeFile("served.dds", inPieces);
            OwnedImage image;
            ASSERT_EQ(ReadDDS("served.dds", image.pixels, image.width, image.height,
                              image.components, image.format),
                      IMAGE_OK)
                << ImageFailureReason();
            EXPECT_EQ(image.width, whole.width);
            EXPECT_EQ(image.height, whole.height);
            EXPECT_EQ(image.components, whole.components);
            EXPECT_EQ(image.format, whole.format);
            EXPECT_EQ(Bytes(image.pixels, image.pixels + bytes),
                      Bytes(whole.pixels, whole.pixels + bytes));
            EXPECT_EQ(fake::OpenServedFiles(), 0);
        }
    }

    fake::ServedFile readError{dds[0]};
    readError.readErrorAfter = 150;
    // The chain cut after its 4 x 4 level, but its size taken when it still had the 2 x 2 one.
    fake::ServedFile shrank{Bytes(dds[0].begin(), dds[0].end() - 16)};
    shrank.reportedSize = dds[0].size() - 8;
    const struct {
        const char* what;
        fake::ServedFile file;
        const char* reason;
    } failures[] = {
        {"read error", readError, "read error after"},
        {"shrank", shrank, "the file ended after"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        fake::ServeFile("served.dds", c.file);
        OwnedImage image;
        EXPECT_EQ(ReadDDS("served.dds", image.pixels, image.width, image.height, image.components,
                          image.format),
                  IMAGE_DECODE_FAILED);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_NE(std::string(ImageFailureReason()).find(c.reason), std::string::npos)
            << ImageFailureReason();
        EXPECT_EQ(fake::OpenServedFiles(), 0);
    }
}
