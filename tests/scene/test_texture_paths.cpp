// Where the demo looks for its textures, and what it says when one cannot be loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace {

class TexturePathsTest : public ::testing::Test {
protected:
    // A working directory base/work beside base/Textures, which holds present.png only.
    void SetUp() override {
        char original[4096];
        ASSERT_NE(getcwd(original, sizeof original), nullptr);
        m_original = original;
        char pattern[] = "/tmp/texture-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        ASSERT_EQ(system(("mkdir -p " + m_base + "/work " + m_base + "/Textures && touch " + m_base +
                          "/Textures/present.png")
                             .c_str()),
                  0);
        ASSERT_EQ(chdir((m_base + "/work").c_str()), 0);
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        ASSERT_GT(n, 0);
        const std::string program(exe, static_cast<std::size_t>(n));
        m_programDirectory = program.substr(0, program.rfind('/') + 1);
    }

    void TearDown() override {
        EXPECT_EQ(chdir(m_original.c_str()), 0);
        EXPECT_EQ(system(("rm -rf " + m_base).c_str()), 0);
    }

    std::string m_original, m_base, m_programDirectory;
};

TEST_F(TexturePathsTest, LooksInTheWorkingDirectoryThenBesideTheProgram) {
    EXPECT_EQ(TexturePathCandidates("..\\Textures\\absent.dds"),
              (std::vector<std::string>{"../Textures/absent.dds", m_programDirectory + "../Textures/absent.dds"}));
    EXPECT_EQ(TexturePathCandidates("/abs/absent.dds"), (std::vector<std::string>{"/abs/absent.dds"}));

    EXPECT_EQ(ResolveTexturePath("..\\Textures\\present.png"), "../Textures/present.png");
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\absent.dds"), "../Textures/absent.dds");
    // The build's textures lie beside the test program: found there when not in the working one.
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\font2.dds"), m_programDirectory + "../Textures/font2.dds");

    // From the program's own directory there is one place to look.
    ASSERT_EQ(chdir(m_programDirectory.c_str()), 0);
    EXPECT_EQ(TexturePathCandidates("..\\Textures\\absent.dds"),
              (std::vector<std::string>{"../Textures/absent.dds"}));
}

TEST_F(TexturePathsTest, TheFailureNamesEveryPathTriedOnce) {
    EXPECT_EQ(TextureLoadFailure("..\\Textures\\absent.dds"),
              "waterroom: texture not found: ../Textures/absent.dds (in the working directory " + m_base +
                  "/work/), nor " + m_programDirectory + "../Textures/absent.dds (beside the program)");
    // A file that is there but does not decode is named alone.
    EXPECT_EQ(TextureLoadFailure("..\\Textures\\present.png"), "waterroom: cannot read the texture ../Textures/present.png");
}

}  // namespace
