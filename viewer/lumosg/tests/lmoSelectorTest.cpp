/*
 * Drives the multi-node, single-node and point selectors with clicks on a small scene, and checks
 * what each one keeps, which state bits it sets, how many references it holds and when it tells
 * its listeners. A click passes a window point and a mask that is matched against the nodes' user
 * types: here 1 picks the root, 2 a body, and 255 also ends at the body. A selector needs its
 * window set before Select can pick. Reference counts are compared with a value taken before the
 * first pick, because the scene holds references of its own.
 */
#include <gtest/gtest.h>

#include "sgTestView.h"

#include "ILumoSelectionListener.h"
#include "lmoMultiNodeSelector.h"
#include "lmoPointSelector.h"
#include "lmoSingleNodeSelector.h"

#include <memory>

namespace {

struct CountingListener : ILumoSelectionListener {
    int calls = 0;
    void OnSelectionChanged() override { ++calls; }
};

// A body leaf that reports its destruction.
class WatchedLeaf : public lmoSingleDataLeafNode {
public:
    // The flag is borrowed and written by the destructor, so it must outlive the leaf.
    explicit WatchedLeaf(bool* destroyed) : m_destroyed(destroyed) {}
    ~WatchedLeaf() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

// Two bodies side by side at z = 0.25: left (user data 11) and right (22), and the window
// points (origin top left) of each and of empty space.
struct TwoBodies {
    // The 64 pixel window spans sqrt(3) either side of the centre. Column 16 is model x = (16 -
    // 32) / 32 * 1.732 = -0.87, inside the left body; 48 mirrors it in the right one, and 32 is x
    // = 0, in the gap between -0.1 and 0.1. Row 20 is y = 0.65, within the height of both.
    static constexpr int kLeftX = 16, kRightX = 48, kY = 20, kEmptyX = 32;
    static constexpr float kZ = 0.25f;

    // The root gets user type 1 and the bodies type 2, which is what lets a mask choose between
    // them. One frame is drawn before any test picks.
    TwoBodies() {
        auto* root = new lmoBranchNode();
        root->SetUserType(1);
        left = AddBody(root, -1, -0.1f, 11);
        right = AddBody(root, 0.1f, 1, 22);
        v.scene.AddNode(root, LUMO_LAYER_1);
        v.DrawFrame(LUMO_DRAW_SHADED_DEFAULT);
    }

    lmoSingleDataLeafNode* AddBody(lmoBranchNode* root, float x0, float x1, std::uint32_t userData) {
        const std::vector<float> quad = Rectangle(x0, -1, x1, 1, kZ, true);
        // 36 floats are two facets: 18 for the positions and 18 for the normals.
        lmoSingleDataLeafNode* leaf = BodyLeaf(new lmoSmoothFacets(36, quad.data()), userData);
        leaf->SetUserType(2);
        root->AddChild(leaf);
        // The caller gets a borrowed pointer; the root's reference keeps the leaf alive.
        return leaf;
    }

    // Reads the node's own state, so a mark on the root does not show up when a body is asked.
    static bool Marked(lmoHierarchyNode* node, EnumLumoStateAttributes bit) {
        return node->GetState()->GetStateAttribute(bit);
    }

    SgView v;
    // Both pointers are borrowed from the scene inside v and are valid as long as it keeps the
    // root.
    lmoSingleDataLeafNode* left;
    lmoSingleDataLeafNode* right;
};

} // namespace

TEST(lmoSelector, NoViewGivesCodeOne) {
    lmoMultiNodeSelector multi;
    lmoSingleNodeSelector single;
    lmoPointSelector point;
    for (ILumoSelector* s : std::initializer_list<ILumoSelector*>{&multi, &single, &point})
        EXPECT_EQ(s->Select(1, 1, 0, 255), LUMO_NO_VIEW);
    // Without a pick, both getters report that there is no point.
    float out[3];
    EXPECT_EQ(point.GetSelectionModelPoint(out), LUMO_NO_PICKED_POINT);
    EXPECT_EQ(point.GetSelectionScreenPoint(out), LUMO_NO_PICKED_POINT);
}

// A click on empty space after a successful pick: the multi-node selection stays and nobody
// is told; the single-node selection is cleared and the listeners told; the point selector
// forgets its point.
TEST(lmoSelector, ClickOnEmptySpace) {
    TwoBodies scene;
    struct Case {
        const char* name;
        std::unique_ptr<ILumoSelector> selector;
        int callsAfterEmptyClick; // after 1 for the first pick
        std::function<void(ILumoSelector&)> check;
    };
    // The selectors run one after another on the same scene, so each case has to leave the left
    // body unmarked for the next.
    std::vector<Case> cases;
    cases.push_back({"multi", std::make_unique<lmoMultiNodeSelector>(), 1, [&](ILumoSelector& s) {
                         auto& multi = static_cast<lmoMultiNodeSelector&>(s);
                         EXPECT_EQ(multi.GetSelections(), std::vector<long>{11});
                         EXPECT_TRUE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
                         // Clears the mark for the next case. It tells nobody, as the unchanged
                         // call count at the end of the loop shows.
                         multi.ClearSelection();
                     }});
    cases.push_back({"single", std::make_unique<lmoSingleNodeSelector>(), 2, [&](ILumoSelector& s) {
                         EXPECT_EQ(static_cast<lmoSingleNodeSelector&>(s).GetSelectedNode(), nullptr);
                         EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
                     }});
    // The call count stays at 1: the point is dropped without telling the listeners.
    cases.push_back({"point", std::make_unique<lmoPointSelector>(), 1, [&](ILumoSelector& s) {
                         float out[3];
                         auto& point = static_cast<lmoPointSelector&>(s);
                         EXPECT_EQ(point.GetSelectionModelPoint(out), LUMO_NO_PICKED_POINT);
                         EXPECT_EQ(point.GetSelectionScreenPoint(out), LUMO_NO_PICKED_POINT);
                     }});
    for (Case& c : cases) {
        // A new listener for each case, so the counts start at 0.
        CountingListener listener;
        c.selector->SetWindowForSelection(scene.v.gl.view());
        c.selector->AddListener(&listener);
        // Asserted rather than expected, because the empty click only means something after a
        // successful pick.
        ASSERT_EQ(c.selector->Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 2), LUMO_OK) << c.name;
        ASSERT_EQ(listener.calls, 1) << c.name;
        // A miss is still LUMO_OK; only the selection and the call count tell it from a hit.
        EXPECT_EQ(c.selector->Select(TwoBodies::kEmptyX, TwoBodies::kY, 0, 2), LUMO_OK) << c.name;
        EXPECT_EQ(listener.calls, c.callsAfterEmptyClick) << c.name;
        c.check(*c.selector);
        // A second empty click changes nothing and tells nobody.
        c.selector->Select(TwoBodies::kEmptyX, TwoBodies::kY, 0, 2);
        EXPECT_EQ(listener.calls, c.callsAfterEmptyClick) << c.name;
    }
}

TEST(lmoMultiNodeSelector, SelectingTwiceDeselectsAndTellsBothTimes) {
    TwoBodies scene;
    lmoMultiNodeSelector multi;
    CountingListener listener, other;
    multi.SetWindowForSelection(scene.v.gl.view());
    multi.AddListener(&listener);
    // Adding a listener twice must not make it be called twice, and a null listener is ignored.
    // The count of 1 after the first pick proves both.
    multi.AddListener(&listener);
    multi.AddListener(nullptr);
    multi.AddListener(&other);
    const int before = RefCount(scene.left);

    multi.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 255);
    EXPECT_EQ(multi.GetSelectedCount(), 1);
    EXPECT_TRUE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
    EXPECT_TRUE(TwoBodies::Marked(scene.left, LUMO_STATE_HIGHLIGHTED));
    EXPECT_EQ(RefCount(scene.left), before + 1);
    EXPECT_EQ(listener.calls, 1);

    // The same click again takes the node out: both marks go, the reference is returned, and the
    // listeners hear of it as they did for the selection.
    multi.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 255);
    EXPECT_EQ(multi.GetSelectedCount(), 0);
    EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
    EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_HIGHLIGHTED));
    EXPECT_EQ(RefCount(scene.left), before);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(other.calls, 2);

    // The mask decides the node: 1 takes the root, 0 names nothing.
    multi.RemoveListener(&other);
    multi.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 1);
    EXPECT_EQ(multi.GetSelectedCount(), 1);
    // Only the root is marked; its child's own state is untouched.
    EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
    multi.ClearSelection();
    // Two earlier changes plus the root's selection make 3, so ClearSelection told nobody.
    EXPECT_EQ(listener.calls, 3);
    multi.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 0);
    EXPECT_EQ(multi.GetSelectedCount(), 0);
    EXPECT_EQ(listener.calls, 3);
    // Still 2, because this listener was removed before the root was picked.
    EXPECT_EQ(other.calls, 2);
    EXPECT_FALSE(multi.AppendSelection(nullptr));
}

TEST(lmoMultiNodeSelector, GetSelectionsKeepsTheOrderOfSelection) {
    TwoBodies scene;
    lmoMultiNodeSelector multi;
    multi.SetWindowForSelection(scene.v.gl.view());
    EXPECT_TRUE(multi.GetSelections().empty());
    multi.Select(TwoBodies::kRightX, TwoBodies::kY, 0, 2);
    multi.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 2);
    EXPECT_EQ(multi.GetSelections(), (std::vector<long>{22, 11}));
    // Deselecting the first entry closes the gap, and selecting it again appends it, so right
    // moves from the front to the back.
    multi.Select(TwoBodies::kRightX, TwoBodies::kY, 0, 2);
    EXPECT_EQ(multi.GetSelections(), (std::vector<long>{11}));
    multi.Select(TwoBodies::kRightX, TwoBodies::kY, 0, 2);
    EXPECT_EQ(multi.GetSelections(), (std::vector<long>{11, 22}));
    // The largest user data comes back whole.
    scene.left->SetUserData(0xffffffffu);
    // The node was selected before its user data changed, so the value is read when GetSelections
    // is called. It must come back as 4294967295, not as -1.
    EXPECT_EQ(multi.GetSelections().front(), 0xffffffffL);

    // Selected nodes are drawn in the selection colour, flat mode showing the property colour.
    scene.v.DrawFrame(LUMO_DRAW_FLAT);
    // Pixel rows count from the bottom and window rows from the top, so row 20 becomes 64 - 1 - 20
    // = 43.
    const Rgb red = scene.v.Pixel(TwoBodies::kLeftX, SgView::kSize - 1 - TwoBodies::kY);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 40);
    multi.ClearSelection();
    EXPECT_EQ(multi.GetSelectedCount(), 0);
    EXPECT_FALSE(TwoBodies::Marked(scene.right, LUMO_STATE_SELECTED));
}

// The selection holds each node, so a node released everywhere else stays valid until it is
// deselected; the selector's destructor lets go of the rest.
TEST(lmoMultiNodeSelector, ReleasedSelectedNodeStaysValid) {
    OffscreenView gl(8, 8);
    bool destroyed = false, destroyedToo = false;
    auto* node = new WatchedLeaf(&destroyed);
    auto* other = new WatchedLeaf(&destroyedToo);
    node->SetUserData(7);
    node->AddRef();
    other->AddRef();
    // Held by pointer so that the test can destroy the selector while a node is still selected.
    auto multi = std::make_unique<lmoMultiNodeSelector>();
    EXPECT_TRUE(multi->AppendSelection(node)); // no view: no redraw
    EXPECT_TRUE(multi->AppendSelection(other));
    node->Release();
    other->Release();
    EXPECT_FALSE(destroyed);
    // Both nodes now live on the selection's reference alone. The second never had user data set
    // and reports 0.
    EXPECT_EQ(multi->GetSelections(), (std::vector<long>{7, 0}));
    // Appending a selected node deselects it, as a second click does. That drops the last
    // reference, so node must not be used afterwards.
    multi->AppendSelection(node);
    EXPECT_TRUE(destroyed);
    multi.reset();
    EXPECT_TRUE(destroyedToo);
}

TEST(lmoSingleNodeSelector, KeepsOneNodeAndReleasesItWhenDestroyed) {
    TwoBodies scene;
    auto single = std::make_unique<lmoSingleNodeSelector>();
    CountingListener listener;
    single->SetWindowForSelection(scene.v.gl.view());
    single->AddListener(&listener);
    const int before = RefCount(scene.left);

    single->Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 2);
    EXPECT_EQ(single->GetSelectedNode(), scene.left);
    EXPECT_TRUE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
    // Unlike the multi-node selector, this one sets only the selected bit.
    EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_HIGHLIGHTED));
    EXPECT_EQ(RefCount(scene.left), before + 1);
    // The same node again is no change and tells nobody.
    single->Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 2);
    EXPECT_EQ(listener.calls, 1);
    // Moving the selection counts as one change, not as a clear followed by a pick: the calls go
    // from 1 to 2.
    single->Select(TwoBodies::kRightX, TwoBodies::kY, 0, 2);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
    EXPECT_EQ(RefCount(scene.left), before);

    // Selecting directly tells nobody.
    EXPECT_EQ(single->Select(scene.left), LUMO_OK);
    EXPECT_EQ(single->GetSelectedNode(), scene.left);
    EXPECT_EQ(listener.calls, 2);
    // False means no change, since this node is already the selected one.
    EXPECT_FALSE(single->SetSelectedNode(scene.left));
    single.reset();
    // The scene still holds the body, so it can be examined after the selector has gone.
    EXPECT_EQ(RefCount(scene.left), before);
    EXPECT_FALSE(TwoBodies::Marked(scene.left, LUMO_STATE_SELECTED));
}

TEST(lmoPointSelector, ModelPointLiesOnTheHitPlaneUnderTheWindowPoint) {
    TwoBodies scene;
    lmoPointSelector point;
    CountingListener listener;
    point.SetWindowForSelection(scene.v.gl.view());
    point.AddListener(&listener);
    // Kept for comparison at the end, since picking a point must leave the body's mark as it was.
    const unsigned char beforeBits = scene.left->GetState()->GetStateAttribute(LUMO_STATE_SELECTED);
    ASSERT_EQ(point.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 255), LUMO_OK);
    EXPECT_EQ(listener.calls, 1);
    float model[3], screen[3];
    ASSERT_EQ(point.GetSelectionModelPoint(model), LUMO_OK);
    ASSERT_EQ(point.GetSelectionScreenPoint(screen), LUMO_OK);
    // The window spans the radius sqrt(3) either side of the centre; window y grows downward.
    const double r = std::sqrt(3.0), half = SgView::kSize / 2.0;
    // Expected is about (-0.866, 0.650, 0.25). The window point is used as it is, without the half
    // pixel that SgView::Model adds; that half pixel would be about 0.027 in model units, far
    // beyond the tolerance.
    EXPECT_NEAR(model[0], (TwoBodies::kLeftX - half) / half * r, 1e-3);
    EXPECT_NEAR(model[1], (half - TwoBodies::kY) / half * r, 1e-3);
    EXPECT_NEAR(model[2], TwoBodies::kZ, 1e-3);
    // Screen x and y are the window point that was passed in; the third value is a depth strictly
    // between 0 and 1.
    EXPECT_EQ(screen[0], float(TwoBodies::kLeftX));
    EXPECT_EQ(screen[1], float(TwoBodies::kY));
    EXPECT_GT(screen[2], 0.0f);
    EXPECT_LT(screen[2], 1.0f);
    EXPECT_EQ(scene.left->GetState()->GetStateAttribute(LUMO_STATE_SELECTED), beforeBits != 0);
    EXPECT_EQ(point.GetSelectionModelPoint(nullptr), LUMO_NULL_ARGUMENT);

    // Mask 0 names nothing: no point.
    point.Select(TwoBodies::kLeftX, TwoBodies::kY, 0, 0);
    // The earlier point is forgotten, not kept, and the listener is not told.
    EXPECT_EQ(point.GetSelectionModelPoint(model), LUMO_NO_PICKED_POINT);
    EXPECT_EQ(listener.calls, 1);
}
