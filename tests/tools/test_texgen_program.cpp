// The texgen program (bin/texgen beside this test binary) and its command line: help, usage
// errors and unknown options are answered without writing anything, and "--" lets a folder name
// begin with '-'. Each run starts in an empty working folder, so a stray folder shows.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/image/test_read_support.h"
#include "tests/tools/tool_runner.h"
#include "tools/texgen/texgen.h"

namespace {

using readtest::TempDir;
using tooltest::ToolRun;

// Runs texgen with `args` in the folder `workDir`; its output goes to files of `logDir`.
ToolRun Texgen(const std::string& workDir, const TempDir& logDir, const std::vector<std::string>& args) {
    return tooltest::RunTool("texgen", logDir, args, workDir);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TexgenProgram, HelpAndUsageErrorsWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // a part of stdout
        const char* err;  // a part of stderr
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: texgen", ""},
        {{"-h"}, 0, "usage: texgen", ""},
        {{"out", "--help"}, 0, "usage: texgen", ""},
        {{}, 2, "", "usage: texgen"},
        {{"--hlep"}, 2, "", "unknown option '--hlep'"},
        {{"-x", "out"}, 2, "", "unknown option '-x'"},
        {{"one", "two"}, 2, "", "usage: texgen"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("texgen" + line);
        TempDir work, logs;
        const ToolRun run = Texgen(work.Path(), logs, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(Entries(work.Path()), std::vector<std::string>{}) << "texgen wrote something";
    }
}

TEST(TexgenProgram, AfterTwoDashesAFolderMayBeginWithADash) {
    TempDir work, logs;
    const ToolRun run = Texgen(work.Path(), logs, {"--", "-textures"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Entries(work.Path()), std::vector<std::string>{"-textures"});
    std::vector<std::string> expected(TEXGEN_FILE_NAMES, TEXGEN_FILE_NAMES + TEXGEN_FILE_COUNT);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(work.File("-textures")), expected);
}

}  // namespace
