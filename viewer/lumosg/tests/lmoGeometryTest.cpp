/*
 * Draws small geometry nodes in a test view and judges them by counting pixels of known colours.
 * The drawing tests build a scene, set a state bit on a leaf or move the camera, draw a frame and
 * count; the bit reaches the data node through the state passed down. Point counts, label lengths
 * and return codes are checked directly on objects, without a frame.
 */
#include <gtest/gtest.h>

#include "sgTestView.h"

#include "ILumoCameraSnapshot.h"
#include "lmoMarkup.h"
#include "lmoPoints.h"
#include "lmoPolyLine.h"
#include "lmoRedlineNode.h"
#include "lmoRedlineRectangle.h"
#include "lmoRedlineViewNode.h"

#include <cstring>
#include <string>

namespace {

// The colour expected of selected nodes.
const Rgb kRed = {255, 0, 0};
const Rgb kGrey = {128, 128, 128}; // the colour a scene draw starts with

bool Is(const Rgb& c, const Rgb& expected) {
    return Near(c, expected, 2);
}

// A leaf with one data node under the scene's root.
lmoSingleDataLeafNode* AddLeaf(SgView& v, lmoDataNode* data) {
    // The data hangs on the leaf, the leaf on a branch, and the branch in layer 1. The leaf is
    // returned so that a test can switch its state bits between frames.
    auto* leaf = new lmoSingleDataLeafNode();
    leaf->SetData(data);
    auto* root = new lmoBranchNode();
    root->AddChild(leaf);
    v.scene.AddNode(root, LUMO_LAYER_1);
    return leaf;
}

} // namespace

TEST(lmoPoints, DrawnInModeZeroOrInAnyModeWhileSelected) {
    SgView v;
    const float point[3] = {0, 0, 0};
    EXPECT_EQ(lmoPoints(2, point).GetPointCount(), 0);
    // Only 3 * (5 / 3) = 3 floats are read, so the three-element array is long enough for a count
    // of 5.
    EXPECT_EQ(lmoPoints(5, point).GetPointCount(), 1);
    EXPECT_EQ(lmoPoints(3, nullptr).GetPointCount(), 0);
    EXPECT_EQ(lmoPoints(2, point).OnDraw(LUMO_DRAW_SHADED, 0, nullptr), LUMO_NOTHING_DRAWN);
    auto* points = new lmoPoints(3, point);
    lmoSingleDataLeafNode* leaf = AddLeaf(v, points);

    struct Case {
        EnumLumoDrawWhat mode;
        bool selected;
        Rgb colour;
        int pixels; // 1 pixel, or 5 x 5 when selected
    };
    // LUMO_DRAW_SHADED_DEFAULT appears with and without selection, so the bit alone accounts for
    // the change from 0 to 25 pixels.
    const Case cases[] = {
        {LUMO_DRAW_SHADED, false, kGrey, 1},      {LUMO_DRAW_SHADED_DEFAULT, false, kGrey, 0},
        {LUMO_DRAW_HIDDEN_LINE, false, kGrey, 0}, {LUMO_DRAW_SHADED_DEFAULT, true, kRed, 25},
        {LUMO_DRAW_FLAT, true, kRed, 25},
    };
    for (const Case& c : cases) {
        // Set for each case, also to false, because all cases share one leaf.
        leaf->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, c.selected);
        v.DrawFrame(c.mode);
        const Rgb colour = c.colour;
        EXPECT_EQ(v.CountPixels([&](const Rgb& p) { return Is(p, colour); }), c.pixels)
            << "mode " << c.mode << (c.selected ? " selected" : "");
        // The points are drawn with lighting off, so this would show a draw that failed to put it
        // back. After a hidden-line frame lighting is expected to be off.
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING) == (c.mode != LUMO_DRAW_HIDDEN_LINE));
    }
}

TEST(lmoPolyLine, DrawnInModesZeroAndOneOrWhileHighlighted) {
    SgView v;
    // A horizontal line; both ends take their height from SgView::Model(40), and the rows around
    // 40 are sampled below.
    const float line[6] = {-0.5f, SgView::Model(40), 0, 0.5f, SgView::Model(40), 0};
    // One float short of two points, so nothing is kept.
    EXPECT_EQ(lmoPolyLine(5, line).GetPointCount(), 0);
    EXPECT_TRUE(lmoPolyLine(6, line).SetStyle(3));
    lmoSingleDataLeafNode* leaf = AddLeaf(v, new lmoPolyLine(6, line));
    // Highlighted draws in the highlight colour (blue) at width 2.
    const Rgb blue = {0, 0, 255};
    struct Case {
        EnumLumoDrawWhat mode;
        bool highlighted;
        Rgb colour;
        int rows;
    };
    // The last two cases differ only in the highlighted bit, which brings the line back in a mode
    // that otherwise leaves it out.
    const Case cases[] = {
        {LUMO_DRAW_SHADED, false, kGrey, 1},       {LUMO_DRAW_HIDDEN_LINE, false, kGrey, 1},
        {LUMO_DRAW_FLAT, false, kGrey, 0},         {LUMO_DRAW_SHADED_DEFAULT, false, kGrey, 0},
        {LUMO_DRAW_SHADED_DEFAULT, true, blue, 2},
    };
    for (const Case& c : cases) {
        leaf->GetState()->SetStateAttribute(LUMO_STATE_HIGHLIGHTED, c.highlighted);
        v.DrawFrame(c.mode);
        int rows = 0;
        // Going down one column measures the thickness: 1 row at width 1, 2 rows at width 2. Four
        // spare rows on either side would show a line that is too thick.
        for (int y = 36; y <= 44; ++y)
            rows += Is(v.Pixel(32, y), c.colour) ? 1 : 0;
        EXPECT_EQ(rows, c.rows) << "mode " << c.mode;
    }
}

TEST(lmoMarkup, LabelKeepsAtMostSixtyThreeCharacters) {
    const std::string longText(100, 'x');
    const float a[3] = {0, 0, 0};
    lmoMarkup markup(longText.c_str(), a, a);
    EXPECT_EQ(std::strlen(markup.GetLabel()), 63u);
    EXPECT_EQ(markup.SetLabel(nullptr), LUMO_NULL_ARGUMENT);
    // A refused null must leave the old label in place.
    EXPECT_EQ(std::strlen(markup.GetLabel()), 63u);
    const std::string exact(63, 'y');
    // 65 characters go in and the first 63 come back, so the cut is made at the end.
    ASSERT_EQ(markup.SetLabel((exact + "zz").c_str()), LUMO_OK);
    EXPECT_EQ(std::string(markup.GetLabel()), exact);
    ASSERT_EQ(markup.SetLabel("short"), LUMO_OK);
    EXPECT_STREQ(markup.GetLabel(), "short");
    EXPECT_STREQ(lmoMarkup(nullptr, a, a).GetLabel(), "");
    // A missing anchor empties the label even though a text was given.
    EXPECT_STREQ(lmoMarkup("t", nullptr, a).GetLabel(), "");
}

TEST(lmoMarkup, DrawsLineAndLabelBlueOrRedWhenSelected) {
    SgView v;
    const float anchor[3] = {-0.8f, -0.8f, 0}, label[3] = {-0.5f, 0.2f, 0};
    auto* markup = new lmoMarkup("", anchor, label);
    // With an empty label nothing is drawn, although both points are there.
    EXPECT_EQ(markup->OnDraw(LUMO_DRAW_SHADED, 0, nullptr), LUMO_NOTHING_DRAWN);
    markup->SetLabel("AB");
    lmoSingleDataLeafNode* leaf = AddLeaf(v, markup);
    const Rgb yellow = {255, 255, 0}, blue = {0, 0, 255};
    for (bool selected : {false, true}) {
        leaf->GetState()->SetStateAttribute(LUMO_STATE_SELECTED, selected);
        v.DrawFrame(LUMO_DRAW_SHADED_DEFAULT);
        const int yellows = v.CountPixels([&](const Rgb& p) { return Is(p, yellow); });
        const int blues = v.CountPixels([&](const Rgb& p) { return Is(p, blue); });
        const int reds = v.CountPixels([&](const Rgb& p) { return Is(p, kRed); });
        // The box of 1 + 10 x 2 by 17 pixels is yellow where the frame and glyphs leave it.
        EXPECT_GT(yellows, 100);
        // The whole box is 21 * 17 = 357 pixels; the count must stay below that because the frame
        // and glyphs cover part of it.
        EXPECT_LT(yellows, 21 * 17);
        // Blue and red exclude each other: the selected bit decides which one appears, and the
        // other must be absent altogether.
        EXPECT_EQ(blues > 0, !selected);
        EXPECT_EQ(reds > 0, selected);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    }
}

// A redline shows only while the camera stands where its snapshot was taken.
TEST(lmoRedlineViewNode, HidesAfterACameraMoveAndShowsAgainWhenRestored) {
    SgView v;
    ILumoCamera* camera = v.gl.view()->GetCamera();
    auto* redlines = new lmoRedlineViewNode(camera->TakeSnapshot());
    EXPECT_EQ(redlines->GetNextRedlineIndex(), 1);
    EXPECT_EQ(redlines->GetNextRedlineIndex(), 2);
    auto* redline = new lmoRedlineNode(redlines);
    EXPECT_EQ(redline->GetRedlineView(), redlines);
    // A square of side 1 around the origin, its corners in order along the outline so that the
    // loop does not cross itself.
    const float corners[12] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    redline->SetData(new lmoRedlineRectangle(corners));
    redlines->AddChild(redline);
    v.scene.AddNode(redlines, LUMO_LAYER_1);
    EXPECT_EQ(lmoRedlineRectangle(nullptr).OnDraw(0, 0, nullptr), LUMO_NOTHING_DRAWN);

    auto outlinePixels = [&] { return v.CountPixels([](const Rgb& p) { return Is(p, kGrey); }); };
    v.DrawFrame(LUMO_DRAW_SHADED_DEFAULT);
    const int shown = outlinePixels();
    // Four sides of 18 would be 72 pixels; the bound of 60 leaves room for shared corners and
    // rounding.
    EXPECT_GT(shown, 4 * 15); // four sides of about 18 pixels

    // Held by the test, unlike the first snapshot, which the redline view node owns and deletes.
    std::unique_ptr<ILumoCameraSnapshot> here(camera->TakeSnapshot());
    v.gl.camera()->Rotate(10, false, true, false);
    v.gl.view()->Draw();
    // The snapshot is no longer current after the rotation, so the branch skips its children.
    EXPECT_EQ(outlinePixels(), 0);

    // A copy has a snapshot of its own of the same position.
    lmoRedlineViewNode copy(*redlines);
    ASSERT_NE(copy.GetSnapshot(), nullptr);
    EXPECT_NE(copy.GetSnapshot(), redlines->GetSnapshot());
    // The copy is made after the rotation and still is not current: it took over the stored
    // position, not the camera's present one.
    EXPECT_FALSE(copy.GetSnapshot()->IsCurrent());
    // The counter is copied at 2, so the copy carries on with 3.
    EXPECT_EQ(copy.GetNextRedlineIndex(), 3);

    camera->RestoreSnapshot(here.get());
    v.gl.view()->Draw();
    // The camera was restored from another snapshot object than the node's own, so what counts is
    // the position and not the object.
    EXPECT_EQ(outlinePixels(), shown);
    EXPECT_TRUE(copy.GetSnapshot()->IsCurrent());
}
