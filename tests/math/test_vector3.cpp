// Vector3 operations, FastInvSqrt's error bound and the signed-component texel encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "math/vector3.h"

namespace {

void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

}  // namespace

TEST(Vector3, IsThreeContiguousFloats) {
    const Vector3 corners[2] = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
    float flat[6];
    std::memcpy(flat, corners, sizeof flat);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(flat[i], static_cast<float>(i + 1));
}

TEST(Vector3, ArithmeticLeavesOperandsAndGivesComponentwiseResults) {
    const Vector3 a{1.0f, -2.0f, 3.0f};
    const Vector3 b{0.5f, 4.0f, -1.0f};
    ExpectVector(a + b, 1.5f, 2.0f, 2.0f);
    ExpectVector(a - b, 0.5f, -6.0f, 4.0f);
    ExpectVector(-a, -1.0f, 2.0f, -3.0f);
    ExpectVector(2.0f * a, 2.0f, -4.0f, 6.0f);
    ExpectVector(a * 2.0f, 2.0f, -4.0f, 6.0f);
    ExpectVector(a / 4.0f, 0.25f, -0.5f, 0.75f);
    EXPECT_FLOAT_EQ(Dot(a, b), 0.5f - 8.0f - 3.0f);
    EXPECT_FLOAT_EQ(LengthSquared(a), 14.0f);
    EXPECT_FLOAT_EQ(Length(Vector3{3.0f, 4.0f, 12.0f}), 13.0f);
    EXPECT_FLOAT_EQ(Distance(Vector3{1.0f, 1.0f, 1.0f}, Vector3{4.0f, 5.0f, 1.0f}), 5.0f);
    EXPECT_FLOAT_EQ(Square(-3.0f), 9.0f);
    ExpectVector(a, 1.0f, -2.0f, 3.0f);
}

TEST(Vector3, DivisionIsThreeQuotientsNotOneReciprocal) {
    // 1/3 * 3 rounds differently from 3/3 for some values; v / s must give the true quotients.
    const Vector3 v{3.0f, 10.0f, 49.0f};
    const Vector3 q = v / 3.0f;
    EXPECT_EQ(q.x, 3.0f / 3.0f);
    EXPECT_EQ(q.y, 10.0f / 3.0f);
    EXPECT_EQ(q.z, 49.0f / 3.0f);
}

TEST(Vector3, CrossFollowsTheOperandOrder) {
    const Vector3 x{1.0f, 0.0f, 0.0f};
    const Vector3 y{0.0f, 1.0f, 0.0f};
    ExpectVector(Cross(x, y), 0.0f, 0.0f, 1.0f);
    ExpectVector(Cross(y, x), 0.0f, 0.0f, -1.0f);
    ExpectVector(Cross(Vector3{2.0f, 3.0f, 4.0f}, Vector3{5.0f, 6.0f, 7.0f}), -3.0f, 6.0f, -3.0f);
}

TEST(Vector3, NormalizeIsExactAndFastNormalizeSlightlyShort) {
    Vector3 exact{3.0f, 0.0f, 4.0f};
    exact.Normalize();
    ExpectVector(exact, 0.6f, 0.0f, 0.8f);

    Vector3 fast{3.0f, 0.0f, 4.0f};
    fast.FastNormalize();
    const float length = Length(fast);
    EXPECT_LE(length, 1.0f);
    EXPECT_GT(length, 1.0f - 0.0018f);
    EXPECT_FLOAT_EQ(fast.x / fast.z, 0.75f);  // the direction is kept
}

TEST(FastInvSqrt, PinnedFiguresAreSlightlyBelowTheExactValue) {
    EXPECT_NEAR(FastInvSqrt(1.0f), 0.99831f, 0.00001f);
    EXPECT_NEAR(FastInvSqrt(4.0f), 0.49915f, 0.00001f);
    EXPECT_LT(FastInvSqrt(1.0f), 1.0f);
    EXPECT_LT(FastInvSqrt(4.0f), 0.5f);
    // Four times the argument gives exactly half: the trick only moves the exponent.
    EXPECT_EQ(FastInvSqrt(4.0f), FastInvSqrt(1.0f) / 2.0f);
    EXPECT_EQ(FastInvSqrt(12.0f), FastInvSqrt(3.0f) / 2.0f);
}

TEST(FastInvSqrt, BitForBitOnATable) {
    // Worked out apart from this program from the recipe (the bits of x halved and subtracted from 0x5F3759DF,
    // then y (1.5 - 0.5 x y y) in single precision, left to right). Another magic constant or a
    // second Newton step fails every line.
    struct Case {
        float x;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {1.0f, 0x3F7F910Fu},   {2.0f, 0x3F34F95Eu},   {3.0f, 0x3F13AC3Cu},     {0.25f, 0x3FFF910Fu},
        {10.0f, 0x3EA1A191u},  {100.0f, 0x3DCC7B79u}, {65536.0f, 0x3B7F910Fu}, {0.01f, 0x411FB869u},
        {12345.0f, 0x3C13569Du}, {1e-6f, 0x4479CD78u},
    };
    for (const Case& c : cases) {
        const float y = FastInvSqrt(c.x);
        std::uint32_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        EXPECT_EQ(bits, c.bits) << c.x << " gave " << y;
    }
}

TEST(FastInvSqrt, NeverAboveBeyondRoundingAndAtMostAbout0Point18PercentBelow) {
    // In exact arithmetic one Newton step from this guess never overshoots; in float the last
    // rounding can land one unit in the last place above 1/sqrt(x) where the guess was nearly exact.
    // The error pattern repeats with every factor of 4, so [1, 4) covers it; a few far magnitudes
    // check the exponent handling.
    const double ulp = std::ldexp(1.0, -23);
    double worst = 0.0;
    for (float x = 1.0f; x < 4.0f; x = std::nextafter(x, 5.0f) + 1e-5f) {
        const double exact = 1.0 / std::sqrt(static_cast<double>(x));
        const double y = FastInvSqrt(x);
        ASSERT_LE(y, exact * (1.0 + ulp)) << x;
        worst = std::fmax(worst, (exact - y) / exact);
    }
    EXPECT_LT(worst, 0.0018);
    EXPECT_GT(worst, 0.0017);  // the bound is the real one, not a loose guess
    for (float x : {1e-30f, 3.5e-12f, 0.01f, 7.0e8f, 1e30f}) {
        const double exact = 1.0 / std::sqrt(static_cast<double>(x));
        const double y = FastInvSqrt(x);
        EXPECT_LE(y, exact * (1.0 + ulp)) << x;
        EXPECT_LT((exact - y) / exact, 0.0018) << x;
    }
}

TEST(FastInvSqrt, AnyInputIsDefinedBehaviour) {
    // Callers never pass these; the sanitizer build checks that nothing here is undefined.
    for (float x : {0.0f, -0.0f, -1.0f, -1e30f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()}) {
        (void)FastInvSqrt(x);
    }
    EXPECT_TRUE(std::isnan(FastInvSqrt(std::numeric_limits<float>::quiet_NaN())));
}

TEST(DirectionToRGB, EncodesSignedComponentsAsTruncatedBytes) {
    struct Case {
        float x, y, z;
        std::uint32_t texel;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, Rgb(127, 127, 127)},  // 127.5 truncated, not 128
        {1.0f, 0.0f, 0.0f, Rgb(255, 127, 127)},
        {-1.0f, 0.0f, 0.0f, Rgb(0, 127, 127)},
        {0.0f, 1.0f, 0.0f, Rgb(127, 255, 127)},
        {0.0f, 0.0f, -1.0f, Rgb(127, 127, 0)},
        {2.0f, 0.0f, 0.0f, Rgb(255, 127, 127)},   // longer than 1: scaled to unit length first
        {0.5f, 0.0f, 0.0f, Rgb(191, 127, 127)},   // shorter: encoded as it is
        {0.28f, 0.96f, 0.0f, Rgb(163, 249, 127)},  // unit length
        {0.0f, -12.0f, 5.0f, Rgb(127, 9, 176)},    // (0, -12/13, 5/13)
        {1e30f, 0.0f, 0.0f, Rgb(255, 127, 127)},  // the sum of squares overflows a float
        {-3e38f, 0.0f, 0.0f, Rgb(0, 127, 127)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionToRGB(c.x, c.y, c.z), c.texel) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(DirectionToRGB, LittleEndianBytesAreRedGreenBlueZero) {
    const std::uint32_t texel = DirectionToRGB(0.5f, -0.5f, 1e-3f);
    unsigned char bytes[4];
    std::memcpy(bytes, &texel, 4);
    EXPECT_EQ(bytes[0], 191);
    EXPECT_EQ(bytes[1], 63);
    EXPECT_EQ(bytes[2], 127);
    EXPECT_EQ(bytes[3], 0);
}

TEST(SignedComponentToByte, ClampsOutOfRangeAndNonFiniteComponents) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float c;
        int byte;
    };
    const Case cases[] = {{-1.0f, 0},   {0.0f, 127}, {1.0f, 255},  {0.5f, 191}, {-0.5f, 63},
                          {1.5f, 255},  {-2.0f, 0},  {inf, 255},   {-inf, 0},   {nan, 0},
                          {-0.999f, 0}, {0.9999f, 254}};
    for (const Case& c : cases) EXPECT_EQ(SignedComponentToByte(c.c), c.byte) << c.c;
    // A NaN direction must not reach the integer conversion either.
    EXPECT_EQ(DirectionToRGB(nan, 0.0f, 0.0f), Rgb(0, 127, 127));
}
