/*
 * Checks how a value range is cut into bands and how values and areas find their band, then how
 * the colour manager turns bands and values into packed colours. Most band tests start from
 * FiveBands and change it step by step, so the order of calls within a test matters. Expected
 * colours mostly come from a colour map set up in Packed.
 */
#include <gtest/gtest.h>

#include "HVNTVRColorBand.h"
#include "HVNTVRColorManager.h"
#include "hvpexColorMap.h"

namespace {

// Each band is 2 wide: the bounds are 0, 2, 4, 6, 8, 10 and the middles 1, 3, 5, 7, 9.
HVNTVRColorBand FiveBands() {
    HVNTVRColorBand band;
    band.Set(0, 10, 5);
    return band;
}

// Computes the expected colour from the map itself. Red goes in the low byte, green is shifted by
// 8 and blue by 16; the casts drop fractions before the shifts.
long Packed(double value, double min, double max) {
    hvpexColorMap map;
    map.SetHsl(0, 165, 255, 100);
    map.SetRange(min, max);
    double r = 0, g = 0, b = 0;
    EXPECT_EQ(map.ValueToRgb(value, &r, &g, &b), 1);
    return static_cast<long>(r) | static_cast<long>(g) << 8 | static_cast<long>(b) << 16;
}

} // namespace

TEST(HVNTVRColorBand, EvenBoundsAndTheBandOfAValue) {
    HVNTVRColorBand band = FiveBands();
    for (int i = 0; i < 5; ++i) {
        double low = 0, high = 0;
        band.GetRangeValues(i, low, high);
        EXPECT_DOUBLE_EQ(low, 2.0 * i);
        EXPECT_DOUBLE_EQ(high, 2.0 * (i + 1));
    }
    struct Case {
        double value;
        int interval;
        double middle;
    };
    // The results fit values rounded to two decimals: 2.004 becomes 2.00 and stays in band 0,
    // 2.006 becomes 2.01 and moves to band 1. Likewise -0.004 counts as 0, but -0.006 falls
    // outside.
    const Case cases[] = {{2.004, 0, 1}, {2.006, 1, 3},   {-0.004, 0, 1}, {10.006, -1, -1},
                          {3, 1, 3},     {10.01, -1, -1}, {9.999, 4, 9},  {-0.006, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(band.CalculateInterval(c.value), c.interval);
        EXPECT_DOUBLE_EQ(band.GetDiscreteValue(c.value), c.middle);
    }
    HVNTVRColorBand none;
    // With no bands, even a value inside the range gets -1 from both lookups.
    none.Set(0, 10, 0);
    EXPECT_EQ(none.CalculateInterval(5), -1);
    EXPECT_EQ(none.GetDiscreteValue(5), -1);
}

TEST(HVNTVRColorBand, DiscreteValueFindsTheBandByRoundedBounds) {
    // Bounds 0, 1/3, 2/3, 1: the second bound rounds to 0.67, so 0.673 is still in band 1.
    HVNTVRColorBand band;
    band.Set(0, 1, 3);
    // 0.673 lies above the unrounded bound 2/3, hence interval 2, while the discrete value is the
    // middle of band 1: (1/3 + 2/3) / 2 = 0.5.
    EXPECT_EQ(band.CalculateInterval(0.673), 2);
    EXPECT_DOUBLE_EQ(band.GetDiscreteValue(0.673), 0.5);
}

TEST(HVNTVRColorBand, AreasGoToTheirBandBelowOrAboveAndTheTotal) {
    HVNTVRColorBand band = FiveBands();
    // A last argument of 0 keeps the area out of the total.
    band.SetArea(1.5, 12, 0);
    EXPECT_EQ(band.GetTotalSurfaceArea(), 0);
    band.SetArea(1.5, 12, 1);
    // Beyond the five bands, slot 5 collects areas below the range and slot 6 those above. Values
    // 5 and 5.5 both lie in band 2, from 4 to 6, giving 0.25 + 0.5 = 0.75.
    band.SetArea(2.0, -1, 1);
    band.SetArea(0.25, 5, 1);
    band.SetArea(0.5, 5.5, 1);
    EXPECT_DOUBLE_EQ(band.GetBandTotal(6), 1.5);
    EXPECT_DOUBLE_EQ(band.GetBandTotal(5), 2.0);
    EXPECT_DOUBLE_EQ(band.GetBandTotal(2), 0.75);
    EXPECT_DOUBLE_EQ(band.GetTotalSurfaceArea(), 4.25);
    band.Set(0, 10, 5);
    EXPECT_EQ(band.GetTotalSurfaceArea(), 0);
    EXPECT_EQ(band.GetBandTotal(6), 0);
}

TEST(HVNTVRColorBand, ImportedBoundsKeepTheMaximumAndCopiesAreDeep) {
    HVNTVRColorBand band = FiveBands();
    // These are lower bounds; the maximum 10 closes the last band, 7 to 10. Value 4 then falls
    // between 2 and 5, which is band 1.
    const double bounds[] = {1, 2, 5, 6, 7};
    band.SetRange(bounds);
    HVNTVRColorBand copy(band);
    // Changing the source after the copy would show up in the copy if they shared storage.
    band.Set(0, 100, 2);
    double low = 0, high = 0;
    copy.GetRangeValues(4, low, high);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 10);
    EXPECT_EQ(copy.CalculateInterval(4), 1);
    copy = band;
    EXPECT_EQ(copy.GetNumColorBands(), 2);
    copy.Reset();
    EXPECT_EQ(copy.GetNumColorBands(), 0);
    EXPECT_EQ(copy.GetBandTotal(0), 0);
    EXPECT_EQ(copy.CalculateInterval(0), -1);
    EXPECT_EQ(band.GetMaxVal(), 100);
}

TEST(HVNTVRColorManager, RangeBandColoursAndFacetColours) {
    HVNTVRColorManager manager;
    manager.SetRange(0, 10); // ignored: no colour map yet
    manager.InitializeColorMgr();
    // Equal limits are widened by 0.00001 on both sides, so 4.00001 still gets a map colour and
    // 4.00003 the default.
    manager.SetRange(4, 4);
    long single[3] = {};
    manager.CalculateTriangleColor(4.00001, single);
    EXPECT_EQ(single[0], Packed(4.00001, 3.99999, 4.00001));
    manager.CalculateTriangleColor(4.00003, single);
    EXPECT_EQ(single[0], HVNTVRColorManager::kDefaultColor);

    manager.SetRange(0, 10);
    manager.SetIntervals(5);
    struct Case {
        int band;
        double value;
    };
    // Bands count from 1 here and take the colour of their middle value: band 3 covers 4 to 6, so
    // 5.
    for (const Case& c : {Case{1, 1}, Case{5, 9}, Case{3, 5}}) {
        SCOPED_TRACE(c.band);
        int r = 0, g = 0, b = 0;
        manager.GetBandColor(c.band, r, g, b);
        EXPECT_EQ(r | g << 8 | b << 16, Packed(c.value, 0, 10));
    }
    long colors[3] = {};
    manager.CalculateTriangleColor(-1, colors);
    for (long c : colors)
        EXPECT_EQ(c, 15647940);
    manager.CalculateTriangleColor(7, colors);
    for (long c : colors)
        EXPECT_EQ(c, Packed(7, 0, 10));

    manager.SetIntervals(0);
    int r = 0, g = 0, b = 0;
    manager.GetBandColor(1, r, g, b);
    EXPECT_EQ(r | g << 8 | b << 16, HVNTVRColorManager::kDefaultColor);
}

TEST(HVNTVRColorManager, ImportedColoursAreKeptUpToTen) {
    HVNTVRColorManager manager;
    EXPECT_EQ(manager.GetNumImportedIntervals(), 0);
    unsigned long colors[12];
    for (int i = 0; i < 12; ++i)
        colors[i] = 0x010101ul * static_cast<unsigned long>(i + 1);
    // The count must be set before SetBandColor, which gets a bare pointer without a length.
    // Twelve is cut to ten, so index 9 holds the last colour kept.
    manager.SetIntervalsOnImport(12);
    EXPECT_EQ(manager.GetNumImportedIntervals(), 10);
    manager.SetBandColor(colors);
    unsigned long c = 0;
    manager.GetBandColor(9, c);
    EXPECT_EQ(c, 0x0a0a0aul);
    manager.GetBandColor(10, c);
    EXPECT_EQ(c, static_cast<unsigned long>(HVNTVRColorManager::kDefaultColor));
    // A shorter import overwrites the first three slots; index 3 keeps 4 * 0x010101 from before.
    manager.SetIntervalsOnImport(3);
    const unsigned long three[] = {0xff, 0xff00, 0xff0000};
    manager.SetBandColor(three);
    manager.GetBandColor(2, c);
    EXPECT_EQ(c, 0xff0000ul);
    manager.GetBandColor(3, c);
    EXPECT_EQ(c, 0x040404ul);
    HVNTVRColorManager copy(manager);
    copy.GetBandColor(1, c);
    EXPECT_EQ(c, 0xff00ul);
}
