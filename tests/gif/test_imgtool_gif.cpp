// imgtool gif-dump and gif-copy, run as the program (bin/imgtool beside this test binary): the
// dump is PrintGifFile's text of ReadGifFile's records, the copy is WriteGifFile's bytes of them
// (and giflib reads it to the same first picture), and the exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "tests/gif/gif_test_support.h"
#include "tests/image/test_read_support.h"

namespace {

using giftest::Bytes;
using giftest::Owned;

std::string Imgtool() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "imgtool";
    const std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "imgtool";
}

// Runs imgtool with `args` (quoted by the caller), stdout to `out`; the exit status.
int RunImgtool(const std::string& args, const std::string& out) {
    const int status = std::system(("'" + Imgtool() + "' " + args + " >'" + out + "' 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file of two pictures with a comment between them.
Bytes TwoPictures() {
    Bytes b = giftest::Header("GIF89a", 4, 4, 4);
    giftest::Descriptor(b, 0, 0, 2, 2);
    giftest::ImageData(b, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
    b.insert(b.end(), {0x21, 0xFE, 2, 'h', 'i', 0});
    giftest::Descriptor(b, 2, 2, 2, 2, 0x40);
    giftest::ImageData(b, 2, {{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 4}, {5, 4}});
    b.push_back(0x3B);
    return b;
}

TEST(ImgtoolGif, DumpAndCopyAreTheCodecsOwn) {
    readtest::TempDir dir;
    const Bytes bytes = TwoPictures();
    const std::string in = dir.File("in.gif"), out = dir.File("out.gif"), text = dir.File("dump.txt");
    ASSERT_TRUE(readtest::WriteFile(in, bytes));
    Owned records(giftest::ReadBytes(bytes));

    ASSERT_EQ(RunImgtool("gif-dump '" + in + "'", text), 0);
    const Bytes dump = readtest::ReadFileBytes(text);
    EXPECT_EQ(std::string(dump.begin(), dump.end()), giftest::Dump(records.file));

    ASSERT_EQ(RunImgtool("gif-copy '" + in + "' '" + out + "'", text), 0);
    const Bytes copy = readtest::ReadFileBytes(out);
    EXPECT_EQ(copy, giftest::WriteBytes(records.file));
    const giftest::Giflib peer(copy);
    ASSERT_TRUE(peer.Ok());
    EXPECT_EQ(peer.gif->ImageCount, 2);
    EXPECT_EQ(peer.FirstIndices(), (Bytes{0, 1, 2, 3}));
}

TEST(ImgtoolGif, ExitStatuses) {
    readtest::TempDir dir;
    const std::string png = dir.File("fake.gif"), text = dir.File("out.txt");
    ASSERT_TRUE(readtest::WriteFile(png, {0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
    EXPECT_EQ(RunImgtool("gif-dump '" + dir.File("missing.gif") + "'", text), 1);
    EXPECT_EQ(RunImgtool("gif-dump '" + png + "'", text), 2);
    EXPECT_EQ(RunImgtool("gif-copy '" + png + "' '" + dir.File("x.gif") + "'", text), 2);
    ASSERT_TRUE(readtest::WriteFile(dir.File("ok.gif"), TwoPictures()));
    EXPECT_EQ(RunImgtool("gif-copy '" + dir.File("ok.gif") + "' '" + dir.File("no/such/x.gif") + "'", text), 1);
    EXPECT_EQ(RunImgtool("gif-dump", text), 4);
    EXPECT_EQ(RunImgtool("gif-copy '" + png + "'", text), 4);
}

}  // namespace
