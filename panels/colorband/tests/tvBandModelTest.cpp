/*
 * Checks the band model and the functions around it against numbers worked out by hand, with no
 * window involved. A model carries its stored values from one build to the next, so the order of
 * calls on one model matters and several tests depend on it. The later tests compare checked text,
 * label places and the 312-byte block with literals. Results of divisions are compared within a
 * margin, block bytes exactly.
 */
#include "tvBandModel.h"

#include "hvpexImpExp.h"
#include "tvDisplayPrecision.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
constexpr double kTol = 0.005; // the half unit of two decimals

// Works on the caller's model, so each call starts from the values stored by the one before; the
// first test needs that to go from 4 to 6 bands and back.
std::vector<double> Built(tvBandModel& model, double min, double max, int n) {
    model.BuildBoundaries(min, max, n);
    return model.Values();
}

// A size mismatch returns from this helper at once, which keeps the loop from indexing past the
// shorter list. The margin lets thirds be written with three decimals.
void ExpectValues(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-3) << "boundary " << i;
}

void PutI32(uint8_t* b, int at, uint32_t v) {
    std::memcpy(b + at, &v, 4); // this machine is little-endian, as the block is
}
void PutF64(uint8_t* b, int at, double v) {
    std::memcpy(b + at, &v, 8);
}
} // namespace

TEST(tvBandModel, FirstBuildDividesAndLaterBuildsKeepTheUsersBoundaries) {
    tvBandModel model;
    ExpectValues(Built(model, 0, 10, 4), {0, 2.5, 5, 7.5, 10});
    // 4 -> 6: the first four stay, the last band 7.5 .. 10 splits in three.
    ExpectValues(Built(model, 0, 10, 6), {0, 2.5, 5, 7.5, 8.333, 9.167, 10});
    // 6 -> 4: the first four stay and the old last value.
    ExpectValues(Built(model, 0, 10, 4), {0, 2.5, 5, 7.5, 10});
    EXPECT_EQ(model.Stored().size(), 5u);
    // A kept layout is taken as stored, whatever the range.
    model.SetKeepBoundaries(true);
    // Five stored values meet the minimum of two for a kept layout, so the range 3 .. 4 and the
    // count 2 have no effect.
    ExpectValues(Built(model, 3, 4, 2), {0, 2.5, 5, 7.5, 10});
}

TEST(tvBandModel, ARebuildFromOneStoredValueSpacesTheRangeEvenly) {
    // Keeping needs at least two stored values, so with only 3.0 stored both settings reach the
    // even split, with a step of (10 - 0) / 2 = 5.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        tvBandModel model;
        model.SetStored({3.0});
        model.SetKeepBoundaries(keep);
        ExpectValues(Built(model, 0, 10, 2), {0, 5, 10});
    }
}

TEST(tvBandModel, EditBoundaryRespacesTheBoundariesPassedOver) {
    struct Case {
        const char* name;
        std::vector<double> stored;
        int k;
        double v;
        std::vector<double> want;
    };
    // EditBoundary works on the stored values alone, so no build is needed. In "up past two", 8
    // falls between 7.5 and 10, and boundaries 1 to 3 run from 8 towards 10 in steps of 2 / 3. In
    // "onto the next boundary", 5 counts as passing boundary 2, which moves to 6.25.
    const Case cases[] = {
        {"inside its own band", {0, 2.5, 5, 7.5, 10}, 2, 6, {0, 2.5, 6, 7.5, 10}},
        {"up past two", {0, 2.5, 5, 7.5, 10}, 1, 8, {0, 8, 8.667, 9.333, 10}},
        {"down past two", {0, 2.5, 5, 7.5, 10}, 3, 1, {0, 0.333, 0.667, 1, 10}},
        {"onto the next boundary", {0, 2.5, 5, 7.5, 10}, 1, 5, {0, 5, 6.25, 7.5, 10}},
        {"the minimum lowered", {2, 4, 6, 8, 10}, 0, 0, {0, 4, 6, 8, 10}},
        {"the maximum raised", {2, 4, 6, 8, 10}, 4, 12, {2, 4, 6, 8, 12}},
        {"the minimum above the range changes nothing", {2, 4, 6, 8, 10}, 0, 11, {2, 4, 6, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvBandModel model;
        model.SetStored(c.stored);
        model.EditBoundary(c.k, c.v, kTol);
        ExpectValues(model.Stored(), c.want);
    }
}

TEST(tvBandModel, ValueToBandAtTheBoundariesAndTheTolerance) {
    tvBandModel model;
    model.BuildBoundaries(0, 10, 4);
    struct Case {
        double v;
        int band, outside;
    };
    // The values lie on a boundary or 0.004 or 0.006 from one, either side of the tolerance. At
    // 2.504, 2.5 + 0.005 is still larger, so band 0 answers; at 2.506 it is not, and band 1 does.
    const Case cases[] = {
        {0.0, 0, -1},   {-0.004, 0, -1}, {-0.006, -1, 0}, {2.5, 0, -1},    {2.504, 0, -1},
        {2.506, 1, -1}, {7.5, 2, -1},    {10.0, 3, -1},   {10.004, 3, -1}, {10.006, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(model.BandOfValue(c.v, kTol), c.band);
        EXPECT_EQ(model.OutsideOfValue(c.v, kTol), c.outside);
    }
}

TEST(tvBandModel, SharesOfAHandComputedTable) {
    tvBandModel model;
    model.BuildBoundaries(0, 3, 3);
    const double areas[] = {2, 5, 1};
    for (int i = 0; i < 3; ++i)
        model.Records()[static_cast<size_t>(i)].area = areas[i];
    // The total comes from the caller, not from a sum made here: 2 x 100 / 8 = 25, and 5 gives
    // 62.5.
    model.ComputeShares(8);
    EXPECT_DOUBLE_EQ(model.GetBandShare(0), 25.0);
    EXPECT_DOUBLE_EQ(model.GetBandShare(1), 62.5);
    EXPECT_DOUBLE_EQ(model.GetBandShare(2), 12.5);
    // A total of no area leaves no stale share behind.
    model.ComputeShares(0.00001);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.GetBandShare(i), 0.0);
}

TEST(tvBandBlock, WritesTheBlockByteForByteAndReadsItBack) {
    tvBandModel model;
    model.BuildBoundaries(1, 4, 3);
    const double areas[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i)
        model.Records()[static_cast<size_t>(i)].area = areas[i];
    const std::vector<tvColorRef> colors = {tvRGB(255, 0, 0), tvRGB(0, 255, 0), tvRGB(0, 0, 255)};
    hvpexImpExpColorBand block;
    tvWriteBandBlock(block, model, 4.0, false, true, colors);
    uint8_t bytes[312];
    // A non-zero fill makes a byte the encoder leaves alone show up against the zeroed array
    // below.
    std::memset(bytes, 0xAB, sizeof bytes);
    hvpexEncodeColorBand(block, bytes);

    // The expected layout: count at 0, the two flags at 4 and 5, boundaries from 8, shares from
    // 128, colours from 248 with red in the low byte.
    uint8_t want[312] = {};
    PutI32(want, 0, 3);
    want[4] = 0;
    want[5] = 1;
    for (int i = 0; i < 4; ++i)
        PutF64(want, 8 + 8 * i, 1.0 + i);
    PutF64(want, 128, 25.0);
    PutF64(want, 136, 50.0);
    PutF64(want, 144, 25.0);
    PutI32(want, 248, 0x0000FF);
    PutI32(want, 252, 0x00FF00);
    PutI32(want, 256, 0xFF0000);
    EXPECT_EQ(std::memcmp(bytes, want, sizeof want), 0);

    hvpexImpExpColorBand decoded;
    hvpexDecodeColorBand(bytes, decoded);
    const tvBandBlock read = tvReadBandBlock(decoded, {});
    EXPECT_EQ(read.count, 3);
    EXPECT_FALSE(read.outside);
    EXPECT_TRUE(read.discrete);
    EXPECT_EQ(read.boundaries, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(read.colors, colors);

    // Restored and written again: the same bytes.
    tvBandModel again;
    // Stored values and keep flag must be set before the build, which then ignores its range of 0
    // .. 0. The build zeroes the areas, so they are entered again before writing.
    again.SetStored(read.boundaries);
    again.SetKeepBoundaries(true);
    again.BuildBoundaries(0, 0, read.count);
    for (int i = 0; i < 3; ++i)
        again.Records()[static_cast<size_t>(i)].area = areas[i];
    hvpexImpExpColorBand second;
    tvWriteBandBlock(second, again, 4.0, read.outside, read.discrete, read.colors);
    uint8_t bytes2[312];
    hvpexEncodeColorBand(second, bytes2);
    EXPECT_EQ(std::memcmp(bytes, bytes2, sizeof bytes), 0);
}

TEST(tvBandBlock, ACountOutsideOneToTenGivesTheDefaults) {
    const tvBandDefaults defaults{4, 2.0, 10.0, {tvRGB(1, 1, 1), tvRGB(2, 2, 2)}};
    for (int count : {0, -1, 11, 15, 1 << 30}) {
        SCOPED_TRACE(count);
        hvpexImpExpColorBand block;
        block.bandCount = count;
        // Both flags are set opposite to what is expected below, which shows that they are not
        // taken from such a block.
        block.showOutside = 1;
        block.discrete = 0;
        const tvBandBlock read = tvReadBandBlock(block, defaults);
        EXPECT_EQ(read.count, 4);
        EXPECT_FALSE(read.outside);
        EXPECT_TRUE(read.discrete);
        EXPECT_EQ(read.boundaries, (std::vector<double>{2, 4, 6, 8, 10}));
        EXPECT_EQ(read.colors, defaults.colors);
    }
    // A panel without boundaries writes -1 and entry 0 as 0.0.
    hvpexImpExpColorBand empty;
    tvWriteBandBlock(empty, tvBandModel{}, 0.0, false, true, {});
    EXPECT_EQ(empty.bandCount, -1);
    EXPECT_EQ(empty.bounds[0], 0.0);
}

TEST(tvBoundaryText, TypedValuesAreCheckedAgainstTheRange) {
    tvSetDecimalPlaces(2);
    struct Case {
        const char* text;
        int k;
        bool outside;
        bool accepted;
        int message;
    };
    // Four bands over 2 .. 10.
    const Case cases[] = {
        {"abc", 1, false, false, 144},    {"", 1, false, false, 144},   {"-1", 1, false, false, 144},
        {"5", 2, false, true, 0},         {"0", 0, false, true, 0},     {"99999", 4, false, true, 0},
        {"100000", 4, false, false, 150}, {"12", 2, false, false, 145}, {"12", 0, true, false, 185},
        {"1", 4, true, false, 186},       {"1", 4, false, false, 145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.k));
        const tvBoundaryCheck check = tvCheckBoundaryText(c.text, c.k, 4, 2.0, 10.0, c.outside);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.messageId, c.message);
    }
    EXPECT_EQ(tvCheckBoundaryText("5", 2, 4, 2, 10, false).text, "5.00");
}

TEST(tvBandLabels, TextsAndPlaces) {
    EXPECT_EQ(tvBoundaryLabel(2.5, 2), "2.50");
    EXPECT_EQ(tvOutsideLabel(false, 0, 2), "< 0.00");
    EXPECT_EQ(tvOutsideLabel(true, 10, 3), "> 10.000");
    EXPECT_EQ(tvShareLabel(25), "25.00%");
    tvBandModel model;
    model.BuildBoundaries(0, 10, 4);
    // Legend 20 .. 40 wide from y 10, 200 high: h10 = 20, labels 16 high, boundary i at 10 + 50 i - 8.
    const std::vector<tvLabelPlace> values = tvLayoutValueLabels(model, 20, 40, 10, 200, 2, false);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[1].x, 45);
    EXPECT_EQ(values[1].y, 52);
    EXPECT_EQ(values[1].width, 45);
    EXPECT_EQ(values[1].height, 16);
    EXPECT_EQ(values[4].text, "10.00");
    const std::vector<tvLabelPlace> outside = tvLayoutValueLabels(model, 20, 40, 10, 200, 2, true);
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(outside[0].y, 10 + 50 - 10);
    EXPECT_EQ(outside[1].y, 10 + 150 - 10);
    const std::vector<tvLabelPlace> shares = tvLayoutShareLabels(model, 20, 10, 200);
    ASSERT_EQ(shares.size(), 4u);
    // Each band is 200 / 4 = 50 high; the first label sits at 10 + 25 - 8 = 27, this one two bands
    // lower.
    EXPECT_EQ(shares[2].y, 27 + 100);
    EXPECT_EQ(shares[2].x, -40);
}
