#include "tvColorTexMap.h"
#include "tvDisplayPrecision.h"
#include "tvMeshBuilder.h"
#include "tvDisplayMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

std::vector<tvTexel> Ramp(int n) {
    std::vector<tvTexel> colors;
    for (int i = 0; i < n; ++i)
        colors.push_back({static_cast<uint8_t>(10 * i), 0, static_cast<uint8_t>(255 - i), 255});
    return colors;
}

// The texel GL's nearest filtering reads at a coordinate of a texture `width` wide.
int Texel(float coord, int width) {
    return static_cast<int>(std::floor(coord * width));
}

class ColorTexMap : public ::testing::Test {
protected:
    void SetUp() override { tvSetDecimalPlaces(2); } // half unit 0.005
    const double tol = 0.005;
};

} // namespace

TEST_F(ColorTexMap, TextureCentresTheColoursBetweenPadTexels) {
    struct Case {
        int colors;
        int width;
        int before;
    };
    const Case cases[] = {{10, 16, 3}, {14, 16, 1}, {1, 4, 1}, {30, 32, 1}, {31, 64, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors);
        tvColorTexMap map;
        const auto colors = Ramp(c.colors);
        const auto texels = map.SetBands(colors, {0.0, 1.0, 2.0});
        ASSERT_EQ(static_cast<int>(texels.size()), c.width);
        for (int t = 0; t < c.width; ++t) {
            const int k = t - c.before;
            EXPECT_EQ(texels[static_cast<size_t>(t)],
                      (k >= 0 && k < c.colors) ? colors[static_cast<size_t>(k)] : tvColorTexMap::kPadTexel)
                << "texel " << t;
        }
        EXPECT_FLOAT_EQ(map.FirstTexelEdge(), static_cast<float>(c.before) / c.width);
        EXPECT_FLOAT_EQ(map.LastTexelEdge(), static_cast<float>(c.before + c.colors) / c.width);
    }
}

// 10 colours over 5 bands of width 1: two texels per band, texels 3 to 12 of 16.
TEST_F(ColorTexMap, ValuesFindTheirTexelAtBandEdgesWithinTheHalfUnit) {
    tvColorTexMap map;
    map.SetBands(Ramp(10), {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(map.Table().size(), 11u);
    struct Case {
        double value;
        int texel; // -1: coordinate 0 (the grey pad)
    };
    const Case cases[] = {{-0.006, -1}, {-0.004, 3}, {0.0, 3},    {0.3, 3},    {0.5, 3},
                          {0.504, 3},   {0.506, 4},  {1.0, 4},    {1.2, 5},    {2.5, 7},
                          {4.9, 12},    {5.0, 12},   {5.004, 12}, {5.006, -1}, {-1.0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (float coord : {map.FacetCoord(c.value, tol), map.VertexCoord(c.value, tol)}) {
            if (c.texel < 0)
                EXPECT_EQ(coord, 0.0f);
            else
                EXPECT_EQ(Texel(coord, 16), c.texel);
        }
    }
    // The lowest boundary maps to the left edge of the first colour texel.
    EXPECT_FLOAT_EQ(map.FacetCoord(0.0, tol), 3.0f / 16.0f);
}

// The table's inner bounds are shown numbers: 1/3 is "0.33" at two decimals, so 0.336 is past it.
TEST_F(ColorTexMap, InnerBoundsAreRoundedToTheDisplayDecimals) {
    tvColorTexMap map;
    map.SetBands(Ramp(3), {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0});
    EXPECT_EQ(Texel(map.FacetCoord(0.334, tol), 8), 2);
    EXPECT_EQ(Texel(map.FacetCoord(0.336, tol), 8), 3);
    EXPECT_EQ(Texel(map.FacetCoord(1.0, tol), 8), 4);
}

// With more colours than bands the vertex lookup steps through the table 16 entries at a time; it
// must find the texel a value lies in, as the facet lookup does.
TEST_F(ColorTexMap, VertexLookupOfALongTableFindsTheTexelOfTheValue) {
    tvColorTexMap map;
    map.SetBands(Ramp(100), {0, 25, 50, 75, 100}); // texels 14..113 of 128, one value unit each
    for (double v = 0.25; v < 100.0; v += 0.5) {
        SCOPED_TRACE(v);
        const int expected = 14 + static_cast<int>(std::floor(v));
        EXPECT_EQ(Texel(map.VertexCoord(v, tol), 128), expected);
        EXPECT_EQ(Texel(map.FacetCoord(v, tol), 128), expected);
    }
}

TEST_F(ColorTexMap, OutsideModeShowsOnlyBelowAndAboveTheRange) {
    tvColorTexMap map;
    const tvColorRef below = 0x00332211, above = 0x00665544;
    const auto texels = map.SetOutside({1.0, 1.5, 2.0}, below, above);
    ASSERT_EQ(texels.size(), 4u);
    EXPECT_EQ(texels[0], tvColorTexMap::kPadTexel);
    EXPECT_EQ(texels[1], (tvTexel{0x11, 0x22, 0x33, 102}));
    EXPECT_EQ(texels[2], (tvTexel{0x44, 0x55, 0x66, 102}));
    EXPECT_EQ(texels[3], tvColorTexMap::kPadTexel);
    struct Case {
        double value;
        int texel;
    };
    const Case cases[] = {{-1.0, 0}, {0.0, 0},   {0.5, 1},   {0.994, 1}, {0.996, 0},
                          {1.5, 0},  {2.004, 0}, {2.006, 2}, {50.0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Texel(map.OutsideCoord(c.value, tol), 4), c.texel) << c.value;
}

TEST_F(ColorTexMap, NoColourOrNoBandLeavesTheMappingAlone) {
    tvColorTexMap map;
    EXPECT_TRUE(map.SetBands({}, {0, 1}).empty());
    EXPECT_TRUE(map.SetBands(Ramp(4), {0}).empty());
    EXPECT_TRUE(map.SetOutside({}, 0, 0).empty());
    EXPECT_EQ(map.Lowest(), std::numeric_limits<float>::max());
    EXPECT_TRUE(map.Table().empty());
}

namespace {

// Four facets in a row on one face, values 0.5, 1.5, 2.5, 3.5 (bands of width 1).
tvMeshChunk Strip(bool hideLast = false) {
    tvMeshBuilder builder(1e-5f, 90.0f);
    builder.NextFace();
    const tvVector3f n(0, 0, 1);
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>(i);
        const tvMeshBuilder::Corner corners[3] = {{n, {x, 0, 0}}, {n, {x + 1, 0, 0}}, {n, {x, 1, 0}}};
        builder.AddFacet(corners, 0.5f + x, hideLast && i == 3);
    }
    auto mesh = builder.Build();
    return mesh->GetChunks()[0];
}

} // namespace

TEST_F(ColorTexMap, RemapSplitsVerticesBetweenColoursAndStartsFromTheSameKeysAgain) {
    tvMeshChunk chunk = Strip();
    const size_t built = chunk.vertices.size(); // 9: neighbours share a corner on y = 0
    tvColorTexMap map;
    map.SetBands(Ramp(4), {0, 1, 2, 3, 4});
    chunk.Remap(map, false, false, tol);
    // Every facet has its own colour: no vertex is shared any more, and every corner shows its facet's.
    EXPECT_EQ(chunk.vertices.size(), 12u);
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Texel(chunk.vertices[chunk.indices[static_cast<size_t>(3 * f + c)]].texCoord, 8),
                      2 + f);

    // One band over all values: the original sharing comes back.
    map.SetBands(Ramp(1), {0, 4});
    chunk.Remap(map, false, false, tol);
    EXPECT_EQ(chunk.vertices.size(), built);
    std::set<int> keys;
    for (const tvMeshVertex& v : chunk.vertices)
        keys.insert(v.key);
    EXPECT_EQ(keys.size(), built);
}

TEST_F(ColorTexMap, RemapGivesHiddenFacetsTheGreyTexelAndVertexModeColoursPerCorner) {
    tvMeshChunk chunk = Strip(true);
    tvColorTexMap map;
    map.SetBands(Ramp(4), {0, 1, 2, 3, 4});
    chunk.Remap(map, true, false, tol);
    // Facet 3 is hidden; facet 1's corners: (1,0) shared with facet 0 (mean 1.0), (2,0) with facet 2
    // (2.0), (1,1) its own (1.5).
    for (int c = 9; c < 12; ++c)
        EXPECT_EQ(chunk.vertices[chunk.indices[static_cast<size_t>(c)]].texCoord, 0.0f);
    const int expected[3] = {2, 3, 3};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Texel(chunk.vertices[chunk.indices[static_cast<size_t>(3 + c)]].texCoord, 8), expected[c])
            << c;
}
