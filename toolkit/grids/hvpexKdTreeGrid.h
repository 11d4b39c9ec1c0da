#pragma once

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "hvpexDefaultInit.h"
#include "kdTree.h"

class hvpexLibFace;

class hvpexCursorList;
class hvpexLibFacet;
class hvpexNearestIndex;

// Grid type 2: a kd-tree of facets. It answers the nearest and farthest ray hit, the inscribed-sphere
// search, the sphere test of the clearance operation, the nearest facet to a point and the facets a plane
// cuts. All queries are called on the root; all but the plane cut may run on many threads at once.
class hvpexKdTreeGrid : public kdTree {
public:
    // Leaves hold up to 20 facets above the minimum volume; in a region so dense that a leaf below it still
    // holds many times that, leaves go on splitting down to the cube of the mean longest edge.
    static constexpr int kDenseFactor = 8;
    static constexpr int kMaxDepth = 64;
    // Depth-first walks pop one node and push at most its two children: one entry per level and one more.
    static constexpr int kWalkStack = kMaxDepth + 8;
    static_assert(kWalkStack >= kMaxDepth + 1, "the walk stack must hold the deepest path");

    explicit hvpexKdTreeGrid(hvpexLibBody* body);
    ~hvpexKdTreeGrid() override;
    // Widens the root before anything is inserted, for a grid over several bodies.
    void SetRootBox(const hvpexBox& box) {
        assert(GetItemCount() == 0);
        DropNearestIndex();
        m_box = box;
        m_fullBox = box;
    }

    // A run that casts rays has a pending index built now, before its threads start; one that casts none
    // (or few) leaves the index to the first ray after a Finalize.
    void ExpectRays(int rays) override;
    // A run that searches spheres has the seeded search's hierarchy built now, before its threads start;
    // one that searches none leaves it out (a search without it walks the leaves).
    void ExpectSpheres(int spheres) override;

    int GetType() override { return KdTree; }
    // Tightens every non-empty leaf box to its facets.
    void Finalize(hvpexTraceHook trace) override;
    int IsValid() override { return 1; }
    void Insert(hvpexLibFacet* facet) override;
    // The tree Insert would build facet after facet, built on all threads: a leaf splits once it holds more
    // than it may, whenever those facets came, so each node's share can be split apart independently.
    void InsertBatch(hvpexLibFacet* const* facets, int count) override;
    // Rays start in a leaf: an origin that lies in none hits nothing.
    hvpexLibFacet* CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                           const hvpexOperationParams* params, double* squaredDistance,
                           hvpexLibFacet* exclude) override;
    hvpexLibFacet* CastRayFarthest(const hvpexVec3& origin, const hvpexVec3& direction,
                                   double* squaredDistance) override;
    // Blocked when a facet whose normal differs from the measured facet's comes nearer than the radius.
    int IsSphereFree(hvpexLibFacet* facet, const hvpexVec3& point, const hvpexVec3& centre,
                     double radius) override;
    // A facet nearer than *distance by more than the margin: 1 and *distance, *out updated; 0 when none.
    int FindNearest(const hvpexVec3& point, double* distance, hvpexLibFacet** out, double margin) override;
    // Growing sphere search; -1 when no candidate within six growth steps (or p lies in no leaf).
    double FindInscribedSphere(const hvpexOperationParams* params, hvpexLibFacet* facet, hvpexVec3* p,
                               hvpexVec3* q) override;
    // 1005 when the plane cuts no facet; else the cut's nested loops are appended to result.
    int CutByPlane(const hvpexVec3& point, const hvpexVec3& normal, hvpexLoopList* result) override;
    hvpexLibFacet* FindNearestFacet(const hvpexVec3& point, double* distance) override;

    int Contains(hvpexEntity* item) override;
    int NeedsSplit() override;
    void CreateChildren(kdTree* parent) override;

    static hvpexKdTreeGrid* CreateNode(hvpexKdTreeGrid* parent);
    // The leaves in ForEachLeaf's order.
    std::vector<hvpexKdTreeGrid*> Leaves();
    // Visits the leaves depth first, first child before second; a node whose box enter() refuses is skipped
    // with everything below it.
    template <class Enter, class Visit> void ForEachLeaf(Enter enter, Visit visit) {
        std::vector<hvpexKdTreeGrid*> stack{this};
        while (!stack.empty()) {
            hvpexKdTreeGrid* node = stack.back();
            stack.pop_back();
            if (!enter(node->m_box)) continue;
            if (node->IsLeaf()) {
                visit(node);
                continue;
            }
            stack.push_back(node->Second());
            stack.push_back(node->First());
        }
    }
    // Leaves whose box holds the point (kBoxSlack slack), first child before second.
    void CollectStartLeaves(const hvpexVec3& point, hvpexPtrArray* out);
    void CollectLeavesOnPlane(const hvpexVec3& point, const hvpexVec3& unitNormal, hvpexPtrArray* out);
    // Appends every facet the plane cuts, once, in leaf order; returns their number. Marks nothing.
    int CollectCutFacets(const hvpexVec3& point, const hvpexVec3& unitNormal, hvpexCursorList* out);
    // The sphere walk from a start leaf; 1 when a candidate lowered *radius.
    int SearchSphere(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, hvpexKdTreeGrid* leaf,
                     hvpexKdTreeGrid* origin, double* radius);
    // The best candidate of a search that keeps it aside: the first facet offering the smallest radius, and
    // whether another facet offered that radius too.
    struct SphereBest {
        hvpexLibFacet* facet = nullptr;
        int tie = 0;
        void Offer(hvpexLibFacet* g, double out, double* radius) {
            if (out < *radius) {
                *radius = out;
                facet = g;
                tie = 0;
            } else if (out == *radius && g != facet) {
                tie = 1;
            }
        }
    };
    // Evaluates a leaf's facets as candidates; with best, the winner is kept there instead of in f.
    int SearchLeafForSphere(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, double* radius,
                            SphereBest* best = nullptr);
    static int SphereOverlapsBox(const hvpexVec3& centre, double radius, const hvpexBox& box);
    static int IsBehind(const hvpexLibFacet* f, const hvpexLibFacet* g);
    static int SameRevolvedSurface(const hvpexLibFacet* f, const hvpexLibFacet* g);
    static int SameRevolvedSurface(hvpexLibFace* a, hvpexLibFace* b);

    double GetMeanLongestEdge() const { return m_meanEdge; }
    double GetDenseFloor() const { return m_denseFloor; }
    int GetDepth() const { return m_depth; }
    hvpexKdTreeGrid* First() const { return static_cast<hvpexKdTreeGrid*>(m_first); }
    hvpexKdTreeGrid* Second() const { return static_cast<hvpexKdTreeGrid*>(m_second); }
    hvpexKdTreeGrid* Parent() const { return static_cast<hvpexKdTreeGrid*>(m_parent); }
    // The box the sphere searches that visit leaves in any order test: on a finalised inner node the union of
    // the boxes of the leaves below that hold facets (split boxes take in the empty space between walls,
    // where a sphere's centre lies), else the node's own box.
    const hvpexBox& SearchBox() const { return m_hasTightBox ? m_tightBox : m_box; }
    // The rounding share of SuspectReach for the facets below, set at Finalize.
    double GetRoundingReach() const { return m_roundingReach; }

private:
    struct RayIndex;
    // A plane n.x = offset (|n| <= 1), how far the corners of some facets stray from it and how far they
    // lie from an axis through a point of their middle along n: every point of those triangles lies within
    // `spread` of the plane and within `lateral` of the axis. On a wall that curves beside the sphere the
    // plane alone passes over nothing near the contact: the sphere crosses the plane there, but not the part
    // of it within `lateral` of the axis.
    struct SpherePlane {
        hvpexVec3 normal, axis;
        double offset = 0.0, spread = HUGE_VAL, lateral = HUGE_VAL;
        double span = 0.0; // the corners' largest distance from the axis point
        // Along g's stored normal.
        void Set(const hvpexLibFacet* g, const hvpexVec3& middle);
        // Along n, starting from g's corners.
        void Set(const hvpexLibFacet* g, const hvpexVec3& n, const hvpexVec3& middle);
        // Until Finish, offset and spread hold the corners' lowest and highest height along the normal, and
        // lateral and span hold squares.
        void Widen(const hvpexLibFacet* g);
        void Finish();
        // The whole bound of the facets each(visit) hands over (each as visit(g, g's centroid)), along their
        // mean normal and about their centroids' mean; false (every test passing) when there are none.
        template <class Each> bool Bound(Each each);
        // True when every point of the facets lies farther than reach from the centre.
        bool Beyond(const hvpexVec3& centre, double reach) const {
            const double height =
                std::fabs(normal.x * centre.x + normal.y * centre.y + normal.z * centre.z - offset) - spread;
            if (height > reach) return true;
            return lateral < HUGE_VAL && BeyondAside(centre, reach, height);
        }
        bool BeyondAside(const hvpexVec3& centre, double reach, double height) const;
    };
    // What the sphere search tests of a leaf's facet before its calculation, in one place: the leaves'
    // facets are read there millions of times, and the facets themselves lie far apart in memory.
    struct SphereRecord {
        hvpexVec3 centroid, lo, hi; // lo, hi: the corners' box
        SpherePlane plane;          // the stored normal, which a sliver's may not match
        hvpexLibFacet* facet;
        hvpexLibFace* face;
        int noPlane;
    };
    // An oriented box about some facets: three orthonormal directions, the first along their mean normal, the
    // second along their widest spread across it; along each, the middle and half the width of their corners'
    // heights. Tight to second order on a small curved patch, and without the corners an axis-aligned box
    // of a tilted patch or a disc about it takes in.
    struct SphereFrame {
        hvpexVec3 axis[3];
        // Until Bound, no bound: every test passes.
        double middle[3] = {0.0, 0.0, 0.0}, half[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
        // Builds the frame about the facets each(visit) hands over, as SpherePlane::Bound; false when there
        // are none.
        template <class Each> bool Bound(Each each);
        // True when every point of the facets lies farther than reach from the centre.
        bool Beyond(const hvpexVec3& centre, double reach) const {
            double d2 = 0.0;
            for (int a = 0; a < 3; ++a) {
                const double d = std::fabs(axis[a].x * centre.x + axis[a].y * centre.y +
                                           axis[a].z * centre.z - middle[a]) -
                                 half[a];
                d2 += d > 0.0 ? d * d : 0.0;
            }
            return d2 > reach * reach * (1.0 + 1e-9);
        }
    };
    // Up to eight records of one block of 64 that lie close together, under their corners' box: a group
    // that lies wholly outside the sphere is passed over whole.
    struct SphereGroup {
        hvpexVec3 lo, hi;
        SphereFrame frame;
        uint64_t members; // bit k: record k of the block
    };
    static constexpr int kSphereBlock = 64;
    static constexpr int kSphereGroup = 8;
    static constexpr int kGroupsPerBlock = kSphereBlock / kSphereGroup;
    static_assert(kSphereBlock <= 64, "a block's records are the bits of one word");
    void BuildSphereGroups();
    // The radius candidate g offers at the current radius; false when g is passed over. record: g's record
    // in the leaf being searched, or null to read g itself.
    static bool OfferedRadius(const SphereRecord* record, hvpexLibFacet* g, const hvpexVec3& p,
                              const hvpexVec3& s, hvpexLibFacet* f, double radius, double* offered);
    int SeededSphere(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, hvpexLibFacet* seed,
                     double* radius);
    // Records [begin, begin + count) that may hold a candidate for a sphere of radius r (bit k: record
    // begin + k); every other one is passed over by the leaf's tests at r and at any smaller radius.
    uint64_t SphereSuspects(int begin, int count, const hvpexVec3& p, const hvpexVec3& s,
                            const hvpexLibFacet* f, double r) const;
    // The same for the records of group gi (bits of its block), for the sphere about centre of radius r.
    uint64_t GroupSuspects(int gi, const hvpexVec3& centre, double r, const hvpexLibFacet* f) const;
    // The seeded search's own hierarchy over every leaf's record groups, on the root: the groups halved
    // across the longest extent of their middles, down to a few groups. The search visits candidates in any
    // order, so it need not follow the tree's splits, whose leaves near a wall that curves beside the sphere
    // grow in number as they grow smaller; the smaller nodes are bounded by their facets' planes too.
    struct SeedGroup {
        const hvpexKdTreeGrid* leaf;
        int32_t group;
    };
    struct SeedNode {
        hvpexBox box;               // the union of its groups' boxes
        SphereFrame frame;          // when bounded
        int32_t begin = 0, end = 0; // its groups in m_seedGroups
        int32_t second = -1;        // an inner node's second child (its first follows it); -1 on a leaf
        int32_t bounded = 0;
    };
    static constexpr int kSeedLeafGroups = 4;
    // Nodes of up to this many facets are bounded by plane and axis too: on larger ones the bound seldom
    // passes over what the box does not, and costs more than it saves.
    static constexpr size_t kSeedBoundedRecords = 256;
    // Halving from at most 2^31 groups down to kSeedLeafGroups: one entry per level and one more.
    static constexpr int kSeedStack = 40;
    void BuildSeedTree();
    // A group as the hierarchy's build sorts it: the middle of its box and its place in the leaves' order.
    struct SeedItem {
        hvpexVec3 middle;
        int32_t order;
    };
    // How many nodes the halving of so many groups makes, for the sizes one halving meets (two a level).
    struct SeedCounts {
        std::vector<std::pair<int32_t, int32_t>> known; // groups, nodes
        void Fill(int32_t groups);
        int32_t Find(int32_t groups) const;
        int32_t Of(int32_t groups) const { return Find(groups); }
    };
    // Halvings of at least this many groups build their two halves as tasks side by side.
    static constexpr int32_t kSeedTaskGroups = 2048;
    // Builds node self over items [begin, end) and its subtree after it; returns the records below.
    size_t BuildSeedNode(int32_t self, int32_t begin, int32_t end, const SeedCounts& counts,
                         std::vector<SeedItem>& items, const std::vector<SeedGroup>& groups);
    void BoundSeedNode(SeedNode& node, const std::vector<SeedItem>& items,
                       const std::vector<SeedGroup>& groups) const;
    void SearchSeedTree(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, double* r,
                        SphereBest* best) const;
    explicit hvpexKdTreeGrid(hvpexKdTreeGrid* parent);
    // Tightens every leaf and builds its sphere records; then, children before their parent, each inner
    // node's search box and rounding reach, and on the inner nodes that hold at most kBoundedNodeRecords
    // records below them, the bound of all those facets, as a leaf's: a whole subtree near a curved wall's
    // contact is passed over by one test.
    static constexpr size_t kBoundedNodeRecords = 1024;
    void BuildSphereRecords();
    // The subtrees this many levels below the root are finished side by side, the nodes above them after.
    static constexpr int kFinishTopLevels = 12;
    // BuildSphereRecords below this node, on this thread; returns the records below it.
    size_t FinishSubtree();
    // An inner node's part once its children are finished, with the records below it.
    void FinishInner(size_t below);
    void BoundSubtree();
    // The distance beyond which a facet below lies outside the sphere of radius r and of every smaller one
    // the search goes on to, with the margins the exact tests and the records' rounding need.
    double SuspectReach(double r) const;
    // Whether a search may pass over this subtree: every facet below lies beyond reach of the centre.
    bool SubtreeBeyond(const hvpexVec3& centre, double reach) const {
        return m_bounded && m_spherePlane.Beyond(centre, reach);
    }
    void TightenLeaf();
    void BuildLeafSphereRecords();
    // A batch's facets with their boxes, read at every level of the split; a share's items are positions in
    // them. Facets a leaf held from an earlier batch join it when their leaf takes a share and splits.
    // A box's corners as hvpexBox::m holds them, left unset until written.
    struct FacetBox {
        double m[6];
    };
    struct Batch {
        hvpexFillVector<hvpexLibFacet*> facets;
        hvpexFillVector<FacetBox> boxes;
        int32_t Join(hvpexEntity* item);
    };
    using ShareItems = hvpexFillVector<int32_t>;
    struct Share {
        hvpexKdTreeGrid* node = nullptr;
        ShareItems items;
    };
    // TakeShare for a share of a batch.
    bool OpenShare(ShareItems& items, Batch& batch);
    // Distribute for a share of a batch; a leaf that holds facets of an earlier batch goes on by Distribute.
    void DistributeShare(ShareItems items, const Batch& batch);
    // Whether a leaf holding this many items splits.
    bool SplitsWith(size_t count) const;
    // Appends these items (in order) below this node as InsertItem would one after the other.
    void Distribute(std::vector<hvpexEntity*> items);
    // A leaf keeps the items, or splits and hands back all it holds; true when the items (then in order)
    // are to go on to the children.
    bool TakeShare(std::vector<hvpexEntity*>& items);
    // Contains for a facet whose box (lows, then highs) is given.
    int FacetInBox(hvpexLibFacet* f, const double* fb) const;
    int FacetInBox(hvpexLibFacet* f) const;
    void Untighten();
    int HasLeafAt(const hvpexVec3& point) const;
    int SphereUp(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, hvpexKdTreeGrid* child, double* r);
    int SphereDown(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, double* r);
    // The nearest-facet search's flat copy of the tree, made at the first search after a change.
    const hvpexNearestIndex& NearestIndex();
    // The ray index of the finished tree; on demand, under the index's lock.
    void BuildRayIndex();
    // Builds the ray index of a finalized grid that lacks it, once, whichever thread asks first.
    void EnsureRayIndex();
    void DropNearestIndex();
    int BlockedIn(const hvpexLibFacet* f, const hvpexVec3& c, double limit, double reach) const;
    hvpexLibFacet* RayQuery(const hvpexVec3& o, const hvpexVec3& d, hvpexLibFacet* exclude, int farthest,
                            double* squaredDistance);

    double m_meanEdge = 0.0; // on the root
    double m_denseFloor = 0.0;
    int m_depth = 0;
    hvpexBox m_fullBox; // a leaf's box before tightening
    int m_tightened = 0;
    std::unique_ptr<RayIndex> m_rays; // on the root
    int m_raysOnDemand = 0;
    std::vector<SphereRecord> m_sphereRecords; // a finalised leaf's, one per item in item order
    // A finalised leaf's first record's plane, widened to all of them; on a bounded inner node, to all below.
    SpherePlane m_spherePlane;
    int m_bounded = 0; // an inner node whose m_spherePlane holds
    // SuspectReach's share for the rounding of the coordinates of the facets below, set at Finalize.
    double m_roundingReach = 0.0;
    hvpexBox m_tightBox; // see SearchBox
    int m_hasTightBox = 0;
    std::vector<SphereGroup> m_sphereGroups; // kGroupsPerBlock per block of records (fewer in the last)
    std::vector<SeedGroup> m_seedGroups;     // on a finalised root
    std::vector<SeedNode> m_seedNodes;       // on a finalised root, depth first
    int m_seeded = 0;                        // the hierarchy holds this finalisation's groups
    int m_seedsOnDemand = 0;
    std::unique_ptr<hvpexNearestIndex> m_nearest; // on the root
    std::atomic<bool> m_nearestReady{false};
    std::mutex m_nearestBuild;
};
