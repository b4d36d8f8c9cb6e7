// The PNG, JPEG and DDS readers on the real files of the shared corpus (WATERROOM_CORPUS_DIR),
// skipped when it is absent.
//
// PNG and JPEG are compared with stb_image as an independent decoder. stb keeps the stored samples,
// so for PNG the comparison applies what ReadPNG is meant to do on top: the gAMA correction for a
// 2.2 display and the composition over a bKGD colour (in linear light, as libpng composes when the
// file gamma is known). CMYK JPEGs, which ReadJPEG delivers as stored, are compared through the
// conversion stb makes (R = C x K / 255, ...). DDS files are delivered as blocks: each is checked
// against the table below (sizes, components, format word from the header) and byte for byte
// against the file after its 128-byte header; then every file is decoded to pixels (the blocks in
// software) and compared with the corpus's reference decodes by independent decoders.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "image/dxt.h"
#include "image/failure_reason.h"
#include "image/readers.h"
#include "tests/image/test_read_support.h"

#include <stb/stb_image.h>

namespace {

using readtest::Bytes;
using readtest::OwnedImage;

std::string CorpusDir(const std::string& format) {
    return std::string(WATERROOM_CORPUS_DIR) + "/" + format;
}

// The names of the files in a corpus folder, sorted; empty when the folder is absent.
std::vector<std::string> CorpusFiles(const std::string& format) {
    std::vector<std::string> names;
    if (DIR* d = opendir(CorpusDir(format).c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

#define SKIP_WITHOUT_CORPUS(format) \
    if (CorpusFiles(format).empty()) GTEST_SKIP() << "no corpus at " << CorpusDir(format)

// ---- PNG ----------------------------------------------------------------------------------

// What the comparison needs from a PNG's chunks, read by this test on its own.
struct PngFacts {
    int bitDepth = 0;
    int colorType = 0;
    bool hasTrns = false;
    bool hasBkgd = false;
    double background[3] = {0, 0, 0};  // 0..255
    double gamma = 0.0;                // file gamma, 0 without gAMA
};

PngFacts ReadFacts(const Bytes& file) {
    PngFacts facts;
    Bytes palette, bkgd;
    for (const auto& c : readtest::PngChunks(file)) {
        const std::uint8_t* d = file.data() + c.offset + 8;
        if (c.type == "IHDR") {
            facts.bitDepth = d[8];
            facts.colorType = d[9];
        } else if (c.type == "PLTE") {
            palette.assign(d, d + c.length);
        } else if (c.type == "tRNS") {
            facts.hasTrns = true;
        } else if (c.type == "gAMA") {
            facts.gamma = (std::uint32_t{d[0]} << 24 | std::uint32_t{d[1]} << 16 |
                           std::uint32_t{d[2]} << 8 | d[3]) /
                          100000.0;
        } else if (c.type == "bKGD") {
            bkgd.assign(d, d + c.length);
        }
    }
    if (!bkgd.empty()) {
        facts.hasBkgd = true;
        // Grey and RGB background samples are at the file's depth: 16-bit ones keep their high
        // byte (as the image's samples do), lower depths are scaled up to 0..255.
        auto sample = [&](std::size_t i) {
            const int v = bkgd[2 * i] << 8 | bkgd[2 * i + 1];
            return facts.bitDepth == 16 ? double(v >> 8) : v * 255.0 / ((1 << facts.bitDepth) - 1);
        };
        if (facts.colorType == 3) {
            for (int i = 0; i < 3; ++i)
                facts.background[i] = palette[bkgd[0] * 3u + static_cast<unsigned>(i)];
        } else if (facts.colorType == 0 || facts.colorType == 4) {
            facts.background[0] = facts.background[1] = facts.background[2] = sample(0);
        } else {
            for (int i = 0; i < 3; ++i) facts.background[i] = sample(static_cast<std::size_t>(i));
        }
    }
    return facts;
}

// stb's samples of one file, as doubles 0..1, RGBA.
struct Oracle {
    int width = 0, height = 0;
    std::vector<double> rgba;
};

Oracle DecodeWithStb(const Bytes& file, bool sixteenBit) {
    Oracle o;
    int n = 0;
    if (sixteenBit) {
        stbi_us* p = stbi_load_16_from_memory(file.data(), static_cast<int>(file.size()), &o.width,
                                              &o.height, &n, 4);
        if (p == nullptr) return o;
        o.rgba.assign(p, p + std::size_t(o.width) * std::size_t(o.height) * 4);
        for (double& v : o.rgba) v /= 65535.0;
        stbi_image_free(p);
    } else {
        stbi_uc* p = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &o.width,
                                           &o.height, &n, 4);
        if (p == nullptr) return o;
        o.rgba.assign(p, p + std::size_t(o.width) * std::size_t(o.height) * 4);
        for (double& v : o.rgba) v /= 255.0;
        stbi_image_free(p);
    }
    return o;
}

// A sample 0..1 as ReadPNG delivers it: 16-bit samples keep their high byte.
double To8Bit(double sample, int bitDepth) {
    if (bitDepth == 16) return double(std::lround(sample * 65535.0) >> 8);
    return sample * 255.0;
}

// Compares ReadPNG's output with stb's samples plus the gamma and background steps. Returns an
// empty string when they agree, else what differs.
std::string ComparePng(const Bytes& file, const OwnedImage& image) {
    const PngFacts facts = ReadFacts(file);
    const Oracle o = DecodeWithStb(file, facts.bitDepth == 16);
    if (o.rgba.empty()) return "stb cannot read it";
    if (image.width != std::uint32_t(o.width) || image.height != std::uint32_t(o.height)) {
        return "size differs";
    }
    const bool alpha = facts.colorType == 4 || facts.colorType == 6 || facts.hasTrns;
    const int components = facts.hasBkgd ? 3 : alpha ? 4 : 3;
    if (image.components != components) {
        return "components " + std::to_string(image.components) + ", expected " +
               std::to_string(components);
    }
    // libpng corrects only a gamma that differs from the display's by 5 % or more.
    const bool corrected = facts.gamma > 0 && std::fabs(facts.gamma * 2.2 - 1.0) >= 0.05;
    const double exponent = corrected ? 1.0 / (facts.gamma * 2.2) : 1.0;
    const double toLinear = facts.gamma > 0 ? 1.0 / facts.gamma : 1.0;
    const Bytes got = image.Plain();
    int worst = 0;
    for (std::size_t p = 0; p < std::size_t(o.width) * std::size_t(o.height); ++p) {
        const double a = o.rgba[p * 4 + 3];
        for (int c = 0; c < components; ++c) {
            const double s = o.rgba[p * 4 + static_cast<std::size_t>(c)];
            double expected;
            int tolerance = 1;
            if (c == 3) {
                expected = To8Bit(a, facts.bitDepth);
                tolerance = 0;
            } else if (facts.hasBkgd && a < 1.0) {
                // Composited in linear light when the file gamma is known, then encoded for 2.2.
                const double bg = facts.background[c] / 255.0;
                if (facts.gamma > 0) {
                    const double linear =
                        std::pow(s, toLinear) * a + std::pow(bg, toLinear) * (1 - a);
                    expected = 255.0 * std::pow(linear, 1.0 / 2.2);
                    // libpng composes through 8-bit linear tables: allow a level of linear light.
                    const double gotLinear =
                        std::pow(got[p * std::size_t(components) + std::size_t(c)] / 255.0, 2.2);
                    if (std::fabs(gotLinear - linear) <= 1.5 / 255.0) continue;
                    tolerance = 2;
                } else {
                    expected = 255.0 * (s * a + bg * (1 - a));
                }
            } else {
                expected = To8Bit(std::pow(s, exponent), facts.bitDepth);
            }
            const int diff = std::abs(int(got[p * std::size_t(components) + std::size_t(c)]) -
                                      int(std::lround(expected)));
            if (diff > tolerance) worst = std::max(worst, diff);
        }
    }
    return worst == 0 ? "" : "differs by up to " + std::to_string(worst);
}

TEST(ReaderCorpus, PngFilesMatchStbImage) {
    SKIP_WITHOUT_CORPUS("png");
    int matched = 0, total = 0;
    for (const std::string& name : CorpusFiles("png")) {
        const Bytes file = readtest::ReadFileBytes(CorpusDir("png") + "/" + name);
        OwnedImage image;
        ++total;
        const int result = ReadPNGBytes(file.data(), file.size(), image.pixels, image.width,
                                        image.height, image.components, image.format);
        if (result != IMAGE_OK) {
            ADD_FAILURE() << name << ": result " << result;
            continue;
        }
        const std::string difference = ComparePng(file, image);
        EXPECT_EQ(difference, "") << name;
        if (difference.empty()) ++matched;
    }
    std::cout << "PNG corpus: " << matched << " of " << total << " files match stb_image\n";
}

// ---- JPEG ---------------------------------------------------------------------------------

TEST(ReaderCorpus, JpegFilesMatchStbImage) {
    SKIP_WITHOUT_CORPUS("jpeg");
    int matched = 0, total = 0, worstOverall = 0;
    for (const std::string& name : CorpusFiles("jpeg")) {
        const Bytes file = readtest::ReadFileBytes(CorpusDir("jpeg") + "/" + name);
        OwnedImage image;
        ++total;
        const int result = ReadJPEGBytes(file.data(), file.size(), image.pixels, image.width,
                                         image.height, image.components, image.format);
        if (result != IMAGE_OK) {
            ADD_FAILURE() << name << ": result " << result;
            continue;
        }
        int w = 0, h = 0, n = 0;
        stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n);
        const int stbComponents = image.components == 1 ? 1 : 3;
        stbi_uc* p = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n,
                                           stbComponents);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(image.width, std::uint32_t(w)) << name;
        EXPECT_EQ(image.height, std::uint32_t(h)) << name;
        const Bytes got = image.Plain();
        int worst = 0;
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i) {
            for (int c = 0; c < stbComponents; ++c) {
                int ours;
                if (image.components == 4) {  // CMYK as stored, as stb converts it
                    ours = got[i * 4 + std::size_t(c)] * got[i * 4 + 3] / 255;
                } else {
                    ours = got[i * std::size_t(image.components) + std::size_t(c)];
                }
                worst = std::max(
                    worst, std::abs(ours - p[i * std::size_t(stbComponents) + std::size_t(c)]));
            }
        }
        stbi_image_free(p);
        EXPECT_LE(worst, 4) << name;
        if (worst <= 4) ++matched;
        worstOverall = std::max(worstOverall, worst);
    }
    std::cout << "JPEG corpus: " << matched << " of " << total
              << " files match stb_image within 4 levels (largest difference " << worstOverall
              << ")\n";
}

// ---- DDS ----------------------------------------------------------------------------------

TEST(ReaderCorpus, DdsFilesGiveTheirBlocksUnchanged) {
    SKIP_WITHOUT_CORPUS("dds");
    struct Expected {
        int result;
        std::uint32_t width, height;
        std::int32_t components;
        std::uint32_t format;
        std::size_t bytes;  // block bytes delivered
    };
    const std::map<std::string, Expected> table = {
        {"dxt1.dds", {IMAGE_OK, 3, 2, 3, 0x00000001u, 8}},
        {"dxt3.dds", {IMAGE_OK, 64, 32, 4, 0x00000002u, 2048}},
        {"dxt5.dds", {IMAGE_OK, 3, 2, 4, 0x00000003u, 16}},
        {"dxt1-cube-mips.dds", {IMAGE_OK, 5, 5, 3, 0x80000001u, 48}},
        {"dxt1-rgb-4bbp-noalpha_MipMaps-1.dds", {IMAGE_OK, 256, 256, 3, 0x00000001u, 32768}},
        {"dxt3-argb-8bbp-explicitalpha_MipMaps-1.dds", {IMAGE_OK, 256, 256, 4, 0x00000002u, 65536}},
        {"dxt5-argb-8bbp-interpolatedalpha_MipMaps-1.dds",
         {IMAGE_OK, 256, 256, 4, 0x00000003u, 65536}},
        {"mysha_dxt1.dds", {IMAGE_OK, 320, 200, 3, 0x00000001u, 32000}},
        {"mysha_dxt3.dds", {IMAGE_OK, 320, 200, 4, 0x00000002u, 64000}},
        {"mysha_dxt5.dds", {IMAGE_OK, 320, 200, 4, 0x00000003u, 64000}},
        {"kueken7_rgba_dxt1_unorm.dds", {IMAGE_OK, 256, 256, 3, 0x80000001u, 43704}},
        {"kueken7_rgba_dxt5_unorm.dds", {IMAGE_OK, 256, 256, 4, 0x80000003u, 87408}},
        {"catdog-alert-32x32.dds", {IMAGE_OK, 32, 32, 4, 0x80000003u, 1392}},
        {"rgba_bc1.dds", {IMAGE_OK, 96, 96, 3, 0x00000001u, 4608}},
        {"rgba_bc2.dds", {IMAGE_OK, 96, 96, 4, 0x00000002u, 9216}},
        {"rgba_bc3.dds", {IMAGE_OK, 96, 96, 4, 0x00000003u, 9216}},
        {"test.dds", {IMAGE_OK, 16, 16, 4, 0x00000003u, 256}},
        {"BC1_UNORM.dds", {IMAGE_OK, 129, 66, 3, 0x80000001u, 6000}},
        {"hopper.dds", {IMAGE_OK, 128, 128, 3, 0x80000000u, 0}},
        {"rgba.dds", {IMAGE_OK, 96, 96, 4, 0x00000000u, 0}},
        {"rgba8unorm-cube.dds", {IMAGE_OK, 5, 5, 4, 0x00000000u, 0}},
        {"bc7-argb-8bpp_MipMaps-1.dds", {IMAGE_UNSUPPORTED, 256, 256, 4, 0, 0}},
        {"dxt4.dds", {IMAGE_UNSUPPORTED, 3, 2, 4, 0, 0}},
    };
    int matched = 0, total = 0;
    for (const std::string& name : CorpusFiles("dds")) {
        const auto row = table.find(name);
        if (row == table.end()) continue;  // a file added to the corpus later
        const Expected& e = row->second;
        const Bytes file = readtest::ReadFileBytes(CorpusDir("dds") + "/" + name);
        OwnedImage image;
        ++total;
        const int result = ReadDDSBytes(file.data(), file.size(), image.pixels, image.width,
                                        image.height, image.components, image.format);
        SCOPED_TRACE(name);
        EXPECT_EQ(result, e.result);
        EXPECT_EQ(image.width, e.width);
        EXPECT_EQ(image.height, e.height);
        EXPECT_EQ(image.components, e.components);
        bool same = result == e.result;
        if (result == IMAGE_OK && e.result == IMAGE_OK) {
            EXPECT_EQ(image.format, e.format);
            if (ImageKind(e.format) == IMAGE_PLAIN) {  // pixels: compared in the test below
                same = same && image.format == e.format;
                if (same) ++matched;
                continue;
            }
            ASSERT_GE(file.size(), 128 + e.bytes);
            const bool blocks =
                std::equal(file.begin() + 128, file.begin() + 128 + long(e.bytes), image.pixels);
            EXPECT_TRUE(blocks) << "blocks differ from the file's";
            same = same && blocks && image.format == e.format;
        }
        if (same) ++matched;
    }
    EXPECT_EQ(total, int(table.size())) << "corpus files missing";
    std::cout << "DDS corpus: " << matched << " of " << total << " files as expected\n";
}

// The reference decodes of a corpus file by ImageMagick and by Pillow that exist, as RGBA
// (through stb), with the decoder's name; none when no independent decoder reads the file.
struct Reference {
    std::string decoder;
    int width = 0, height = 0;
    Bytes rgba;
};
std::vector<Reference> ReferenceDecodes(const std::string& name) {
    std::vector<Reference> out;
    for (const char* d : {"imagemagick", "pillow"}) {
        const std::string path =
            std::string(WATERROOM_CORPUS_DIR) + "/reference/dds/" + name + "." + d + ".png";
        Reference r;
        int channels = 0;
        unsigned char* p = stbi_load(path.c_str(), &r.width, &r.height, &channels, 4);
        if (p == nullptr) continue;
        r.decoder = d;
        r.rgba.assign(p, p + std::size_t(r.width) * std::size_t(r.height) * 4);
        stbi_image_free(p);
        out.push_back(r);
    }
    return out;
}

// The largest difference of colour and of alpha between a plain image and a reference. Colour
// under a fully transparent reference pixel is not compared, nor alpha the image does not have
// (DXT1 delivers RGB); grey counts for all three colours.
void Differences(const OwnedImage& image, const Reference& ref, int& colour, int& alpha) {
    colour = alpha = 0;
    const std::size_t c = std::size_t(image.components);
    for (std::size_t i = 0; i < std::size_t(ref.width) * std::size_t(ref.height); ++i) {
        const unsigned char* r = &ref.rgba[i * 4];
        const unsigned char* ours = image.pixels + i * c;
        if (c == 4) alpha = std::max(alpha, std::abs(int(ours[3]) - int(r[3])));
        if (r[3] == 0) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            colour = std::max(colour, std::abs(int(c == 1 ? ours[0] : ours[k]) - int(r[k])));
        }
    }
}

// Every corpus file that an independent decoder reads gives its pixels, or is BC6H/BC7 and
// refused with that reason. Decoded S3TC may differ by a few levels: our decoder widens 5- and
// 6-bit colours by shifting alone (31 gives 248, not 255) and DXT3's 4-bit alpha likewise (15
// gives 240), and rounds interpolated colours its own way. Pixels laid out by masks must match
// exactly. Where the references disagree (ImageMagick swaps red and blue of one R8G8B8A8 file),
// one of them must match.
TEST(ReaderCorpus, DdsFilesGiveThePixelsOfAnIndependentDecoder) {
    SKIP_WITHOUT_CORPUS("dds");
    int readable = 0, refused = 0, matched = 0, worstColour = 0;
    for (const std::string& name : CorpusFiles("dds")) {
        SCOPED_TRACE(name);
        const std::vector<Reference> references = ReferenceDecodes(name);
        if (references.empty()) continue;  // no independent decoder reads it
        ++readable;
        const Bytes file = readtest::ReadFileBytes(CorpusDir("dds") + "/" + name);
        OwnedImage image;
        ClearImageFailureReason();
        if (ReadDDSBytes(file.data(), file.size(), image.pixels, image.width, image.height,
                         image.components, image.format) != IMAGE_OK) {
            ++refused;
            const std::string reason = ImageFailureReason();
            EXPECT_TRUE(reason.find("(BC7)") != std::string::npos ||
                        reason.find("(BC6H)") != std::string::npos)
                << "refused: " << reason;
            continue;
        }
        const bool compressed = ImageKind(image.format) != IMAGE_PLAIN;
        if (compressed) {
            ASSERT_EQ(DecompressDXT(image.pixels, image.width, image.height, image.components,
                                    image.format),
                      IMAGE_OK);
        }
        bool same = false;
        std::string report;
        for (const Reference& ref : references) {
            ASSERT_EQ(int(image.width), ref.width);
            ASSERT_EQ(int(image.height), ref.height);
            int colour = 0, alpha = 0;
            Differences(image, ref, colour, alpha);
            const bool within = compressed ? colour <= 8 && alpha <= 15 : colour + alpha == 0;
            if (within && compressed) worstColour = std::max(worstColour, colour);
            same = same || within;
            report += " " + ref.decoder + ": colour " + std::to_string(colour) + ", alpha " +
                      std::to_string(alpha) + ";";
        }
        EXPECT_TRUE(same) << "largest differences:" << report;
        if (same) ++matched;
    }
    ASSERT_GT(readable, 0);
    EXPECT_LT(refused * 100, readable * 15) << "more than 15 % refused";
    std::cout << "DDS corpus: " << matched << " of " << readable
              << " files that an independent decoder reads give its pixels (S3TC colours within "
              << worstColour << " levels); " << refused << " refused (BC6H/BC7: "
              << refused * 100 / readable << " %)\n";
}

}  // namespace
