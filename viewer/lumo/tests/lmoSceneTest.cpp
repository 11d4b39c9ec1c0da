/*
 * Checks how the scene holds references to root nodes, the order in which it draws layers, bound
 * box notification, the names a pick records, and the handing out of GL lights. A pick runs in two
 * steps: the view fills a buffer with hit records, then lmoPickHit::FindNearest reads that buffer
 * with the same mask and maps a name back to its node. Tests that draw or use lights create an
 * OffscreenView first.
 */
#include <gtest/gtest.h>

#include "lumoTestSupport.h"

#include "ILumoSceneListener.h"
#include "lmoBaseProperty.h"
#include "lmoLight.h"
#include "lmoPickHit.h"
#include "lmoScene.h"

#include <GL/gl.h>

#include <memory>

namespace {

// Release() returns the count that is left, so the pair reads it without changing it. At least one
// reference must already be held; from zero, the Release() would drop the last one.
int RefCount(lmoBase* object) {
    object->AddRef();
    return object->Release();
}

struct CountingListener : ILumoSceneListener {
    int calls = 0;
    void OnSceneChanged() override { ++calls; }
};

// A GL hit record is the name count, the minimum and maximum depth, then the names, which is why
// they start at offset 3. With any other number of hits the result is empty.
std::vector<std::uint32_t> NamesOfOnlyRecord(const std::vector<std::uint32_t>& buffer, int hits) {
    if (hits != 1) return {};
    return std::vector<std::uint32_t>(buffer.begin() + 3, buffer.begin() + 3 + buffer[0]);
}

} // namespace

TEST(lmoScene, AddingARootTwiceKeepsOneReference) {
    lmoScene scene;
    auto* node = new TestNode();
    // The test's own reference keeps the node alive after the scene lets go, so its count can
    // still be read: 2 while the scene holds it, 1 after removal.
    node->AddRef();
    EXPECT_EQ(scene.AddNode(node, 1), LUMO_OK);
    EXPECT_EQ(RefCount(node), 2);
    EXPECT_EQ(scene.AddNode(node, 2), LUMO_NODE_PRESENT);
    EXPECT_EQ(RefCount(node), 2);
    EXPECT_EQ(scene.AddNode(nullptr, 1), LUMO_NULL_NODE);
    EXPECT_EQ(scene.RemoveNode(nullptr), LUMO_NULL_NODE);
    TestNode other;
    EXPECT_EQ(scene.RemoveNode(&other), LUMO_NODE_NOT_FOUND);
    EXPECT_EQ(scene.RemoveNode(node), LUMO_OK);
    EXPECT_EQ(RefCount(node), 1);
    scene.AddNode(node, 1);
    scene.RemoveAll();
    EXPECT_EQ(RefCount(node), 1);
    node->Release();
}

TEST(lmoScene, DrawsTheRootsOfTheLayersInInsertionOrder) {
    OffscreenView gl(8, 8);
    std::vector<std::string> log;
    lmoScene scene;
    const std::pair<const char*, int> roots[] = {{"a", 1}, {"b", 2}, {"c", 4}, {"d", 3}, {"e", 5}};
    for (const auto& [tag, flags] : roots)
        scene.AddNode(new TestNode(tag, &log), flags);

    // Layers 1 and 2 share one pass and layer 4 gets a pass of its own afterwards. With mask 7, d
    // (flags 3) is drawn once in the first pass, while e (flags 5) is drawn in both.
    const std::pair<unsigned char, std::vector<std::string>> table[] = {
        {0, {}},
        {1, {"a", "d", "e"}},
        {2, {"b", "d"}},
        {3, {"a", "b", "d", "e"}},
        {4, {"c", "e"}},
        {6, {"b", "d", "c", "e"}},
        {7, {"a", "b", "d", "e", "c", "e"}},
    };
    for (const auto& [layers, expected] : table) {
        log.clear();
        scene.Draw(0, 0, layers);
        EXPECT_EQ(log, expected) << "layers " << int(layers);
    }
}

TEST(lmoScene, FrontLayerLiesOverNearerGeometry) {
    OffscreenView gl(32, 32);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    gl.LookDownZ(box);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lmoScene scene;
    // The view looks down z, so z = 0.5 is nearer than -0.5. The front node is also added first,
    // so neither depth nor insertion order could leave green on top; that takes the layer.
    auto* near = new TestNode();
    near->SetQuad(-1, -1, 1, 1, 0.5f);
    near->SetProperty(new lmoBaseProperty(255, 0, 0, 255));
    auto* front = new TestNode();
    front->SetQuad(-1, -1, 1, 1, -0.5f);
    front->SetProperty(new lmoBaseProperty(0, 255, 0, 255));
    scene.AddNode(front, LUMO_LAYER_FRONT);
    scene.AddNode(near, LUMO_LAYER_1);
    scene.Draw(0, 0, 7);
    EXPECT_TRUE(Near(gl.Pixel(16, 16), {0, 255, 0}, 0));
}

TEST(lmoScene, BoundBoxChangesNotifyListeners) {
    lmoScene scene;
    CountingListener first, second;
    scene.AddListener(&first);
    scene.AddListener(&first);
    scene.AddListener(nullptr);
    scene.AddListener(&second);
    double box[6];
    EXPECT_EQ(scene.GetBoundBox(box), LUMO_BOX_NOT_SET);
    const double a[6] = {0, 0, 0, 1, 1, 1};
    scene.SetBoundBox(a);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(scene.ExpandBoundBox(nullptr), LUMO_NULL_BOX);
    EXPECT_EQ(first.calls, 1);
    // The box is stored as three minima, then three maxima. Joining this one to a gives {-1, 0, 0,
    // 1, 2, 1}, so index 4 is the largest y.
    const double b[6] = {-1, 0, 0, 0, 2, 1};
    scene.ExpandBoundBox(b);
    ASSERT_EQ(scene.GetBoundBox(box), LUMO_OK);
    EXPECT_EQ(box[0], -1.0);
    EXPECT_EQ(box[4], 2.0);
    scene.RemoveListener(&second);
    // Clearing the box counts as a change too: first reaches 3 calls, while second, already
    // removed, stays at 2.
    scene.SetBoundBox(nullptr);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 2);
    EXPECT_EQ(scene.GetBoundBox(box), LUMO_BOX_NOT_SET);
}

// root (user type 1) > group (2) > unnamed (0) > leaf (4) with a quad: the chain of names a
// pick records for each mask, and which node a selector of that mask takes.
TEST(lmoHierarchyNode, SelectionNameChainFollowsTheMask) {
    OffscreenView gl(32, 32);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    gl.LookDownZ(box);
    auto* root = new TestNode("root");
    auto* group = new TestNode("group");
    auto* unnamed = new TestNode("unnamed");
    auto* leaf = new TestNode("leaf");
    root->SetUserType(1);
    group->SetUserType(2);
    unnamed->SetUserType(0);
    leaf->SetUserType(4);
    leaf->SetQuad(-1, -1, 1, 1, 0);
    root->AddChild(group);
    group->AddChild(unnamed);
    unnamed->AddChild(leaf);
    lmoScene scene;
    scene.AddNode(root, 1);
    gl.view()->SetScene(&scene);
    // SetScene() refits the camera to the scene's box, and this scene has none, so the view has to
    // be set up again before picking.
    gl.LookDownZ(box);

    struct Case {
        unsigned char mask;
        std::vector<TestNode*> names;
        TestNode* selected;
    };
    // Names start at the first node whose type shares a bit with the mask; below it each node with
    // a nonzero type is recorded as well, so mask 2 gives group and leaf. The selection is the
    // innermost recorded node whose own type matches: group for mask 2, leaf for 255.
    const Case cases[] = {
        {0, {}, nullptr},
        {2, {group, leaf}, group},
        {4, {leaf}, leaf},
        {1, {root, group, leaf}, root},
        {255, {root, group, leaf}, leaf},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> buffer(64, 0u);
        const int hits = gl.view()->Pick(16, 16, 64, buffer.data(), 0, c.mask);
        ASSERT_EQ(hits, 1) << "mask " << int(c.mask);
        std::vector<std::uint32_t> expected;
        for (TestNode* n : c.names)
            expected.push_back(n->GetPickName());
        EXPECT_EQ(NamesOfOnlyRecord(buffer, hits), expected) << "mask " << int(c.mask);
        lmoPickHit hit;
        const bool found = lmoPickHit::FindNearest(buffer.data(), 64, hits, c.mask, hit);
        EXPECT_EQ(found, c.selected != nullptr) << "mask " << int(c.mask);
        if (found) {
            EXPECT_EQ(hit.node, c.selected) << "mask " << int(c.mask);
        }
    }
    gl.view()->SetScene(nullptr);
}

TEST(lmoPickHit, ScansOnlyWithinTheBufferAndSkipsUnknownNames) {
    TestNode a, b;
    a.SetUserType(1);
    b.SetUserType(1);
    // Records: {no names, depth 1}, {unknown name, depth 2}, {a, depth 9}, {b, depth 5},
    // {a, depth 5}, the last one cut off by the buffer's end.
    const std::uint32_t buffer[] = {0,
                                    1,
                                    1,
                                    1,
                                    2,
                                    2,
                                    0xfffffff0u,
                                    1,
                                    9,
                                    9,
                                    a.GetPickName(),
                                    1,
                                    5,
                                    5,
                                    b.GetPickName(),
                                    1,
                                    5,
                                    5,
                                    a.GetPickName(),
                                    3,
                                    0,
                                    0};
    // The last record claims three names at depth 0 and would win if it were read past the end. Of
    // the two at depth 5 the earlier one, b, is kept.
    const int size = static_cast<int>(std::size(buffer));
    lmoPickHit hit;
    ASSERT_TRUE(lmoPickHit::FindNearest(buffer, size, 6, 1, hit));
    EXPECT_EQ(hit.node, &b);
    EXPECT_EQ(hit.minDepth, 5u);
    EXPECT_FALSE(lmoPickHit::FindNearest(buffer, size, 6, 2, hit));
    EXPECT_FALSE(lmoPickHit::FindNearest(buffer, size, -1, 1, hit));
    EXPECT_FALSE(lmoPickHit::FindNearest(buffer, size, 0, 1, hit));
    EXPECT_FALSE(lmoPickHit::FindNearest(nullptr, size, 3, 1, hit));
}

TEST(lmoLight, FirstLightTakesLightZeroAndFreedIndicesAreReused) {
    OffscreenView gl(8, 8);
    std::unique_ptr<lmoLight> a(new lmoLight());
    std::unique_ptr<lmoLight> b(new lmoLight());
    EXPECT_EQ(a->GetLightName(), GL_LIGHT0);
    EXPECT_EQ(b->GetLightName(), GL_LIGHT1);
    a.reset();
    // A counter decremented on destroy would hand out B's light again.
    std::unique_ptr<lmoLight> c(new lmoLight());
    // The lowest free index is taken: 0 now that a is gone, then 2, as b still holds 1.
    EXPECT_EQ(c->GetLightName(), GL_LIGHT0);
    std::unique_ptr<lmoLight> d(new lmoLight());
    EXPECT_EQ(d->GetLightName(), GL_LIGHT0 + 2);
}

TEST(lmoLight, EnableSendsTheValuesAndRefusesUnsupportedIndices) {
    OffscreenView gl(8, 8);
    GLint supported = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &supported);
    // One light more than GL supports, so the last one's index lies just past the valid range. The
    // first gets GL_LIGHT0 because a destroyed light gives its index back.
    std::vector<std::unique_ptr<ILumoLight>> lights;
    for (int i = 0; i <= supported; ++i)
        lights.emplace_back(Api()->CreateLight());

    const float position[4] = {10, 20, 30, 0}, ambient[4] = {0.2f, 0.2f, 0.2f, 0.6f},
                diffuse[4] = {0.5f, 0.5f, 0.5f, 1}, specular[4] = {0.3f, 0.3f, 0.3f, 1};
    ILumoLight* first = lights.front().get();
    EXPECT_EQ(first->SetAll(position, ambient, diffuse, nullptr), LUMO_NULL_ARGUMENT);
    EXPECT_EQ(first->SetAll(position, ambient, diffuse, specular), LUMO_OK);
    float out[4];
    EXPECT_EQ(first->GetDiffuse(out), out);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(first->GetDiffuse(nullptr), nullptr);
    glDisable(GL_LIGHT0);
    ASSERT_EQ(gl.view()->EnableLight(first), LUMO_OK);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLfloat sent[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, sent);
    EXPECT_FLOAT_EQ(sent[3], 0.6f);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, sent);
    EXPECT_FLOAT_EQ(sent[0], 0.3f);
    EXPECT_EQ(first->Disable(), LUMO_OK);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));

    // Empties GL's error queue first. An enable or disable with the out-of-range name would raise
    // GL_INVALID_ENUM, so an empty queue afterwards shows that the index was refused before any
    // such call.
    while (glGetError() != GL_NO_ERROR) {
    }
    ILumoLight* beyond = lights.back().get();
    EXPECT_EQ(beyond->Enable(), LUMO_INVALID_LIGHT);
    EXPECT_EQ(beyond->Disable(), LUMO_INVALID_LIGHT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
