/*
 * Checks the colour that a map gives a value from its place in a range. Each test sets the range
 * and the HSL numbers before asking for a colour, since the result depends on both. Expected
 * channels are exact whole numbers, though they are returned as doubles.
 */
#include <gtest/gtest.h>

#include "hvpexColorMap.h"

namespace {

struct RgbCase {
    double lightness, value;
    int r, g, b;
};

TEST(ColorMap, RampColoursOfBothSettings) {
    // Triples of the two settings the program uses, on the range 0..1.
    const RgbCase cases[] = {
        {100, 0.0, 200, 0, 0},   {100, 0.5, 12, 200, 0},  {100, 1.0, 0, 24, 200},
        {150, 0.0, 255, 45, 45}, {150, 0.5, 57, 255, 45}, {150, 1.0, 45, 70, 255},
    };
    for (const RgbCase& c : cases) {
        hvpexColorMap map;
        map.SetMode(0);
        map.SetRange(0.0, 1.0);
        map.SetHsl(0, 165, 255, c.lightness);
        double r = -1, g = -1, b = -1;
        // A fatal check, because the channels mean nothing when no colour was given.
        ASSERT_EQ(map.ValueToRgb(c.value, &r, &g, &b), 1);
        EXPECT_EQ(r, c.r) << c.lightness << " " << c.value;
        EXPECT_EQ(g, c.g) << c.lightness << " " << c.value;
        EXPECT_EQ(b, c.b) << c.lightness << " " << c.value;
    }
}

TEST(ColorMap, OutOfRangeGetsNoColourWithinSlackGetsTheEnd) {
    hvpexColorMap map;
    map.SetRange(2.0, 4.0);
    map.SetHsl(0, 165, 255, 100);
    double r = -7, g = -7, b = -7;
    EXPECT_EQ(map.ValueToRgb(4.0 + 2e-5, &r, &g, &b), 0);
    EXPECT_EQ(map.ValueToRgb(2.0 - 2e-5, &r, &g, &b), 0);
    EXPECT_EQ(r, -7); // untouched
    // Half of 1e-5 below the start still counts as the start, while 2e-5 gets no colour.
    EXPECT_EQ(map.ValueToRgb(2.0 - 0.5e-5, &r, &g, &b), 1);
    EXPECT_EQ(r, 200);
    map.SetRange(5.0, 1.0); // reversed
    // 3.0 lies between the two ends, yet a reversed range colours nothing.
    EXPECT_EQ(map.ValueToRgb(3.0, &r, &g, &b), 0);
}

TEST(ColorMap, NarrowRangeColoursAtTheMiddle) {
    hvpexColorMap map;
    map.SetRange(3.0, 3.0);
    map.SetHsl(0, 165, 255, 100);
    double r, g, b;
    ASSERT_EQ(map.ValueToRgb(3.0, &r, &g, &b), 1);
    // The same triple as value 0.5 on the range 0..1 at lightness 100.
    EXPECT_EQ(r, 12);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 0);
}

TEST(ColorMap, SetHslRejectsNegativesAndRounding) {
    hvpexColorMap map;
    map.SetRange(0, 1);
    map.SetHsl(0, 165, 255, 100);
    map.SetHsl(-1, 165, 255, 150); // ignored
    double r, g, b;
    map.ValueToRgb(0.0, &r, &g, &b);
    // Had the rejected call stored its lightness of 150, red would be 255.
    EXPECT_EQ(r, 200);
    EXPECT_EQ(hvpexColorMap::RoundToInt(2.5), 3);
    // Halves round away from zero, so -2.5 gives -3, not -2.
    EXPECT_EQ(hvpexColorMap::RoundToInt(-2.5), -3);
    EXPECT_EQ(hvpexColorMap::RoundToInt(2.49998), 2);
}

} // namespace
