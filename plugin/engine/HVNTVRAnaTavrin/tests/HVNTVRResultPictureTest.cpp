#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HVNETVRTavrin.h"
#include "HVNTVRColorBand.h"
#include "HVNTVRColorManager.h"
#include "cadOcctPart.h"
#include "cadPart.h"
#include "cadSession.h"
#include "cadViewerPicture.h"
#include "engineTestSupport.h"
#include "tckItems.h"

namespace {

std::array<int, 3> Rgb(long packed) {
    return {int(packed & 0xff), int(packed >> 8 & 0xff), int(packed >> 16 & 0xff)};
}

::testing::AssertionResult Near(const std::array<int, 3>& actual, const std::array<int, 3>& expected) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 1)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not ("
                   << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

using ResultPicture = EngineTest;

} // namespace

// The recipe tube coloured by its wall in five bands, seen from the front, with its legend at the right.
TEST_F(ResultPicture, TheColouredTubeAndItsLegend) {
    ASSERT_NE(HVNETVRTavrin::MetaObject(), nullptr);
    std::ifstream in(TAVRIN_EXAMPLES_DIR "/tube.recipe");
    std::stringstream recipe;
    recipe << in.rdbuf();
    std::string error;
    ASSERT_EQ(cadBuildRecipe(recipe.str(), *m_doc, error), 1) << error;
    std::vector<cadBody*> bodies;
    for (int i = 0; i < m_doc->GetPart()->GetBodyCount(); ++i)
        if (!m_doc->GetPart()->GetBody(i)->IsBooleanOperand()) bodies.push_back(m_doc->GetPart()->GetBody(i));
    HVNCTVRAnaTavrin engine;
    tckFaceItems faces;
    tckFeatureItems features;
    int mode = 0;
    unsigned char resolutionMode = 0;
    double resolution = 0, step = 4, sag = 0.01, threshold = 0;
    const std::string path = Path("tube.tv");
    ASSERT_EQ(engine.Tessellate(path, bodies, faces, features, mode, resolutionMode, resolution, step, sag),
              S_OK);
    ASSERT_EQ(engine.LoadLibrary(path.c_str()), S_OK);
    std::string method = HVNCTVRAnaTavrin::RayMethodText();
    ASSERT_EQ(engine.RunThicknessChecker(eRayMethod, method), S_OK);
    ASSERT_EQ(engine.PostRunProcess(0, threshold, method), S_OK);
    double min = 0, max = 0;
    engine.GetModelMin(min);
    engine.GetModelMax(max);

    HVNTVRColorBand band;
    band.Set(min, max, 5);
    HVNTVRColorManager manager;
    manager.InitializeColorMgr();
    manager.SetRange(min, max);
    manager.SetIntervals(5);
    cadViewer& viewer = cadSession::Get().GetCurrentEditor()->viewer;
    viewer.SetSize(400, 300);
    HVNITVRAnaTavrin::Manipulators manipulators;
    ASSERT_EQ(engine.DisplayModel(&band, &manager, nullptr, manipulators), S_OK);

    auto picture = cadViewerPicture::Create(viewer, &error);
    ASSERT_TRUE(picture) << error;
    ASSERT_TRUE(picture->Draw());
    // The front of the tube, the outer wall of 4 mm: the colour of the middle of the lowest band.
    long wall[3];
    manager.CalculateTriangleColor(band.GetDiscreteValue(4.0), wall);
    // Seen from the front only the outer wall shows: each pixel in its colour or, where the toolkit left
    // a facet out (a sliver), in the colour of facets without a wall.
    int walls = 0, others = 0, pixels = 0;
    for (int y = 60; y < 240; y += 3)
        for (int x = 150; x < 250; x += 3, ++pixels) {
            const std::array<int, 3> p = picture->Pixel(x, y);
            if (Near(p, Rgb(wall[0]))) {
                ++walls;
            } else if (!Near(p, Rgb(HVNCTVRAnaTavrin::kNoValueColor))) {
                ++others;
            }
        }
    EXPECT_EQ(others, 0);
    EXPECT_GT(walls, pixels / 4);
    // Beside the tube, the view's background.
    EXPECT_TRUE(Near(picture->Pixel(60, 150), {0, 64, 128}));
    // The legend's rectangles, from the top down (bands 1 to 5), centred at x 365 in rows 30 high from y 75.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        int r = 0, g = 0, b = 0;
        manager.GetBandColor(i + 1, r, g, b);
        EXPECT_TRUE(Near(picture->Pixel(365, 75 + 30 * i + 15), {r, g, b}));
    }
    // Its texts are yellow.
    int yellow = 0;
    for (int y = 40; y < 260; ++y)
        for (int x = 320; x < 400; ++x)
            yellow += picture->Pixel(x, y) == std::array<int, 3>{255, 255, 0};
    EXPECT_GT(yellow, 50);
}
