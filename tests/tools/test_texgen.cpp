// The texture generator end to end: GenerateTextures writes the twelve files into a fresh folder,
// and they are read back by our own readers (kinds, chains, sizes, components, the DDS header
// fields other tools rely on, normal maps of the height maps, the font's cells, the sprite's
// falloff), by independent readers (stb_image for the PNGs, ImageMagick for everything, whose DXT
// decoding must agree with ours), checked for seams at the repeat, and generated a second time to
// the same bytes. Each test generates its own folder (ctest runs every test in its own process).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/dxt.h"
#include "image/image.h"
#include "image/load_image.h"
#include "image/mipmap.h"
#include "image/normal_map.h"
#include "tools/texgen/texgen.h"

#include <stb/stb_image.h>

namespace {

using Bytes = std::vector<unsigned char>;

struct Expected {
    const char* name;
    std::uint32_t format;  // as LoadImageFile reports it
    std::uint32_t side;
    std::int32_t components;
};

const Expected EXPECTED[] = {
    {"font2.dds", IMAGE_DXT5 | IMAGE_HAS_MIPMAPS, 512, 4},
    {"Corona2.png", IMAGE_PLAIN, 128, 3},
    {"floor4.dds", IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 512, 3},
    {"floor4Bump.png", IMAGE_PLAIN, 512, 3},
    {"Wood.dds", IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 512, 3},
    {"WoodBump.png", IMAGE_PLAIN, 512, 3},
    {"wooddecoration1.dds", IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 512, 3},
    {"wooddecoration1Bump.png", IMAGE_PLAIN, 512, 3},
    {"Fieldstone.dds", IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 512, 3},
    {"FieldstoneBump.png", IMAGE_PLAIN, 512, 3},
    {"picture3.dds", IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 512, 3},
    {"picture3Bump.png", IMAGE_PLAIN, 512, 3},
};

// The materials that the room repeats across its quads.
const char* const TILED[] = {"floor4", "Wood", "wooddecoration1", "Fieldstone"};

struct Loaded : Image {
    Loaded() = default;
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() { std::free(pixels); }
    unsigned char At(std::uint32_t x, std::uint32_t y, int channel) const {
        return pixels[(static_cast<std::size_t>(y) * width + x) *
                          static_cast<std::size_t>(components) +
                      static_cast<std::size_t>(channel)];
    }
};

bool Load(const std::string& path, Loaded& image) {
    return LoadImageFile(path.c_str(), image.pixels, image.width, image.height, image.components,
                         image.format) == IMAGE_OK;
}

// Loads a file and, for DDS files, decodes the blocks (the whole chain when there is one).
bool LoadPlain(const std::string& path, Loaded& image) {
    if (!Load(path, image)) return false;
    if (ImageKind(image.format) == IMAGE_PLAIN) return true;
    return DecompressDXT(image.pixels, image.width, image.height, image.components, image.format) ==
           IMAGE_OK;
}

Bytes ReadFile(const std::string& path) {
    Bytes bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

std::uint32_t Word(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The standard output of a shell command, or nothing when it fails.
bool RunCommand(const std::string& command, Bytes& output) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    unsigned char buffer[65536];
    std::size_t n;
    output.clear();
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.insert(output.end(), buffer, buffer + n);
    return pclose(pipe) == 0;
}

// A fresh folder with the generated files, removed with its files at the end.
class GeneratedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(GenerateTextures(dir_.c_str()), TEXGEN_OK);
    }
    void TearDown() override {
        for (const std::string& dir : made_) RemoveDir(dir);
    }
    std::string MakeTempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/texgen-test-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) return std::string();
        made_.push_back(pattern);
        return pattern;
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;

private:
    static void RemoveDir(const std::string& dir) {
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* entry = readdir(d)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    std::remove((dir + "/" + entry->d_name).c_str());
                }
            }
            closedir(d);
        }
        rmdir(dir.c_str());
    }
    std::vector<std::string> made_;
};

TEST_F(GeneratedFiles, ReadBackByOurReadersWithWholeChainsAndRelief) {
    for (const Expected& e : EXPECTED) {
        SCOPED_TRACE(e.name);
        Loaded image;
        ASSERT_TRUE(Load(Path(e.name), image));
        EXPECT_EQ(image.format, e.format);
        EXPECT_EQ(image.width, e.side);
        EXPECT_EQ(image.height, e.side);
        EXPECT_EQ(image.components, e.components);
        if (ImageKind(e.format) != IMAGE_PLAIN) {
            // The header fields other DDS tools read, and exactly the whole chain behind it.
            const Bytes file = ReadFile(Path(e.name));
            ASSERT_GE(file.size(), 128u);
            EXPECT_EQ(Word(file, 4), 124u);  // header size
            EXPECT_EQ(Word(file, 8) & 0xA1007u,
                      0xA1007u);  // caps, sizes, format, count, linear size
            EXPECT_EQ(Word(file, 20), DxtLevelBytes(e.side, e.side, ImageKind(e.format)));
            EXPECT_EQ(Word(file, 28), 10u);          // 512 down to 1: ten levels
            EXPECT_EQ(Word(file, 76), 32u);          // pixel-format size
            EXPECT_EQ(Word(file, 80) & 0x4u, 0x4u);  // FourCC flag
            EXPECT_EQ(Word(file, 108), 0x401008u);   // texture, complex, mipmap
            EXPECT_EQ(file.size(), 128u + DxtDataBytes(e.side, e.side, e.format));
        }
        if (std::strstr(e.name, "Bump.png") != nullptr) {
            // The relief reaches the normal map: a good share of the normals leave the vertical.
            std::uint32_t flags = 0;
            ASSERT_TRUE(
                MakeNormalMap(image.pixels, image.width, image.height, image.components,
                              image.format, flags));
            EXPECT_EQ(flags & MIP_NORMAL_MAP, MIP_NORMAL_MAP);
            ASSERT_EQ(image.components, 3);
            std::size_t tilted = 0;
            for (std::uint32_t y = 0; y < image.height; ++y) {
                for (std::uint32_t x = 0; x < image.width; ++x) {
                    if (std::abs(image.At(x, y, 0) - 127) > 12 ||
                        std::abs(image.At(x, y, 1) - 127) > 12)
                        ++tilted;
                }
            }
            EXPECT_GT(tilted, image.width * image.height / 50);
        }
    }
    // The 1 x 1 level of each colour map is the mean colour of level 0, as a box-filtered chain's
    // must be (within the rounding of nine reductions and the block coding).
    for (const char* stem : {"floor4", "Wood", "wooddecoration1", "Fieldstone", "picture3"}) {
        SCOPED_TRACE(stem);
        Loaded image;
        ASSERT_TRUE(LoadPlain(Path(std::string(stem) + ".dds"), image));
        ASSERT_EQ(image.format, IMAGE_HAS_MIPMAPS);
        const std::size_t last = MipChainSize(image.width, image.height, 3) - 3;
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (std::uint32_t y = 0; y < image.height; ++y) {
                for (std::uint32_t x = 0; x < image.width; ++x) sum += image.At(x, y, c);
            }
            const double mean = sum / (image.width * image.height);
            EXPECT_NEAR(image.pixels[last + static_cast<std::size_t>(c)], mean, 6.0)
                << "channel " << c;
        }
    }
}

TEST_F(GeneratedFiles, FontCellsHoldTheCharactersAndTheSpriteFadesToBlack) {
    Loaded font;
    ASSERT_TRUE(LoadPlain(Path("font2.dds"), font));
    ASSERT_EQ(font.components, 4);
    // Per cell: the coverage sum, the largest alpha and the largest alpha on the cell's rim.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::uint32_t left = static_cast<std::uint32_t>(code % 16) * 32;
        const std::uint32_t top = static_cast<std::uint32_t>(code / 16) * 32;  // row 0 at the top
        long covered = 0;
        int peak = 0;
        int rim = 0;
        for (std::uint32_t y = 0; y < 32; ++y) {
            for (std::uint32_t x = 0; x < 32; ++x) {
                const int a = font.At(left + x, top + y, 3);
                EXPECT_GE(font.At(left + x, top + y, 0),
                          248);  // white (our decoder widens 31 to 248)
                covered += a;
                peak = a > peak ? a : peak;
                if (x == 0 || y == 0 || x == 31 || y == 31) rim = a > rim ? a : rim;
            }
        }
        EXPECT_LE(rim, 8) << "the glyph touches its cell's border";
        const bool printable = (code > 32 && code < 127) || code > 160;
        if (printable) {
            EXPECT_GT(peak, 200);
            EXPECT_GT(covered, 255L * 12);
        } else if (code != 160) {
            EXPECT_EQ(peak, 0);
        }
    }

    Loaded glow;
    ASSERT_TRUE(Load(Path("Corona2.png"), glow));
    ASSERT_EQ(glow.components, 3);
    EXPECT_GE(glow.At(64, 64, 0), 240);
    // Along a radius the value never rises, and it is black from the inscribed circle outwards.
    for (std::uint32_t x = 65; x < 128; ++x)
        EXPECT_LE(glow.At(x, 64, 1), glow.At(x - 1, 64, 1)) << x;
    for (std::uint32_t y = 0; y < 128; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            const double dx = x + 0.5 - 64;
            const double dy = y + 0.5 - 64;
            if (dx * dx + dy * dy >= 64.0 * 64.0) {
                ASSERT_EQ(glow.At(x, y, 0) | glow.At(x, y, 1) | glow.At(x, y, 2), 0)
                    << x << "," << y;
            }
        }
    }
}

// The step across the repeat (last column to first, last row to first) is of the size of the
// steps between neighbours inside the texture: a seam would stand out.
TEST_F(GeneratedFiles, RepeatedMaterialsJoinWithoutSeams) {
    for (const char* stem : TILED) {
        for (const std::string& name :
             {std::string(stem) + ".dds", std::string(stem) + "Bump.png"}) {
            SCOPED_TRACE(name);
            Loaded image;
            ASSERT_TRUE(LoadPlain(Path(name), image));
            const std::uint32_t n = image.width;
            ASSERT_EQ(image.height, n);
            // Steps between pixels 4k - 1 and 4k only: like the repeat, they cross DXT blocks.
            double insideU = 0;
            double insideV = 0;
            double acrossU = 0;
            double acrossV = 0;
            for (std::uint32_t a = 0; a < n; ++a) {
                for (int c = 0; c < 3; ++c) {
                    for (std::uint32_t b = 4; b < n; b += 4) {
                        insideU += std::abs(image.At(b, a, c) - image.At(b - 1, a, c));
                        insideV += std::abs(image.At(a, b, c) - image.At(a, b - 1, c));
                    }
                    acrossU += std::abs(image.At(0, a, c) - image.At(n - 1, a, c));
                    acrossV += std::abs(image.At(a, 0, c) - image.At(a, n - 1, c));
                }
            }
            const double steps = n / 4 - 1;
            // Unrelated columns differ 3 to 15 times as much as neighbours do.
            EXPECT_LT(acrossU, 2.0 * insideU / steps + 2.0 * n);
            EXPECT_LT(acrossV, 2.0 * insideV / steps + 2.0 * n);
        }
    }
}

TEST_F(GeneratedFiles, OtherToolsReadThemAlike) {
    // stb_image: the PNGs, at 8 bits, grey height maps and an RGB sprite.
    for (const Expected& e : EXPECTED) {
        if (ImageKind(e.format) != IMAGE_PLAIN) continue;
        SCOPED_TRACE(e.name);
        int w = 0;
        int h = 0;
        int channels = 0;
        unsigned char* data = stbi_load(Path(e.name).c_str(), &w, &h, &channels, 0);
        ASSERT_NE(data, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, static_cast<int>(e.side));
        EXPECT_EQ(h, static_cast<int>(e.side));
        EXPECT_EQ(channels, std::strstr(e.name, "Bump") != nullptr ? 1 : 3);
        stbi_image_free(data);
    }
    // ImageMagick: every file's size, and the DXT pixels it decodes equal ours within the
    // rounding decoders may differ in.
    Bytes output;
    if (!RunCommand("command -v identify >/dev/null && command -v convert >/dev/null", output)) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    for (const Expected& e : EXPECTED) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(RunCommand("identify -format '%w %h' '" + Path(e.name) + "[0]'", output));
        EXPECT_EQ(std::string(output.begin(), output.end()),
                  std::to_string(e.side) + " " + std::to_string(e.side));
        if (ImageKind(e.format) == IMAGE_PLAIN) continue;
        const int channels = e.components;
        ASSERT_TRUE(RunCommand(
            "convert '" + Path(e.name) + "[0]' -depth 8 " + (channels == 4 ? "rgba" : "rgb") + ":-",
            output));
        Loaded ours;
        ASSERT_TRUE(LoadPlain(Path(e.name), ours));
        const std::size_t bytes =
            static_cast<std::size_t>(e.side) * e.side * static_cast<std::size_t>(channels);
        ASSERT_EQ(output.size(), bytes);
        int worst = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const int d = std::abs(output[i] - ours.pixels[i]);
            worst = d > worst ? d : worst;
        }
        EXPECT_LE(worst, 8);
    }
}

TEST_F(GeneratedFiles, AreTheSameBytesOnEveryRun) {
    const std::string again = MakeTempDir();
    ASSERT_FALSE(again.empty());
    ASSERT_EQ(GenerateTextures(again.c_str()), TEXGEN_OK);
    for (const char* name : TEXGEN_FILE_NAMES) {
        SCOPED_TRACE(name);
        const Bytes first = ReadFile(Path(name));
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == ReadFile(again + "/" + name));
    }
}

TEST(GenerateTextures, ReportsAFolderItCannotMake) {
    // A path through a regular file, an empty path and none at all.
    char file[] = "/tmp/texgen-test-file-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    close(fd);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GenerateTextures((std::string(file) + "/Textures").c_str()),
              TEXGEN_CANNOT_CREATE_DIR);
    EXPECT_EQ(GenerateTextures(""), TEXGEN_CANNOT_CREATE_DIR);
    EXPECT_EQ(GenerateTextures(nullptr), TEXGEN_CANNOT_CREATE_DIR);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("texgen: cannot create"),
              std::string::npos);
    std::remove(file);
}

}  // namespace
