// The TGA, PCX and BMP readers on the real files of the shared corpus (WATERROOM_CORPUS_DIR),
// skipped when it is absent.
//
// Each file is compared pixel for pixel with an independent decoder's output beside it
// (reference/<format>/<file>.<decoder>.png, read here with stb_image): stb_image where it reads
// the file, ImageMagick otherwise, and the named decoder where the corpus index says they
// disagree. Two rules of our readers are applied to the reference first: a TGA is always taken as
// stored bottom-up (a top-left file comes out flipped), and 5-bit TGA channels are widened by a
// shift (31 gives 248) where the references scale them to 255. Colour under pixels that both
// sides leave fully transparent is not compared. The share of readable files we refuse is printed
// per format.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "image/failure_reason.h"
#include "image/readers.h"
#include "tests/image/test_read_support.h"

#include <stb/stb_image.h>

namespace {

using readtest::Bytes;
using readtest::OwnedImage;

std::string Corpus() { return WATERROOM_CORPUS_DIR; }

std::vector<std::string> Files(const std::string& format) {
    std::vector<std::string> names;
    if (DIR* d = opendir((Corpus() + "/" + format).c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Where the decoders disagree, the one whose reading ours follows (and why).
const std::map<std::string, std::string> s_referenceFor = {
    {"Core_8_Bit.bmp", "imagemagick"},     // ImageMagick and Pillow agree; stb differs
    {"pal4rle.bmp", "imagemagick"},        // Pillow's RLE4 reading differs from ImageMagick's
    {"V5_A8_R8_G8_B8_Rgb.bmp", "stb"},     // a 32-bit file keeps its fourth byte as alpha
    {"V3_X8_R8_G8_B8.bmp", "imagemagick"}, // only ImageMagick reads it
};

// 5-bit TGA sources: the 16-bit files and the one with a 15-bit colour map.
bool FiveBitTga(const Bytes& file) {
    return file.size() >= 18 && (file[16] == 15 || file[16] == 16 || file[7] == 15 || file[7] == 16);
}

struct Reference {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

bool LoadReference(const std::string& format, const std::string& name, Reference& ref,
                   std::string& decoder) {
    auto it = s_referenceFor.find(name);
    const std::vector<std::string> order =
        it != s_referenceFor.end() ? std::vector<std::string>{it->second}
                                   : std::vector<std::string>{"stb", "imagemagick"};
    for (const std::string& d : order) {
        const std::string path = Corpus() + "/reference/" + format + "/" + name + "." + d + ".png";
        int channels = 0;
        stbi_uc* px = stbi_load(path.c_str(), &ref.width, &ref.height, &channels, 4);
        if (px == nullptr) continue;
        ref.rgba.assign(px, px + std::size_t(ref.width) * ref.height * 4);
        stbi_image_free(px);
        decoder = d;
        return true;
    }
    return false;
}

// Our rules applied to the reference (see the top of the file).
void ApplyOurRules(const std::string& format, const Bytes& file, Reference& ref) {
    if (format != "tga" || file.size() < 18) return;
    if ((file[17] & 0x20) != 0) {  // stored top-down: we deliver it flipped
        const std::size_t row = std::size_t(ref.width) * 4;
        for (int y = 0; y < ref.height / 2; ++y)
            std::swap_ranges(ref.rgba.begin() + long(y * row), ref.rgba.begin() + long((y + 1) * row),
                             ref.rgba.begin() + long((ref.height - 1 - y) * row));
    }
    if (FiveBitTga(file)) {
        for (std::size_t i = 0; i < ref.rgba.size(); ++i) {
            if (i % 4 == 3) continue;
            ref.rgba[i] = static_cast<std::uint8_t>(((ref.rgba[i] * 31 + 127) / 255) << 3);
        }
    }
}

using BytesReader = int (*)(const std::uint8_t*, std::size_t, unsigned char*&, std::uint32_t&,
                            std::uint32_t&, std::int32_t&, std::uint32_t&, const ReadLimits&);

void CheckFormat(const std::string& format, BytesReader reader) {
    const std::vector<std::string> names = Files(format);
    if (names.empty()) GTEST_SKIP() << "no corpus at " << Corpus();
    int readable = 0, refused = 0, same = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(format + "/" + name);
        const Bytes file = readtest::ReadFileBytes(Corpus() + "/" + format + "/" + name);
        Reference ref;
        std::string decoder;
        const bool hasReference = LoadReference(format, name, ref, decoder);
        OwnedImage im;
        const int result = reader(file.data(), file.size(), im.pixels, im.width, im.height,
                                  im.components, im.format, IMAGE_READ_DEFAULT_LIMITS);
        if (!hasReference) {  // no independent decoder reads it: it must fail cleanly or succeed
            if (result != IMAGE_OK) {
                EXPECT_STRNE(ImageFailureReason(), "");
            }
            continue;
        }
        ++readable;
        if (result != IMAGE_OK) {
            ++refused;
            ADD_FAILURE() << "refused (" << result << ": " << ImageFailureReason()
                          << ") though " << decoder << " reads it";
            continue;
        }
        ApplyOurRules(format, file, ref);
        ASSERT_EQ(im.width, std::uint32_t(ref.width));
        ASSERT_EQ(im.height, std::uint32_t(ref.height));
        ASSERT_TRUE(im.components == 3 || im.components == 4) << im.components;
        const std::size_t c = std::size_t(im.components);
        std::size_t differing = 0, first = SIZE_MAX;
        for (std::size_t i = 0; i < std::size_t(ref.width) * ref.height; ++i) {
            const std::uint8_t* ours = im.pixels + i * c;
            const std::uint8_t* theirs = &ref.rgba[i * 4];
            const std::uint8_t alpha = c == 4 ? ours[3] : 255;
            const bool bothClear = alpha == 0 && theirs[3] == 0;
            const bool equal = alpha == theirs[3] &&
                               (bothClear || std::equal(ours, ours + 3, theirs));
            if (!equal) {
                ++differing;
                first = std::min(first, i);
            }
        }
        EXPECT_EQ(differing, 0u) << "pixels differing from " << decoder << ", first at x "
                                 << first % std::size_t(ref.width) << " y "
                                 << first / std::size_t(ref.width);
        if (differing == 0) ++same;
    }
    std::cout << format << ": " << readable << " files an independent decoder reads; " << same
              << " identical, " << refused << " refused (" << (readable ? 100 * refused / readable : 0)
              << " %)\n";
}

TEST(ReadCorpus, TgaFilesGiveTheIndependentDecodersPixels) { CheckFormat("tga", ReadTGABytes); }
TEST(ReadCorpus, PcxFilesGiveTheIndependentDecodersPixels) { CheckFormat("pcx", ReadPCXBytes); }
TEST(ReadCorpus, BmpFilesGiveTheIndependentDecodersPixels) { CheckFormat("bmp", ReadBMPBytes); }

}  // namespace
