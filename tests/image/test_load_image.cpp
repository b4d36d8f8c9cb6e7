// LoadImageFile: which reader a name chooses, that the contents never choose it, that names
// without a known extension touch no file, and that Windows-style paths open here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "image/load_image.h"
#include "image/readers.h"
#include "tests/image/test_read_support.h"

namespace {

using readtest::Bytes;
using readtest::OwnedImage;
using readtest::TempDir;

// A 4 x 4 DXT1 file of one block, and a 1 x 1 RGB PNG.
Bytes SmallDDS() {
    // DXT1 packs 4 x 4 pixels into 8 bytes, so the 8 pattern bytes are the whole image.
    return readtest::MakeDDS(4, 4, readtest::FourCC("DXT1"), 1, readtest::Pattern(8));
}
Bytes SmallPNG() {
    readtest::PngFixture png;
    png.samples = {10, 20, 30};
    return png.Encode();
}

// Only the reader's function pointer is compared, so none of these paths has to exist.
TEST(LoadImageFile, ChoosesTheReaderByTheLastExtensionIgnoringAsciiCase) {
    struct Case {
        const char* path;
        ImageReader reader;
    };
    // What follows the last dot must match a known extension in full. "picture.tga.bak" is judged
    // by "bak", "x.pngx" and "x.dd" are near misses, and in "dir.dds/file" the text after the dot
    // runs on into the file name. ".png" counts although nothing stands before its dot.
    const Case cases[] = {
        {"floor4.DDS", ReadDDS},
        {"floor4.dds", ReadDDS},
        {"photo.JPEG", ReadJPEG},
        {"photo.jpg", ReadJPEG},
        {"photo.JpG", ReadJPEG},
        {"..\\Textures\\floor4Bump.png", ReadPNG},
        {"a.b.PNG", ReadPNG},
        {".png", ReadPNG},
        {"x.tga", ReadTGA},
        {"x.PCX", ReadPCX},
        {"x.bmp", ReadBMP},
        {"x.Gif", ReadGIFImage},
        {"picture.tga.bak", nullptr},
        {"..\\Textures\\noextension",
         nullptr},  // the last dot is the second of the two leading ones
        {"trailing.", nullptr},
        {"noextension", nullptr},
        {"", nullptr},
        {"x.jpe", nullptr},
        {"x.pngx", nullptr},
        {"x. png", nullptr},
        {"x.dd", nullptr},
        {"dir.dds/file", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseImageReader(c.path), c.reader) << c.path;
    }
    EXPECT_EQ(ChooseImageReader(nullptr), nullptr);
}

TEST(LoadImageFile, NamesWithoutAKnownExtensionOpenNothing) {
    TempDir dir;
    // Real files with valid contents: only the name decides, so each still gives IMAGE_UNSUPPORTED.
    ASSERT_TRUE(readtest::WriteFile(dir.File("noextension"), SmallDDS()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("floor4.dds.bak"), SmallDDS()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("floor4."), SmallDDS()));
    for (const char* name :
         {"noextension", "floor4.dds.bak", "floor4.", "missing.xyz", "missing"}) {
        // A new OwnedImage for each name starts with a null pixel pointer and a marker width, so
        // anything a reader stored would show.
        OwnedImage image;
        EXPECT_EQ(LoadImageFile(dir.File(name).c_str(), image.pixels, image.width, image.height,
                                image.components, image.format),
                  IMAGE_UNSUPPORTED)
            << name;
        EXPECT_EQ(image.pixels, nullptr);
        // The marker is still there, so the call returned before a reader set the width. The
        // missing names give the same code as the real files, which means the name is judged
        // before the file is looked for.
        EXPECT_EQ(image.width, 0xDEADBEEFu) << "no reader ran for " << name;
    }
    // A null path has its own code, although ChooseImageReader returns null for it just as it does
    // for an unknown extension.
    OwnedImage image;
    EXPECT_EQ(LoadImageFile(nullptr, image.pixels, image.width, image.height, image.components,
                            image.format),
              IMAGE_BAD_ARGUMENT);
}

// The reader picked by the name refuses the foreign contents, and no other reader is tried after
// it. TGA has no signature at its start, so there the PNG's first bytes are taken as header
// fields: the third, 0x4E, would be image type 78, which TGA doesn't define.
TEST(LoadImageFile, TheContentsNeverChooseTheReader) {
    TempDir dir;
    ASSERT_TRUE(readtest::WriteFile(dir.File("dds-inside.png"), SmallDDS()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("png-inside.dds"), SmallPNG()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("png-inside.tga"), SmallPNG()));
    for (const char* name : {"dds-inside.png", "png-inside.dds", "png-inside.tga"}) {
        OwnedImage image;
        EXPECT_EQ(LoadImageFile(dir.File(name).c_str(), image.pixels, image.width, image.height,
                                image.components, image.format),
                  IMAGE_UNSUPPORTED)
            << name;
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(LoadImageFile, ReadsTheFileItsNameChoosesAndReportsMissingFiles) {
    TempDir dir;
    ASSERT_TRUE(readtest::WriteFile(dir.File("floor4.DDS"), SmallDDS()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("dot.PNG"), SmallPNG()));
    {
        OwnedImage image;
        ASSERT_EQ(LoadImageFile(dir.File("floor4.DDS").c_str(), image.pixels, image.width,
                                image.height, image.components, image.format),
                  IMAGE_OK);
        // The blocks stay compressed after loading: the format says DXT1, and components gives the
        // 3 colour channels they stand for.
        EXPECT_EQ(image.format, IMAGE_DXT1);
        EXPECT_EQ(image.components, 3);
    }
    {
        OwnedImage image;
        ASSERT_EQ(LoadImageFile(dir.File("dot.PNG").c_str(), image.pixels, image.width,
                                image.height, image.components, image.format),
                  IMAGE_OK);
        EXPECT_EQ(image.Plain(), (Bytes{10, 20, 30}));
    }
    // On Linux a directory can be opened for reading and fails only when it is read, so a
    // successful open isn't enough to tell it from a file.
    ASSERT_EQ(mkdir(dir.File("folder.png").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.File("fifo.dds").c_str(), 0600), 0);  // no writer: must not wait for one
    ASSERT_EQ(mkfifo(dir.File("fifo.tga").c_str(), 0600), 0);
    for (const char* name :
         {"missing.png", "missing.jpg", "missing.jpeg", "missing.dds", "missing.tga", "missing.pcx",
          "missing.bmp", "folder.png", "fifo.dds", "fifo.tga"}) {
        OwnedImage image;
        EXPECT_EQ(LoadImageFile(dir.File(name).c_str(), image.pixels, image.width, image.height,
                                image.components, image.format),
                  IMAGE_CANNOT_OPEN)
            << name;
        EXPECT_EQ(image.pixels, nullptr);
    }
}

// On POSIX a backslash is an ordinary character in a file name. Unless the separators are
// converted, the whole path would name a single file inside Run, which doesn't exist.
TEST(LoadImageFile, OpensWindowsStyleRelativePaths) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("Textures").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("Run").c_str(), 0700), 0);
    ASSERT_TRUE(readtest::WriteFile(dir.File("Textures/floor4Bump.png"), SmallPNG()));

    // The working directory belongs to the whole process, so it is saved here and put back for the
    // tests that run later.
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.File("Run").c_str()), 0);
    OwnedImage image;
    // The result is kept and checked only after the return to the previous directory. A failed
    // ASSERT leaves the test at once, and would otherwise leave the process inside the temporary
    // folder.
    const int result = LoadImageFile("..\\Textures\\floor4Bump.png", image.pixels, image.width,
                                     image.height, image.components, image.format);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(result, IMAGE_OK);
    EXPECT_EQ(image.width, 1u);
    EXPECT_EQ(image.Plain(), (Bytes{10, 20, 30}));
}

}  // namespace
