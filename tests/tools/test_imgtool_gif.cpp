// imgtool gif-dump and gif-copy, run as the program (bin/imgtool beside this test binary): the
// dump is PrintGifFile's text of ReadGifFile's records, the copy is WriteGifFile's bytes of them
// (and giflib reads it to the same first picture), and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gif/gif_test_support.h"
#include "tests/image/test_read_support.h"
#include "tests/tools/tool_runner.h"

namespace {

using giftest::Bytes;
using giftest::Owned;
using tooltest::Imgtool;
using tooltest::ToolRun;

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
    const std::string in = dir.File("in.gif"), out = dir.File("out.gif");
    ASSERT_TRUE(readtest::WriteFile(in, bytes));
    Owned records(giftest::ReadBytes(bytes));

    const ToolRun dump = Imgtool(dir, {"gif-dump", in});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, giftest::Dump(records.file));

    ASSERT_EQ(Imgtool(dir, {"gif-copy", in, out}).status, 0);
    const Bytes copy = readtest::ReadFileBytes(out);
    EXPECT_EQ(copy, giftest::WriteBytes(records.file));
    const giftest::Giflib peer(copy);
    ASSERT_TRUE(peer.Ok());
    EXPECT_EQ(peer.gif->ImageCount, 2);
    EXPECT_EQ(peer.FirstIndices(), (Bytes{0, 1, 2, 3}));
}

TEST(ImgtoolGif, ExitStatuses) {
    readtest::TempDir dir;
    const std::string png = dir.File("fake.gif");
    ASSERT_TRUE(readtest::WriteFile(png, {0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
    ASSERT_TRUE(readtest::WriteFile(dir.File("ok.gif"), TwoPictures()));
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"gif-dump", dir.File("missing.gif")}, 1},
        {{"gif-dump", png}, 2},
        {{"gif-copy", png, dir.File("x.gif")}, 2},
        {{"gif-copy", dir.File("ok.gif"), dir.File("no/such/x.gif")}, 1},
        {{"gif-dump"}, 4},
        {{"gif-copy", png}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Imgtool(dir, c.args).status, c.status);
    }
}

}  // namespace
