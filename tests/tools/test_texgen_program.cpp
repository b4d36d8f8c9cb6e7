// The texgen program (bin/texgen beside this test binary) and its command line: help, usage
// errors and unknown options are answered without writing anything, and "--" lets a folder name
// begin with '-'. Each run starts in an empty working folder, so a stray folder shows.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/image/test_read_support.h"
#include "tools/texgen/texgen.h"

extern char** environ;

namespace {

using readtest::TempDir;

std::string TexgenPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "texgen";
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "texgen";
}

struct TexgenRun {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out, err;
};

// Runs texgen with `args` in the folder `workDir`; its output goes to files of `logDir`.
TexgenRun Texgen(const std::string& workDir, const TempDir& logDir,
                 const std::vector<std::string>& args) {
    const std::string tool = TexgenPath();
    const std::string outPath = logDir.File("stdout.txt"), errPath = logDir.File("stderr.txt");
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    TexgenRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
            run.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    const readtest::Bytes out = readtest::ReadFileBytes(outPath);
    const readtest::Bytes err = readtest::ReadFileBytes(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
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
        const TexgenRun run = Texgen(work.Path(), logs, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(Entries(work.Path()), std::vector<std::string>{}) << "texgen wrote something";
    }
}

TEST(TexgenProgram, AfterTwoDashesAFolderMayBeginWithADash) {
    TempDir work, logs;
    const TexgenRun run = Texgen(work.Path(), logs, {"--", "-textures"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Entries(work.Path()), std::vector<std::string>{"-textures"});
    std::vector<std::string> expected(TEXGEN_FILE_NAMES, TEXGEN_FILE_NAMES + TEXGEN_FILE_COUNT);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(work.File("-textures")), expected);
}

}  // namespace
