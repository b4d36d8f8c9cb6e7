// The fire generator against a model of it written out here: its wobble ranges, seed row,
// cooling and phase step, refresh by refresh over the whole texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "math/noise.h"

namespace {

// The sideways shift by table index, as ranges: +1 for 0-17 and 111-127, 0 for 18-46 and
// 82-110, -1 for 47-81.
int Wobble(int i) {
    if (i <= 17 || i >= 111) return 1;
    if (i >= 47 && i <= 81) return -1;
    return 0;
}

struct FireModel {
    std::uint32_t phase = 0;
    std::uint8_t randomByte[128] = {};
    std::uint8_t heat[129][128] = {};
    std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(128 * 128 * 4, 0);

    // The first refresh's 128 random bytes, drawn from rand as the generator draws them.
    void DrawRandomBytes() {
        for (std::uint8_t& b : randomByte) b = static_cast<std::uint8_t>(std::rand() & 0xFF);
    }

    void Refresh() {
        std::uint32_t s = phase;
        std::uint8_t previous = 0;
        for (int x = 0; x < 128; ++x) {
            s *= 422423u;
            const int q = randomByte[(s >> 24) & 127];
            if (q <= 96) previous = (q % 2 == 1) ? 255 : 0;
            heat[128][x] = previous;
        }
        phase += 48;
        const std::uint8_t* palette = GetFirePalette();
        for (int y = 1; y <= 128; ++y) {
            const int d = Wobble(static_cast<int>(((static_cast<std::uint32_t>(y * y) + phase) >> 5) & 127));
            std::uint8_t source[128];
            std::memcpy(source, heat[y], sizeof source);
            const std::uint8_t* below = heat[y < 128 ? y + 1 : 128];
            for (int x = 0; x < 128; ++x) {
                int a = (source[(x + 1) & 127] + source[(x + 127) & 127] + source[x] + below[x]) / 4;
                if (a > 0) a -= 1;
                const int target = (x + d) & 127;
                heat[y - 1][target] = static_cast<std::uint8_t>(a);
                std::memcpy(&texels[((y - 1) * 128 + target) * 4], palette + a * 4, 4);
            }
        }
    }
};

class FireTest : public ::testing::Test {
protected:
    void SetUp() override { ResetNoiseForTesting(); }
    void TearDown() override { ResetNoiseForTesting(); }
};

TEST_F(FireTest, EveryRefreshMatchesTheModel) {
    // A rand seed whose 128 bytes hold both sides of the seed row's threshold (96 and 97).
    FireModel model;
    unsigned seed = 1;
    for (;; ++seed) {
        std::srand(seed);
        model.DrawRandomBytes();
        const std::uint8_t* begin = model.randomByte;
        const std::uint8_t* end = begin + 128;
        if (std::find(begin, end, 96) != end && std::find(begin, end, 97) != end) break;
    }
    std::srand(seed);  // the generator draws the same bytes on its first refresh

    int lit = 0;
    for (int n = 1; n <= 200; ++n) {
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0;
        GenerateFire(&pixels, &width, &height, n * std::int64_t{16000});
        ASSERT_NE(pixels, nullptr) << "refresh " << n;
        model.Refresh();
        const std::vector<std::uint8_t> got(pixels, pixels + 128 * 128 * 4);
        if (got != model.texels) {
            int first = 0;
            while (got[first] == model.texels[first]) ++first;
            FAIL() << "refresh " << n << ": first difference at texel row " << first / 512 << ", column "
                   << first % 512 / 4;
        }
        for (int x = 0; x < 128; ++x) lit += model.heat[120][x] > 0;
    }
    EXPECT_GT(lit, 0) << "the heat never reached the rows the test looks at";
}

}  // namespace
