// The command-line options and the capture mode's simulated clock, on the fakes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "app/run_options.h"
#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"

namespace {

bool Parse(std::vector<std::string> args, RunOptions& options, std::string& error) {
    args.insert(args.begin(), "waterroom");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    return ParseRunOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(RunOptions, NoOptionsMeanTheDemoAsAlways) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_TRUE(options.capturePath.empty());
    EXPECT_EQ(options.benchmarkFrames, 0);
    EXPECT_FALSE(options.haveCamera || options.showTextures || options.hideFps || options.help);
}

TEST(RunOptions, ReadsEveryOptionInBothSpellings) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--capture", "out.png", "--frames=12", "--frame-ms", "10.5", "--camera=1,2,-3.5,30,-48",
                       "--show-textures", "--hide-fps"},
                      options, error))
        << error;
    EXPECT_EQ(options.capturePath, "out.png");
    EXPECT_EQ(options.frames, 12);
    EXPECT_DOUBLE_EQ(options.frameMs, 10.5);
    ASSERT_TRUE(options.haveCamera);
    EXPECT_EQ(options.camera[2], -3.5f);
    EXPECT_EQ(options.camera[4], -48.0f);
    EXPECT_TRUE(options.showTextures && options.hideFps);
}

TEST(RunOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--frames", "0"},          {"--frames", "12x"},  {"--frames"},
        {"--frame-ms", "-1"}, {"--frame-ms", "nan"},      {"--camera", "1,2,3"}, {"--camera", "1,2,3,4,5,6"},
        {"--capture"},        {"--capture", "a.png", "--benchmark", "10"},      {"--benchmark", "-5"}};
    for (const auto& args : bad) {
        RunOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// The capture mode on the fake platform: N frames on a simulated 1 GHz clock, the last one
// written to the file, then an orderly close with exit status 0.
TEST_F(FrameTest, CaptureRendersNFramesOnTheSimulatedClockAndWritesTheLast) {
    char path[] = "/tmp/waterroom-capture-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string capture = std::string(path) + ".png";
    std::string argFrames = "--frames=4";
    std::string argMs = "--frame-ms=20";
    std::string argCapture = "--capture=" + capture;
    char program[] = "waterroom";
    char* argv[] = {program, argCapture.data(), argFrames.data(), argMs.data()};

    CMainApp app;
    app.m_argc = 4;
    app.m_argv = argv;
    ASSERT_TRUE(app.InitInstance());
    auto* mainFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
    EXPECT_EQ(mainFrame->m_cpuFrequency, FrameDriver::kSimulatedTicksPerSecond);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(fake::SwapCount(), 4);

    // The last frame's clock: origin + 3 x 20 ms.
    EXPECT_EQ(ReadTimeStampCounter(), FrameDriver::kSimulatedOrigin + 3 * 20000000ull);

    std::FILE* file = std::fopen(capture.c_str(), "rb");
    ASSERT_NE(file, nullptr) << "no capture written";
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(signature[1], 'P');
    std::remove(capture.c_str());
    std::remove(path);
}

}  // namespace
