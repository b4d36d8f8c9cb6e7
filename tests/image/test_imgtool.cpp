// imgtool, run as a program (bin/imgtool beside this test binary): exit statuses and messages,
// `info`, and `convert` / `normalmap` writing PNGs that stb_image (an independent decoder) reads
// back with the pixels the library delivers. `convert` runs over every file of the corpus
// (WATERROOM_CORPUS_DIR; that part is skipped without it); DDS files are also compared with the
// corpus's reference decodes by libsquish.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "image/dxt.h"
#include "image/load_image.h"
#include "image/normal_map.h"
#include "image/readers.h"
#include "tests/image/test_dds_support.h"
#include "tests/image/test_read_support.h"
#include "tests/image/tga_pcx_bmp_fixtures.h"

#include <stb/stb_image.h>

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// tool runs with the environment of the test.
extern char** environ;

namespace {

using readtest::Bytes;
using readtest::OwnedImage;
using readtest::TempDir;

std::string ImgtoolPath() {
    char self[PATH_MAX];
    // readlink does not add a terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // The fallback is a bare name, which posix_spawn takes relative to the current directory;
    // unlike posix_spawnp it does not search PATH.
    if (n <= 0) return "imgtool";
    std::string path(self, static_cast<std::size_t>(n));
    // Keeps everything up to and including the last slash, so /x/bin/some_test becomes
    // /x/bin/imgtool.
    return path.substr(0, path.rfind('/') + 1) + "imgtool";
}

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal. No exit status is
    // negative, so a crash cannot pass for an expected status.
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs imgtool with `args`, its output kept in files of `dir`.
ToolRun Imgtool(const TempDir& dir, const std::vector<std::string>& args) {
    const std::string tool = ImgtoolPath();
    const std::string outPath = dir.File("stdout.txt"), errPath = dir.File("stderr.txt");
    // The pointers refer to the strings in `tool` and `args`, which must stay unchanged until the
    // spawn call returns. By convention the first entry is the program itself, and a null pointer
    // ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(tool.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    // The child opens the two files as its descriptors 1 and 2. Files need no reader while the
    // tool runs, whereas a full pipe would block it. O_TRUNC clears the text of the previous run,
    // since a test calls this repeatedly with the same directory.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    ToolRun run;
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and 0 means that the child was
    // started.
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        // WEXITSTATUS has a meaning only if WIFEXITED holds, so the status is taken after that
        // check.
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
            run.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after waitpid, when the child has finished writing.
    const Bytes out = readtest::ReadFileBytes(outPath), err = readtest::ReadFileBytes(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

// A PNG read back by stb_image with `channels` channels; empty if it cannot read it.
Bytes ReadBack(const std::string& path, int channels, int& width, int& height) {
    // Receives the channel count stored in the file. The returned pixels have `channels` channels
    // whatever it says; stb_image converts, and fills a missing alpha with 255.
    int n = 0;
    stbi_uc* p = stbi_load(path.c_str(), &width, &height, &n, channels);
    if (p == nullptr) return {};
    // Copied out because the buffer belongs to stb_image and goes back through stbi_image_free.
    Bytes out(p, p + std::size_t(width) * std::size_t(height) * std::size_t(channels));
    stbi_image_free(p);
    return out;
}

// What `convert` is meant to write for `path`: LoadImageFile's level 0, S3TC decoded, CMYK as
// RGB (C x K / 255). Returns LoadImageFile's result.
int ExpectedSamples(const std::string& path, Bytes& samples, int& channels, std::uint32_t& w,
                    std::uint32_t& h) {
    OwnedImage image;
    const int result = LoadImageFile(path.c_str(), image.pixels, image.width, image.height,
                                     image.components, image.format);
    if (result != IMAGE_OK) return result;
    // The format word can carry more than the kind, such as the mipmap flag, so the kind is
    // extracted before the comparison. Compressed images are decoded in place, and the fields read
    // below then describe the decoded pixels.
    if (ImageKind(image.format) != IMAGE_PLAIN) {
        EXPECT_EQ(
            DecompressDXT(image.pixels, image.width, image.height, image.components, image.format),
            IMAGE_OK);
    }
    w = image.width;
    h = image.height;
    const std::size_t count = std::size_t{w} * h;
    // Four components mean CMYK only when they come from the JPEG reader; from the other readers
    // the fourth one is alpha and is kept. The reader is looked up from the path because the image
    // itself does not say which it is.
    if (image.components == 4 && ChooseImageReader(path.c_str()) == ReadJPEG) {
        channels = 3;
        samples.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t c = 0; c < 3; ++c) {
                // The bytes are promoted to int, so the product cannot overflow, and the division
                // truncates: 200 x 128 / 255 = 100. A fourth component of 255 leaves the colour as
                // it is.
                samples[i * 3 + c] = static_cast<std::uint8_t>(image.pixels[i * 4 + c] *
                                                               image.pixels[i * 4 + 3] / 255);
            }
        }
    } else {
        channels = image.components;
        // Takes the first w x h pixels only; the smaller levels of a mipmapped image follow them
        // in the buffer and are left out.
        samples.assign(image.pixels, image.pixels + count * std::size_t(channels));
    }
    return IMAGE_OK;
}

TEST(Imgtool, ExitStatusesAndMessages) {
    TempDir dir;
    readtest::PngFixture rgba;
    rgba.colorType = 6;
    rgba.samples = {1, 2, 3, 4};
    readtest::PngFixture grey;
    grey.colorType = 0;
    grey.samples = {100};
    Bytes broken = grey.Encode();
    // A PNG ends with the 12-byte IEND chunk, so cutting 14 bytes also damages the chunk before
    // it.
    broken.resize(broken.size() - 14);
    ASSERT_TRUE(readtest::WriteFile(dir.File("rgba.png"), rgba.Encode()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("grey.png"), grey.Encode()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("broken.png"), broken));
    Bytes cutJpeg = readtest::EncodeJPEG(16, 16, 3, readtest::Pattern(16 * 16 * 3), 90);
    cutJpeg.resize(cutJpeg.size() / 2 + 40);  // inside the entropy-coded data
    ASSERT_TRUE(readtest::WriteFile(dir.File("cut.jpg"), cutJpeg));
    // PNG data under a JPEG name: the reader is chosen by the extension, so the JPEG reader gets
    // it and rejects it.
    ASSERT_TRUE(readtest::WriteFile(dir.File("png.jpg"), grey.Encode()));
    // A directory with a supported extension, so the name gives no reason for refusal and the
    // failure has to come from opening it.
    ASSERT_EQ(mkdir(dir.File("folder.png").c_str(), 0700), 0);
    // The reverse case: the content is a good PNG, and only the unknown extension makes it
    // unsupported.
    ASSERT_TRUE(readtest::WriteFile(dir.File("picture.xyz"), grey.Encode()));
    ASSERT_TRUE(readtest::WriteFile(
        dir.File("dxt4.dds"),
        readtest::MakeDDS(4, 4, readtest::FourCC("DXT4"), 1, readtest::Pattern(16))));
    const std::string out = dir.File("out.png");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;  // a part of stderr
    };
    // Status 1 stands for a file that cannot be opened or written, 2 for an unsupported format, 3
    // for data that cannot be decoded and 4 for wrong usage. The temporary directory itself has no
    // image extension and still expects 1, so a failure to open takes precedence over an unknown
    // format. The last row writes to the same `out` that earlier rows name, which shows that their
    // failures were not caused by that path.
    const Case cases[] = {
        {{}, 4, "usage"},
        {{"bogus"}, 4, "unknown command"},
        {{"info"}, 4, "wrong number of arguments"},
        {{"convert", dir.File("grey.png")}, 4, "usage"},
        {{"info", dir.File("grey.png"), "extra"}, 4, "usage"},
        {{"info", dir.File("missing.png")}, 1, "cannot open"},
        {{"info", dir.File("picture.xyz")}, 2, "unsupported"},
        {{"info", dir.File("dxt4.dds")}, 2, "unsupported"},
        {{"info", dir.File("broken.png")}, 3, "cannot be decoded"},
        {{"convert", dir.File("broken.png"), out}, 3, "cannot be decoded"},
        {{"convert", dir.File("broken.png"), out}, 3, "broken.png: PNG data ends early"},
        {{"convert", dir.File("cut.jpg"), out}, 3, "cut.jpg: JPEG data ends early"},
        {{"info", dir.File("png.jpg")}, 3, "png.jpg: Not a JPEG file"},
        {{"info", dir.Path()}, 1, "cannot open"},
        {{"convert", dir.File("folder.png"), out}, 1, "cannot open"},
        {{"normalmap", dir.Path(), out}, 1, "cannot open"},
        {{"convert", dir.File("grey.png"), dir.File("no/such/folder.png")}, 1, "cannot write"},
        {{"normalmap", dir.File("rgba.png"), out}, 4, "grey or RGB"},
        {{"normalmap", dir.File("missing.png"), out}, 1, "cannot open"},
        {{"convert", dir.File("grey.png"), out}, 0, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("imgtool" + line);
        const ToolRun run = Imgtool(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        // Searching for an empty string succeeds at position 0, so the row that expects success
        // accepts whatever is on stderr.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(Imgtool, InfoDescribesWhatTheLibraryDelivers) {
    TempDir dir;
    // The levels 8 x 4, 4 x 2, 2 x 1 and 1 x 1 take 2 + 1 + 1 + 1 blocks of 16 bytes, which makes
    // the 80 bytes of data a complete chain. The upper-case extension checks that the lookup
    // ignores case.
    ASSERT_TRUE(readtest::WriteFile(
        dir.File("chain.DDS"),
        readtest::MakeDDS(8, 4, readtest::FourCC("DXT5"), 4, readtest::Pattern(80))));
    readtest::PngFixture grey;
    grey.width = 3;
    grey.height = 2;
    grey.colorType = 0;
    grey.samples = readtest::Pattern(6);
    ASSERT_TRUE(readtest::WriteFile(dir.File("grey.png"), grey.Encode()));

    const ToolRun dds = Imgtool(dir, {"info", dir.File("chain.DDS")});
    ASSERT_EQ(dds.status, 0) << dds.err;
    // The closing newlines matter: without one, "mip levels: 4" would also be found in "mip
    // levels: 40".
    for (const char* line : {"format: DDS\n", "pixel format: DXT5, 4 levels\n", "size: 8 x 4\n",
                             "components: 4\n", "mip levels: 4\n",
                             "kind: DXT5 (format word 0x80000003)\n"}) {
        EXPECT_NE(dds.out.find(line), std::string::npos) << line << " in\n" << dds.out;
    }
    // A DX10 file that holds two of its four levels; a BC7 file, refused with its reason.
    ddstest::DdsFile bc1 = ddstest::DdsFile::Dx10(72).Size(8, 4, 4).Data(readtest::Pattern(24));
    ASSERT_TRUE(readtest::WriteFile(dir.File("short.dds"), bc1.Encode()));
    const ToolRun cut = Imgtool(dir, {"info", dir.File("short.dds")});
    ASSERT_EQ(cut.status, 0) << cut.err;
    // DXT1 blocks take 8 bytes, so the 24 bytes hold 8 x 4 (16) and 4 x 2 (8) and nothing further.
    // The pixel format line repeats the 4 levels the header claims, while the mip levels line
    // counts the 2 that were delivered.
    for (const char* line : {"pixel format: DX10 BC1_UNORM_SRGB, 4 levels\n", "components: 3\n",
                             "mip levels: 2\n", "kind: DXT1 (format word 0x02000001)\n"}) {
        EXPECT_NE(cut.out.find(line), std::string::npos) << line << " in\n" << cut.out;
    }
    // Only the format number changes; size, levels and data stay those of the file just accepted,
    // so the refusal is due to the format.
    bc1.dxgi = 98;
    ASSERT_TRUE(readtest::WriteFile(dir.File("bc7.dds"), bc1.Encode()));
    const ToolRun bc7 = Imgtool(dir, {"info", dir.File("bc7.dds")});
    EXPECT_EQ(bc7.status, 2);
    EXPECT_NE(bc7.err.find(": DX10 format 98 (BC7) is not supported\n"), std::string::npos)
        << bc7.err;
    const ToolRun png = Imgtool(dir, {"info", dir.File("grey.png")});
    ASSERT_EQ(png.status, 0) << png.err;
    // The file is grey, yet three components are expected: info reports the image as the library
    // delivers it, not as it is stored.
    for (const char* line :
         {"format: PNG\n", "size: 3 x 2\n", "components: 3\n", "mip levels: 1\n", "kind: plain"}) {
        EXPECT_NE(png.out.find(line), std::string::npos) << line << " in\n" << png.out;
    }
}

TEST(Imgtool, NormalmapWritesWhatMakeNormalMapMakes) {
    TempDir dir;
    readtest::PngFixture height;
    height.width = 9;
    height.height = 7;
    height.colorType = 0;
    // 9 x 7 pixels of one byte make 63 samples. Unequal odd sides would expose swapped dimensions
    // or an assumption about row alignment.
    height.samples = readtest::Pattern(63, 21);
    ASSERT_TRUE(readtest::WriteFile(dir.File("heightBump.png"), height.Encode()));
    const ToolRun run =
        Imgtool(dir, {"normalmap", dir.File("heightBump.png"), dir.File("normals.png")});
    ASSERT_EQ(run.status, 0) << run.err;

    OwnedImage expected;
    // The expected pixels come from the same file through the library calls directly, so this test
    // checks what the tool adds: passing the image on and writing the PNG. It does not judge the
    // normals themselves.
    ASSERT_EQ(LoadImageFile(dir.File("heightBump.png").c_str(), expected.pixels, expected.width,
                            expected.height, expected.components, expected.format),
              IMAGE_OK);
    std::uint32_t flags = 0;
    ASSERT_TRUE(MakeNormalMap(expected.pixels, expected.width, expected.height, expected.components,
                              expected.format, flags));
    int w = 0, h = 0;
    EXPECT_EQ(ReadBack(dir.File("normals.png"), 3, w, h), expected.Plain());
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 7);
}

// Every corpus file imgtool reads becomes a PNG that stb_image reads back with exactly the pixels
// the library delivers; every file it refuses gives the status of LoadImageFile's result.
TEST(Imgtool, ConvertsEveryCorpusFileItReadsToTheSamePixels) {
    const std::string corpus = WATERROOM_CORPUS_DIR;
    std::vector<std::string> files;
    for (const char* format : {"png", "jpeg", "dds", "tga", "bmp", "pcx", "gif"}) {
        // A format folder that is missing is passed over, so part of a corpus is enough to run the
        // test.
        if (DIR* d = opendir((corpus + "/" + format).c_str())) {
            while (dirent* e = readdir(d)) {
                // Leaves out the entries for the directory itself and its parent, along with
                // hidden files.
                if (e->d_name[0] != '.') files.push_back(std::string(format) + "/" + e->d_name);
            }
            closedir(d);
        }
    }
    if (files.empty()) GTEST_SKIP() << "no corpus at " << corpus;
    // readdir returns names in no particular order; sorting makes the run and its output
    // repeatable.
    std::sort(files.begin(), files.end());
    TempDir dir;
    std::map<std::string, int> converted, refused;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string path = corpus + "/" + file;
        Bytes expected;
        int channels = 0;
        std::uint32_t w = 0, h = 0;
        // The library's result doubles as the expected exit status, so the two are compared
        // directly below. On a refusal the sample, channel and size variables keep their initial
        // values and are not used.
        const int result = ExpectedSamples(path, expected, channels, w, h);
        const ToolRun run = Imgtool(dir, {"convert", path, dir.File("out.png")});
        ASSERT_EQ(run.status, result) << run.err;
        const std::string format = file.substr(0, file.find('/'));
        if (result != IMAGE_OK) {
            ++refused[format];
            continue;
        }
        int rw = 0, rh = 0;
        // Reads with the expected channel count, so that the bytes line up one to one with
        // `expected`.
        const Bytes got = ReadBack(dir.File("out.png"), channels, rw, rh);
        ASSERT_EQ(rw, int(w));
        ASSERT_EQ(rh, int(h));
        // A plain comparison inside ASSERT_TRUE, since ASSERT_EQ would print the contents of two
        // whole images on a mismatch.
        ASSERT_TRUE(got == expected) << "the PNG holds other pixels than the library delivers";
        ++converted[format];
    }
    for (const auto& [format, count] : converted) {
        // Indexing the map adds a zero entry for a format without refusals. That is why the next
        // loop skips each format already reported here.
        std::cout << "imgtool convert: " << format << ": " << count << " converted, "
                  << refused[format] << " refused\n";
    }
    for (const auto& [format, count] : refused) {
        if (converted.count(format) == 0)
            std::cout << "imgtool convert: " << format << ": " << count << " refused\n";
    }
    // Matching refusals alone would satisfy the loop above; this demands at least one real
    // conversion from the three main formats.
    EXPECT_GT(converted["png"] + converted["jpeg"] + converted["dds"], 0);
}

// The DXT files decode (through imgtool) to within the difference between widening 5- and 6-bit
// colours by shifting (ours) and by bit replication (libsquish's): up to 8 levels of colour, and
// 15 of alpha (DXT3 keeps v << 4, not v x 17). Colour under fully transparent reference pixels
// is not compared.
TEST(Imgtool, DdsFilesMatchTheReferenceDecodes) {
    const std::string corpus = WATERROOM_CORPUS_DIR;
    std::vector<std::string> names;
    if (DIR* d = opendir((corpus + "/dds").c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(d);
    }
    if (names.empty()) GTEST_SKIP() << "no corpus at " << corpus;
    std::sort(names.begin(), names.end());
    TempDir dir;
    int compared = 0, matched = 0, largestColour = 0, largestAlpha = 0;
    for (const std::string& name : names) {
        const std::string reference = corpus + "/reference/dds/" + name + ".squish.png";
        // Files without a reference decode are left out of the comparison and of the count.
        if (access(reference.c_str(), R_OK) != 0) continue;
        SCOPED_TRACE(name);
        const ToolRun run = Imgtool(dir, {"convert", corpus + "/dds/" + name, dir.File("out.png")});
        ASSERT_EQ(run.status, 0) << run.err;
        int w = 0, h = 0, rw = 0, rh = 0;
        // Both images are read as RGBA, so a PNG stored without alpha counts as opaque and the two
        // buffers have the same layout.
        const Bytes got = ReadBack(dir.File("out.png"), 4, w, h);
        const Bytes ref = ReadBack(reference, 4, rw, rh);
        ASSERT_EQ(w, rw);
        ASSERT_EQ(h, rh);
        int worstColour = 0, worstAlpha = 0;
        for (std::size_t i = 0; i < got.size(); i += 4) {
            // Skips the whole pixel, so alpha is not compared here either.
            if (ref[i + 3] == 0) continue;
            for (std::size_t c = 0; c < 3; ++c)
                worstColour = std::max(worstColour, std::abs(got[i + c] - ref[i + c]));
            worstAlpha = std::max(worstAlpha, std::abs(got[i + 3] - ref[i + 3]));
        }
        ++compared;
        // The largest differences are gathered over all files for the summary line, while the
        // limits below apply to each file.
        largestColour = std::max(largestColour, worstColour);
        largestAlpha = std::max(largestAlpha, worstAlpha);
        // Full 5-bit intensity shows the gap: 31 << 3 = 248, but replicating the bits gives 255, a
        // difference of 7. For 4-bit alpha, 15 << 4 = 240 against 15 x 17 = 255 gives the limit of
        // 15.
        EXPECT_LE(worstColour, 8);
        EXPECT_LE(worstAlpha, 15);
        // A failed EXPECT does not stop the loop, so the files within the limits are counted
        // separately for the summary.
        if (worstColour <= 8 && worstAlpha <= 15) ++matched;
    }
    std::cout << "imgtool convert: " << matched << " of " << compared
              << " DDS files match libsquish's reference decodes (largest differences: colour "
              << largestColour << ", alpha " << largestAlpha << ")\n";
    // If there are DDS files but no reference for any of them, the test fails instead of passing
    // without a comparison.
    EXPECT_GT(compared, 0);
}

// TGA, PCX and BMP files go through LoadImageFile: a missing one cannot be opened (status 1),
// info gives the real component count, and a refusal comes with the reader's reason.
TEST(Imgtool, ReadsTgaPcxAndBmpAndSaysWhyItRefusesOne) {
    TempDir dir;
    readtest::TgaFixture rgba;
    // 32 bits per pixel and two pixels account for the 8 bytes of data.
    rgba.depth = 32;
    rgba.width = 2;
    rgba.data = readtest::Pattern(8);
    readtest::BmpFixture deep;
    // No BMP has this depth, but it fits the 16-bit header field, so it reaches the reader intact
    // and the message can quote it.
    deep.bits = 30000;
    deep.data = readtest::Pattern(4);
    readtest::PcxFixture pcx;
    // PCX stores a scan line plane by plane, so one pixel is one byte of red, of green and of
    // blue. Values below 0xC0 stand for themselves in its run-length coding, which lets 1, 2, 3
    // serve as encoded data and as the expected pixel.
    pcx.planes = 3;
    pcx.data = {1, 2, 3};
    ASSERT_TRUE(readtest::WriteFile(dir.File("rgba.tga"), rgba.Encode()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("deep.bmp"), deep.Encode()));
    ASSERT_TRUE(readtest::WriteFile(dir.File("rgb.pcx"), pcx.Encode()));
    // The extensions are supported ones, so status 1 can come only from the files not being there.
    for (const char* missing : {"missing.tga", "missing.pcx", "missing.bmp"}) {
        const ToolRun run = Imgtool(dir, {"info", dir.File(missing)});
        EXPECT_EQ(run.status, 1) << missing;
        EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
    }
    const ToolRun tga = Imgtool(dir, {"info", dir.File("rgba.tga")});
    ASSERT_EQ(tga.status, 0) << tga.err;
    EXPECT_NE(tga.out.find("format: TGA\n"), std::string::npos) << tga.out;
    EXPECT_NE(tga.out.find("components: 4\n"), std::string::npos) << tga.out;
    const ToolRun bmp = Imgtool(dir, {"info", dir.File("deep.bmp")});
    EXPECT_EQ(bmp.status, 2);
    EXPECT_NE(bmp.err.find("unsupported bit depth 30000"), std::string::npos) << bmp.err;
    const ToolRun converted = Imgtool(dir, {"convert", dir.File("rgb.pcx"), dir.File("out.png")});
    ASSERT_EQ(converted.status, 0) << converted.err;
    int w = 0, h = 0;
    EXPECT_EQ(ReadBack(dir.File("out.png"), 3, w, h), (Bytes{1, 2, 3}));
}

}  // namespace
