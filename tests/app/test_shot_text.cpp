// A shot's text chunks: what ShotText writes comes back exactly, and every bad or missing value
// is refused with its keyword, also from a real file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "app/screenshot.h"

namespace {

// Builds the shot that the tests below share. Its floats mostly have no short decimal form, so
// text written with too few digits would come back with different bits. The two frame records
// differ in position, keys and time step, so that a mix-up of current and previous would show.
Shot Example() {
    Shot shot;
    shot.frame = 7;
    shot.current.position = Vector3{100.125f, -50.3f, -200.0f};
    shot.current.pitch = -20.1f;
    shot.current.yaw = 1234.567f;  // angles are never wrapped
    shot.current.keys = 0b0000101;   // left and forward
    shot.current.step.dt = 1666.6667f;
    // The product is taken in double, because 0.005 is a double, and then rounded once to float:
    // 1666.6667 gives about 8.3333. The round trip compares this field bit for bit, so a product
    // taken in float could miss by the last bit.
    shot.current.step.cameraStep = static_cast<float>(shot.current.step.dt * 0.005);
    shot.current.step.animationTime = 0.18000001f;
    // An odd number of this size cannot pass through a float, whose neighbouring values are 64
    // apart here, so the clock has to stay a whole number all the way.
    shot.current.step.sceneClock = 1048646441;
    // The copy comes after the current record is complete; the lines below change only what should
    // differ. The camera step is worked out again because it follows from the changed time step.
    shot.previous = shot.current;
    shot.previous.position.x = 99.0f;
    shot.previous.keys = 0;
    shot.previous.step.dt = 1234.5677f;
    shot.previous.step.cameraStep = static_cast<float>(shot.previous.step.dt * 0.005);
    // Gives each slot its own value, from 59.99 to about 62.32 in thirds, so a swapped or shifted
    // sample is noticed.
    for (int i = 0; i < 8; ++i) shot.frameRates[i] = 59.99f + static_cast<float>(i) / 3.0f;
    // Replaces the value the loop put in slot 0. Infinity has to survive the round trip here,
    // although it is refused in a camera value.
    shot.frameRates[0] = std::numeric_limits<float>::infinity();  // the first frame's sample
    shot.showFps = true;
    shot.showTextures = true;
    shot.passTimes = "ms main 1.2 render textures 3.4 water 0.5 coronas 0.1 overlay 0.2";
    shot.width = 1280;
    shot.height = 960;
    // A repeating decimal, 1.333..., held as a double and later compared with plain equality.
    shot.aspect = 1024.0 / 768.0;
    shot.windowWidth = 1280;  // letterboxed on a 1280 x 1024 screen
    shot.windowHeight = 1024;
    // Half of the height left over: (1024 - 960) / 2 = 32. The horizontal offset is not set, and
    // is expected to come back as 0.
    shot.viewY = 32;
    shot.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    return shot;
}

// Works on its own copy, so the caller's text stays intact. It changes values only: a keyword that
// is not there adds no chunk, and the text comes back as it was.
PngText With(PngText text, const std::string& keyword, const std::string& value) {
    for (auto& [key, old] : text) {
        if (key == keyword) old = value;
    }
    return text;
}

// Keeps the other chunks in their order. Calls can be nested to leave out several keywords.
PngText Without(PngText text, const std::string& keyword) {
    PngText out;
    for (const auto& chunk : text) {
        if (chunk.first != keyword) out.push_back(chunk);
    }
    return out;
}

// Compares representations, not values: unlike ==, it tells 0 from -0 and accepts a NaN with the
// same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ShotText, ComesBackExactly) {
    const Shot shot = Example();
    Shot back;
    std::string error;
    ASSERT_TRUE(ParseShotText(ShotText(shot), back, error)) << error;
    EXPECT_EQ(back.frame, 7);
    for (const auto* pair : {&shot.current, &shot.previous}) {
        const FrameRecord& r = *pair;
        // The address of the record picks its counterpart, so one loop body checks both records.
        const FrameRecord& b = pair == &shot.current ? back.current : back.previous;
        EXPECT_TRUE(SameBits(b.position.x, r.position.x) && SameBits(b.position.y, r.position.y) &&
                    SameBits(b.position.z, r.position.z));
        EXPECT_TRUE(SameBits(b.pitch, r.pitch) && SameBits(b.yaw, r.yaw));
        EXPECT_EQ(b.keys, r.keys);
        EXPECT_TRUE(SameBits(b.step.dt, r.step.dt)) << b.step.dt << " " << r.step.dt;
        EXPECT_TRUE(SameBits(b.step.cameraStep, r.step.cameraStep));
        EXPECT_TRUE(SameBits(b.step.animationTime, r.step.animationTime));
        EXPECT_EQ(b.step.sceneClock, r.step.sceneClock);
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(SameBits(back.frameRates[i], shot.frameRates[i])) << i;
    EXPECT_TRUE(back.showFps && back.showTextures);
    EXPECT_EQ(back.passTimes, shot.passTimes);
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 960);
    EXPECT_EQ(back.aspect, shot.aspect);
    EXPECT_EQ(back.windowWidth, 1280);
    EXPECT_EQ(back.windowHeight, 1024);
    EXPECT_EQ(back.viewX, 0);
    EXPECT_EQ(back.viewY, 32);
    EXPECT_EQ(back.renderer, shot.renderer);

    // Without the drawable's size and the picture's place in it, the picture was all of it.
    ASSERT_TRUE(ParseShotText(Without(Without(ShotText(shot), "window size"), "view offset"), back, error)) << error;
    // The same Shot still held 1024 and 32 from the first parse, so 960 and 0 also show that the
    // fallback values overwrite old ones.
    EXPECT_EQ(back.windowWidth, 1280);
    EXPECT_EQ(back.windowHeight, 960);
    EXPECT_EQ(back.viewY, 0);

    // The first frame has no frame before it: nothing "previous" is written or needed.
    Shot first = Example();
    first.frame = 1;
    const PngText text = ShotText(first);
    // A search with rfind from position 0 can only match at the very start, so 0 means that the
    // keyword begins with the prefix.
    for (const auto& chunk : text) EXPECT_NE(chunk.first.rfind("previous ", 0), 0u) << chunk.first;
    EXPECT_TRUE(ParseShotText(text, back, error)) << error;
}

TEST(ShotText, RefusesBadAndMissingValuesNamingThem) {
    const PngText good = ShotText(Example());
    struct Case {
        const char* keyword;
        const char* value;  // null: the chunk is left out
    };
    // Each row spoils one chunk of an otherwise good text. The view offsets are judged against the
    // example's sizes: a 1280 x 960 picture in a 1280 x 1024 drawable leaves 0 x 64 to spare, so
    // "0 65" and "1 32" are each one pixel too far.
    const Case cases[] = {
        {"waterroom shot", nullptr}, {"waterroom shot", "2"},
        {"frame", "0"}, {"frame", "7.5"}, {"frame", "99999999999"},
        {"camera", "1 2 three 4 5 6"}, {"camera", "1 2 3 4 5"}, {"camera", "1 2 3 4 5 6 7"},
        {"camera", "1 2 inf 4 5 6"}, {"camera", " 1 2 3 4 5 6"}, {"camera", nullptr},
        {"keys", "sideways"}, {"keys", "left++up"}, {"keys", ""},
        {"time step ms", "-1"}, {"time step ms", "nan"}, {"time step ms", "2000000"},
        {"animation time", "x"}, {"scene clock", "-5"}, {"scene clock", "12e3"},
        {"previous camera", nullptr}, {"previous time step ms", "abc"},
        {"frame rates", "1 2 3"}, {"frame rates", "1 2 3 4 5 6 7 nan"}, {"frame rates", "1 2 3 4 5 6 7 8 9"},
        {"counter", "yes"}, {"previews", nullptr}, {"pass times", "ms\nmain"},
        {"size", "0x10"}, {"size", "99999x1"}, {"size", "640"}, {"size", "640x480x2"},
        {"aspect", "inf"}, {"aspect", "0"}, {"aspect", "1.3x"},
        {"window size", "1280"}, {"view offset", "0 65"}, {"view offset", "1 32"}, {"view offset", "0"},
        {"view offset", "-1 0"},
    };
    for (const Case& c : cases) {
        // The test is on the pointer, so an empty string is still a value: the empty "keys" row
        // writes an empty chunk and does not remove it.
        const PngText text = c.value ? With(good, c.keyword, c.value) : Without(good, c.keyword);
        // The shot and the message are new for every row, so a keyword left from an earlier
        // refusal cannot satisfy the check below.
        Shot shot;
        std::string error;
        EXPECT_FALSE(ParseShotText(text, shot, error)) << c.keyword << " = " << (c.value ? c.value : "(none)");
        EXPECT_NE(error.find(c.keyword), std::string::npos) << c.keyword << ": " << error;
    }
}

TEST(ShotText, ReadsTheChunksOfARealFileAndBoundsThem) {
    // A writable array, because mkstemp puts the final name in place of the X's.
    char name[] = "/tmp/waterroom-shot-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    // This is a second file beside the one mkstemp made, which only reserves the name; both are
    // removed at the end.
    const std::string path = std::string(name) + ".png";
    const unsigned char pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const PngText text = ShotText(Example());
    ASSERT_EQ(WritePNG(path.c_str(), pixels, 2, 2, 3, false, &text), 0);
    Shot shot;
    std::string error;
    ASSERT_TRUE(ReadShot(path, shot, error)) << error;
    EXPECT_EQ(shot.frame, 7);
    EXPECT_EQ(shot.current.keys, 0b0000101u);

    // A chunk far larger than any shot needs is not taken: the shot lacks it, and says so.
    const PngText huge = With(text, "camera", std::string(200000, '1'));
    ASSERT_EQ(WritePNG(path.c_str(), pixels, 2, 2, 3, false, &huge), 0);
    EXPECT_FALSE(ReadShot(path, shot, error));
    EXPECT_NE(error.find("camera"), std::string::npos) << error;
    std::remove(path.c_str());
    std::remove(name);
}

}  // namespace
