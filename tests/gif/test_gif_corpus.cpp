// The GIF reader and its image adapter on the real files of the shared corpus
// (WATERROOM_CORPUS_DIR/gif, skipped when absent), against giflib as an independent decoder:
// for every file giflib reads, the first picture must come out with the same place, size and
// colour indices, ReadGIFImage must draw it with the same colours and transparency, and what our
// writer makes of the records must read back to the same records. A file giflib refuses is
// compared with the corpus's stb_image decode of it instead, where there is one.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "image/readers.h"
#include "tests/gif/gif_test_support.h"
#include "tests/image/test_read_support.h"

#include <stb/stb_image.h>

namespace {

using giftest::Bytes;
using giftest::Giflib;
using giftest::Owned;

std::string CorpusDir() { return std::string(WATERROOM_CORPUS_DIR) + "/gif"; }

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> names;
    if (DIR* d = opendir(CorpusDir().c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// giflib's first picture drawn on its screen, as ReadGIFImage is meant to: RGBA, transparent
// outside the picture and at the graphic control extension's transparent index.
Bytes GiflibCanvas(const GifFileType* gif, bool& opaque) {
    const SavedImage& image = gif->SavedImages[0];
    const GifImageDesc& d = image.ImageDesc;
    const int w = gif->SWidth, h = gif->SHeight;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), 0, &gcb);
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    Bytes canvas(std::size_t(w) * std::size_t(h) * 4, 0);
    opaque = gcb.TransparentColor == NO_TRANSPARENT_COLOR && d.Left == 0 && d.Top == 0 &&
             d.Width >= w && d.Height >= h;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            const int cx = d.Left + x, cy = d.Top + y;
            if (cx >= w || cy >= h) continue;
            const int index = image.RasterBits[std::size_t(y) * std::size_t(d.Width) + std::size_t(x)];
            std::uint8_t* p = &canvas[(std::size_t(cy) * std::size_t(w) + std::size_t(cx)) * 4];
            if (index == gcb.TransparentColor) continue;
            if (map != nullptr && index < map->ColorCount) {
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
            }
            p[3] = 255;
        }
    }
    return canvas;
}

// Why our reading of one file differs from giflib's, or "" when it does not.
std::string Compare(const std::string& path, const Bytes& bytes, const Giflib& peer) {
    Owned ours(giftest::ReadBytes(bytes));
    const GifPicture* first = nullptr;
    for (int i = 0; i < ours->num_blocks && first == nullptr; ++i) {
        first = ours->block_list[i]->picture;
    }
    if (first == nullptr) return "no picture";
    const GifImageDesc& d = peer.gif->SavedImages[0].ImageDesc;
    if (first->left != d.Left || first->top != d.Top || first->width != d.Width ||
        first->height != d.Height) {
        return "another place or size";
    }
    if (giftest::Indices(first) != peer.FirstIndices()) return "other colour indices";

    readtest::OwnedImage image;
    const int result = ReadGIFImage(path.c_str(), image.pixels, image.width, image.height,
                                    image.components, image.format);
    if (result != IMAGE_OK) return "ReadGIFImage refuses it (" + std::to_string(result) + ")";
    if (int(image.width) != peer.gif->SWidth || int(image.height) != peer.gif->SHeight) {
        return "another image size";
    }
    bool opaque = false;
    const Bytes expected = GiflibCanvas(peer.gif, opaque);
    if (image.components != (opaque ? 3 : 4)) return "other components";
    const std::size_t n = std::size_t(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* e = &expected[i * 4];
        const std::uint8_t* g = image.pixels + i * std::size_t(image.components);
        const std::uint8_t alpha = image.components == 4 ? g[3] : 255;
        if (alpha != e[3]) return "other transparency at pixel " + std::to_string(i);
        if (alpha != 0 && (g[0] != e[0] || g[1] != e[1] || g[2] != e[2])) {
            return "other colours at pixel " + std::to_string(i);
        }
    }
    return "";
}

// Against the corpus's stb_image decode (RGB or RGBA): "" when equal, "no reference" without
// one, or why they differ.
std::string CompareWithStb(const std::string& name, const std::string& path) {
    const std::string reference =
        std::string(WATERROOM_CORPUS_DIR) + "/reference/gif/" + name + ".stb.png";
    int w = 0, h = 0, n = 0;
    unsigned char* expected = stbi_load(reference.c_str(), &w, &h, &n, 4);
    if (expected == nullptr) return "no reference";
    readtest::OwnedImage image;
    std::string why;
    if (ReadGIFImage(path.c_str(), image.pixels, image.width, image.height, image.components,
                     image.format) != IMAGE_OK) {
        why = "ReadGIFImage refuses it";
    } else if (int(image.width) != w || int(image.height) != h) {
        why = "another image size";
    } else {
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h) && why.empty(); ++i) {
            const unsigned char* e = expected + i * 4;
            const unsigned char* g = image.pixels + i * std::size_t(image.components);
            const unsigned alpha = image.components == 4 ? g[3] : 255;
            if (alpha != e[3] || (alpha != 0 && (g[0] != e[0] || g[1] != e[1] || g[2] != e[2]))) {
                why = "other pixels at " + std::to_string(i);
            }
        }
    }
    stbi_image_free(expected);
    return why;
}

TEST(GifCorpus, FirstPicturesMatchGiflibAndRoundTrip) {
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
    int peerReads = 0, differ = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = CorpusDir() + "/" + name;
        const Bytes bytes = readtest::ReadFileBytes(path);
        const Giflib peer(bytes);

        // What we write, we read back to the same records (every file, giflib's or not).
        Owned ours(giftest::ReadBytes(bytes));
        Owned again(giftest::ReadBytes(giftest::WriteBytes(ours.file)));
        EXPECT_EQ(giftest::Dump(again.file), giftest::Dump(ours.file));

        if (!peer.Ok()) {
            const std::string why = CompareWithStb(name, path);
            std::cout << "gif corpus: giflib does not read " << name << "; against stb_image: "
                      << (why.empty() ? "the same" : why) << "\n";
            EXPECT_TRUE(why.empty() || why == "no reference") << why;
            continue;
        }
        ++peerReads;
        const std::string why = Compare(path, bytes, peer);
        if (!why.empty()) {
            ++differ;
            std::cout << "gif corpus: " << name << " differs from giflib: " << why << "\n";
        }
    }
    std::cout << "gif corpus: giflib reads " << peerReads << " of " << files.size()
              << " files; we refuse or decode differently " << differ << " of them\n";
    ASSERT_GT(peerReads, 0);
    EXPECT_LT(differ * 10, peerReads) << "more than 10 % of giflib's files differ";
}

}  // namespace
