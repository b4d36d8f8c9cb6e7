// The texture lookup through the platform layer's file calls: the path as given when it exists,
// else beside the program (GetModuleFileNameA), else as given; and the line a failed load prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fake/fake_files.h"
#include "scene/scene.h"

namespace {

// The lookup is tried with no file, then with one beside the program, then with both, so the last
// step proves the order and not just that the file is found. The first step shows that a failed
// lookup hands back the name unchanged.
TEST(ResolveTexturePath, PrefersTheWorkingDirectoryThenTheProgramsDirectory) {
    fake::ResetFiles();
    fake::SetModuleFileName("/opt/demo/bin/waterroom");
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\no-such-texture-7f3a.dds"), "..\\Textures\\no-such-texture-7f3a.dds");
    // Served with forward slashes but found through a name with backslashes: the lookup treats
    // both alike, and the returned path keeps the backslashes it was given. One byte is enough,
    // since resolving only asks whether the file exists.
    fake::ServeFile("/opt/demo/bin/../Textures/no-such-texture-7f3a.dds", std::vector<std::uint8_t>{1});
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\no-such-texture-7f3a.dds"),
              "/opt/demo/bin/..\\Textures\\no-such-texture-7f3a.dds");
    fake::ServeFile("../Textures/no-such-texture-7f3a.dds", std::vector<std::uint8_t>{1});
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\no-such-texture-7f3a.dds"), "..\\Textures\\no-such-texture-7f3a.dds");
    // Probing opens files to see whether they exist, so each one has to be closed again.
    EXPECT_EQ(fake::OpenServedFiles(), 0);
    fake::ResetFiles();
}

// The candidates are worked out from the names alone; no file has to exist. For the installed data
// the leading "..\\" is dropped before the rest is appended. An absolute path has no alternatives.
TEST(TexturePathCandidates, TheWorkingDirectoryThenBesideTheProgramUnlessTheyAreOne) {
    fake::ResetFiles();
    fake::SetModuleFileName("/opt/demo/bin/waterroom");
    EXPECT_EQ(TexturePathCandidates("..\\Textures\\a.dds"),
              (std::vector<std::string>{"..\\Textures\\a.dds", "/opt/demo/bin/..\\Textures\\a.dds",
                                        "/opt/demo/bin/../share/waterroom/Textures\\a.dds"}));
    EXPECT_EQ(TexturePathCandidates("/abs/a.dds"), (std::vector<std::string>{"/abs/a.dds"}));

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // With the program in the working directory, the path beside it names the same file as the
    // first candidate, so it is left out and two remain.
    fake::SetModuleFileName(std::string(cwd) + "/waterroom");
    EXPECT_EQ(TexturePathCandidates("..\\Textures\\a.dds"),
              (std::vector<std::string>{"..\\Textures\\a.dds",
                                        std::string(cwd) + "/../share/waterroom/Textures\\a.dds"}));
    fake::ResetFiles();
}

TEST(TextureLoadFailure, NamesEveryPathLookedAtOnceOrTheFileThatWouldNotDecode) {
    fake::ResetFiles();
    fake::SetModuleFileName("/opt/demo/bin/waterroom");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The message ends the directory with a slash; the root already is one and must not get a
    // second.
    const std::string working = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/");
    // With no file found the message lists every place looked at, with the separators turned into
    // forward slashes.
    EXPECT_EQ(TextureLoadFailure("..\\Textures\\font-7f3a.dds"),
              "waterroom: texture not found: ../Textures/font-7f3a.dds (in the working directory " + working +
                  "), nor /opt/demo/bin/../Textures/font-7f3a.dds (beside the program), nor "
                  "/opt/demo/bin/../share/waterroom/Textures/font-7f3a.dds (in the installed data)");
    fake::ServeFile("/opt/demo/bin/../share/waterroom/Textures/font-7f3a.dds", std::vector<std::uint8_t>{1});
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\font-7f3a.dds"),
              "/opt/demo/bin/../share/waterroom/Textures\\font-7f3a.dds");
    // The copy beside the program now comes before the installed one. A file exists but its single
    // byte is no texture, so the message names that file alone instead of the search.
    fake::ServeFile("/opt/demo/bin/../Textures/font-7f3a.dds", std::vector<std::uint8_t>{1});
    EXPECT_EQ(TextureLoadFailure("..\\Textures\\font-7f3a.dds"),
              "waterroom: cannot read the texture /opt/demo/bin/../Textures/font-7f3a.dds");
    EXPECT_EQ(fake::OpenServedFiles(), 0);
    // The served files and the program name are shared by all tests, so they are cleared for the
    // next one.
    fake::ResetFiles();
}

}  // namespace
