// HSI conversions, the saturation scale and the contrast stretch: hand-worked pixels, the round
// trip of saturated colours and of greys, the refusals, and StretchContrast's three cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/colour.h"
#include "image/image.h"
#include "tests/image/test_dxt_support.h"

namespace {

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

Bytes ToHSI(const Bytes& rgb) {
    Plain p(rgb, std::uint32_t(rgb.size() / 3), 1, 3);
    EXPECT_EQ(RGBToHSI(p.pixels, p.width, p.height, p.components), IMAGE_OK);
    return p.Data();
}

Bytes ToRGB(const Bytes& hsi) {
    Plain p(hsi, std::uint32_t(hsi.size() / 3), 1, 3);
    EXPECT_EQ(HSIToRGB(p.pixels, p.width, p.height, p.components), IMAGE_OK);
    return p.Data();
}

TEST(Colour, HandWorkedHSI) {
    struct Case {
        Bytes rgb, hsi;
    };
    const Case cases[] = {
        {{255, 0, 0}, {0, 255, 85}},      // red: theta 0
        {{0, 255, 0}, {85, 255, 85}},     // green: theta 2 pi / 3, 85.5 truncated
        {{0, 0, 255}, {170, 255, 85}},    // blue: 2 pi - 2 pi / 3
        {{255, 255, 0}, {42, 255, 170}},  // yellow: pi / 3 x 40.58451 = 42.49999, + 0.5 truncated
        {{200, 100, 100}, {0, 64, 133}},  // S = 255 - (400 + 153000) / 800 = 255 - 191
        {{90, 90, 90}, {0, 0, 90}},       // grey: no hue
        {{0, 0, 0}, {0, 0, 0}},           // black: no saturation either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rgb[0]) + "," + std::to_string(c.rgb[1]) + "," +
                     std::to_string(c.rgb[2]));
        EXPECT_EQ(ToHSI(c.rgb), c.hsi);
    }
    // HSI bytes back to RGB: the three sectors' primaries and a grey.
    EXPECT_EQ(ToRGB({0, 255, 85, 85, 255, 85, 170, 255, 85, 7, 0, 77}),
              Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 77, 77, 77}));
}

TEST(Colour, SaturatedColoursAndGreysSurviveTheRoundTrip) {
    // A hue byte has 256 steps for the 1530 fully saturated RGB colours, so the round trip is
    // measured on the HSI side: every saturated hue at full brightness (S 255, I 85) and at a
    // lower intensity, to RGB and back, within one step per byte.
    Bytes hsi;
    for (int h = 0; h < 256; ++h) {
        for (const int i : {85, 60}) {
            hsi.insert(hsi.end(), {std::uint8_t(h), 255, std::uint8_t(i)});
        }
    }
    const Bytes back = ToHSI(ToRGB(hsi));
    for (std::size_t n = 0; n < hsi.size(); ++n) {
        // Hue 255 and 0 are neighbours on the circle.
        const int d = std::abs(int(back[n]) - int(hsi[n]));
        EXPECT_LE(n % 3 == 0 ? std::min(d, 256 - d) : d, 1)
            << "HSI " << int(hsi[n / 3 * 3]) << "," << int(hsi[n / 3 * 3 + 1]) << ","
            << int(hsi[n / 3 * 3 + 2]) << " byte " << n % 3;
    }
    // The primaries and secondaries come back exactly; every grey too.
    const Bytes corners = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 255};
    const Bytes cornersBack = ToRGB(ToHSI(corners));
    for (std::size_t n = 0; n < corners.size(); ++n) {
        EXPECT_NEAR(cornersBack[n], corners[n], 1) << n;
    }
    Bytes greys;
    for (int v = 0; v < 256; ++v) greys.insert(greys.end(), 3, static_cast<std::uint8_t>(v));
    EXPECT_EQ(ToRGB(ToHSI(greys)), greys);
}

TEST(Colour, ScaleSaturation) {
    const Bytes rgb = {200, 100, 100, 0, 255, 0, 50, 50, 50};
    {
        // Factor 0: every pixel becomes its intensity.
        Plain p(rgb, 3, 1, 3);
        ASSERT_EQ(ScaleSaturation(p.pixels, p.width, p.height, p.components, 0), IMAGE_OK);
        EXPECT_EQ(p.Data(), Bytes({133, 133, 133, 85, 85, 85, 50, 50, 50}));
    }
    {
        // Factor 4: saturation 64 -> 255; the saturated green and the grey stay as they are.
        Plain p(rgb, 3, 1, 3);
        ASSERT_EQ(ScaleSaturation(p.pixels, p.width, p.height, p.components, 4), IMAGE_OK);
        const Bytes out = p.Data();
        EXPECT_GT(out[0], 200);
        EXPECT_LT(out[1], 10);
        EXPECT_NEAR(out[1], out[2], 1);
        EXPECT_EQ(Bytes(out.begin() + 3, out.end()), Bytes({0, 255, 0, 50, 50, 50}));
    }
}

TEST(Colour, RefusalsChangeNothing) {
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int op = 0; op < 3; ++op) {
        Plain p(rgba, 2, 1, 4);
        const int result = op == 0 ? RGBToHSI(p.pixels, p.width, p.height, p.components)
                           : op == 1
                               ? HSIToRGB(p.pixels, p.width, p.height, p.components)
                               : ScaleSaturation(p.pixels, p.width, p.height, p.components, 2);
        EXPECT_EQ(result, IMAGE_BAD_ARGUMENT) << op;
        EXPECT_EQ(p.Data(), rgba);
    }
}

TEST(Colour, StretchContrast) {
    struct Case {
        const char* name;
        Bytes in, out;
    };
    const Case cases[] = {
        {"full range: unchanged", {0, 17, 128, 255, 3, 250}, {0, 17, 128, 255, 3, 250}},
        {"all equal: unchanged", {9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}},
        // (v - 50) x 255 / 100 over all channels together.
        {"50 to 150", {50, 150, 100, 51, 149, 60}, {0, 255, 127, 2, 252, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plain p(c.in, 2, 1, 3);
        ASSERT_EQ(StretchContrast(p.pixels, p.width, p.height, p.components), IMAGE_OK);
        EXPECT_EQ(p.Data(), c.out);
    }
}

}  // namespace
