// Runs a tool of bin/ (imgtool, texgen: beside the test binary) as a program, optionally in a
// working folder of its own, its stdout and stderr kept in files of a TempDir.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/image/test_read_support.h"

extern char** environ;

namespace tooltest {

// bin/<name> beside this test program; the bare name when that cannot be told.
inline std::string ToolPath(const std::string& name) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + name;
}

struct ToolRun {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs bin/<name> with `args` in `workDir` (the test's own working folder when empty); its output
// goes to files of `logs`.
inline ToolRun RunTool(const std::string& name, const readtest::TempDir& logs,
                       const std::vector<std::string>& args, const std::string& workDir = "") {
    const std::string tool = ToolPath(name);
    const std::string outPath = logs.File("stdout.txt"), errPath = logs.File("stderr.txt");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(tool.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
            run.status = WEXITSTATUS(wstatus);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    const readtest::Bytes out = readtest::ReadFileBytes(outPath);
    const readtest::Bytes err = readtest::ReadFileBytes(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

inline ToolRun Imgtool(const readtest::TempDir& dir, const std::vector<std::string>& args) {
    return RunTool("imgtool", dir, args);
}

}  // namespace tooltest
