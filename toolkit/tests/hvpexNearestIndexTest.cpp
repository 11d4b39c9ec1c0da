// The kd-tree's nearest-facet search gives what the plain walk over the tree gives, bit for bit: the walk
// takes a facet only when it beats the current distance by the margin, so which facet ends up found depends
// on the order of the visit and on the distance it starts from, and the search must keep both.
#include <gtest/gtest.h>

#include <vector>

#include "hvpexGeometry.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

namespace {

using hvpexGridTest::Jitter;
using hvpexGridTest::MakeKdTree;

// The walk: a node whose box the sphere of the current distance misses is left; a leaf tests its facets in
// order; an inner node its second child, then its first.
int Walk(const hvpexKdTreeGrid* node, const hvpexVec3& q, double* d, hvpexLibFacet** out, double margin) {
    if (margin > *d) return 0;
    if (!hvpexSolidSphereBox(q.x, q.y, q.z, *d, node->GetBox())) return 0;
    if (node->IsLeaf()) {
        int found = 0;
        for (int i = 0; i < node->GetItemCount(); ++i) {
            auto* g = static_cast<hvpexLibFacet*>(node->GetItem(i));
            if (hvpexCloserTriangle(q, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                    g->GetVertex(2)->Position(), d, margin)) {
                *out = g;
                found = 1;
            }
        }
        return found;
    }
    int second = Walk(node->Second(), q, d, out, margin);
    int first = Walk(node->First(), q, d, out, margin);
    return second || first;
}

void ExpectSameAsWalk(hvpexKdTreeGrid* tree, hvpexTest::Random& random, int queries) {
    const double margins[] = {0.0, 1e-5, 0.01, 0.3};
    int found = 0;
    for (int i = 0; i < queries; ++i) {
        const hvpexVec3 q = random.Point(-12.0, 12.0);
        const double start = random.Uniform(0.05, 20.0);
        const double margin = margins[i % 4];
        double dWalk = start, dTree = start;
        hvpexLibFacet *fWalk = nullptr, *fTree = nullptr;
        const int rWalk = Walk(tree, q, &dWalk, &fWalk, margin);
        const int rTree = tree->FindNearest(q, &dTree, &fTree, margin);
        ASSERT_EQ(rWalk, rTree) << i;
        ASSERT_EQ(dWalk, dTree) << i; // exact
        ASSERT_EQ(fWalk, fTree) << i;
        found += rTree;
    }
    EXPECT_GT(found, queries / 4); // the queries do find facets
}

TEST(NearestIndex, FindsWhatTheWalkOverTheTreeFinds) {
    hvpexTest::Random random(11);
    auto body = hvpexTest::BuildBody(Jitter(hvpexTest::HollowSphere(10.0, 8.0, 24), 0.05));
    auto tree = MakeKdTree(body.get());
    ExpectSameAsWalk(tree.get(), random, 1500);
    // Facets added after a search: the next search sees them.
    auto more = hvpexTest::BuildBody(hvpexTest::Tube(3.0, 2.0, 9.0, 40, 12), 1);
    for (int i = 0; i < more->GetFaceCount(); ++i)
        for (int k = 0; k < more->GetFace(i)->GetFacetCount(); ++k)
            tree->Insert(more->GetFace(i)->GetFacet(k));
    tree->Finalize(nullptr);
    ExpectSameAsWalk(tree.get(), random, 1500);
}

} // namespace
