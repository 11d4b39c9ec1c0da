/*
 * Tests how the engine turns thickness results into coloured facets in the viewer and a legend
 * beside them. The fixture sets a colour band and a colour manager to the same range, 0 to 10 in
 * five intervals, so each band is 2 wide and the colour of a value can be worked out by hand. A
 * display call fills the viewer of the current editor, records facet areas in the band and hands
 * back the legend's manipulators. The tests then read the drawn items and the band's totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HVNTVRColorBand.h"
#include "HVNTVRColorBandViewer.h"
#include "HVNTVRColorManager.h"
#include "cadSession.h"
#include "cadViewer.h"
#include "engineTestSupport.h"
#include "hvpexImpExp.h"

namespace {

// Red takes the lowest byte: (0, 64, 128) becomes 0x804000. Alpha is left out and checked
// separately.
long Packed(const cadGraphicAttribute& a) {
    return a.r | a.g << 8 | a.b << 16;
}

// The manager fills three entries; the first is a packed colour in the same layout as Packed
// gives.
long ColorOf(HVNTVRColorManager& manager, double value) {
    long c[3];
    manager.CalculateTriangleColor(value, c);
    return c[0];
}

class ResultDisplay : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Band and manager must agree on range and count, as the band decides where a value falls
        // and the manager which colour that gets.
        band.Set(0, 10, 5);
        manager.InitializeColorMgr();
        manager.SetRange(0, 10);
        manager.SetIntervals(5);
    }
    // Valid only while the editor opened by the base SetUp is current.
    cadViewer& Viewer() { return cadSession::Get().GetCurrentEditor()->viewer; }
    // Keeps the order of drawing, on which the expected lists and the look at the last two texts
    // rely.
    std::vector<std::string> Texts(const cad2DCustomRep& rep) {
        std::vector<std::string> out;
        for (const cad2DGP& gp : rep.GetGPs())
            if (gp.kind == cad2DGPKind::Text) out.push_back(gp.text);
        return out;
    }
    HVNTVRColorBand band;
    HVNTVRColorManager manager;
    HVNITVRAnaTavrin::Manipulators manipulators;
};

// The reference belongs to the rep now in the viewer; after another display it has to be fetched
// again, because the legend is replaced.
const cad2DCustomRep& LegendOf(const cadViewer& viewer) {
    EXPECT_EQ(viewer.GetReps2D().size(), 1u);
    return *viewer.GetReps2D()[0]->GetChildren()[0];
}

} // namespace

TEST_F(ResultDisplay, FacetsAreGroupedPerFaceByColourInAscendingOrder) {
    const double values[3] = {2, 3, -2};
    hvpexImpExpData header;
    auto engine = ImportedSmallModel(Path("m.tvx"), values, header);
    ASSERT_EQ(engine->DisplayModel(&band, &manager, nullptr, manipulators), S_OK);
    ASSERT_EQ(Viewer().GetReps().size(), 1u);
    const std::vector<cad3DFaceGP>& gps = Viewer().GetReps()[0]->GetGPs();
    ASSERT_EQ(gps.size(), 3u);
    // Face 0: 2 in band 0 (middle 1), 3 in band 1 (middle 3); face 1: no wall.
    const long first = ColorOf(manager, 1), second = ColorOf(manager, 3);
    // Groups are sorted by packed colour and not by band, so which of the two comes first depends
    // on the colours the manager chose.
    EXPECT_EQ(Packed(gps[0].attribute), std::min(first, second));
    EXPECT_EQ(Packed(gps[1].attribute), std::max(first, second));
    EXPECT_EQ(Packed(gps[2].attribute), HVNCTVRAnaTavrin::kNoValueColor);
    for (const cad3DFaceGP& gp : gps) {
        EXPECT_EQ(gp.attribute.a, 255);
        // Three corners of three coordinates each. The points keep the order of the facet; only
        // the indices 0, 2, 1 turn the triangle round.
        EXPECT_EQ(gp.points.size(), 9u);
        EXPECT_EQ(gp.triangles, (std::vector<int>{0, 2, 1}));
    }
    // The facet (1,0,0) (1,1,0) (0,1,0) of value 3, turned round: its normal points the other way.
    const cad3DFaceGP& three = Packed(gps[0].attribute) == second ? gps[0] : gps[1];
    EXPECT_EQ(three.points, (std::vector<float>{1, 0, 0, 1, 1, 0, 0, 1, 0}));
    const float nz = three.normals[2];
    EXPECT_FLOAT_EQ(std::fabs(nz), 1.0f);
    // Areas: half a unit in bands 0 and 1; the facet without wall adds none.
    EXPECT_DOUBLE_EQ(band.GetBandTotal(0), 0.5);
    EXPECT_DOUBLE_EQ(band.GetBandTotal(1), 0.5);
    EXPECT_DOUBLE_EQ(band.GetTotalSurfaceArea(), 1.0);
    EXPECT_EQ(Viewer().GetFrameCount(), 1);
    // The model fills a box of 1 by 1 by 2, whose diagonal is the root of 1 + 1 + 4; the radius is
    // half of it.
    EXPECT_FLOAT_EQ(Viewer().GetFrameRadius(), static_cast<float>(std::sqrt(6.0) / 2));
}

TEST_F(ResultDisplay, TheLegendShowsSharesLimitsCaptionAndMarkers) {
    const double values[3] = {2, 3, -2};
    hvpexImpExpData header;
    auto engine = ImportedSmallModel(Path("m.tvx"), values, header);
    ASSERT_EQ(engine->DisplayModel(&band, &manager, nullptr, manipulators), S_OK);
    const cad2DCustomRep& legend = LegendOf(Viewer());
    EXPECT_EQ(legend.GetGPs().size(), 21u);
    EXPECT_EQ(manipulators.size(), 17u);
    for (const auto& m : manipulators)
        EXPECT_EQ(m->GetName(), "ColorBandManipulator");
    // In order: the five shares, the six limits from 0 to 10 in steps of 2, the caption, then the
    // markers of the largest and the smallest value. Each counted facet has 0.5 of the total area
    // 1.0, hence 50.00% twice.
    EXPECT_EQ(Texts(legend),
              (std::vector<std::string>{"50.00%", "50.00%", "0.00%", "0.00%", "0.00%", "0.00", "2.00", "4.00",
                                        "6.00", "8.00", "10.00", "Intervals: 5", "3.00", "2.00"}));
    int rectangles = 0;
    for (const cad2DGP& gp : legend.GetGPs()) {
        if (gp.kind != cad2DGPKind::Polygon) continue;
        int r = 0, g = 0, b = 0;
        // The manager counts its bands from 1, so the counter is raised before the call.
        manager.GetBandColor(++rectangles, r, g, b);
        EXPECT_EQ(Packed(gp.attribute), r | g << 8 | b << 16);
        EXPECT_EQ(gp.attribute.a, 255);
    }
    EXPECT_EQ(rectangles, 5);
    // Placement: bands from 3/4 of the height (model y 450 of 600) downwards to 1/4.
    const cad2DGP& firstRect = legend.GetGPs()[1];
    EXPECT_FLOAT_EQ(firstRect.points[1], 450.0f);
    // The bands share the height from 450 down to 150, so each of the five gets 300 / 5 = 60.
    EXPECT_FLOAT_EQ(firstRect.points[5], 450.0f - 60.0f);

    // A second display replaces the rep and the legend and does not frame again.
    manipulators.clear();
    ASSERT_EQ(engine->DisplayModel(&band, &manager, nullptr, manipulators), S_OK);
    EXPECT_EQ(Viewer().GetReps().size(), 1u);
    EXPECT_EQ(Viewer().GetReps2D().size(), 1u);
    EXPECT_EQ(Viewer().GetFrameCount(), 1);
    // The band keeps what it held: the shares stay at one half.
    EXPECT_EQ(Texts(LegendOf(Viewer()))[0], "50.00%");

    // A display without a band fails and also takes down the model rep of the display before it.
    EXPECT_EQ(engine->DisplayModel(nullptr, &manager, nullptr, manipulators), E_FAIL);
    EXPECT_TRUE(Viewer().GetReps().empty());
    engine.reset();
    // Once the engine is destroyed the legend is gone too, and the view has been framed once more
    // by then.
    EXPECT_TRUE(Viewer().GetReps2D().empty());
    EXPECT_EQ(Viewer().GetFrameCount(), 2);
}

TEST_F(ResultDisplay, WithoutCountedFacetsTheMarkersReadZeroAndTheSharesZero) {
    // No value is above zero, so no area is counted. The shares must come out as zero although the
    // total is zero, and the markers must not show the 100000 limits of an empty model.
    const double values[3] = {0, -1, -3};
    hvpexImpExpData header;
    auto engine = ImportedSmallModel(Path("m.tvx"), values, header);
    ASSERT_EQ(engine->DisplayModel(&band, &manager, nullptr, manipulators), S_OK);
    for (const cad3DFaceGP& gp : Viewer().GetReps()[0]->GetGPs())
        EXPECT_EQ(Packed(gp.attribute), HVNCTVRAnaTavrin::kNoValueColor);
    const std::vector<std::string> texts = Texts(LegendOf(Viewer()));
    EXPECT_EQ(texts[0], "0.00%");
    EXPECT_EQ(texts[texts.size() - 2], "0.00");
    EXPECT_EQ(texts.back(), "0.00");
}

TEST_F(ResultDisplay, ImportedBandColoursServeTheBandsTheyCover) {
    const double values[3] = {2, 5, -2}; // bands 0 and 2
    struct Case {
        int imported;
        bool importedColourForBand2;
    };
    // Three imported colours cover bands 0 to 2, so the value 5 in band 2 gets the third one,
    // 0xff0000. With two, band 2 is not covered and keeps the manager's own colour.
    for (const Case& c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.imported);
        hvpexImpExpData header;
        auto engine = ImportedSmallModel(Path("m.tvx"), values, header);
        const unsigned long colours[] = {0x0000ff, 0x00ff00, 0xff0000};
        // SetBandColor gets a bare array without a length, so the number of imported colours is
        // given first. The five display intervals are set afterwards and are independent of that
        // number.
        manager.SetIntervalsOnImport(c.imported);
        manager.SetBandColor(colours);
        manager.SetIntervals(5);
        manipulators.clear();
        ASSERT_EQ(engine->DisplayModelOnImport(&band, &manager, nullptr, manipulators), S_OK);
        std::vector<long> seen;
        for (const cad3DFaceGP& gp : Viewer().GetReps()[0]->GetGPs())
            seen.push_back(Packed(gp.attribute));
        const long band2 = c.importedColourForBand2 ? 0xff0000 : ColorOf(manager, 5);
        EXPECT_NE(std::find(seen.begin(), seen.end(), 0x0000ff), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), band2), seen.end());
        // The legend takes the imported colours of the bands they cover.
        const cad2DCustomRep& legend = LegendOf(Viewer());
        EXPECT_EQ(Packed(legend.GetGPs()[1].attribute), 0x0000ff);
    }
}
