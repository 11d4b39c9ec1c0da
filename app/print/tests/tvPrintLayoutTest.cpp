// The printed page's geometry and the legend's lines and texts, headless.
#include "tvDisplayPrecision.h"
#include "tvPrintLayout.h"
#include "tvTestBands.h"

#include <gtest/gtest.h>

TEST(tvPrintLayout, DestinationFitsWithOneScaleAndCentres) {
    struct Case {
        const char* name;
        int w, h, pageW, pageH;
        tvPrintRect expected;
    };
    const Case cases[] = {
        // A wide view on a portrait page: as wide as the page.
        {"wide on portrait", 400, 200, 1000, 1400, {0, 450, 1000, 500}},
        // A high view on a portrait page: as high as the page.
        {"high on portrait", 200, 400, 1000, 1400, {150, 0, 700, 1400}},
        // A wide view whose aspect is flatter than a landscape page's: width-bound.
        {"wide on landscape", 400, 200, 1400, 1000, {0, 150, 1400, 700}},
        // Nearly square on landscape: height-bound (the old rule by aspect alone overflowed the page).
        {"squarish on landscape", 400, 380, 1400, 1000, {174, 0, 1052, 1000}},
        {"square on square", 300, 300, 600, 600, {0, 0, 600, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvPrintRect r = tvPrintDestination(c.w, c.h, c.pageW, c.pageH);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_LE(r.left + r.width, c.pageW);
        EXPECT_LE(r.top + r.height, c.pageH);
    }
    for (auto [w, h, pw, ph] :
         {std::array{0, 10, 100, 100}, {10, 0, 100, 100}, {10, 10, 0, 100}, {10, 10, 100, -1}})
        EXPECT_TRUE(tvPrintDestination(w, h, pw, ph).IsEmpty());
}

TEST(tvPrintLayout, OverlayWindowIsTwentyOnTheShorterSide) {
    tvOverlayWindow wide = tvMakeOverlayWindow(400, 200);
    EXPECT_DOUBLE_EQ(wide.left, -20);
    EXPECT_DOUBLE_EQ(wide.right, 20);
    EXPECT_DOUBLE_EQ(wide.bottom, -10);
    tvOverlayWindow high = tvMakeOverlayWindow(200, 400);
    EXPECT_DOUBLE_EQ(high.right, 10);
    EXPECT_DOUBLE_EQ(high.top, 20);
    tvOverlayWindow flat = tvMakeOverlayWindow(100, 0); // height 0 counts as 1
    EXPECT_DOUBLE_EQ(flat.right, 1000);
}

TEST(tvPrintLayout, DiscreteBandsShareTheLines) {
    tvSetDecimalPlaces(2);
    tvTestBands seven(7, 1, 8, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    const tvLegendLayout legend = tvMakeBandLegend(seven, true);
    ASSERT_TRUE(legend.drawn);
    ASSERT_EQ(legend.lines.size(), 120u);
    for (int j = 0; j < 119; ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(legend.lines[j].drawn);
        const int band = j / 17;
        EXPECT_EQ(legend.lines[j].rgb[band % 3], 1.0);
    }
    EXPECT_FALSE(legend.lines[119].drawn);
    // Maximum, minimum, 6 inner boundaries, 7 shares.
    ASSERT_EQ(legend.texts.size(), 15u);
    EXPECT_EQ(legend.texts[0].text, "8.00");
    EXPECT_DOUBLE_EQ(legend.texts[0].y, -9.6);
    EXPECT_EQ(legend.texts[1].text, "1.00");
    EXPECT_EQ(legend.texts[2].text, "2.00");
    EXPECT_DOUBLE_EQ(legend.texts[2].y, -3.7 - 6.0 / 7);
    EXPECT_EQ(legend.texts[8].text, "16.67%"); // 1 of 6
    EXPECT_DOUBLE_EQ(legend.texts[8].x, -10.5);
    EXPECT_EQ(legend.texts[14].text, "116.67%");
}

TEST(tvPrintLayout, BandLegendEdgeCases) {
    tvSetDecimalPlaces(2);
    tvTestBands tiny(3, 1, 4, {{255, 0, 0}}, 0.000001);
    tvLegendLayout shares = tvMakeBandLegend(tiny, true);
    for (size_t i = 4; i < shares.texts.size(); ++i)
        EXPECT_EQ(shares.texts[i].text, "0.00%");
    EXPECT_EQ(tvMakeBandLegend(tiny, false).texts.size(), 4u); // no percentages but for the checker

    tvTestBands negative(3, -1, 4, {{255, 0, 0}});
    EXPECT_FALSE(tvMakeBandLegend(negative, true).drawn);

    tvTestBands none(0, 1, 4, {{255, 0, 0}});
    tvLegendLayout zero = tvMakeBandLegend(none, true);
    EXPECT_TRUE(zero.drawn);
    EXPECT_EQ(zero.texts.size(), 2u);

    // The continuous bar runs from red at the top through the hues: hue 0, full saturation, lightness
    // 150/255 gives (255, 45, 45).
    tvTestBands smooth(4, 1, 4, {{0, 0, 0}});
    smooth.discrete = false;
    tvLegendLayout bar = tvMakeBandLegend(smooth, false);
    EXPECT_TRUE(bar.lines[0].drawn);
    EXPECT_NEAR(bar.lines[0].rgb[0], 1.0, 1e-9);
    EXPECT_NEAR(bar.lines[0].rgb[1], 45 / 255.0, 1e-9);
    EXPECT_NEAR(bar.lines[0].rgb[2], 45 / 255.0, 1e-9);
    EXPECT_GT(bar.lines[119].rgb[2], bar.lines[119].rgb[0]);
}

TEST(tvPrintLayout, OutsideLegendAndTexts) {
    tvSetDecimalPlaces(1);
    tvTestBands gap(2, 0.5, 2, {{255, 0, 0}, {0, 0, 255}});
    tvLegendLayout legend = tvMakeOutsideLegend(gap);
    EXPECT_EQ(legend.lines[59].rgb[0], 1.0);
    EXPECT_EQ(legend.lines[60].rgb[2], 1.0);
    ASSERT_EQ(legend.texts.size(), 2u);
    EXPECT_EQ(legend.texts[0].text, ">  2.0");
    EXPECT_EQ(legend.texts[1].text, "<  0.5");
    EXPECT_EQ(tvMakeUnitsLine("mm").text, "All units in (mm)");
    EXPECT_DOUBLE_EQ(tvMakeTitleLine("bracket").x, -1.05);
    tvSetDecimalPlaces(2);
}
