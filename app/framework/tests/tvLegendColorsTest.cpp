/*
 * Checks the integer conversion between RGB and a 240-step hue, lightness and saturation scale,
 * and the legend model that holds band colours and builds texel tables from them. Expected ramp
 * colours are computed by a colour map in MapRamp instead of being written out. The two subjects
 * meet where a legend grows, since new bands are placed by even steps on the 240 scale. Building a
 * table can also change the legend: asking for an outside table leaves it in outside mode with two
 * bands.
 */
#include "tvHls.h"
#include "tvLegendColors.h"

#include "hvpexColorMap.h"

#include <gtest/gtest.h>

namespace {
// Reference colour for a position from 0 to 100. Band i of n is looked up at its middle, (i + 0.5)
// x 100 / n, so band 1 of 4 is at 37.5.
tvColorRef MapRamp(double value) {
    hvpexColorMap map;
    map.SetRange(0.0, 100.0);
    map.SetHsl(0.0, 165.0, 255.0, 150.0);
    double r = 0, g = 0, b = 0;
    map.ValueToRgb(value, &r, &g, &b);
    // The map answers in doubles; plain truncation to integers could miss the legend's colour by
    // one step in a channel.
    return tvRGB(hvpexColorMap::RoundToInt(r), hvpexColorMap::RoundToInt(g), hvpexColorMap::RoundToInt(b));
}
constexpr tvColorRef kRed = tvRGB(255, 0, 0), kGreen = tvRGB(0, 255, 0), kBlue = tvRGB(0, 0, 255);
} // namespace

TEST(tvHls, KnownColoursOnThe240Scale) {
    // Pure colours sit at lightness 120, half of the scale. White and black have no hue of their
    // own, so their rows pin the fixed hue 160 that goes with saturation 0.
    struct Case {
        const char* name;
        tvColorRef rgb;
        tvHls hls;
    };
    // Hand-computed: (200, 100, 50) has L = (250 x 240 + 255) / 510 = 118, S = (150 x 240 + 125) / 250 = 144,
    // H = bDelta 40 - gDelta 27 = 13.
    const Case cases[] = {
        {"red", kRed, {0, 120, 240}},
        {"green", kGreen, {80, 120, 240}},
        {"blue", kBlue, {160, 120, 240}},
        {"yellow", tvRGB(255, 255, 0), {40, 120, 240}},
        {"cyan", tvRGB(0, 255, 255), {120, 120, 240}},
        {"white", tvRGB(255, 255, 255), {160, 240, 0}},
        {"black", tvRGB(0, 0, 0), {160, 0, 0}},
        {"brown", tvRGB(200, 100, 50), {13, 118, 144}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the checks share one line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tvColorRGBToHLS(c.rgb), c.hls);
    }
    EXPECT_EQ(tvColorHLSToRGB(0, 120, 240), kRed);
    EXPECT_EQ(tvColorHLSToRGB(80, 120, 240), kGreen);
    EXPECT_EQ(tvColorHLSToRGB(40, 120, 240), tvRGB(255, 255, 0));
    EXPECT_EQ(tvColorHLSToRGB(160, 240, 0), tvRGB(255, 255, 255));
    // Integer rounding at each step: not the colour it came from.
    EXPECT_EQ(tvColorHLSToRGB(13, 118, 144), tvRGB(201, 99, 50));
}

TEST(tvLegendColors, NewLegendHasFourRampBandsAtTheirMiddles) {
    tvLegendColors legend;
    EXPECT_EQ(legend.GetIntervalCount(), 4);
    EXPECT_TRUE(legend.IsColorEditing());
    EXPECT_TRUE(legend.HasHandCursor());
    EXPECT_EQ(legend.GetSelected(), -1);
    EXPECT_EQ(legend.GetBandColors(),
              (std::vector<tvColorRef>{MapRamp(12.5), MapRamp(37.5), MapRamp(62.5), MapRamp(87.5)}));
    // The outside colours of a new legend are those of its first and last band.
    EXPECT_EQ(legend.GetOutsideColor(0), MapRamp(12.5));
    EXPECT_EQ(legend.GetOutsideColor(1), MapRamp(87.5));
}

TEST(tvLegendColors, GrowingFromOneBandTakesTheOutsideColourAsTheLast) {
    tvLegendColors legend;
    legend.SetColors({kRed, kBlue}); // outside colours red and blue
    // After this, blue survives just as outside colour 1, which is where the growth below has to
    // find its last colour.
    legend.SetIntervalCount(1);
    EXPECT_EQ(legend.GetBandColors(), std::vector<tvColorRef>{kRed});
    // Red (0, 120, 240) to blue (160, 120, 240) in two steps of 80: green between.
    legend.SetIntervalCount(3);
    EXPECT_EQ(legend.GetBandColors(), (std::vector<tvColorRef>{kRed, kGreen, kBlue}));
    EXPECT_EQ(legend.GetIntervalCount(), 3);
}

TEST(tvLegendColors, ShrinkingKeepsTheFirstColoursAndTheLast) {
    tvLegendColors legend;
    legend.ResetBands(true, 5);
    const std::vector<tvColorRef> five = legend.GetBandColors();
    legend.SetIntervalCount(2);
    // The last place goes to the old end colour and the three between are dropped.
    EXPECT_EQ(legend.GetBandColors(), (std::vector<tvColorRef>{five[0], five[4]}));
    legend.SetIntervalCount(0); // below one band: refused
    EXPECT_EQ(legend.GetIntervalCount(), 2);
    legend.SetIntervalCount(1);
    EXPECT_EQ(legend.GetBandColors(), std::vector<tvColorRef>{five[0]});
}

TEST(tvLegendColors, AnEmptyColourListHasNoBandsAndNoTexels) {
    tvLegendColors legend;
    // An empty list is accepted here, although SetIntervalCount refuses a count of 0, so the other
    // calls have to cope with no bands.
    legend.SetColors({});
    EXPECT_EQ(legend.GetIntervalCount(), 0);
    // There is no band height to divide by; the answer is the same -1 as for a row off the bar.
    EXPECT_EQ(legend.BandAt(5, 100), -1);
    // An index without a band gives white.
    EXPECT_EQ(legend.StripeColor(0), tvRGB(255, 255, 255));
    EXPECT_TRUE(legend.DiscreteTable({0, 1}, true, false).texels.empty());
    EXPECT_TRUE(legend.ContinuousTable({0, 1}, false, false, 10).texels.empty());
    legend.SetIntervalCount(3); // from nothing: the default ramp
    EXPECT_EQ(legend.GetBandColors().size(), 3u);
}

TEST(tvLegendColors, BandsByRow) {
    tvLegendColors legend; // 4 bands over 100 rows: 25 each
    EXPECT_EQ(legend.BandAt(0, 100), 0);
    EXPECT_EQ(legend.BandAt(24, 100), 0);
    // Rows 24 and 25 lie on the two sides of the first border; row 100 is one past the end.
    EXPECT_EQ(legend.BandAt(25, 100), 1);
    EXPECT_EQ(legend.BandAt(99, 100), 3);
    EXPECT_EQ(legend.BandAt(100, 100), -1);
}

TEST(tvLegendColors, OutsideTableSecondTexel) {
    // With a single band there is no separate colour for above the range, so the second texel
    // depends on that band's red channel: 200 gives blue and 100 gives red. From two bands on it
    // is the last colour.
    struct Case {
        const char* name;
        std::vector<tvColorRef> colors;
        tvColorRef second;
    };
    const Case cases[] = {
        {"one band, red 200: blue", {tvRGB(200, 10, 10)}, kBlue},
        {"one band, red 100: red", {tvRGB(100, 10, 10)}, kRed},
        {"two bands: the colour above the range", {tvRGB(1, 2, 3), tvRGB(4, 5, 6)}, tvRGB(4, 5, 6)},
        {"three bands: the colour above the range", {tvRGB(1, 2, 3), kGreen, tvRGB(4, 5, 6)}, tvRGB(4, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvLegendColors legend;
        legend.SetColors(c.colors);
        const tvMeshColorTable table = legend.DiscreteTable({0, 5}, true, false);
        // Two texels whatever the number of bands, one for each side of the range.
        ASSERT_EQ(table.texels.size(), 2u);
        EXPECT_EQ(tvRGB(table.texels[1][0], table.texels[1][1], table.texels[1][2]), c.second);
        // 0x66 is 102 of 255, an alpha of 0.4.
        EXPECT_EQ(table.texels[1][3], 0x66);
        EXPECT_TRUE(legend.IsOutsideMode());
        // The call has changed the legend itself: even the one-band and three-band legends now
        // count two.
        EXPECT_EQ(legend.GetIntervalCount(), 2);
    }
}

TEST(tvLegendColors, DiscreteAndContinuousTables) {
    tvLegendColors legend;
    // Five limits enclose four intervals, hence one texel per band.
    const tvMeshColorTable discrete = legend.DiscreteTable({0, 2.5, 5, 7.5, 10}, false, true);
    ASSERT_EQ(discrete.texels.size(), 4u);
    EXPECT_EQ(tvRGB(discrete.texels[0][0], discrete.texels[0][1], discrete.texels[0][2]), MapRamp(12.5));
    EXPECT_FALSE(discrete.continuous);
    EXPECT_TRUE(discrete.preview);
    // Four rows over 0..10: the ramp at 1.25, 3.75, 6.25 and 8.75, the same places as 12.5 ... 87.5 of 100.
    const tvMeshColorTable smooth = legend.ContinuousTable({0, 2.5, 5, 7.5, 10}, false, false, 4);
    ASSERT_EQ(smooth.texels.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tvRGB(smooth.texels[i][0], smooth.texels[i][1], smooth.texels[i][2]),
                  MapRamp(12.5 + 25 * i));
    EXPECT_TRUE(smooth.continuous);
    // The table carries the end band colours beside its texels; with four rows they equal texels 0
    // and 3.
    EXPECT_EQ(smooth.first, legend.GetBandColors().front());
    EXPECT_EQ(smooth.second, legend.GetBandColors().back());
}
