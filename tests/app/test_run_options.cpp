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

// Runs the parser on a command line built from args. The program name goes in first because
// argv[0] is not an option, and it must go in before any pointer is taken, since an insertion can
// move the strings. args is a by-value copy, so the parser gets writable characters and the
// caller's list stays unchanged. The pointers in argv are good only until this function returns.
bool Parse(std::vector<std::string> args, RunOptions& options, std::string& error) {
    args.insert(args.begin(), "waterroom");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    return ParseRunOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// With an empty list the parser still sees argc 1, the program name alone. A benchmarkFrames of 0
// and an empty capturePath stand for those modes being off.
TEST(RunOptions, NoOptionsMeanTheDemoAsAlways) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_TRUE(options.capturePath.empty());
    EXPECT_EQ(options.benchmarkFrames, 0);
    EXPECT_FALSE(options.haveCamera || options.showTextures || options.hideFps || options.help);
}

// Mixes "--name value" with "--name=value" in one line. --capture has to be there, because
// --frames, --frame-ms and --camera are refused without a mode that uses them.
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
    // The five camera numbers are the position x, y, z, then pitch and yaw, so index 2 is z and
    // index 4 is the yaw. Both values are exact in a float, which allows a plain comparison.
    EXPECT_EQ(options.camera[2], -3.5f);
    EXPECT_EQ(options.camera[4], -48.0f);
    EXPECT_TRUE(options.showTextures && options.hideFps);
}

TEST(RunOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--frames", "0"},          {"--frames", "12x"},  {"--frames"},
        {"--frame-ms", "-1"}, {"--frame-ms", "nan"},      {"--camera", "1,2,3"}, {"--camera", "1,2,3,4,5,6"},
        {"--capture"},        {"--capture", "a.png", "--benchmark", "10"},      {"--benchmark", "-5"},
        // Options the chosen mode would silently ignore.
        {"--frames", "3"}, {"--frame-ms", "10"}, {"--camera", "1,2,3,4,5"}, {"--size", "640x480"},
        {"--benchmark", "5", "--frames", "3"}, {"--benchmark", "5", "--frame-ms", "10"},
        // A capture is a PNG file; sizes are whole and bounded.
        {"--capture", "out.jpg"}, {"--capture", "png"}, {"--capture", "a.png", "--size", "640"},
        {"--capture", "a.png", "--size", "0x480"}, {"--capture", "a.png", "--size", "640x480x3"},
        {"--capture", "a.png", "--size", "99999x480"}, {"--capture", "a.png", "--size", "x480"}};
    // Options and error are new for each row, so a message left by an earlier row cannot satisfy
    // the check that this one gave a reason.
    for (const auto& args : bad) {
        RunOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// Letter case does not matter in the .PNG ending or in the X between width and height. With no
// --size the result is 1024 by 768.
TEST(RunOptions, SizeCameraAndCountsWhereTheyApply) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--capture", "OUT.PNG", "--size", "640x480"}, options, error)) << error;
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    RunOptions bench;
    ASSERT_TRUE(Parse({"--benchmark", "5", "--size=320X200", "--camera", "0,100,0,0,0"}, bench, error)) << error;
    EXPECT_EQ(bench.width, 320);
    EXPECT_EQ(bench.height, 200);
    EXPECT_TRUE(bench.haveCamera);
    RunOptions plain;
    ASSERT_TRUE(Parse({"--show-textures", "--hide-fps"}, plain, error)) << error;
    EXPECT_EQ(plain.width, 1024);
    EXPECT_EQ(plain.height, 768);
}

// Checks which options go together. --capture-every takes two values, the interval and a folder,
// and the folder stays a separate argument even in the "=" spelling.
TEST(RunOptions, ShotsPathsReportsAndRelativeMouseWhereTheyApply) {
    const std::vector<std::vector<std::string>> good = {
        {"--from-shot", "s.png", "--capture", "o.png"},
        {"--record", "f.path"}, {"--record=f.path", "--relative-mouse"}, {"--relative-mouse"},
        {"--replay", "f.path"}, {"--replay", "f.path", "--capture", "o.png", "--size", "320x240"},
        {"--replay", "f.path", "--capture-every", "5", "dir"}, {"--capture-every=2", "dir", "--frames", "10"},
        {"--replay", "f.path", "--benchmark", "100", "--json", "r.json"}, {"--benchmark", "5", "--json=r.json"},
    };
    for (const auto& args : good) {
        RunOptions options;
        std::string error;
        EXPECT_TRUE(Parse(args, options, error)) << args[0] << ": " << error;
        // The parser keeps the arguments as typed, in order and without the program name:
        // "--json=r.json" stays one string.
        EXPECT_EQ(options.arguments, args);
    }
    // --from-shot and --json each need their mode, --capture and --benchmark respectively, while
    // --record and --relative-mouse are refused with either mode. A replay takes neither a frame
    // count nor a camera.
    const std::vector<std::vector<std::string>> bad = {
        {"--from-shot", "s.png"}, {"--from-shot", "s.png", "--benchmark", "5"},
        {"--from-shot", "s.png", "--capture", "o.png", "--camera", "1,2,3,4,5"},
        {"--from-shot", "s.png", "--capture", "o.png", "--size", "64x48"},
        {"--from-shot", "s.png", "--capture", "o.png", "--frames", "3"},
        {"--from-shot", "s.png", "--capture", "o.png", "--show-textures"},
        {"--from-shot", "s.png", "--capture", "o.png", "--replay", "f.path"}, {"--from-shot"},
        {"--record", "f.path", "--capture", "o.png"}, {"--record", "f.path", "--benchmark", "5"},
        {"--record", "f.path", "--replay", "g.path"}, {"--record"},
        {"--replay", "f.path", "--frames", "5", "--capture", "o.png"}, {"--replay", "f.path", "--camera", "1,2,3,4,5"},
        {"--replay", "f.path", "--size", "64x48"},
        {"--capture-every", "0", "dir"}, {"--capture-every", "3"}, {"--capture-every", "3", "dir", "--benchmark", "5"},
        {"--json", "r.json"}, {"--json", "r.json", "--capture", "o.png"},
        {"--relative-mouse", "--capture", "o.png"}, {"--relative-mouse", "--benchmark", "3"},
    };
    for (const auto& args : bad) {
        RunOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << args[0] << " " << (args.size() > 2 ? args[2] : "");
        EXPECT_FALSE(error.empty()) << args[0];
    }
    RunOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--capture-every", "4", "out/seq"}, options, error)) << error;
    // Captures() is true for a sequence into a folder as well, although no --capture file was
    // named.
    EXPECT_TRUE(options.Captures());
    EXPECT_EQ(options.captureEvery, 4);
    EXPECT_EQ(options.captureDir, "out/seq");
}

// Looks for fixed pieces of the help text, so rewording the help or changing the start view means
// changing these strings too.
TEST(RunOptions, HelpNamesTheStartViewAndThePreviewRule) {
    const std::string usage = RunOptionsUsage();
    EXPECT_NE(usage.find("384,257,-383,30,-48"), std::string::npos);
    EXPECT_NE(usage.find("only with the frame-rate counter"), std::string::npos);
    EXPECT_NE(usage.find("--size WxH"), std::string::npos);
    for (const char* option : {"--from-shot", "--record", "--replay", "--capture-every", "--json", "--relative-mouse", "F12",
                               "docs/tour.path"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// The capture mode on the fake platform: N frames on a simulated 1 GHz clock, the last one
// written to the file, then an orderly close with exit status 0.
TEST_F(FrameTest, CaptureRendersNFramesOnTheSimulatedClockAndWritesTheLast) {
    // mkstemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char path[] = "/tmp/waterroom-capture-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // The parser accepts only a .png name, so the capture goes to a second file beside the one
    // mkstemp created.
    std::string capture = std::string(path) + ".png";
    std::string argFrames = "--frames=4";
    std::string argMs = "--frame-ms=20";
    std::string argCapture = "--capture=" + capture;
    char program[] = "waterroom";
    // These pointers lead into the strings above, which must stay alive and unchanged while the
    // app uses them.
    char* argv[] = {program, argCapture.data(), argFrames.data(), argMs.data()};

    CMainApp app;
    app.m_argc = 4;
    app.m_argv = argv;
    ASSERT_TRUE(app.InitInstance());
    // The frame is read before Run, which ends by closing the window.
    auto* mainFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
    // At 1 GHz a tick is one nanosecond, so a 20 ms frame is 20,000,000 ticks. The first frame is
    // drawn at the origin, so four frames advance the clock three times, by 60,000,000 ticks.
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
    // A PNG file begins with the byte 0x89 followed by the letters PNG, so index 1 holds the P.
    EXPECT_EQ(signature[1], 'P');
    // Two files need removing: the picture and the empty file that reserved its name.
    std::remove(capture.c_str());
    std::remove(path);
}

}  // namespace
