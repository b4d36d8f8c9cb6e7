// The scene's own rules, given their inputs directly: which group and sprites each pass's view
// draws for a camera height, and where one frame's keys move the camera.
#include <gtest/gtest.h>

#include "scene/camera.h"
#include "scene/view.h"

namespace {

TEST(SceneViews, EachViewDrawsTheGroupAndSpritesOfItsSideOfTheWater) {
    // The contents do not matter: the views keep a pointer, and the check further down compares
    // addresses. The array has to outlive the views for that reason.
    const float projection[16] = {};
    struct Case {
        float cameraY;
        bool windowUpper, windowUnderwater;
        bool refractionUpper, refractionSprites, reflectionUpper, reflectionSprites;
    };
    // Refraction looks at the other side of the water from the camera, reflection at the same
    // side. Height 0 follows neither rule for the upper group, since both tests are strict: above
    // 0 for the reflection, below 0 for the refraction. The case at -0.001 shows that the switch
    // comes right below the surface.
    const Case cases[] = {
        {257, true, false, false, false, true, true},
        {0, false, false, false, false, false, true},  // on the water: the lower group, sprites only in the mirror
        {-0.001f, false, true, true, true, false, false},
        {-70, false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        const scene::CameraPose camera{{10, c.cameraY, 20}, 30, -48, 0};
        const scene::View refraction = scene::RefractionView(projection, camera);
        const scene::View reflection = scene::ReflectionView(projection, camera);
        scene::View window = scene::WindowView(1.5, camera);
        // The window's group is set from a height in a step of its own, whereas the two texture
        // views take it from the pose they are built with.
        scene::SetWindowGroup(window, c.cameraY);
        EXPECT_EQ(window.upperGroup, c.windowUpper) << "camera y " << c.cameraY;
        EXPECT_EQ(window.underwater, c.windowUnderwater) << "camera y " << c.cameraY;
        EXPECT_TRUE(window.projection == nullptr && !window.mirrored) << "the window's own perspective";
        EXPECT_EQ(refraction.upperGroup, c.refractionUpper) << "camera y " << c.cameraY;
        EXPECT_EQ(refraction.sprites, c.refractionSprites) << "camera y " << c.cameraY;
        EXPECT_EQ(reflection.upperGroup, c.reflectionUpper) << "camera y " << c.cameraY;
        EXPECT_EQ(reflection.sprites, c.reflectionSprites) << "camera y " << c.cameraY;
        EXPECT_FALSE(refraction.mirrored);
        EXPECT_TRUE(reflection.mirrored);
        EXPECT_FALSE(refraction.underwater || reflection.underwater) << "neither texture is tinted";
        EXPECT_EQ(reflection.projection, projection);
    }
    scene::View mirrored;
    mirrored.mirrored = true;
    // Mirroring in the plane y = 0 only changes the sign of y, so the components can be compared
    // exactly.
    const Vector3 up = scene::SpriteUp(mirrored, Vector3{0.1f, 0.9f, -0.3f});
    EXPECT_EQ(up.x, 0.1f);
    EXPECT_EQ(up.y, -0.9f);
    EXPECT_EQ(up.z, -0.3f);
}

TEST(SceneCamera, EachKeyMovesAlongItsAxisOfTheBasis) {
    // A basis with no two axes alike, so that a key moving along the wrong one shows.
    const scene::CameraBasis basis{{0.6f, 0, 0.8f}, {0, 1, 0}, {-0.8f, 0, 0.6f}};
    const Vector3 start{100, 50, -20};
    struct Case {
        const char* keys;
        // Filled by position in the table: left, right, forward, backward, down, up.
        scene::CameraKeys held;
        Vector3 direction;
    };
    // Held keys are summed and then normalised. Left and forward give (-0.6 + 0.8, 0, -0.8 - 0.6)
    // = (0.2, 0, -1.4), whose length is the square root of 2. Opposite keys sum to zero, which has
    // no direction and must leave the camera in place instead of dividing by a length of 0.
    const Case cases[] = {
        {"left", {true, false, false, false, false, false}, {-0.6f, 0, -0.8f}},
        {"right", {false, true, false, false, false, false}, {0.6f, 0, 0.8f}},
        {"forward", {false, false, true, false, false, false}, {0.8f, 0, -0.6f}},
        {"backward", {false, false, false, true, false, false}, {-0.8f, 0, 0.6f}},
        {"down", {false, false, false, false, true, false}, {0, -1, 0}},
        {"up", {false, false, false, false, false, true}, {0, 1, 0}},
        {"left and forward", {true, false, true, false, false, false}, {0.2f / 1.4142135f, 0, -1.4f / 1.4142135f}},
        {"left and right", {true, true, false, false, false, false}, {0, 0, 0}},
        {"none", {false, false, false, false, false, false}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The last argument is the distance to cover, 10 units: left takes the camera from (100,
        // 50, -20) to (94, 50, -28).
        const Vector3 moved = scene::StepCamera(start, c.held, basis, 10);
        EXPECT_NEAR(moved.x, start.x + 10 * c.direction.x, 1e-4) << c.keys;
        EXPECT_NEAR(moved.y, start.y + 10 * c.direction.y, 1e-4) << c.keys;
        EXPECT_NEAR(moved.z, start.z + 10 * c.direction.z, 1e-4) << c.keys;
    }
}

}  // namespace
