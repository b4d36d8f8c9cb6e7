// Noise tables and seeding, the noise functions against a plain reference of the lattice formulas,
// their lattice zeros, period and behaviour on extreme input, turbulence, bias, gain, and the two
// texture generators (time rule, texel contents).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "math/noise.h"

namespace {

// Every test starts from the process's initial state (zero tables, generators never refreshed) and
// leaves it so.
class NoiseTest : public ::testing::Test {
protected:
    void SetUp() override { ResetNoiseForTesting(); }
    void TearDown() override { ResetNoiseForTesting(); }
};

// GetNoiseTables returns a reference to the live tables, which the next InitNoise refills in
// place, so comparing two seeds needs a copy taken in between. It sits on the heap because each
// table has over 8000 rows.
std::unique_ptr<NoiseTables> CopyTables() {
    auto copy = std::make_unique<NoiseTables>();
    std::memcpy(copy.get(), &GetNoiseTables(), sizeof(NoiseTables));
    return copy;
}

// Compares bytes rather than floats, so 0.0 and -0.0 count as different.
bool SameTables(const NoiseTables& a, const NoiseTables& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- A plain reference of the lattice formulas: offset in double, truncation, float sums. ---

struct RefAxis {
    // b0 and b1 are the lattice points on either side, wrapped to 0-255; r0 and r1 are the signed
    // distances from them, with r1 always r0 - 1.
    int b0, b1;
    float r0, r1;
};

// Example: v = -0.3 gives t = 4095.7, k = 4095, b0 = 255, b1 = 0, r0 = 0.7, r1 = -0.3. The cast
// truncates toward zero, so below -4096 r0 turns negative: v = -4096.5 gives t = -0.5, k = 0, b0 =
// 0, r0 = -0.5, r1 = -1.5.
RefAxis RefSetup(float v) {
    // The sum has to be made in double: a float near 4096 has steps of about 0.0005, so adding
    // 4096 to 1e-5f would lose the fraction.
    const double t = static_cast<double>(v) + 4096.0;
    const long long k = static_cast<long long>(t);  // callers keep |t| < 2^63
    RefAxis a;
    a.b0 = static_cast<int>(k & 255);
    a.b1 = (a.b0 + 1) & 255;
    a.r0 = static_cast<float>(t - static_cast<double>(k));
    a.r1 = a.r0 - 1.0f;
    return a;
}

// The smoothing weight is 0 at r = 0 and 1 at r = 1, with zero slope at both ends, so neighbouring
// cells join without a crease. For r = 0.25 it is 0.0625 * 2.5 = 0.15625.
float RefS(float r) { return r * r * (3.0f - 2.0f * r); }
float RefLerp(float s, float a, float b) { return a + s * (b - a); }

float RefNoise1(float x) {
    const NoiseTables& t = GetNoiseTables();
    const RefAxis a = RefSetup(x);
    // Each end contributes its gradient times the signed distance to it, and the weight blends the
    // two. At a lattice point r0 and the weight are both 0, so the result is 0.
    return RefLerp(RefS(a.r0), a.r0 * t.g1[t.p[a.b0]], a.r1 * t.g1[t.p[a.b1]]);
}

float RefNoise2(float x, float y) {
    const NoiseTables& t = GetNoiseTables();
    const RefAxis ax = RefSetup(x), ay = RefSetup(y);
    // The corner index is built by hashing x, adding the y index and hashing again. The sum can
    // reach 4095 + 255 = 4350, past the 4096 distinct entries, which is why the tables repeat
    // their start in the top half.
    const int i = t.p[ax.b0], j = t.p[ax.b1];
    const int b00 = t.p[i + ay.b0], b10 = t.p[j + ay.b0], b01 = t.p[i + ay.b1], b11 = t.p[j + ay.b1];
    auto at = [&](int q, float a, float b) { return a * t.g2[q][0] + b * t.g2[q][1]; };
    const float sx = RefS(ax.r0), sy = RefS(ay.r0);
    const float a = RefLerp(sx, at(b00, ax.r0, ay.r0), at(b10, ax.r1, ay.r0));
    const float b = RefLerp(sx, at(b01, ax.r0, ay.r1), at(b11, ax.r1, ay.r1));
    return RefLerp(sy, a, b);
}

float RefNoise3(float x, float y, float z) {
    const NoiseTables& t = GetNoiseTables();
    const RefAxis ax = RefSetup(x), ay = RefSetup(y), az = RefSetup(z);
    const int i = t.p[ax.b0], j = t.p[ax.b1];
    const int b00 = t.p[i + ay.b0], b10 = t.p[j + ay.b0], b01 = t.p[i + ay.b1], b11 = t.p[j + ay.b1];
    auto at = [&](int q, float a, float b, float c) { return a * t.g3[q][0] + b * t.g3[q][1] + c * t.g3[q][2]; };
    const float sx = RefS(ax.r0), sy = RefS(ay.r0), sz = RefS(az.r0);
    // The z index is added after the last hash and used directly as a gradient row, with no third
    // lookup in p. First comes the face at az.b0, blended over x and then y into c; then the face
    // at az.b1 into d.
    float u = at(b00 + az.b0, ax.r0, ay.r0, az.r0), v = at(b10 + az.b0, ax.r1, ay.r0, az.r0);
    float a = RefLerp(sx, u, v);
    u = at(b01 + az.b0, ax.r0, ay.r1, az.r0), v = at(b11 + az.b0, ax.r1, ay.r1, az.r0);
    float b = RefLerp(sx, u, v);
    const float c = RefLerp(sy, a, b);
    u = at(b00 + az.b1, ax.r0, ay.r0, az.r1), v = at(b10 + az.b1, ax.r1, ay.r0, az.r1);
    a = RefLerp(sx, u, v);
    u = at(b01 + az.b1, ax.r0, ay.r1, az.r1), v = at(b11 + az.b1, ax.r1, ay.r1, az.r1);
    b = RefLerp(sx, u, v);
    const float d = RefLerp(sy, a, b);
    return RefLerp(sz, c, d);
}

// Deterministic coordinates: multiples of 1/1024 (so that v + 256 is exact) in -range..range.
struct Points {
    // The state wraps modulo 2^32, so a fresh Points yields the same sequence on every run.
    std::uint32_t s = 2024;
    float Next(int range) {
        s = s * 1664525u + 1013904223u;
        // The shift drops the low bits, which repeat soonest in a generator of this kind. The + 1
        // makes both ends reachable: a range of 700 gives steps 0 to 1433600, hence -700 to 700.
        const int steps = static_cast<int>((s >> 4) % static_cast<std::uint32_t>(2 * range * 1024 + 1));
        return static_cast<float>(steps - range * 1024) / 1024.0f;
    }
};

float Noise3At(float x, float y, float z) {
    const float v[3] = {x, y, z};
    return Noise3(v);
}

float Noise2At(float x, float y) {
    const float v[2] = {x, y};
    return Noise2(v);
}

}  // namespace

// --- Tables and seeds ---

TEST_F(NoiseTest, TablesAreZeroAndNoiseIsZeroBeforeInit) {
    // With every gradient zero each corner contributes 0, so even these coordinates, which lie off
    // the lattice, must give 0.
    const NoiseTables zero{};
    EXPECT_TRUE(SameTables(GetNoiseTables(), zero));
    EXPECT_EQ(Noise1(0.37f), 0.0f);
    EXPECT_EQ(Noise2At(0.37f, 12.9f), 0.0f);
    EXPECT_EQ(Noise3At(0.37f, 12.9f, -5.25f), 0.0f);
}

TEST_F(NoiseTest, InitFillsPermutationGradientsAndRepeatedTopHalf) {
    InitNoise(0);
    const NoiseTables& t = GetNoiseTables();
    // 4096 values, all in range and none repeated, means each one occurs exactly once. The range
    // checks are ASSERTs because the value is then used as an index into seen.
    std::vector<bool> seen(NOISE_TABLE_SIZE, false);
    for (int i = 0; i < NOISE_TABLE_SIZE; ++i) {
        ASSERT_GE(t.p[i], 0);
        ASSERT_LT(t.p[i], NOISE_TABLE_SIZE);
        EXPECT_FALSE(seen[t.p[i]]) << "P repeats " << t.p[i];
        seen[t.p[i]] = true;

        EXPECT_GE(t.g1[i], -1.0f);
        // A draw is (0 to 8191) - 4096 over 4096, so the top value is 4095 / 4096 and 1 itself is
        // not reached.
        EXPECT_LE(t.g1[i], 1.0f - 1.0f / 4096.0f);
        EXPECT_EQ(t.g1[i] * 4096.0f, std::floor(t.g1[i] * 4096.0f));  // a multiple of 1/4096
        EXPECT_NEAR(std::hypot(t.g2[i][0], t.g2[i][1]), 1.0, 1e-6) << i;
        EXPECT_NEAR(std::sqrt(t.g3[i][0] * t.g3[i][0] + t.g3[i][1] * t.g3[i][1] + t.g3[i][2] * t.g3[i][2]), 1.0,
                    1e-6)
            << i;
        // The lattice formulas read three components of a row; the fourth must stay 0.
        EXPECT_EQ(t.g3[i][3], 0.0f);
    }
    // The lattice sums index past 4095, up to 4350, so entry 4096 + i has to equal entry i. The
    // loop also covers the two extra entries at the end, 8192 and 8193.
    for (int i = 0; i < NOISE_TABLE_SIZE + 2; ++i) {
        const int top = NOISE_TABLE_SIZE + i;
        ASSERT_EQ(t.p[top], t.p[i]) << i;
        ASSERT_EQ(t.g1[top], t.g1[i]) << i;
        ASSERT_EQ(std::memcmp(t.g2[top], t.g2[i], sizeof t.g2[i]), 0) << i;
        ASSERT_EQ(std::memcmp(t.g3[top], t.g3[i], sizeof t.g3[i]), 0) << i;
    }
}

TEST_F(NoiseTest, InitDrawsRandomNumbersInTheDescribedOrder) {
    // Per entry: one draw for G1, two for G2, three for G3; then 4095 draws for the shuffle.
    const std::int32_t seed = 77;
    InitNoise(seed);
    const NoiseTables& t = GetNoiseTables();
    std::srand(static_cast<unsigned>(seed));
    // Replays the generator's own arithmetic. Every call advances rand, so the calls below must
    // keep the order G1, G2, G3 within an entry.
    auto draw = [] { return static_cast<float>(std::rand() % 8192 - 4096) / 4096.0f; };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.g1[i], draw()) << i;
        // Declarators in one declaration are initialised left to right, so gx takes the earlier
        // draw. As arguments of a single call their order would not be fixed.
        const float gx = draw(), gy = draw();
        const float l2 = std::sqrt(gx * gx + gy * gy);
        EXPECT_FLOAT_EQ(t.g2[i][0], gx / l2);
        EXPECT_FLOAT_EQ(t.g2[i][1], gy / l2);
        const float hx = draw(), hy = draw(), hz = draw();
        const float l3 = std::sqrt(hx * hx + hy * hy + hz * hz);
        EXPECT_FLOAT_EQ(t.g3[i][0], hx / l3);
        EXPECT_FLOAT_EQ(t.g3[i][1], hy / l3);
        EXPECT_FLOAT_EQ(t.g3[i][2], hz / l3);
    }
    // Only three entries were replayed above, so start again and discard all 6 * 4096 = 24576
    // gradient draws to reach the first shuffle draw.
    std::srand(static_cast<unsigned>(seed));
    for (int i = 0; i < 6 * NOISE_TABLE_SIZE; ++i) std::rand();
    std::vector<int> p(NOISE_TABLE_SIZE);
    for (int i = 0; i < NOISE_TABLE_SIZE; ++i) p[i] = i;
    // The partner comes from the whole table, not just from 0 to i. Drawing modulo i + 1 would
    // also give a permutation, but a different one. Entry 0 gets no turn of its own, hence 4095
    // draws.
    for (int i = NOISE_TABLE_SIZE - 1; i > 0; --i) std::swap(p[i], p[std::rand() % NOISE_TABLE_SIZE]);
    for (int i = 0; i < NOISE_TABLE_SIZE; ++i) ASSERT_EQ(t.p[i], p[i]) << i;
}

TEST_F(NoiseTest, SameSeedGivesSameTablesAndLeavesRandInTheSameState) {
    InitNoise(5);
    const auto first = CopyTables();
    // Taken straight after InitNoise, before anything else can draw, so that the same draw can be
    // compared after the second seeding.
    const int next = std::rand();
    InitNoise(5);
    EXPECT_TRUE(SameTables(*first, GetNoiseTables()));
    EXPECT_EQ(std::rand(), next);  // InitNoise reseeds rand
    InitNoise(6);
    EXPECT_FALSE(SameTables(*first, GetNoiseTables()));
}

TEST_F(NoiseTest, PinnedFiguresForSeedZero) {
    // The tables follow the C library's rand sequence; these are glibc's for srand(0), the seed the
    // demo uses.
    InitNoise(0);
    const NoiseTables& t = GetNoiseTables();
    EXPECT_EQ(t.p[0], 3766);
    EXPECT_EQ(t.p[1], 3734);
    EXPECT_EQ(t.p[4095], 2116);
    // glibc's first number for this seed is 1804289383; modulo 8192 that is 1383, and 1383 - 4096
    // = -2713.
    EXPECT_EQ(t.g1[0], -2713.0f / 4096.0f);
    // This is the seventh draw, since entry 0 uses six: 719885386 modulo 8192 is 5194, and 5194 -
    // 4096 = 1098.
    EXPECT_EQ(t.g1[1], 1098.0f / 4096.0f);
    EXPECT_FLOAT_EQ(t.g3[0][0], -0.388572544f);
    EXPECT_FLOAT_EQ(t.g3[0][1], 0.633817494f);
    EXPECT_FLOAT_EQ(t.g3[0][2], 0.668795049f);
    // Halfway through the cell the weight is 0.5 and the distances are 0.5 and -0.5, so this is
    // (g1[3766] - g1[3734]) / 4, the rows being p[0] and p[1] above.
    EXPECT_FLOAT_EQ(Noise1(0.5f), 0.0559082031f);
    EXPECT_FLOAT_EQ(Noise2At(0.5f, 0.5f), 0.0901744962f);
    EXPECT_FLOAT_EQ(Noise3At(0.5f, 0.5f, 0.5f), -0.156640887f);
    EXPECT_FLOAT_EQ(Noise3At(10.25f, -3.75f, 100.125f), -0.160943836f);
}

// --- Noise values ---

TEST_F(NoiseTest, MatchesThePlainLatticeFormulas) {
    // With the project's flags the results are bit for bit the same; the tolerance only leaves
    // room for a compiler that fuses multiply-adds differently in the two versions.
    const float tolerance = 1e-6f;
    InitNoise(0);
    Points points;
    for (int n = 0; n < 20000; ++n) {
        // Mostly the usual range; one point in eight below -4096, where t is negative.
        const int range = n % 8 == 0 ? 6000 : 700;
        // At range 6000 about one coordinate in six falls below -4096, where truncation toward
        // zero makes the distances negative; the three axes draw independently, so cells mix both
        // cases.
        const float x = points.Next(range), y = points.Next(range), z = points.Next(range);
        ASSERT_NEAR(Noise3At(x, y, z), RefNoise3(x, y, z), tolerance) << x << " " << y << " " << z;
        ASSERT_NEAR(Noise2At(x, y), RefNoise2(x, y), tolerance) << x << " " << y;
        ASSERT_NEAR(Noise1(x), RefNoise1(x), tolerance) << x;
    }
    // Coordinates that are not multiples of 1/1024, and far ones that the reference still handles.
    const float odd[] = {0.1f, -0.3f, 1e-5f, 3.14159f, -2.71828f, 255.999f, -4096.5f, -4095.5f,
                         1e6f + 0.5f, -1e6f - 0.25f, 3e9f, -3e9f, 1e15f};
    // All pairs are tried, so a far coordinate on one axis meets a tiny or negative one on the
    // other. The largest, 1e15, still fits the reference's long long.
    for (float x : odd) {
        for (float y : odd) {
            EXPECT_NEAR(Noise3At(x, y, 0.7f), RefNoise3(x, y, 0.7f), tolerance) << x << " " << y;
            EXPECT_NEAR(Noise2At(x, y), RefNoise2(x, y), tolerance) << x << " " << y;
        }
        EXPECT_NEAR(Noise1(x), RefNoise1(x), tolerance) << x;
    }
}

// Bit for bit, on the access patterns that matter for speed: walks along each axis in steps of
// 1/64 (as the wave map's rows), two walks interleaved (every call leaves the previous one's
// cell), scattered points, and the same points again after the tables were refilled from another
// seed and after they were zeroed. A golden hash of the seed-0 values, taken from the build before
// the lattice sum was reworked, pins them independently of the reference's own arithmetic.
TEST_F(NoiseTest, Noise3IsBitIdenticalOnWalksAndScatteredPoints) {
    // Comparing bit patterns separates 0.0 from -0.0, which == would treat as equal.
    auto bits = [](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    std::vector<float> points;
    auto add = [&](float x, float y, float z) { points.insert(points.end(), {x, y, z}); };
    for (int axis = 0; axis < 3; ++axis) {
        // At 1/64 a step, 64 successive points share a cell, and 3000 points cross about 47 cells
        // on one axis while the other two stay fixed.
        for (int i = 0; i < 3000; ++i) {
            float v[3] = {-8.3f, 3.1f, 1.25f};
            v[axis] += static_cast<float>(i) / 64.0f;
            add(v[0], v[1], v[2]);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float t = static_cast<float>(i) / 64.0f;
        add(t - 20.0f, 7.5f, 0.3f);
        add(-t, t * 0.5f, 100.0f - t);
    }
    Points scattered;
    for (int i = 0; i < 6000; ++i) add(scattered.Next(700), scattered.Next(700), scattered.Next(700));

    // Compares every point with the reference and returns an FNV-1a hash of the results, four
    // bytes a value, low byte first whatever the machine's byte order. On a mismatch it reports
    // the first point only and stops, so the hash then covers just the points before it.
    auto check = [&](const char* what) {
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = 0; i < points.size(); i += 3) {
            const float ours = Noise3(&points[i]);
            const float ref = RefNoise3(points[i], points[i + 1], points[i + 2]);
            if (bits(ours) != bits(ref)) {
                ADD_FAILURE() << what << ": " << points[i] << " " << points[i + 1] << " " << points[i + 2]
                              << " gives " << ours << ", the formulas " << ref;
                break;
            }
            for (int k = 0; k < 4; ++k) hash = (hash ^ ((bits(ours) >> (8 * k)) & 0xFF)) * 16777619u;
        }
        return hash;
    };
    InitNoise(0);
    EXPECT_EQ(check("seed 0"), 731664916u);
    // Anything remembered from the previous seed's tables would show up here as a difference from
    // the reference, which reads the tables afresh. The hash is pinned for seed 0 only.
    InitNoise(41);
    check("seed 41");
    ResetNoiseForTesting();
    check("zero tables");
    InitNoise(0);
    EXPECT_EQ(check("seed 0 again"), 731664916u);
}

TEST_F(NoiseTest, ZeroAtEveryLatticePoint) {
    InitNoise(0);
    // Floats from 2^23 on have no fraction, so even 1e30f and FLT_MAX are lattice points. There
    // the near corner has weight 1 and distance 0 on each axis, so its gradient drops out.
    const float lattice[] = {0.0f, 1.0f, -1.0f, 17.0f, 255.0f, 256.0f, -300.0f, -4096.0f, -4097.0f, -9000.0f,
                             1e6f, 2147483520.0f, 3e9f, -3e9f, 1e30f, FLT_MAX, -FLT_MAX};
    for (float x : lattice) {
        EXPECT_EQ(Noise1(x), 0.0f) << x;
        for (float y : lattice) {
            EXPECT_EQ(Noise2At(x, y), 0.0f) << x << " " << y;
            EXPECT_EQ(Noise3At(x, y, 5.0f), 0.0f) << x << " " << y;
            EXPECT_EQ(Noise3At(y, -2.0f, x), 0.0f) << x << " " << y;
        }
    }
}

TEST_F(NoiseTest, RepeatsEvery256UnitsOnEachAxis) {
    InitNoise(3);
    Points points;
    for (int n = 0; n < 500; ++n) {
        // 900 keeps even the points shifted by -256 well above -4096. Below that, truncation
        // toward zero would mirror the cell and break the period.
        const float v[3] = {points.Next(900), points.Next(900), points.Next(900)};
        const float base = Noise3(v);
        // Guards against an empty proof: zeros on both sides would satisfy the comparisons below.
        EXPECT_NE(base, 0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            for (float shift : {256.0f, -256.0f, 512.0f}) {
                float w[3] = {v[0], v[1], v[2]};
                w[axis] += shift;
                ASSERT_EQ(Noise3(w), base) << axis << " " << shift;
                // Noise2 does not see a shift in z, nor Noise1 one in y or z, so they are compared
                // only when their own axis moved.
                if (axis < 2) {
                    ASSERT_EQ(Noise2(w), Noise2(v));
                }
                if (axis == 0) {
                    ASSERT_EQ(Noise1(w[0]), Noise1(v[0]));
                }
            }
        }
    }
}

TEST_F(NoiseTest, ExtremeCoordinatesStayInsideTheTables) {
    InitNoise(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and infinity make the result NaN (the sanitizer build checks that no index goes astray).
    for (float bad : {nan, inf, -inf}) {
        EXPECT_TRUE(std::isnan(Noise1(bad)));
        EXPECT_TRUE(std::isnan(Noise2At(bad, 0.5f)));
        EXPECT_TRUE(std::isnan(Noise2At(0.5f, bad)));
        EXPECT_TRUE(std::isnan(Noise3At(bad, 0.5f, 0.5f)));
        EXPECT_TRUE(std::isnan(Noise3At(0.5f, bad, 0.5f)));
        EXPECT_TRUE(std::isnan(Noise3At(0.5f, 0.5f, bad)));
    }
    // Floats from 2^31 on are multiples of 256: they fall on the cell of 0 (or of 128 just below
    // 2^31), as their exact value says.
    const float y = 0.3f, z = -7.6f;
    for (float far : {3e9f, -3e9f, 1e20f, -1e30f, FLT_MAX, -FLT_MAX}) {
        EXPECT_EQ(Noise3At(far, y, z), Noise3At(0.0f, y, z)) << far;
        EXPECT_EQ(Noise3At(y, far, z), Noise3At(y, 0.0f, z)) << far;
        EXPECT_EQ(Noise3At(y, z, far), Noise3At(y, z, 0.0f)) << far;
        EXPECT_EQ(Noise2At(far, y), Noise2At(0.0f, y)) << far;
    }
    // Adding 4096 gives 2^31 + 128, which is past the range of a 32-bit int; the low eight bits
    // are 128. The negative coordinate also ends at 128, because its sum is -2^31 + 8064 and 8064
    // = 31 * 256 + 128.
    EXPECT_EQ(Noise3At(2147479680.0f, y, z), Noise3At(128.0f, y, z));  // 2^31 - 3968
    EXPECT_EQ(Noise3At(-2147479680.0f, y, z), Noise3At(128.0f, y, z));
    // Through the Vector3 overload as well.
    EXPECT_EQ(Noise3(Vector3{1e30f, y, z}), Noise3At(0.0f, y, z));
}

TEST_F(NoiseTest, NoiseDispatchesOnTheCount) {
    InitNoise(0);
    const float v[4] = {1.3f, -2.6f, 7.1f, 9.9f};
    EXPECT_EQ(Noise(v, 0), 0.0f);
    EXPECT_EQ(Noise(nullptr, 0), 0.0f);
    EXPECT_EQ(Noise(nullptr, 3), 0.0f);
    EXPECT_EQ(Noise(v, 1), Noise1(v[0]));
    EXPECT_EQ(Noise(v, 2), Noise2(v));
    // Apart from 0, 1 and 2, the counts tried here read three coordinates, negative ones included,
    // so the array must hold at least three floats.
    for (int count : {3, 4, 100, -1}) EXPECT_EQ(Noise(v, count), Noise3(v)) << count;
    // If two of the functions agreed at this point, the checks above could not tell which one was
    // called.
    EXPECT_NE(Noise1(v[0]), Noise2(v));
    EXPECT_NE(Noise2(v), Noise3(v));
}

TEST_F(NoiseTest, TurbulenceSumsOctavesDownToFrequencyOne) {
    InitNoise(0);
    const float v[3] = {0.31f, 0.77f, -0.45f};
    // One term of the sum: the noise at f times the point, made positive and divided by f, so
    // higher frequencies weigh less.
    auto octave = [&](float f) {
        const float w[3] = {f * v[0], f * v[1], f * v[2]};
        return std::fabs(Noise3(w)) / f;
    };
    EXPECT_EQ(Turbulence(v, 0.5f), 0.0f);
    EXPECT_EQ(Turbulence(v, 0.0f), 0.0f);
    EXPECT_EQ(Turbulence(v, -4.0f), 0.0f);
    EXPECT_EQ(Turbulence(v, 1.0f), std::fabs(Noise3(v)));
    EXPECT_EQ(Turbulence(v, 4.0f), octave(4.0f) + octave(2.0f) + octave(1.0f));
    // The frequency halves until it drops below 1: 7, 3.5, 1.75, and 0.875 is left out. The terms
    // are added from the highest frequency down, as the exact comparison needs.
    EXPECT_EQ(Turbulence(v, 7.0f), octave(7.0f) + octave(3.5f) + octave(1.75f));
    EXPECT_GT(Turbulence(v, 4.0f), 0.0f);
    // No frequency loops forever; one that can never halve below 1 gives 0.
    EXPECT_EQ(Turbulence(v, std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(Turbulence(v, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // The coordinates in v are below 1 in magnitude, so multiplying them by FLT_MAX does not
    // overflow to infinity.
    EXPECT_TRUE(std::isfinite(Turbulence(v, FLT_MAX)));
    EXPECT_EQ(Turbulence(nullptr, 4.0f), 0.0f);
}

// --- Bias and gain ---

TEST(BiasGain, ClampsAndFigures) {
    for (float b : {0.1f, 0.5f, 0.9f}) {
        EXPECT_EQ(Gain(0.0005f, b), 0.0f) << b;
        EXPECT_EQ(Gain(0.9995f, b), 1.0f) << b;
        EXPECT_EQ(Gain(-3.0f, b), 0.0f) << b;
        EXPECT_EQ(Gain(7.0f, b), 1.0f) << b;
        EXPECT_FLOAT_EQ(Gain(0.5f, b), 0.5f) << b;
        EXPECT_NEAR(Bias(0.5f, b), b, 1e-6f) << b;  // 0.5^(ln b / ln 0.5) = b
    }
    // b = 0.75: exponent ln 0.25 / ln 0.5 = 2.
    EXPECT_FLOAT_EQ(Gain(0.25f, 0.75f), 0.125f);
    // The upper half mirrors the lower one: 1 - (2 * 0.25)^2 / 2 = 1 - 0.125.
    EXPECT_FLOAT_EQ(Gain(0.75f, 0.75f), 0.875f);
    // Here the exponent is ln 0.25 / ln 0.5 = 2, so the result is the square: 0.25^2 = 0.0625, and
    // 0.81^2 = 0.6561 below.
    EXPECT_FLOAT_EQ(Bias(0.25f, 0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(Bias(0.81f, 0.25f), 0.6561f);
}

// The clamps sit at the decimal bounds: the float 0.999f lies above 0.999 and clamps to 1, the
// float just below it does not; 0.001f lies above 0.001 and is not clamped, the float just below
// it is.
TEST(BiasGain, ClampBoundaries) {
    // nextafter gives the adjacent float toward 0, so each pair straddles its bound with no float
    // in between.
    const float belowTop = std::nextafter(0.999f, 0.0f);
    const float belowBottom = std::nextafter(0.001f, 0.0f);
    for (float b : {0.25f, 0.5f, 0.75f}) {
        EXPECT_EQ(Gain(0.999f, b), 1.0f) << b;
        EXPECT_LT(Gain(belowTop, b), 1.0f) << b;
        EXPECT_GT(Gain(0.001f, b), 0.0f) << b;
        EXPECT_EQ(Gain(belowBottom, b), 0.0f) << b;
    }
    // At b = 0.5 the curve changes nothing, so an unclamped argument must come back exactly.
    EXPECT_EQ(Gain(belowTop, 0.5f), belowTop);
    EXPECT_EQ(Gain(0.001f, 0.5f), 0.001f);
}

TEST(BiasGain, HalfIsTheIdentity) {
    // The exponent is ln 0.5 / ln 0.5 = 1, so equality can be exact. The walk starts at the lowest
    // unclamped float and ends near 0.9985, short of the upper clamp.
    for (float a = 0.001f; a <= 0.999f; a += 0.0007f) {
        ASSERT_EQ(Gain(a, 0.5f), a) << a;
        ASSERT_EQ(Bias(a, 0.5f), a) << a;
    }
    EXPECT_EQ(Bias(1.0f, 0.5f), 1.0f);
    EXPECT_EQ(Bias(0.0f, 0.5f), 0.0f);
}

// --- Wave normal map ---

namespace {

struct Frame {
    // Starting from nullptr could not show whether a call without a refresh wrote null or left the
    // pointer alone. This value is only a marker and must not be dereferenced.
    unsigned char* pixels = reinterpret_cast<unsigned char*>(1);  // must be overwritten
    std::uint32_t width = 0, height = 0;
};

// Each call that refreshes moves the generator's shared clock, so the order of calls within a test
// matters.
Frame Wave(std::int64_t time) {
    Frame f;
    GenerateNoiseNormalMap(&f.pixels, &f.width, &f.height, time);
    return f;
}

Frame Fire(std::int64_t time) {
    Frame f;
    GenerateFire(&f.pixels, &f.width, &f.height, time);
    return f;
}

// The texels as the formulas give them through the public Noise3 and FastInvSqrt.
std::vector<std::uint8_t> ExpectedWave(std::int64_t time) {
    std::vector<std::uint8_t> texels;
    // The product is made in double and then narrowed. These rounding steps are part of the
    // expected result, since the texels are compared byte for byte.
    const float z = static_cast<float>(static_cast<float>(time) * 0.000001);
    for (int r = 0; r < 128; ++r) {
        for (int c = 0; c < 128; ++c) {
            // Subtracting 63.5 centres the map on the origin: rows 0 to 127 run from -8.382 to
            // 8.382 here, and from -13.462 to 13.462 at the finer scale. The row is the first
            // coordinate, the column the second.
            const float hp[3] = {static_cast<float>((r - 63.5) * 0.132), static_cast<float>((c - 63.5) * 0.132), z};
            const float mp[3] = {static_cast<float>((r - 63.5) * 0.212), static_cast<float>((c - 63.5) * 0.212), z};
            const float h = Noise3(hp);
            const float m = Noise3(mp);
            // Scales the vector (h, m, 1) to unit length, so k is also its z component. Calling
            // the same FastInvSqrt as a plain 1 / sqrt would not be sure to match to the last bit.
            const float k = FastInvSqrt(h * h + m * m + 1.0f);
            // Maps -1..1 to 0..255 and truncates, so a slope of 0 is stored as 127 (from 127.5).
            texels.push_back(static_cast<std::uint8_t>((h * k + 1.0f) * 127.5f));
            texels.push_back(static_cast<std::uint8_t>((m * k + 1.0f) * 127.5f));
            texels.push_back(static_cast<std::uint8_t>((k + 1.0f) * 127.5f));
            texels.push_back(128);
        }
    }
    return texels;
}

}  // namespace

TEST_F(NoiseTest, WaveRefreshesOnlyAfter16000TicksAndAlwaysReports128) {
    struct Step {
        std::int64_t time;
        bool refresh;
    };
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // The steps share one clock and must run in this order. A refresh needs at least 16000 ticks
    // since the last one: after 16000, time 31999 is 15999 ticks on and does nothing, while 32000
    // refreshes.
    const Step steps[] = {
        {0, false},       {-5, false},     {15999, false}, {16000, true},  // the first needs 16000
        {16000, false},   {31999, false},  {32000, true},  {20000, false},  // backwards: none
        {min + 15000, false},  // a wrapping difference would look like a long way forward
        {48000, true},    {max, true},     {min, false},   {max, false},
    };
    unsigned char* buffer = nullptr;
    for (const Step& s : steps) {
        const Frame f = Wave(s.time);
        // The size is reported on every call; only the pointer tells whether new texels were made.
        EXPECT_EQ(f.width, 128u) << s.time;
        EXPECT_EQ(f.height, 128u) << s.time;
        if (!s.refresh) {
            EXPECT_EQ(f.pixels, nullptr) << s.time;
            continue;
        }
        ASSERT_NE(f.pixels, nullptr) << s.time;
        if (buffer) {
            EXPECT_EQ(f.pixels, buffer);  // always its own static buffer
        }
        buffer = f.pixels;
    }
}

TEST_F(NoiseTest, WaveInitialisesTheNoiseWithSeedZeroOnItsFirstRefreshOnly) {
    InitNoise(0);
    const auto seedZero = CopyTables();
    // Leaves seed 7 in the tables, so finding seed 0 after the first refresh shows that the
    // refresh itself seeded them, and finding seed 7 after the second shows that it did not.
    InitNoise(7);
    const auto seedSeven = CopyTables();
    ASSERT_NE(Wave(16000).pixels, nullptr);
    EXPECT_TRUE(SameTables(GetNoiseTables(), *seedZero));
    InitNoise(7);
    ASSERT_NE(Wave(32000).pixels, nullptr);
    EXPECT_TRUE(SameTables(GetNoiseTables(), *seedSeven));
}

TEST_F(NoiseTest, WaveTexelsAreTheEncodedNormalsOfTheTwoNoiseSlopes) {
    for (std::int64_t time : {std::int64_t{16000}, std::int64_t{5'000'000}, std::int64_t{1} << 40}) {
        const Frame f = Wave(time);
        ASSERT_NE(f.pixels, nullptr);
        // Must follow the first Wave call: before that refresh the tables are zero, and Noise3
        // would describe a flat map.
        const std::vector<std::uint8_t> expected = ExpectedWave(time);
        ASSERT_EQ(std::memcmp(f.pixels, expected.data(), expected.size()), 0) << time;
        int flat = 0;
        for (int i = 0; i < 128 * 128; ++i) {
            const unsigned char* t = f.pixels + i * 4;
            ASSERT_GE(t[2], 127) << i;
            ASSERT_EQ(t[3], 128) << i;
            const double nx = t[0] / 127.5 - 1.0, ny = t[1] / 127.5 - 1.0, nz = t[2] / 127.5 - 1.0;
            // Truncation loses up to 1 / 127.5, about 0.008, per component, so the decoded length
            // is only near 1.
            ASSERT_NEAR(std::sqrt(nx * nx + ny * ny + nz * nz), 1.0, 0.02) << i;
            // 127 in both channels encodes slopes of about zero. Zeroed tables would make all
            // 16384 texels flat, against a limit of 4096.
            if (t[0] == 127 && t[1] == 127) ++flat;
        }
        EXPECT_LT(flat, 128 * 128 / 4) << "the map should ripple";
    }
}

TEST_F(NoiseTest, WaveBufferStaysUnchangedUntilTheNextRefresh) {
    const Frame first = Wave(16000);
    ASSERT_NE(first.pixels, nullptr);
    // A refresh writes into the same static buffer, so first.pixels will show the new texels; only
    // a copy keeps the old ones.
    const std::vector<unsigned char> saved(first.pixels, first.pixels + 128 * 128 * 4);
    EXPECT_EQ(Wave(20000).pixels, nullptr);
    EXPECT_EQ(std::memcmp(first.pixels, saved.data(), saved.size()), 0);
    ASSERT_NE(Wave(1'000'000).pixels, nullptr);
    EXPECT_NE(std::memcmp(first.pixels, saved.data(), saved.size()), 0) << "the pattern drifts with time";
}

TEST_F(NoiseTest, GeneratorsIgnoreNullOutPointers) {
    std::uint32_t w = 0, h = 0;
    unsigned char* p = nullptr;
    GenerateNoiseNormalMap(nullptr, &w, &h, 16000);
    GenerateNoiseNormalMap(&p, nullptr, &h, 16000);
    GenerateFire(&p, &w, nullptr, 16000);
    EXPECT_NE(Wave(16000).pixels, nullptr);  // the calls above did not count as refreshes
    EXPECT_NE(Fire(16000).pixels, nullptr);
}

// --- Fire ---

TEST(FirePalette, RampsSmoothlyThroughTheNamedEntries) {
    const std::uint8_t* palette = GetFirePalette();
    struct Key {
        int index, r, g, b;
    };
    // The ramps are close to the limit of 8 checked below: from entry 7 to 23 red climbs 128 in 16
    // steps, exactly 8 each, so entry 15 has red 64 while blue is still fading.
    const Key keys[] = {{0, 0, 0, 0},      {7, 0, 0, 40},      {23, 128, 0, 0},
                        {56, 252, 36, 0},  {184, 252, 250, 4}, {255, 255, 255, 255}};
    for (const Key& k : keys) {
        EXPECT_EQ(palette[k.index * 4 + 0], k.r) << k.index;
        EXPECT_EQ(palette[k.index * 4 + 1], k.g) << k.index;
        EXPECT_EQ(palette[k.index * 4 + 2], k.b) << k.index;
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette[i * 4 + 3], 0) << i;
        if (i == 0) continue;
        for (int c = 0; c < 3; ++c) {
            EXPECT_LE(std::abs(palette[i * 4 + c] - palette[(i - 1) * 4 + c]), 8) << i << " " << c;
        }
    }
    // Purple on the way from dark blue to red.
    EXPECT_GT(palette[15 * 4 + 0], 0);
    EXPECT_GT(palette[15 * 4 + 2], 0);
}

TEST_F(NoiseTest, FireFollowsTheTimeRuleAndPaintsPaletteColours) {
    EXPECT_EQ(Fire(15999).pixels, nullptr);
    // The first refresh draws its random bytes from rand, so the seed must be set before it. The
    // call at 15999 was too early to refresh.
    std::srand(9);
    unsigned char* pixels = nullptr;
    // Heat climbs one row per refresh, so 300 refreshes carry it through all 128 rows more than
    // twice.
    for (int n = 1; n <= 300; ++n) {
        const Frame f = Fire(n * std::int64_t{16000});
        ASSERT_EQ(f.width, 128u);
        ASSERT_EQ(f.height, 128u);
        ASSERT_NE(f.pixels, nullptr) << n;
        EXPECT_EQ(Fire(n * std::int64_t{16000} + 100).pixels, nullptr);
        pixels = f.pixels;
    }
    const std::uint8_t* palette = GetFirePalette();
    auto inPalette = [&](const unsigned char* t) {
        for (int i = 0; i < 256; ++i) {
            if (std::memcmp(t, palette + i * 4, 4) == 0) return true;
        }
        return false;
    };
    int litBottom = 0;
    for (int i = 0; i < 128 * 128; ++i) ASSERT_TRUE(inPalette(pixels + i * 4)) << i;
    // Counts bottom-row texels with some red; the dark blue of entry 7 would not count as lit.
    for (int x = 0; x < 128; ++x) litBottom += pixels[(127 * 128 + x) * 4] > 0;
    EXPECT_GT(litBottom, 0) << "the seed row feeds the bottom row";

    // The same rand state gives the same flames.
    const std::vector<unsigned char> first(pixels, pixels + 128 * 128 * 4);
    // Without the reset the clock would stand at 300 * 16000 = 4800000 and the replayed times
    // would refresh nothing. It also makes the generator draw its random bytes again, from the
    // seed set next.
    ResetNoiseForTesting();
    std::srand(9);
    for (int n = 1; n <= 300; ++n) pixels = Fire(n * std::int64_t{16000}).pixels;
    EXPECT_EQ(std::memcmp(pixels, first.data(), first.size()), 0);
}
