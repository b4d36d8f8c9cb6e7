// Recorded camera paths: the text format, refusals with the line at fault, and a flight
// recorded from scripted input on the fake platform that replays to the same camera, bit for bit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/input_recording.h"
#include "app/run_modes.h"
#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"

namespace {

// mkstemp picks a name not in use and creates the file. The file is closed and removed again,
// because only the name is wanted: with the suffix added, it names a file that the test itself
// will write.
std::string TempName(const char* suffix) {
    char name[] = "/tmp/waterroom-path-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    std::remove(name);
    return std::string(name) + suffix;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; here they differ, while a NaN matches a NaN
// with the same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The text mixes CRLF and LF line ends, a comment, blank lines and stray spaces around a frame.
// None of these may count as a frame, so exactly three remain.
TEST(CameraPath, ReadsFramesKeysAndMotions) {
    CameraPath path;
    std::string error;
    ASSERT_TRUE(ParseCameraPath("waterroom path 1\r\n# a comment\r\n\nstart 1 2 -3.5 30 -48\n0 -\n"
                                "16.6666667 forward+left 5,-2 -3,0\n  10   reset  \n",
                                path, error))
        << error;
    EXPECT_EQ(path.start.position.z, -3.5f);
    EXPECT_EQ(path.start.yaw, -48.0f);
    ASSERT_EQ(path.frames.size(), 3u);
    EXPECT_EQ(path.frames[0].dt, 0.0f);
    // The file gives milliseconds and dt counts hundredths of one, so 16.6666667 becomes about
    // 1666.67. The product is taken in double and rounded once to float, and the comparison is
    // exact, so the parser has to round the same way.
    EXPECT_EQ(path.frames[1].dt, static_cast<float>(16.6666667 * 100.0));
    // KeyNames lists the keys in its own order, not the file's: forward+left comes back as
    // left+forward.
    EXPECT_EQ(KeyNames(path.frames[1].keys), "left+forward");
    ASSERT_EQ(path.frames[1].motions.size(), 2u);
    EXPECT_EQ(path.frames[1].motions[0], std::make_pair(5, -2));
    EXPECT_EQ(path.frames[1].motions[1], std::make_pair(-3, 0));
    EXPECT_EQ(KeyNames(path.frames[2].keys), "reset");
}

TEST(CameraPath, RefusesBadFilesNamingTheLine) {
    const std::string head = "waterroom path 1\nstart 0 0 0 0 0\n";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty file"},
        {"waterroom path 2\n", "line 1: not a camera path"},
        {"waterroom path 1\n16.7 forward\n", "line 2: expected \"start"},
        {"waterroom path 1\nstart 0 0 0 0\n", "line 2: expected \"start"},
        {"waterroom path 1\nstart 0 0 nan 0 0\n", "line 2: expected \"start"},
        {head, "no frames"},
        {head + "16.7\n", "line 3: expected"},
        {head + "16.7 forward\n-1 -\n", "line 4: bad time step"},
        {head + "1e7 -\n", "line 3: bad time step"},
        {head + "16.7 sideways\n", "line 3: bad keys"},
        {head + "16.7 - 5\n", "line 3: bad motion"},
        {head + "16.7 - 5,x\n", "line 3: bad motion"},
        {head + "16.7 - 99999,0\n", "line 3: bad motion"},
        {head + "16.7 - " + std::string(70000, '1') + "\n", "line 3: longer than"},
    };
    // Only a part of the message is matched, so the wording after the given reason is free to
    // change. Path and error are new for each case, so nothing carries over from the one before.
    for (const auto& c : cases) {
        CameraPath path;
        std::string error;
        EXPECT_FALSE(ParseCameraPath(c.text, path, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\", got: " << error;
    }
    CameraPath path;
    std::string error;
    EXPECT_FALSE(ReadCameraPath("/no/such/dir/x.path", path, error));
    // A file that cannot be opened has no line to name: the message is the system's own text,
    // compared whole.
    EXPECT_EQ(error, "No such file or directory");
}

// A flight on the fake platform's moving clock, with keys and mouse look from scripted input,
// recorded; then replayed twice in captures. Each replay ends at the recorded flight's camera.
class CameraPathFlight : public FrameTest {
protected:
    struct Camera {
        Vector3 position;
        float pitch, yaw;
    };
    // Reads through the frame, so it has to be called before Close, which sets the pointer to
    // null.
    Camera CameraNow() const { return Camera{frame->m_cameraPos, frame->m_cameraPitch, frame->m_cameraYaw}; }

    static void ExpectSame(const Camera& a, const Camera& b) {
        EXPECT_TRUE(SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y) &&
                    SameBits(a.position.z, b.position.z))
            << a.position.x << " " << a.position.y << " " << a.position.z << " vs " << b.position.x << " "
            << b.position.y << " " << b.position.z;
        EXPECT_TRUE(SameBits(a.pitch, b.pitch) && SameBits(a.yaw, b.yaw)) << a.pitch << " " << a.yaw;
    }

    // Starts from a fresh platform, GL and frame, so the earlier window must already be closed. No
    // messages are dispatched between the steps, which leaves the path file to move the camera.
    // The camera is read before Close, since the frame is gone after it.
    Camera Replay(const std::string& pathFile, const std::string& capture, int frames) {
        fake::Reset();
        SetUp();
        MakeFrame();
        RunOptions options;
        options.replayPath = pathFile;
        options.capturePath = capture;
        FrameDriver driver(options, 0);
        EXPECT_TRUE(driver.Prepare(*frame));
        for (int i = 0; i < frames; ++i) driver.Step(*frame);
        const Camera camera = CameraNow();
        Close();
        return camera;
    }
};

TEST_F(CameraPathFlight, ReplaysToTheRecordedCamera) {
    const std::string pathFile = TempName(".path");
    fake::SetTimeStamp(5000000000ull, 3333331);  // an uneven clock: every frame time differs
    MakeFrame();
    fake::QueueKeyDown(VK_UP, false, false, 2);
    // Mouse positions are offsets from (512, 384), the middle of the 1024 by 768 screen: this one
    // moves 7 right and 4 up.
    fake::QueueInput(WM_MOUSEMOVE, 0, MAKELPARAM(512 + 7, 384 - 4), 3);
    fake::QueueInput(WM_MOUSEMOVE, 0, MAKELPARAM(512, 384), 3);  // the warp's own message
    fake::QueueKeyDown(VK_LEFT, false, false, 5);
    fake::QueueInput(WM_MOUSEMOVE, 0, MAKELPARAM(512 - 20, 384 + 1), 6);
    fake::QueueKeyUp(VK_UP, false, 8);
    fake::QueueKeyUp(VK_LEFT, false, 9);
    RunOptions options;
    options.recordPath = pathFile;
    Camera recorded{};
    {
        // The driver has its own scope because the recording is read back below; `recorded` is
        // declared outside it to outlast the driver.
        FrameDriver driver(options, 0);
        ASSERT_TRUE(driver.Prepare(*frame));
        for (int i = 0; i < 12; ++i) {
            // Input is dispatched before the step, so that the step of the same frame can use it.
            // Twelve rounds give the twelve frames expected in the file.
            DispatchPending();
            driver.Step(*frame);
        }
        recorded = CameraNow();
    }  // the driver closes the file
    Close();
    CameraPath path;
    std::string error;
    ASSERT_TRUE(ReadCameraPath(pathFile, path, error)) << error;
    ASSERT_EQ(path.frames.size(), 12u);
    // Shows that the flight really turned and moved; with a camera that stayed still, the replays
    // could match without replaying anything.
    EXPECT_NE(recorded.yaw, -48.0f);
    EXPECT_NE(recorded.position.x, 384.0f);

    const std::string capture = TempName(".png");
    ExpectSame(Replay(pathFile, capture, 12), recorded);
    // The second replay starts after a complete first one, so any state that one left behind in
    // the process would show as a different camera.
    ExpectSame(Replay(pathFile, capture, 12), recorded);
    std::remove(pathFile.c_str());
    std::remove(capture.c_str());
}

}  // namespace
