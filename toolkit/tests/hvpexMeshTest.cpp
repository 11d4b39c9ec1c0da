#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "hvpex3DEdge.h"
#include "hvpexDisplayRecord.h"
#include "hvpexFaceSurface.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"
#include "kdTree.h"

#include <omp.h>

namespace {

// The OpenMP thread count as it was, back when the scope ends, also where an assertion ends the test early.
class ScopedThreadCount {
public:
    ScopedThreadCount() : m_saved(omp_get_max_threads()) {}
    ~ScopedThreadCount() { omp_set_num_threads(m_saved); }
    ScopedThreadCount(const ScopedThreadCount&) = delete;
    ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;

private:
    int m_saved;
};

using hvpexTest::BuildBody;

std::set<std::pair<hvpexLibVertex*, hvpexLibVertex*>> EdgesOf(hvpexLibBody& body) {
    std::set<std::pair<hvpexLibVertex*, hvpexLibVertex*>> edges;
    for (int i = 0; i < body.GetFaceCount(); ++i)
        for (int k = 0; k < body.GetFace(i)->GetFacetCount(); ++k)
            for (int e = 0; e < 3; ++e) {
                hvpex3DEdge edge = body.GetFace(i)->GetFacet(k)->GetEdge(e);
                edges.insert(std::minmax(edge.first, edge.second));
            }
    return edges;
}

TEST(Body, CubeSoupGivesEightVerticesEighteenEdgesAndFullNeighbours) {
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    EXPECT_EQ(body->GetFacetCount(), 12);
    EXPECT_EQ(body->GetVertexCount(), 8);
    EXPECT_EQ(EdgesOf(*body).size(), 18u);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            for (int n = 0; n < 3; ++n) {
                hvpexLibFacet* nb = f->GetNeighbour(n);
                ASSERT_NE(nb, nullptr);
                // Neighbour n lies across the edge opposite vertex n: it holds the other two vertices.
                hvpexLibVertex* a = f->GetVertex((n + 1) % 3);
                hvpexLibVertex* b = f->GetVertex((n + 2) % 3);
                int shared = 0;
                for (int c = 0; c < 3; ++c)
                    shared += (nb->GetVertex(c) == a || nb->GetVertex(c) == b);
                EXPECT_EQ(shared, 2);
                EXPECT_TRUE(nb->HasNeighbour(f));
                EXPECT_TRUE(f->FindSharedEdge(nb).Joins(a, b));
            }
        }
}

TEST(Body, NormalsPointIntoTheMaterial) {
    auto body = BuildBody(hvpexTest::BoxPlate(4, 3, 2, 2, 2));
    const hvpexVec3 centre(2, 1.5, 1);
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            hvpexVec3 toCentre = centre - f->Centroid();
            EXPECT_GT(hvpexDot(f->Normal(), toCentre), 0.0) << "face " << i;
            EXPECT_NEAR(f->Normal().Length(), 1.0, 1e-12);
        }
    auto tube = BuildBody(hvpexTest::Tube(10, 8, 5, 24));
    for (int k = 0; k < tube->GetFace(1)->GetFacetCount(); ++k) {
        // Inner wall: the material lies outside radius 8, so the normal points away from the axis.
        hvpexLibFacet* f = tube->GetFace(1)->GetFacet(k);
        hvpexVec3 radial(f->Centroid().x, f->Centroid().y, 0);
        EXPECT_GT(hvpexDot(f->Normal(), radial), 0.0);
    }
}

TEST(Body, VerticesMergeWithinTolerance) {
    struct Case {
        double dx;
        int vertices;
    } cases[] = {{0.000009, 1}, {0.5e-5, 1}, {0.00002, 2}, {2e-5, 2}};
    for (const Case& c : cases) {
        hvpexLibBody body(0, nullptr);
        hvpexLibVertex* a = body.AddVertex(0, 0, 0, 0);
        hvpexLibVertex* b = body.AddVertex(c.dx, 0, 0, 0);
        EXPECT_EQ(body.GetVertexCount(), c.vertices) << c.dx;
        EXPECT_EQ(a == b, c.vertices == 1);
    }
}

// Many vertices around the hash's split planes, inserted in both orders: a second vertex within 0.5e-5 of a
// first one must always merge into it, one 2e-5 away never.
TEST(VertexHash, MergesNearSplitPlanesInBothInsertionOrders) {
    for (int order = 0; order < 2; ++order) {
        hvpexLibBody body(0, nullptr);
        std::vector<hvpexVec3> firsts;
        // A dense cluster forces many splits near these coordinates.
        for (int i = 0; i < 400; ++i) {
            double x = (i % 20) * 3e-5 - 3e-4, y = (i / 20) * 3e-5 - 3e-4;
            firsts.push_back({x, y, 0.0});
        }
        if (order) std::reverse(firsts.begin(), firsts.end());
        std::vector<hvpexLibVertex*> made;
        for (auto& p : firsts)
            made.push_back(body.AddVertex(p.x, p.y, p.z, 0));
        ASSERT_EQ(body.GetVertexCount(), 400);
        for (size_t i = 0; i < firsts.size(); ++i) {
            const hvpexVec3& p = firsts[i];
            EXPECT_EQ(body.AddVertex(p.x + 0.5e-5, p.y - 0.5e-5, p.z + 0.5e-5, 0), made[i]);
        }
        EXPECT_EQ(body.GetVertexCount(), 400);
        for (auto& p : firsts)
            body.AddVertex(p.x, p.y, p.z + 2e-5, 0);
        EXPECT_EQ(body.GetVertexCount(), 800);
    }
}

// More points than a leaf holds, packed within a few tolerances: every split copies them into both halves,
// so the leaf must stay as it is rather than be split until the stack runs out.
TEST(VertexHash, ACrowdWithinAFewTolerancesIsStoredWithoutEndlessSplits) {
    struct Case {
        double spacing;
        int perAxis;
        bool distinct; // no two points within the tolerance on every axis
    };
    for (const Case& c : {Case{1.01e-5, 3, true}, Case{1.01e-5, 4, true}, Case{5e-6, 7, false}}) {
        SCOPED_TRACE(c.spacing * c.perAxis);
        hvpexLibBody body(0, nullptr);
        std::vector<hvpexVec3> points;
        for (int i = 0; i < c.perAxis; ++i)
            for (int j = 0; j < c.perAxis; ++j)
                for (int k = 0; k < c.perAxis; ++k)
                    points.push_back({1.0 + i * c.spacing, 2.0 + j * c.spacing, -3.0 + k * c.spacing});
        std::vector<hvpexLibVertex*> got;
        for (const hvpexVec3& p : points) {
            hvpexLibVertex* v = body.AddVertex(p.x, p.y, p.z, 0);
            ASSERT_NE(v, nullptr);
            const hvpexVec3& q = v->Position();
            EXPECT_TRUE(std::fabs(q.x - p.x) < kSamePointTol && std::fabs(q.y - p.y) < kSamePointTol &&
                        std::fabs(q.z - p.z) < kSamePointTol);
            got.push_back(v);
        }
        if (c.distinct) {
            EXPECT_EQ(body.GetVertexCount(), static_cast<int>(points.size()));
        }
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(body.AddVertex(points[i].x, points[i].y, points[i].z, 0), got[i]);
    }
}

TEST(VertexHash, SplitsAfterCapacityAcrossTheLongestAxis) {
    hvpexKdTreeHash hash(1e-5, 20);
    std::vector<std::unique_ptr<hvpexLibVertex>> vs;
    for (int i = 0; i < 20; ++i) {
        vs.push_back(std::make_unique<hvpexLibVertex>(i, i * 1.0, 0, 0, 0));
        hash.InsertItem(vs.back().get());
    }
    EXPECT_TRUE(hash.IsLeaf());
    vs.push_back(std::make_unique<hvpexLibVertex>(20, 0.5, 0.5, 0.5, 0));
    hash.InsertItem(vs.back().get());
    ASSERT_FALSE(hash.IsLeaf());
    // The root box is a cube: ties go to z, and the halves overlap by 1e-5 about z = 0.
    EXPECT_DOUBLE_EQ(hash.GetFirst()->GetBox().Max(2), 0.5e-5);
    EXPECT_DOUBLE_EQ(hash.GetSecond()->GetBox().Min(2), -0.5e-5);
    // Every vertex at z = 0 lies in the overlap and is stored in both halves; the upper half then holds 21
    // and splits again.
    EXPECT_EQ(hash.GetFirst()->GetItemCount(), 20);
    EXPECT_FALSE(hash.GetSecond()->IsLeaf());
    hvpexPtrArray leaves;
    hash.CollectLeaves(vs[3].get(), &leaves);
    EXPECT_GE(leaves.GetCount(), 2);
    kdTree& probe = hash;
    EXPECT_EQ(probe.LongestAxis(2, 2, 1), 1);
    EXPECT_EQ(probe.LongestAxis(2, 2, 2), 2);
    EXPECT_EQ(probe.LongestAxis(3, 2, 1), 0);
}

// The hash starts a point's descent below the root where the last point's path allows; the leaves must be
// those of the plain descent from the root (the generic one, box by box), while the tree keeps splitting.
// Points in runs near each other, jumps far away, points near a split plane, far out in the reach, and
// points within the tolerance of others.
TEST(VertexHash, LeavesAreThoseOfTheDescentFromTheRoot) {
    hvpexKdTreeHash hash(1e-5, 10);
    std::vector<std::unique_ptr<hvpexLibVertex>> stored;
    unsigned seed = 11;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 6000; ++i) {
        hvpexVec3 p;
        switch (i % 200 < 150 ? 0 : i % 4) {
        case 0: // a run along a curve, as a mesh's corners come
            p = hvpexVec3(std::cos(i * 0.01) * 10, std::sin(i * 0.01) * 10, (i % 37) * 0.1);
            break;
        case 1: // within the tolerance of a split plane of the root's halves
            p = hvpexVec3(next() - 0.5, next() - 0.5, (next() - 0.5) * 2e-5);
            break;
        case 2: // far out
            p = hvpexVec3((next() - 0.5) * 1e11, (next() - 0.5) * 1e9, next() * 1e6);
            break;
        default: // within the tolerance of a point of the run
            p = hvpexVec3(std::cos(i * 0.01) * 10 + 0.6e-5, std::sin(i * 0.01) * 10, (i % 37) * 0.1 - 0.6e-5);
            break;
        }
        auto v = std::make_unique<hvpexLibVertex>(i, p.x, p.y, p.z, 0);
        hvpexPtrArray fast, plain;
        hash.CollectLeaves(v.get(), &fast);
        hash.kdTree::CollectLeaves(v.get(), &plain);
        ASSERT_EQ(fast.GetCount(), plain.GetCount()) << i;
        for (int k = 0; k < fast.GetCount(); ++k)
            ASSERT_EQ(fast.GetAt(k), plain.GetAt(k)) << i;
        int isNew = 0;
        if (!hash.FindOrInsert(v.get(), &isNew) && isNew) stored.push_back(std::move(v));
    }
    EXPECT_FALSE(hash.IsLeaf());
}

TEST(Body, FacesMeetingAtACornerAreAdjacentEdgeOnlyFacesAreNot) {
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    // Bottom (0), y=0 (2) and x=0 (5) meet at the corner (0, 0, 0).
    hvpexLibFace* bottom = body->GetFace(0);
    EXPECT_TRUE(bottom->IsAdjacentFace(body->GetFace(2)));
    EXPECT_TRUE(bottom->IsAdjacentFace(body->GetFace(5)));
    EXPECT_TRUE(body->GetFace(2)->IsAdjacentFace(body->GetFace(5)));
    // Bottom and top share no vertex.
    EXPECT_FALSE(bottom->IsAdjacentFace(body->GetFace(1)));

    // Two faces sharing only an edge: two triangles of a folded strip, no third face.
    hvpexLibBody strip(1, nullptr);
    hvpexLibFace* f0 = strip.AddFace(0, 1);
    hvpexLibFace* f1 = strip.AddFace(1, 1);
    auto v = [&](double x, double y, double z) { return strip.AddVertex(x, y, z, 0); };
    f0->AddFacet(v(0, 0, 0), v(1, 0, 0), v(0, 1, 0), 0, 0);
    f1->AddFacet(v(1, 0, 0), v(0, 0, 0), v(0, 0, 1), 1, 0);
    strip.BuildTopology();
    EXPECT_FALSE(f0->IsAdjacentFace(f1));
    EXPECT_NE(f0->GetFacet(0)->GetNeighbour(2), nullptr);
}

TEST(Body, TetrahedronNeighboursAndLoneTriangle) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    hvpexLibVertex* p[4] = {body.AddVertex(0, 0, 0, 0), body.AddVertex(1, 0, 0, 0),
                            body.AddVertex(0, 1, 0, 0), body.AddVertex(0, 0, 1, 0)};
    face->AddFacet(p[0], p[1], p[2], 0, 0);
    face->AddFacet(p[0], p[3], p[1], 1, 0);
    face->AddFacet(p[1], p[3], p[2], 2, 0);
    face->AddFacet(p[0], p[2], p[3], 3, 0);
    body.BuildTopology();
    for (int k = 0; k < 4; ++k)
        for (int n = 0; n < 3; ++n)
            EXPECT_NE(face->GetFacet(k)->GetNeighbour(n), nullptr);

    hvpexLibBody lone(1, nullptr);
    hvpexLibFace* lf = lone.AddFace(0, 1);
    lf->AddFacet(lone.AddVertex(0, 0, 0, 0), lone.AddVertex(1, 0, 0, 0), lone.AddVertex(0, 1, 0, 0), 0, 0);
    EXPECT_EQ(lf->AddFacet(lone.GetVertex(0), lone.GetVertex(0), lone.GetVertex(1), 1, 0), nullptr);
    lone.BuildTopology();
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(lf->GetFacet(0)->GetNeighbour(n), nullptr);
    EXPECT_EQ(lf->GetFacetCount(), 1);
}

// Four facets on one edge, over body vertices and over face-local ones, on two faces or made in one batch
// on one face; and a shell large enough for the build's threads, its facets made one by one and in one
// batch: every neighbour is the first facet of the rule's vertex-list search.
TEST(Body, NeighboursAreTheVertexListSearchs) {
    enum Layout { TwoFaces, FaceLocal, OneBatch };
    for (Layout layout : {TwoFaces, FaceLocal, OneBatch}) {
        const bool faceLocal = layout == FaceLocal;
        SCOPED_TRACE(layout);
        hvpexLibBody body(0, nullptr);
        // A batch on the body's one face: the build reads the listed facets' corners from their ids.
        hvpexLibFace* faces[2] = {body.AddFace(0, 1), layout == OneBatch ? nullptr : body.AddFace(1, 1)};
        auto vertex = [&](double x, double y, double z) {
            return faceLocal ? faces[0]->AddVertex(x, y, z, 0) : body.AddVertex(x, y, z, 0);
        };
        hvpexLibVertex* a = vertex(0, 0, 0);
        hvpexLibVertex* b = vertex(1, 0, 0);
        hvpexLibVertex* fan[4] = {vertex(0, 1, 0), vertex(0, 0, 1), vertex(0, -1, 0), vertex(0, 0, -1)};
        hvpexLibVertex* corners[12];
        for (int k = 0; k < 4; ++k) {
            corners[3 * k] = k % 3 == 0 ? a : b;
            corners[3 * k + 1] = k % 3 == 0 ? b : a;
            corners[3 * k + 2] = fan[k];
            if (layout != OneBatch)
                faces[faceLocal ? 0 : k % 2]->AddFacet(corners[3 * k], corners[3 * k + 1], fan[k], k, 0);
        }
        if (layout == OneBatch) {
            ASSERT_EQ(faces[0]->AddFacets(4, corners, 0, 0), 4);
            ASSERT_NE(faces[0]->FacetBlock(), nullptr);
        }
        body.BuildTopology();
        for (hvpexLibFace* face : faces)
            for (int k = 0; face && k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* f = face->GetFacet(k);
                for (int n = 0; n < 3; ++n)
                    EXPECT_EQ(f->GetNeighbour(n), f->FindFacetSharingVertices(f->GetVertex((n + 1) % 3),
                                                                              f->GetVertex((n + 2) % 3)));
            }
        // Facets in body order (faces in order): the first other facet on a-b, whatever face it lies on.
        EXPECT_EQ(faces[0]->GetFacet(0)->GetNeighbour(2), faces[0]->GetFacet(1));
        if (layout == TwoFaces) {
            EXPECT_EQ(faces[1]->GetFacet(0)->GetNeighbour(2), faces[0]->GetFacet(0));
        }
    }
    const hvpexTest::Soup soup = hvpexTest::HollowSphere(10.0, 8.0, 40);
    for (bool oneBatch : {false, true}) {
        SCOPED_TRACE(oneBatch ? "shell in one batch" : "shell facet by facet");
        std::unique_ptr<hvpexLibBody> shell;
        if (oneBatch) {
            shell = std::make_unique<hvpexLibBody>(0, nullptr);
            std::vector<hvpexLibVertex*> corners;
            for (const auto& t : soup.triangles)
                for (int c = 0; c < 3; ++c)
                    corners.push_back(shell->AddVertex(t[c].x, t[c].y, t[c].z, 0));
            const int n = static_cast<int>(soup.Size());
            ASSERT_EQ(shell->AddFace(0, 1)->AddFacets(n, corners.data(), 0, 0), n);
            ASSERT_NE(shell->GetFace(0)->FacetBlock(), nullptr);
            shell->BuildTopology();
        } else {
            shell = BuildBody(soup);
        }
        hvpexLibFace* face = shell->GetFace(0);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            hvpexLibFacet* f = face->GetFacet(k);
            for (int n = 0; n < 3; ++n) {
                hvpexLibFacet* rule =
                    f->FindFacetSharingVertices(f->GetVertex((n + 1) % 3), f->GetVertex((n + 2) % 3));
                ASSERT_EQ(f->GetNeighbour(n), rule) << k;
                ASSERT_NE(rule, nullptr);
            }
        }
    }
}

// A closed fan of more facets around one vertex than a neighbour's two-byte list place can name: across the
// centre edges each facet still meets the fan facets before and after it, and across the rim none. The
// lists are filled as the topology build fills them; only the facets at both ends are asked (each search
// walks the centre's whole list).
TEST(Body, NeighboursOfAFanLargerThanAListPlaceHolds) {
    const int n = 70000;
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    hvpexLibVertex* centre = body.AddVertex(0, 0, 0, 0);
    std::vector<hvpexLibVertex*> rim(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * hvpexTest::kPi * i / n;
        rim[i] = body.AddVertex(1000.0 * std::cos(a), 1000.0 * std::sin(a), 0.0, 0);
    }
    for (int i = 0; i < n; ++i) {
        hvpexLibFacet* f = face->AddFacet(centre, rim[i], rim[(i + 1) % n], i, 0);
        for (int c = 0; c < 3; ++c)
            f->GetVertex(c)->AddIncidentFacet(f);
    }
    for (int i : {0, 1, n - 2, n - 1}) {
        SCOPED_TRACE(i);
        hvpexLibFacet* f = face->GetFacet(i);
        for (bool corners : {true, false}) {
            if (corners)
                f->ComputeNeighboursFromCorners();
            else
                f->ComputeNeighbours();
            EXPECT_EQ(f->GetNeighbour(0), nullptr);
            EXPECT_EQ(f->GetNeighbour(1), face->GetFacet((i + 1) % n));
            EXPECT_EQ(f->GetNeighbour(2), face->GetFacet((i + n - 1) % n));
            EXPECT_TRUE(f->HasNeighbour(face->GetFacet((i + n - 1) % n)));
        }
    }
    // The body goes with its fan whole: a facet-by-facet unlinking from the centre's list would take
    // minutes under the sanitizers.
}

// Each vertex lists the facets that have it as a corner, in facet order, after every topology build: the
// first over body vertices, a second after more facets came, a third with a face-local vertex among them.
// Lists placed in the room of an earlier build must not read it once it is gone (ASan would report it).
TEST(Body, IncidenceListsFollowEveryTopologyBuild) {
    const hvpexTest::Soup shell = hvpexTest::HollowSphere(10.0, 8.0, 12);
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    auto add = [&](size_t from, size_t to) {
        for (size_t t = from; t < to; ++t) {
            hvpexLibVertex* v[3];
            for (int c = 0; c < 3; ++c) {
                const hvpexVec3& p = shell.triangles[t][c];
                v[c] = body.AddVertex(p.x, p.y, p.z, 0);
            }
            face->AddFacet(v[0], v[1], v[2], static_cast<int>(t), 0);
        }
    };
    auto expectCornerLists = [&]() {
        for (int i = 0; i < body.GetVertexCount(); ++i) {
            hvpexLibVertex* v = body.GetVertex(i);
            std::vector<hvpexLibFacet*> want;
            for (int f = 0; f < body.GetFaceCount(); ++f)
                for (int k = 0; k < body.GetFace(f)->GetFacetCount(); ++k)
                    if (body.GetFace(f)->GetFacet(k)->HasVertex(v))
                        want.push_back(body.GetFace(f)->GetFacet(k));
            ASSERT_EQ(v->IncidentCount(), static_cast<int>(want.size())) << i;
            for (size_t k = 0; k < want.size(); ++k)
                ASSERT_EQ(v->IncidentFacet(static_cast<int>(k)), want[k]) << i;
        }
    };
    const size_t half = shell.Size() / 2;
    add(0, half);
    body.BuildTopology();
    expectCornerLists();
    add(half, shell.Size());
    body.BuildTopology();
    expectCornerLists();
    hvpexLibFace* other = body.AddFace(1, 1);
    other->AddFacet(body.GetVertex(0), body.GetVertex(1), other->AddVertex(50.0, 50.0, 50.0, 0), 100000, 0);
    body.BuildTopology();
    expectCornerLists();
}

// Vertices that no facet names, among those that facets do, leave the others' lists whole: each vertex
// lists the facets naming it in facet order, the others none. On one thread and on four, on a grid large
// enough to be shared out.
TEST(Body, IncidenceListsStayWholeBesideVerticesNoFacetNames) {
    constexpr int kSide = 41; // grid points per side: 40 x 40 cells, two facets each
    const ScopedThreadCount restored;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        hvpexLibBody body(0, nullptr);
        hvpexLibFace* face = body.AddFace(0, 1);
        std::vector<hvpexLibVertex*> grid;
        for (int k = 0; k < kSide * kSide; ++k) {
            if (k % 5 == 0) body.AddVertex(k, 0, 5, 0); // named by no facet
            grid.push_back(body.AddVertex(k % kSide, k / kSide, 0, 0));
        }
        std::vector<std::vector<hvpexLibFacet*>> want(static_cast<size_t>(body.GetVertexCount()) + 100);
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x) {
                hvpexLibVertex* a = grid[y * kSide + x];
                hvpexLibVertex* b = grid[y * kSide + x + 1];
                hvpexLibVertex* c = grid[(y + 1) * kSide + x];
                hvpexLibVertex* d = grid[(y + 1) * kSide + x + 1];
                hvpexLibVertex* const halves[2][3] = {{a, b, d}, {a, d, c}};
                for (hvpexLibVertex* const* t : halves) {
                    hvpexLibFacet* f = face->AddFacet(t[0], t[1], t[2], face->GetFacetCount(), 0);
                    for (int i = 0; i < 3; ++i)
                        want[t[i]->Id()].push_back(f);
                }
            }
        for (int k = 0; k < 100; ++k)
            body.AddVertex(k, 1, 5, 0); // named by no facet, after the last named one
        body.BuildTopology();
        for (int i = 0; i < body.GetVertexCount(); ++i) {
            const hvpexLibVertex* v = body.GetVertex(i);
            ASSERT_EQ(v->IncidentCount(), static_cast<int>(want[i].size())) << i;
            for (size_t k = 0; k < want[i].size(); ++k)
                ASSERT_EQ(v->IncidentFacet(static_cast<int>(k)), want[i][k]) << i;
        }
    }
}

// Lists placed ahead of the facets are refused, and nothing placed, when any one triple repeats a vertex,
// wherever it lies: first, last, or across two runs of 64 corners, where the corners are read in blocks of
// whole runs. Placed, each vertex lists the facets to be made whose triples name it. On one thread and on
// four, whose owners of vertices hold whole runs of these corners.
TEST(Body, PlacedListsNameTheirFacetsAndRefuseARepeatedVertex) {
    constexpr int kTriples = 12288, kVertices = 3 * kTriples;
    std::vector<int> ids(static_cast<size_t>(kVertices));
    for (int k = 0; k < kVertices; ++k)
        ids[k] = k; // triple t names vertices 3t .. 3t + 2
    const ScopedThreadCount restored;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        hvpexLibBody body(0, nullptr);
        hvpexLibFace* face = body.AddFace(0, 0);
        body.AppendVertices(kVertices, 0, [](int k) { return hvpexVec3(k, 0, 0); });
        // Never read: the lists name facets to be made there.
        auto* block = static_cast<hvpexLibFacet*>(face->ReserveFacetRoom(kTriples));
        auto refused = [&](int t, int c) {
            int* at = ids.data() + 3 * static_cast<size_t>(t);
            const int kept = at[(c + 1) % 3];
            at[(c + 1) % 3] = at[c];
            const int placed = body.PlaceIncidence(ids.data(), kTriples, block);
            at[(c + 1) % 3] = kept;
            return placed == 0;
        };
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(refused(0, c)) << c;
            EXPECT_TRUE(refused(kTriples / 2, c)) << c;
            EXPECT_TRUE(refused(kTriples - 1, c)) << c;
        }
        for (int t = 0; t < kTriples; ++t) {
            if ((3 * t) / 64 != (3 * t + 2) / 64) {
                ASSERT_TRUE(refused(t, 0)) << t;
            }
        }
        for (int i = 0; i < kVertices; ++i)
            ASSERT_EQ(body.GetVertex(i)->IncidentCount(), 0) << i;
        ASSERT_EQ(body.PlaceIncidence(ids.data(), kTriples, block), 1);
        for (int i = 0; i < kVertices; ++i) {
            ASSERT_EQ(body.GetVertex(i)->IncidentCount(), 1) << i;
            EXPECT_EQ(body.GetVertex(i)->IncidentFacet(0), block + i / 3) << i;
        }
    }
}

TEST(Body, BoundingBoxSkipsEmptyFacesAndCachesOnlyWithFacets) {
    hvpexLibBody empty(0, nullptr);
    hvpexBox b;
    b.m[0] = 5;
    empty.GetBoundingBox(b);
    for (double d : b.m)
        EXPECT_EQ(d, 0.0);
    empty.AddFace(0, 1);
    empty.GetBoundingBox(b);
    for (double d : b.m)
        EXPECT_EQ(d, 0.0);

    hvpexLibBody body(1, nullptr);
    body.AddFace(7, 1); // empty face first: its zero box must not pull the box to the origin
    hvpexLibFace* f = body.AddFace(8, 1);
    f->AddFacet(body.AddVertex(2, 3, 4, 0), body.AddVertex(5, 3, 4, 0), body.AddVertex(2, 6, 5, 0), 0, 0);
    body.GetBoundingBox(b);
    const double expected[6] = {2, 3, 4, 5, 6, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.m[i], expected[i]);
    body.Scale(0, 10.0);
    body.GetBoundingBox(b);
    EXPECT_EQ(b.m[3], 50.0);
}

// The face's box on any number of threads is, bit for bit, the facet-by-facet union: NaN in the first facet
// stays, NaN after it is passed over, and of equal values (-0 and +0) the first one counts.
TEST(Face, BoxOnAllThreadsIsTheFacetByFacetUnion) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::pair<int, hvpexVec3>> moves; // vertex index -> new position
    };
    const int side = 120, count = side * side; // (side - 1)^2 * 2 facets, above the size that goes parallel
    const std::vector<Case> cases = {
        {"plain", {}},
        {"NaN in the first facet", {{0, {nan, 1.0, nan}}}},
        {"NaN opening a later chunk, a lower value after it",
         {{count / 8, {nan, nan, nan}}, {count / 8 + 1, {-5.0, -6.0, 9.0}}, {count / 2, {nan, 2.0, nan}}}},
        {"signed zeros, -0 first",
         {{3, {-0.0, -0.0, 0.0}}, {count / 4, {0.0, 0.0, -0.0}}, {count - 1, {-0.0, 200.0, 0.0}}}},
        {"signed zeros, +0 first", {{5, {0.0, 0.0, 0.0}}, {count / 3, {-0.0, -0.0, -0.0}}}},
        {"only NaN beyond the first facet's coordinate", {{side + 1, {nan, nan, nan}}, {1, {nan, nan, nan}}}},
    };
    const int saved = omp_get_max_threads();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hvpexLibBody body(0, nullptr);
        hvpexLibFace* face = body.AddFace(0, 1);
        std::vector<hvpexLibVertex*> v;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                v.push_back(body.AddVertex(i + 1.0, j + 1.0, 0.25 * ((i * 7 + j * 3) % 5), 0));
        int id = 0;
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i) {
                hvpexLibVertex *a = v[j * side + i], *b = v[j * side + i + 1], *d = v[(j + 1) * side + i],
                               *e = v[(j + 1) * side + i + 1];
                face->AddFacet(a, b, e, id++, 0);
                face->AddFacet(a, e, d, id++, 0);
            }
        for (const auto& [at, p] : c.moves)
            v[at]->SetPosition(p);
        hvpexBox serial;
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            hvpexBox b;
            face->GetFacet(i)->GetBoundingBox(b);
            if (i == 0)
                serial = b;
            else
                hvpexBoxUnion(serial, b, serial);
        }
        for (int threads : {1, 3, 8, 15}) {
            omp_set_num_threads(threads);
            hvpexBox b;
            face->GetBoundingBox(b);
            EXPECT_EQ(std::memcmp(b.m, serial.m, sizeof b.m), 0) << threads << " threads";
        }
    }
    omp_set_num_threads(saved);
}

TEST(Face, GetFacetByIdCountsFromTheFirstIdAndSurvivesGaps) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    std::vector<hvpexLibVertex*> v;
    for (int i = 0; i < 12; ++i)
        v.push_back(body.AddVertex(i, i % 2, 0, 0));
    for (int id = 10; id < 20; ++id)
        face->AddFacet(v[id - 10], v[id - 9], v[id - 8], id, 0);
    EXPECT_EQ(face->GetFacetById(10), face->GetFacet(0));
    EXPECT_EQ(face->GetFacetById(19), face->GetFacet(9));
    EXPECT_EQ(face->GetFacetById(20), nullptr);
    EXPECT_EQ(face->GetFacetById(9), nullptr);

    hvpexLibFace* gappy = body.AddFace(1, 1);
    gappy->AddFacet(v[0], v[1], v[2], 100, 0);
    gappy->AddFacet(v[1], v[2], v[3], 102, 0); // 101 was refused upstream
    gappy->AddFacet(v[2], v[3], v[4], 103, 0);
    EXPECT_EQ(gappy->GetFacetById(102)->Id(), 102);
    EXPECT_EQ(gappy->GetFacetById(103)->Id(), 103);
    EXPECT_EQ(gappy->GetFacetById(101), nullptr);
    EXPECT_EQ(body.AddFace(2, 1)->GetFacetById(0), nullptr);
}

TEST(Facet, ConstructionValuesOfTheUnitTriangle) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    hvpexLibFacet* f = face->AddFacet(body.AddVertex(0, 0, 0, 0), body.AddVertex(1, 0, 0, 0),
                                      body.AddVertex(0, 1, 0, 0), 0, 0);
    EXPECT_EQ(f->Normal(), hvpexVec3(0, 0, 1));
    EXPECT_NEAR(f->Centroid().x, 1.0 / 3, 1e-15);
    EXPECT_NEAR(f->Centroid().y, 1.0 / 3, 1e-15);
    EXPECT_DOUBLE_EQ(f->GetArea(), 0.5);
    EXPECT_DOUBLE_EQ(f->GetLongestEdge(), std::sqrt(2.0));
    EXPECT_FALSE(f->IsSliver());
    EXPECT_EQ(f->GetThickness(), -1.0);
    EXPECT_EQ(f->GetContactDistance(), -1.0);
    EXPECT_TRUE(f->IsMeasurePointAtCentroid());
}

TEST(Facet, SliverTable) {
    struct Case {
        hvpexVec3 c;
        bool sliver;
    } cases[] = {
        {{5, 0.5, 0}, false},  // L^2 / A = 100 / 2.5 = 40
        {{5, 0.3, 0}, true},   // 100 / 1.5 = 66.7
        {{5, 0.0, 0}, true},   // degenerate: zero normal
        {{5, 0.34, 0}, false}, // 58.8, just below the limit of 60
        {{5, 0.33, 0}, true},  // 60.6, just above
    };
    for (const Case& k : cases) {
        hvpexLibBody body(0, nullptr);
        hvpexLibFace* face = body.AddFace(0, 1);
        hvpexLibFacet* f = face->AddFacet(body.AddVertex(0, 0, 0, 0), body.AddVertex(10, 0, 0, 0),
                                          body.AddVertex(k.c.x, k.c.y, k.c.z, 0), 0, 0);
        EXPECT_EQ(f->IsSliver() != 0, k.sliver) << k.c.y;
    }
}

TEST(Facet, ResetTable) {
    struct Case {
        double before, after;
    } cases[] = {{-2.0, -2.0}, {-3.0, -1.0}, {0.0, -1.0}, {4.5, -1.0}, {-1.0, -1.0}};
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    hvpexLibFacet* other = body->GetFace(1)->GetFacet(0);
    for (const Case& c : cases) {
        f->SetThickness(c.before);
        f->SetContactDistance(3.0);
        f->SetOppositeFacet(other);
        f->SetDisplayValue(7.0);
        f->SetMeasurePoint(hvpexVec3(9, 9, 9));
        f->SetVisited(1);
        f->SetMark(1);
        f->SetEdgeFlag(1);
        f->SetSteepFlag(1);
        f->SetHighlight(1);
        f->SetDisplayRecord(new hvpexDisplayRecord);
        f->GetVertex(0)->SetValue(5.0);
        f->ResetResult();
        EXPECT_EQ(f->GetThickness(), c.after);
        EXPECT_EQ(f->GetContactDistance(), -1.0);
        EXPECT_EQ(f->GetOppositeFacet(), other); // snapshots rely on it
        EXPECT_EQ(f->GetDisplayValue(), 7.0);
        EXPECT_TRUE(f->IsMeasurePointAtCentroid());
        EXPECT_EQ(f->IsVisited() + f->GetMark() + f->GetEdgeFlag() + f->GetSteepFlag() + f->GetHighlight(),
                  0);
        EXPECT_EQ(f->GetDisplayRecord(), nullptr);
        EXPECT_EQ(f->GetVertex(0)->GetValue(), -1.0);
        EXPECT_EQ(f->GetThicknessVariation(), -1.0);
    }
}

// The measure point, the variations and the record are kept apart from the facet until they are set;
// each still reads back exactly as set, through scaling too.
TEST(Facet, MeasurePointVariationsAndRecordReadBackAsSet) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    // Centroid (1, 1, 0): a measure point at (1, 1, -0) equals it in value only.
    hvpexLibFacet* f = face->AddFacet(body.AddVertex(0, 0, 0, 0), body.AddVertex(3, 0, 0, 0),
                                      body.AddVertex(0, 3, 0, 0), 0, 0);
    ASSERT_EQ(f->Centroid(), hvpexVec3(1, 1, 0));
    hvpexVec3 p;
    f->GetMeasurePoint(p);
    EXPECT_EQ(p, hvpexVec3(1, 1, 0));
    f->SetMeasurePoint(hvpexVec3(1, 1, -0.0));
    EXPECT_TRUE(std::signbit(f->MeasurePoint().z));
    f->SetMeasurePointAtVertex(f->GetVertex(1));
    EXPECT_EQ(f->GetVertexAtMeasurePoint(), f->GetVertex(1));
    f->ResetMeasurePoint();
    EXPECT_FALSE(std::signbit(f->MeasurePoint().z));
    EXPECT_TRUE(f->IsMeasurePointAtCentroid());

    // Scaling without results moves the centroid, not the measure point; with results both.
    body.Scale(0, 2.0);
    EXPECT_EQ(f->Centroid(), hvpexVec3(2, 2, 0));
    EXPECT_EQ(f->MeasurePoint(), hvpexVec3(1, 1, 0));
    f->ResetMeasurePoint();
    f->SetMeasurePoint(hvpexVec3(1.5, 0.5, 0));
    body.Scale(1, 0.5);
    EXPECT_EQ(f->Centroid(), hvpexVec3(1, 1, 0));
    EXPECT_EQ(f->MeasurePoint(), hvpexVec3(0.75, 0.25, 0));

    EXPECT_EQ(f->GetThicknessVariation(), -1.0);
    EXPECT_EQ(f->GetContactVariation(), -1.0);
    f->SetVariations(0.25, 0.5);
    EXPECT_EQ(f->GetThicknessVariation(), 0.25);
    EXPECT_EQ(f->GetContactVariation(), 0.5);
    f->SetVariations(-1.0, -1.0);
    EXPECT_EQ(f->GetThicknessVariation(), -1.0);
    EXPECT_EQ(f->MeasurePoint(), hvpexVec3(0.75, 0.25, 0)); // untouched by the variations

    EXPECT_EQ(f->GetDisplayRecord(), nullptr);
    f->SetDisplayRecord(nullptr);
    EXPECT_EQ(f->GetDisplayRecord(), nullptr);
    auto* record = new hvpexDisplayRecord;
    record->value = 4.0;
    f->SetDisplayRecord(record);
    f->SetDisplayRecord(record); // the same record again is kept, not freed
    EXPECT_EQ(f->GetDisplayRecord(), record);
    EXPECT_EQ(f->GetDisplayRecord()->value, 4.0);
    f->SetDisplayRecord(new hvpexDisplayRecord);
    EXPECT_EQ(f->GetDisplayRecord()->value, 0.0);
    f->SetDisplayRecord(nullptr);
    EXPECT_EQ(f->GetDisplayRecord(), nullptr);
    EXPECT_EQ(f->MeasurePoint(), hvpexVec3(0.75, 0.25, 0));
}

TEST(Facet, CutByPlaneCases) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    auto v = [&](double x, double y, double z) { return body.AddVertex(x, y, z, 0); };
    // Vertical triangle spanning z = -1..1.
    hvpexLibFacet* vertical = face->AddFacet(v(0, 0, -1), v(1, 0, -1), v(0, 0, 1), 0, 0);
    const hvpexVec3 origin(0, 0, 0), up(0, 0, 1);
    EXPECT_TRUE(vertical->IsCutByPlane(origin, up));
    // A plane whose normal is 0.4 degrees off the facet normal: no cut even with vertices on both sides.
    double a = 0.4 * hvpexTest::kPi / 180;
    hvpexLibFacet* flat = face->AddFacet(v(-1, -1, -0.01), v(1, -1, -0.01), v(0, 2, 0.01), 1, 0);
    hvpexVec3 n = flat->Normal();
    hvpexVec3 tilted(n.x, n.y * std::cos(a) - n.z * std::sin(a), n.y * std::sin(a) + n.z * std::cos(a));
    EXPECT_FALSE(flat->IsCutByPlane(flat->Centroid(), tilted));
    // Lying in the plane: not cut.
    hvpexLibFacet* inPlane = face->AddFacet(v(5, 5, 0), v(6, 5, 0), v(5, 6, 0), 2, 0);
    EXPECT_FALSE(inPlane->IsCutByPlane(origin, up));
    // Touching with one vertex, otherwise above: cut.
    hvpexLibFacet* touching = face->AddFacet(v(10, 0, 0), v(11, 0, 1), v(10, 1, 1), 3, 0);
    EXPECT_TRUE(touching->IsCutByPlane(origin, up));
    EXPECT_FALSE(face->GetFacet(0)->IsCutByPlane(hvpexVec3(0, 0, 5), up));
}

TEST(Facet, TouchingFacetYieldsToAConvexInPlaneNeighbour) {
    // Box top at z = 1; the top face lies in the plane z = 1, the side facets touch it along their top edges.
    auto body = BuildBody(hvpexTest::BoxPlate(1, 1, 1));
    const hvpexVec3 p(0.5, 0.5, 1), n(0, 0, 1);
    hvpexLibFace* side = body->GetFace(2);
    for (int k = 0; k < side->GetFacetCount(); ++k)
        EXPECT_FALSE(side->GetFacet(k)->IsCutByPlane(p, n));
    // Through the middle the sides are cut.
    EXPECT_TRUE(side->GetFacet(0)->IsCutByPlane(hvpexVec3(0.5, 0.5, 0.5), n) ||
                side->GetFacet(1)->IsCutByPlane(hvpexVec3(0.5, 0.5, 0.5), n));
}

TEST(Facet, SteepFlagAtItsRatioAndGuardedContact) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 10, 1, 4, 4));
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(5);
    hvpexLibFacet* opp = body->GetFace(1)->GetFacet(5);
    struct Case {
        double value, contact;
        int steep;
    } cases[] = {{3.0, 1.0, 1}, {2.9, 1.0, 0}, {3.0, 0.0, 0}, {3.0, -1.0, 0}};
    for (const Case& c : cases) {
        f->SetOppositeFacet(opp);
        f->SetThickness(c.value);
        f->SetContactDistance(c.contact);
        f->ClassifyHit(2, 0);
        EXPECT_EQ(f->GetEdgeFlag(), 0);
        EXPECT_EQ(f->GetSteepFlag(), c.steep) << c.value << " / " << c.contact;
    }
}

// The facet of `face` straight above or below the point.
hvpexLibFacet* FacetOver(hvpexLibFace* face, const hvpexVec3& p) {
    for (int k = 0; k < face->GetFacetCount(); ++k) {
        hvpexLibFacet* f = face->GetFacet(k);
        hvpexVec3 q(p.x, p.y, f->Centroid().z);
        if (hvpexPointInTriangle(q, f->GetVertex(0)->Position(), f->GetVertex(1)->Position(),
                                 f->GetVertex(2)->Position()))
            return f;
    }
    return nullptr;
}

TEST(Facet, ContactDistanceAndSameSurfaceGroups) {
    auto body = BuildBody(hvpexTest::BoxPlate(10, 10, 1, 4, 4));
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(5);
    hvpexLibFacet* opp = FacetOver(body->GetFace(1), f->Centroid());
    ASSERT_NE(opp, nullptr);
    f->SetOppositeFacet(opp);
    f->SetThickness(1.0);
    // Plain faces (no group): the contact distance is measured to the opposite wall.
    EXPECT_EQ(f->ComputeContactDistance(1), 0);
    EXPECT_NEAR(f->GetContactDistance(), 1.0, 1e-9);
    hvpexFaceSurface s;
    s.group = -1;
    body->GetFace(0)->SetSurface(s);
    body->GetFace(1)->SetSurface(s);
    EXPECT_EQ(f->ComputeContactDistance(1), 0); // -1 never matches -1
    s.group = 4;
    body->GetFace(0)->SetSurface(s);
    body->GetFace(1)->SetSurface(s);
    f->SetThickness(1.5);
    EXPECT_EQ(f->ComputeContactDistance(1), 1);
    EXPECT_EQ(f->GetContactDistance(), 1.5);
}

TEST(Vertex, MeanThicknessNormalAndIdentityRemoval) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    auto v = [&](double x, double y, double z) { return body.AddVertex(x, y, z, 0); };
    hvpexLibVertex* centre = v(0, 0, 0);
    hvpexLibFacet* f1 = face->AddFacet(centre, v(1, 0, 0), v(0, 1, 0), 0, 0);
    hvpexLibFacet* f2 = face->AddFacet(centre, v(0, 1, 0), v(-1, 0, 0), 1, 0);
    hvpexLibFacet* f3 = face->AddFacet(centre, v(-1, 0, 0), v(0, -2, 0), 2, 0);
    body.BuildTopology();
    f1->SetThickness(-1);
    f2->SetThickness(-2);
    f3->SetThickness(0);
    EXPECT_EQ(centre->ComputeMeanThickness(), 0.0);
    f1->SetThickness(2.0); // area 0.5
    f3->SetThickness(5.0); // area 1
    EXPECT_NEAR(centre->ComputeMeanThickness(), (2.0 * 0.5 + 5.0 * 1.0) / 1.5, 1e-12);
    hvpexVec3 n;
    centre->GetNormal(n);
    EXPECT_EQ(n, hvpexVec3(0, 0, 1));

    // Two facets over the same corners with opposite orientation: the mean normal is zero, not NaN.
    hvpexLibBody twin(1, nullptr);
    hvpexLibFace* tf = twin.AddFace(0, 1);
    hvpexLibVertex* a = twin.AddVertex(0, 0, 0, 0);
    hvpexLibVertex* b = twin.AddVertex(1, 0, 0, 0);
    hvpexLibVertex* c = twin.AddVertex(0, 1, 0, 0);
    hvpexLibFacet* up = tf->AddFacet(a, b, c, 0, 0);
    hvpexLibFacet* down = tf->AddFacet(a, c, b, 1, 0);
    twin.BuildTopology();
    a->GetNormal(n);
    EXPECT_EQ(n, hvpexVec3(0, 0, 0));
    // Removal is by identity: removing `down` keeps `up` although both have the same corners.
    a->RemoveIncidentFacet(down);
    ASSERT_EQ(a->GetFacetCount(), 1);
    EXPECT_EQ(a->GetFacet(0), up);
}

// A vertex's value reads back as set, on every thread at once, and is gone with its vertex: vertices made
// later in the same place read "none".
TEST(Vertex, ValuesReadBackAsSetAndGoWithTheirVertex) {
    constexpr int n = 2000;
    for (int round = 0; round < 2; ++round) {
        hvpexLibBody body(0, nullptr);
        std::vector<hvpexLibVertex*> vs;
        for (int i = 0; i < n; ++i)
            vs.push_back(body.AddVertex(i, 0, 0, 0));
        for (hvpexLibVertex* v : vs)
            EXPECT_EQ(v->GetValue(), -1.0);
        if (round == 1) break;
#pragma omp parallel for num_threads(4)
        for (int i = 0; i < n; ++i)
            vs[i]->SetValue(i % 3 == 0 ? -1.0 : 0.5 * i);
#pragma omp parallel for num_threads(4)
        for (int i = 0; i < n; ++i)
            if (i % 2 == 0) vs[i]->ClearValueShared();
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(vs[i]->GetValue(), i % 3 == 0 || i % 2 == 0 ? -1.0 : 0.5 * i) << i;
            EXPECT_EQ(vs[i]->GetDisplayValue(), vs[i]->GetValue());
        }
    }
}

TEST(Face, ClosestPointOnSurfaceSpines) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    hvpexVec3 out;
    EXPECT_EQ(face->ClosestPointOnSurface(hvpexVec3(1, 2, 3), out), 0); // no record
    hvpexFaceSurface s;
    s.type = 2;
    s.axis[0] = 0, s.axis[1] = 0, s.axis[2] = 2;
    s.centre[0] = 1, s.centre[1] = 1, s.centre[2] = 0;
    s.spineRadius = -1.0;
    face->SetSurface(s);
    ASSERT_EQ(face->ClosestPointOnSurface(hvpexVec3(4, 5, 7), out), 1);
    EXPECT_EQ(out, hvpexVec3(1, 1, 7)); // foot of the perpendicular on the axis
    s.spineRadius = 0.0;
    face->SetSurface(s);
    face->ClosestPointOnSurface(hvpexVec3(4, 5, 7), out);
    EXPECT_EQ(out, hvpexVec3(1, 1, 0));
    s.spineRadius = 2.0; // torus-like: circle of radius 2 about the axis through the centre
    face->SetSurface(s);
    face->ClosestPointOnSurface(hvpexVec3(1, 11, 7), out);
    EXPECT_NEAR((out - hvpexVec3(1, 3, 0)).Length(), 0.0, 1e-12);
    s.type = 1;
    face->SetSurface(s);
    EXPECT_EQ(face->ClosestPointOnSurface(hvpexVec3(4, 5, 7), out), 0);
}

TEST(Face, ScalingKeepsSpineMarkers) {
    hvpexLibBody body(0, nullptr);
    hvpexLibFace* face = body.AddFace(0, 1);
    hvpexFaceSurface s;
    s.type = 2;
    s.scaleSwitch = 1;
    s.radius = 3.0;
    s.spineRadius = -1.0;
    face->SetSurface(s);
    body.Scale(0, 10.0);
    EXPECT_EQ(face->GetSurface()->radius, 30.0);
    EXPECT_EQ(face->GetSurface()->spineRadius, -1.0);
    body.Scale(0, 0.1);
    EXPECT_NEAR(face->GetSurface()->radius, 3.0, 1e-12);
}

// A scale keeps the results where they are, takes them along, or (the results being reset next) lets a
// measure point at the centroid go with it while one away from it keeps its place.
TEST(Facet, ScaleTreatsTheResultsAsAsked) {
    const struct {
        const char* name;
        hvpexResultScale results;
        bool away;
        hvpexVec3 point;
        double value, contact;
    } cases[] = {
        {"stay, at the centroid", hvpexResultScale::Stay, false, {1, 1, 0}, 2, 3},
        {"stay, away", hvpexResultScale::Stay, true, {1.5, 0.5, 0}, 2, 3},
        {"scale, at the centroid", hvpexResultScale::Scale, false, {2, 2, 0}, 4, 6},
        {"scale, away", hvpexResultScale::Scale, true, {3, 1, 0}, 4, 6},
        {"reset, at the centroid", hvpexResultScale::Reset, false, {2, 2, 0}, 2, 3},
        {"reset, away", hvpexResultScale::Reset, true, {1.5, 0.5, 0}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hvpexLibBody body(0, nullptr);
        hvpexLibFacet* f = body.AddFace(0, 1)->AddFacet(
            body.AddVertex(0, 0, 0, 0), body.AddVertex(3, 0, 0, 0), body.AddVertex(0, 3, 0, 0), 0, 0);
        f->SetThickness(2.0);
        f->SetContactDistance(3.0);
        if (c.away) f->SetMeasurePoint(hvpexVec3(1.5, 0.5, 0));
        body.Scale(c.results, 2.0);
        EXPECT_EQ(f->Centroid(), hvpexVec3(2, 2, 0));
        EXPECT_EQ(f->MeasurePoint(), c.point);
        EXPECT_EQ(f->GetThickness(), c.value);
        EXPECT_EQ(f->GetContactDistance(), c.contact);
    }
}

TEST(Facet, FlippedFacetIsMarkedNoOppositeWall) {
    auto soup = hvpexTest::BoxPlate(2, 2, 1, 2, 2);
    std::swap(soup.triangles[3][1], soup.triangles[3][2]); // one facet turned around
    auto body = hvpexTest::BuildBody(soup);
    int flipped = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(i)->GetFacet(k);
            f->MarkIfFlipped();
            flipped += f->GetThickness() == -2.0;
        }
    EXPECT_EQ(flipped, 1);
}

} // namespace
