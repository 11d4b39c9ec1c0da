#include <gtest/gtest.h>

#include "sgTestView.h"

#include <string>

namespace {

// A pixel inside each of the two rectangles below, away from its diagonal.
constexpr int kFrontX = 17, kFrontY = 36, kBackX = 46, kBackY = 27;

bool IsClear(const Rgb& c) {
    return Near(c, kClear, 1);
}

} // namespace

TEST(lmoSmoothFacets, SetDataNeedsEighteenFloatsPerFacet) {
    SgView v;
    const std::vector<float> quad = Rectangle(-1, -1, 1, 1, 0, true);
    ASSERT_EQ(quad.size(), 36u);
    auto* facets = new lmoSmoothFacets(0);
    auto* root = new lmoBranchNode();
    root->AddChild(BodyLeaf(facets));
    v.scene.AddNode(root, LUMO_LAYER_1);

    EXPECT_EQ(facets->SetData(17, quad.data()), LUMO_NOTHING_DRAWN);
    EXPECT_EQ(facets->SetData(36, nullptr), LUMO_NULL_ARGUMENT);
    EXPECT_EQ(facets->GetFacetCount(), 0);
    EXPECT_EQ(facets->OnDraw(LUMO_DRAW_SHADED, 0, nullptr), LUMO_NOTHING_DRAWN);
    v.DrawFrame(LUMO_DRAW_FLAT);
    EXPECT_EQ(v.CountPixels([](const Rgb& p) {
        return !IsClear(p) && !Near(p, {0, 0, 0}, 0);
    }),
              0)
        << "nothing but the clear colour and the black border";

    // Positions are the first 18 floats: taken as normals they would draw nothing; the normals,
    // the last 18, face light 3.
    ASSERT_EQ(facets->SetData(36, quad.data()), LUMO_OK);
    EXPECT_EQ(facets->GetFacetCount(), 2);
    v.DrawFrame(LUMO_DRAW_SHADED_DEFAULT);
    for (const auto& [x, y] : {std::pair{24, 40}, std::pair{40, 24}}) // one pixel in each facet
        EXPECT_TRUE(Near(v.Pixel(x, y), {Lit(0.67, 1), Lit(0.67, 1), Lit(0.67, 1)}, 3)) << x << "," << y;

    // 35 floats still make one facet; an odd float left over is ignored.
    std::vector<float> one(quad.begin(), quad.begin() + 9);
    one.insert(one.end(), quad.begin() + 18, quad.begin() + 27);
    one.push_back(5.0f);
    ASSERT_EQ(facets->SetData(19, one.data()), LUMO_OK);
    EXPECT_EQ(facets->GetFacetCount(), 1);
}

TEST(lmoSmoothFacets, AddDataChecksItsIndex) {
    lmoSmoothFacets facets(2);
    const std::vector<float> quad = Rectangle(-1, -1, 1, 1, 0, true);
    const float* positions = quad.data();
    const float* normals = quad.data() + 18;
    EXPECT_EQ(facets.AddData(0, positions, normals), LUMO_OK);
    EXPECT_EQ(facets.AddData(1, positions + 9, normals + 9), LUMO_OK);
    for (int index : {2, -1, 1 << 30})
        EXPECT_EQ(facets.AddData(index, positions, normals), LUMO_INDEX_OUT_OF_RANGE) << index;
    EXPECT_EQ(facets.AddData(0, nullptr, normals), LUMO_NULL_ARGUMENT);

    lmoSmoothFacets empty(0);
    EXPECT_EQ(empty.AddData(0, positions, normals), LUMO_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(empty.AllocateMemory(-3), LUMO_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(empty.AllocateMemory(1 << 30), LUMO_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(empty.GetFacetCount(), 0);
}

// branch > single-data leaf > grey property > facet set, with one rectangle facing the viewer
// and one facing away, drawn by the view in each mode.
TEST(lmoSmoothFacets, BodyGraphRendersInEachDrawMode) {
    SgView v;
    std::vector<float> floats = Rectangle(-1, -0.5f, -0.1f, 0.5f, 0, true);
    const std::vector<float> away = Rectangle(0.1f, -0.5f, 1, 0.5f, 0, false);
    // Positions of both first, then the normals of both.
    std::vector<float> both(floats.begin(), floats.begin() + 18);
    both.insert(both.end(), away.begin(), away.begin() + 18);
    both.insert(both.end(), floats.begin() + 18, floats.end());
    both.insert(both.end(), away.begin() + 18, away.end());
    auto* facets = new lmoSmoothFacets(static_cast<int>(both.size()), both.data());
    auto* root = new lmoBranchNode();
    lmoSingleDataLeafNode* leaf = BodyLeaf(facets);
    root->AddChild(leaf);
    v.scene.AddNode(root, LUMO_LAYER_1);
    ASSERT_EQ(facets->GetFacetCount(), 4);
    ASSERT_LT(SgView::Model(kFrontX), -0.1f);
    ASSERT_GT(SgView::Model(kBackX), 0.1f);

    const float black[4] = {0, 0, 0, 1}, half[4] = {0.5f, 0.5f, 0.5f, 1};
    const float grey = 170.0f / 255.0f; // the property's 0.67 as a byte
    struct Case {
        EnumLumoDrawWhat mode;
        const float* light3;
        int front; // -1: the clear colour
        int back;
    };
    const Case cases[] = {
        // Front faces by light 3 alone (black: only emission and scene ambient), back faces by
        // lights 0 and 1 (the one from behind), in the set's own grey.
        {LUMO_DRAW_SHADED_DEFAULT, black, Lit(0.67, 0), Lit(0.67, 1)},
        {LUMO_DRAW_SHADED, half, Lit(0.67, 0.5), Lit(0.67, 1)},
        // Flat: the property's colour under the view's lights; back faces culled by the view.
        {LUMO_DRAW_FLAT, black, Lit(grey, 1), -1},
        // Hidden line: the fill in 0.67 grey (the frame lights it); back faces culled.
        {LUMO_DRAW_HIDDEN_LINE, black, Lit(0.67, 1), -1},
    };
    for (const Case& c : cases) {
        SgView::SetLight(GL_LIGHT3, 0, 0, 1, c.light3);
        v.DrawFrame(c.mode);
        const std::string at = "mode " + std::to_string(c.mode);
        EXPECT_TRUE(Near(v.Pixel(kFrontX, kFrontY), {c.front, c.front, c.front}, 3)) << at;
        if (c.back < 0)
            EXPECT_TRUE(IsClear(v.Pixel(kBackX, kBackY))) << at;
        else
            EXPECT_TRUE(Near(v.Pixel(kBackX, kBackY), {c.back, c.back, c.back}, 3)) << at;
        // The frame's lights are back as they were after the set drew.
        EXPECT_EQ(v.lightsAfterDraw, (std::array<bool, 3>{true, true, false})) << at;
    }

    // Hidden line: every facet's outline in black, the diagonal too (through the middle of
    // the front rectangle at model (-0.55, 0), window (21.8, 32)).
    int darkest = 255;
    for (int x = 20; x <= 22; ++x)
        for (int y = 31; y <= 32; ++y)
            darkest = std::min(darkest, v.Pixel(x, y)[0]);
    EXPECT_LT(darkest, 40);

    // The set colours itself: a selected leaf still shades grey.
    leaf->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, true);
    SgView::SetLight(GL_LIGHT3, 0, 0, 1, half);
    v.DrawFrame(LUMO_DRAW_SHADED_DEFAULT);
    EXPECT_TRUE(Near(v.Pixel(kFrontX, kFrontY), {Lit(0.67, 0.5), Lit(0.67, 0.5), Lit(0.67, 0.5)}, 3));

    // Any other mode draws nothing.
    v.DrawFrame(7);
    EXPECT_TRUE(IsClear(v.Pixel(kFrontX, kFrontY)));
    EXPECT_TRUE(IsClear(v.Pixel(kBackX, kBackY)));
}

// Outlines are drawn for back faces too (they are lines), but the fill hides what lies behind it.
TEST(lmoSmoothFacets, HiddenLineHidesOutlinesBehindTheFill) {
    SgView v;
    // In front a square; behind it a wide rectangle facing away, whose diagonal y = x / 3
    // crosses the square (away from the square's own diagonal y = x) and runs on beyond it.
    std::vector<float> front = Rectangle(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, true);
    std::vector<float> behind = Rectangle(-0.9f, -0.3f, 0.9f, 0.3f, -0.5f, false);
    std::vector<float> both(front.begin(), front.begin() + 18);
    both.insert(both.end(), behind.begin(), behind.begin() + 18);
    both.insert(both.end(), front.begin() + 18, front.end());
    both.insert(both.end(), behind.begin() + 18, behind.end());
    auto* root = new lmoBranchNode();
    root->AddChild(BodyLeaf(new lmoSmoothFacets(static_cast<int>(both.size()), both.data())));
    v.scene.AddNode(root, LUMO_LAYER_1);
    v.DrawFrame(LUMO_DRAW_HIDDEN_LINE);
    // Darkest red channel in the column of pixel x around the diagonal's row.
    auto darkestOnDiagonal = [&](int x) {
        const float modelY = SgView::Model(x) / 3.0f;
        const int row = static_cast<int>(std::floor(modelY * SgView::kSize / (2.0 * std::sqrt(3.0)) + 32.0));
        int darkest = 255;
        for (int y = row - 1; y <= row + 1; ++y)
            darkest = std::min(darkest, v.Pixel(x, y)[0]);
        return darkest;
    };
    ASSERT_GT(SgView::Model(45), 0.6f);
    ASSERT_LT(SgView::Model(37), 0.4f);
    EXPECT_LT(darkestOnDiagonal(45), 60) << "back outline beside the front fill";
    EXPECT_GT(darkestOnDiagonal(37), 150) << "back outline behind the front fill";
}
