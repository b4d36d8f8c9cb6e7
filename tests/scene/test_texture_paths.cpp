// ResolveTexturePath through the platform layer's file calls: the path as given when it exists,
// else beside the program (GetModuleFileNameA), else as given.
#include <gtest/gtest.h>

#include "platform/fake/fake_files.h"
#include "scene/scene.h"

namespace {

TEST(ResolveTexturePath, PrefersTheWorkingDirectoryThenTheProgramsDirectory) {
    fake::ResetFiles();
    fake::SetModuleFileName("/opt/demo/bin/waterroom");
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\no-such-texture-7f3a.dds"), "..\\Textures\\no-such-texture-7f3a.dds");
    fake::ServeFile("/opt/demo/bin/../Textures/no-such-texture-7f3a.dds", std::vector<std::uint8_t>{1});
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\no-such-texture-7f3a.dds"),
              "/opt/demo/bin/..\\Textures\\no-such-texture-7f3a.dds");
    fake::ServeFile("../Textures/no-such-texture-7f3a.dds", std::vector<std::uint8_t>{1});
    EXPECT_EQ(ResolveTexturePath("..\\Textures\\no-such-texture-7f3a.dds"), "..\\Textures\\no-such-texture-7f3a.dds");
    EXPECT_EQ(fake::OpenServedFiles(), 0);
    fake::ResetFiles();
}

}  // namespace
