// The level colours (typed in from their table: red, green, blue, yellow, magenta, cyan, white,
// red, alpha 128) for every level of two rounds, negative levels and every pixel size; and Min3.
#include <gtest/gtest.h>

#include <vector>

#include "image/helpers.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(ImageHelpers, FillLevelColour) {
    const Bytes table[8] = {{255, 0, 0, 128},     {0, 255, 0, 128},   {0, 0, 255, 128},
                            {255, 255, 0, 128},   {255, 0, 255, 128}, {0, 255, 255, 128},
                            {255, 255, 255, 128}, {255, 0, 0, 128}};
    for (int level = -8; level < 16; ++level) {
        for (int n = 1; n <= 4; ++n) {
            Bytes pixels(3 * n + 1, 7);  // three pixels and a byte that must stay
            FillLevelColour(pixels.data(), 3, n, level);
            Bytes expected;
            for (int i = 0; i < 3; ++i) {
                const Bytes& colour = table[((level % 8) + 8) % 8];
                expected.insert(expected.end(), colour.begin(), colour.begin() + n);
            }
            expected.push_back(7);
            EXPECT_EQ(pixels, expected) << "level " << level << ", " << n << " bytes";
        }
    }
    Bytes untouched(8, 7);
    FillLevelColour(untouched.data(), 1, 5, 0);
    FillLevelColour(untouched.data(), 1, 0, 0);
    EXPECT_EQ(untouched, Bytes(8, 7));
}

TEST(ImageHelpers, Min3) {
    EXPECT_EQ(Min3(1, 2, 3), 1);
    EXPECT_EQ(Min3(3, 1, 2), 1);
    EXPECT_EQ(Min3(2, 3, 1), 1);
    EXPECT_EQ(Min3(-5, -5, 0), -5);
}

}  // namespace
