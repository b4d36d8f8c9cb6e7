// Runs bin/imgtool (beside the test binary) as a program, its output kept in files of a TempDir.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/image/test_read_support.h"

// Finds the tool next to the running test program, starts it with its standard output and error
// sent to two files, waits for it and returns its exit status with both texts. The files are read
// only after the wait, when the output is complete. Each run truncates them, so runs sharing a
// directory must follow one another.
extern char** environ;

namespace imgtooltest {

inline std::string ImgtoolPath() {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the path is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "imgtool";
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "imgtool";
}

struct ToolRun {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;  // stdout
    std::string err;  // stderr
};

inline ToolRun Imgtool(const readtest::TempDir& dir, const std::vector<std::string>& args) {
    const std::string tool = ImgtoolPath();
    const std::string outPath = dir.File("stdout.txt"), errPath = dir.File("stderr.txt");
    // These pointers borrow from tool and args, which must outlive the spawn; the list has to end
    // with a null.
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
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        // A tool that can't be started or is killed by a signal leaves the status at -1.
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

}  // namespace imgtooltest
