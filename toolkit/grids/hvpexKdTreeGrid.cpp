#include "hvpexKdTreeGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "hvpexCursorList.h"
#include "hvpexCutFacetsIntoLoops.h"
#include "hvpexDefaultInit.h"
#include "hvpexEntity.h"
#include "hvpexFaceSurface.h"
#include "hvpexGeometry.h"
#include "hvpexLargeBuffer.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLoopList.h"
#include "hvpexNearestIndex.h"
#include "hvpexPtrArray.h"
#include "hvpexRayBvh.h"
#include "hvpexRayTriangles.h"
#include "hvpexSphereCalculation.h"
#include "hvpexParallelSort.h"
#include "hvpexThreads.h"
#include "hvpexTolerances.h"

// Rays search the tree's facets through a bounding-volume tree of their own, nearest first: each facet's box
// is widened by what its own hit test tolerates outside the triangle, so every hit the facets' test accepts
// is met.
struct hvpexKdTreeGrid::RayIndex {
    hvpexRayTriangles triangles; // by insertion
    hvpexRayBvh bvh;
    int root = -1;
    std::atomic<bool> ready{false};
    std::mutex build; // a grid that builds the index at its first ray
    // The tree's boxes in depth-first order, to find whether a ray's origin lies in a leaf without
    // chasing node pointers; second[i] is the index of node i's second child, -1 on a leaf.
    std::vector<hvpexBox> boxes;
    std::vector<int32_t> second;

    void Flatten(const hvpexKdTreeGrid* tree) {
        boxes.clear();
        second.clear();
        std::vector<std::pair<const hvpexKdTreeGrid*, int32_t>> stack{{tree, -1}};
        while (!stack.empty()) {
            auto [node, parent] = stack.back();
            stack.pop_back();
            int32_t self = static_cast<int32_t>(boxes.size());
            // A second child is pushed first and so comes after its sibling's subtree.
            if (parent >= 0) second[parent] = self;
            boxes.push_back(node->GetBox());
            second.push_back(-1);
            if (node->IsLeaf()) continue;
            stack.push_back({node->Second(), self});
            stack.push_back({node->First(), -1});
        }
    }
};

namespace {

bool SamePoint(const hvpexVec3& a, const hvpexVec3& b) {
    return std::fabs(a.x - b.x) < kSamePointTol && std::fabs(a.y - b.y) < kSamePointTol &&
           std::fabs(a.z - b.z) < kSamePointTol;
}

// True when the facet's box lies outside the solid sphere, with a relative slack far above rounding.
// The box of a facet's corners.
void CornerBox(const hvpexLibFacet* g, hvpexVec3& lo, hvpexVec3& hi) {
    for (int a = 0; a < 3; ++a) {
        lo[a] = hi[a] = g->GetVertex(0)->Position()[a];
        for (int k = 1; k < 3; ++k) {
            double v = g->GetVertex(k)->Position()[a];
            lo[a] = v < lo[a] ? v : lo[a];
            hi[a] = v > hi[a] ? v : hi[a];
        }
    }
}

// Squared distance from the centre to the box, and the square of the radius at which a box counts as
// outside the sphere.
double OutsideExcess(const hvpexVec3& lo, const hvpexVec3& hi, const hvpexVec3& centre, double r,
                     double* limit2) {
    double d2 = 0.0;
    for (int a = 0; a < 3; ++a) {
        double c = centre[a];
        double d = c < lo[a] ? lo[a] - c : (c > hi[a] ? c - hi[a] : 0.0);
        d2 += d * d;
    }
    double limit = r * (1.0 + 1e-7) + 1e-7;
    *limit2 = limit * limit;
    return d2;
}

// Whether the box lo..hi lies farther from the centre than the square root of reach2. Without branches: at
// most one of the two differences is positive.
[[gnu::always_inline]] inline bool BoxBeyond(const hvpexVec3& lo, const hvpexVec3& hi,
                                             const hvpexVec3& centre, double reach2) {
    const double dx = std::max(std::max(lo.x - centre.x, centre.x - hi.x), 0.0);
    const double dy = std::max(std::max(lo.y - centre.y, centre.y - hi.y), 0.0);
    const double dz = std::max(std::max(lo.z - centre.z, centre.z - hi.z), 0.0);
    return dx * dx + dy * dy + dz * dz > reach2;
}

bool OutsideSphere(const hvpexLibFacet* g, const hvpexVec3& centre, double r) {
    hvpexVec3 lo, hi;
    CornerBox(g, lo, hi);
    double limit2;
    return OutsideExcess(lo, hi, centre, r, &limit2) > limit2;
}

// As OutsideSphere, by the triangle's nearest point to the centre.
bool TriangleOutsideSphere(const hvpexLibFacet* g, const hvpexVec3& centre, double r) {
    hvpexVec3 q;
    double d2 = hvpexClosestPointOnTriangle(centre, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                            g->GetVertex(2)->Position(), q);
    double limit = r * (1.0 + 1e-7) + 1e-7;
    return d2 > limit * limit;
}

// The sphere records copy the geometry the grid was built on; a unit scale undone and done again may move
// it by a few units in the last place. A test on a record that comes out this close to its threshold is
// asked of the facet itself.
constexpr double kRecordMargin = 1e-9;
// A candidate's centroid this far behind the measured facet's plane (negative: against its inward normal).
constexpr double kBehindTol = -1e-8;

// A degenerate triangle keeps a zero normal (its sliver flag is set too, but so is a thin one's).
bool HasNoPlane(const hvpexLibFacet* g) {
    const hvpexVec3& n = g->Normal();
    return n.x == 0.0 && n.y == 0.0 && n.z == 0.0;
}

// What a record's quick rejection leaves beyond the leaf's own thresholds, far above the rounding of the
// tests and of the records' copy of the geometry, so that whatever the quick test passes over the exact tests
// pass over too: a share of the radius, and a share of the coordinates' magnitude (the rounding of a dot
// product with a point, or of a point copied, is a few units in the last place of its coordinates). An
// absolute slack that does not shrink with the model would let the near-tangent facets around a contact of a
// finely tessellated wall through, more of them the finer it is.
constexpr double kSuspectRel = 1e-8;
constexpr double kSuspectCoordinateShare = 1e-11;
// How far a stored normal's squared length may stray from one for the distance from an axis along it, and
// the share of the lengths involved that this and the rounding may take off that distance.
constexpr double kUnitNormalTol = 1e-9;
constexpr double kAsideMargin = 1e-8;

// The direction of the summed normals of `count` facets, along which a curved patch strays least from a
// plane; where they cancel out (a thin wall's two sides), the first facet's normal.
hvpexVec3 MeanNormal(const hvpexVec3& sum, int count, const hvpexLibFacet* first) {
    const double length = sum.Length();
    if (!(length > 0.25 * count)) return first->Normal();
    return sum / length;
}

bool SameNormal(const hvpexVec3& a, const hvpexVec3& b) {
    return std::fabs(a.x - b.x) < kSameNormalTol && std::fabs(a.y - b.y) < kSameNormalTol &&
           std::fabs(a.z - b.z) < kSameNormalTol;
}

} // namespace

// Each sphere of a smaller radius lies inside the one of radius r and its centre no farther than the radius
// lost, so what lies beyond this reach of the sphere of radius r stays outside every later sphere too.
double hvpexKdTreeGrid::SuspectReach(double r) const {
    return (r * (1.0 + 1e-7) + 1e-7) * (1.0 + kSuspectRel) + m_roundingReach;
}

hvpexKdTreeGrid::hvpexKdTreeGrid(hvpexLibBody* body) : m_rays(new RayIndex) {
    if (!body) {
        m_minVolume = HUGE_VAL; // no box to split: one leaf
        return;
    }
    body->GetBoundingBox(m_box);
    m_fullBox = m_box;
    m_meanEdge = body->MeanLongestEdge();
    double largest = std::max({m_box.Extent(0), m_box.Extent(1), m_box.Extent(2)});
    double root = std::pow(largest, 1.0 / 13.0);
    m_minVolume = root * root * root;
    m_denseFloor = m_meanEdge * m_meanEdge * m_meanEdge;
}

hvpexKdTreeGrid::hvpexKdTreeGrid(hvpexKdTreeGrid* parent) {
    m_parent = parent;
    m_minVolume = parent->m_minVolume;
    m_denseFloor = parent->m_denseFloor;
    m_capacity = parent->m_capacity;
    m_depth = parent->m_depth + 1;
}

hvpexKdTreeGrid::~hvpexKdTreeGrid() = default;

hvpexKdTreeGrid* hvpexKdTreeGrid::CreateNode(hvpexKdTreeGrid* parent) {
    return new hvpexKdTreeGrid(parent);
}

void hvpexKdTreeGrid::CreateChildren(kdTree* parent) {
    hvpexKdTreeGrid* p = static_cast<hvpexKdTreeGrid*>(parent);
    m_first = CreateNode(p);
    m_second = CreateNode(p);
}

[[gnu::always_inline]] inline int hvpexKdTreeGrid::FacetInBox(hvpexLibFacet* f, const double* fb) const {
    // The facet's own overlap test (triangle-box with the box widened by kOverlapSlack) decides; boxes
    // clearly apart or clearly nested give its answer without it.
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        if (fb[a] > m_box.Max(a) + kOverlapSlack + kApartTol ||
            fb[a + 3] < m_box.Min(a) - kOverlapSlack - kApartTol)
            return 0;
        if (fb[a] < m_box.Min(a) - kOverlapSlack || fb[a + 3] > m_box.Max(a) + kOverlapSlack) inside = false;
    }
    if (inside) return 1;
    // A corner inside the widened box: they overlap, as the triangle-box test also finds.
    for (int k = 0; k < 3; ++k) {
        const hvpexVec3& v = f->GetVertex(k)->Position();
        bool in = true;
        for (int a = 0; a < 3 && in; ++a)
            in = v[a] > m_box.Min(a) - kOverlapSlack + kInsideTol &&
                 v[a] < m_box.Max(a) + kOverlapSlack - kInsideTol;
        if (in) return 1;
    }
    return f->OverlapsBox(m_box);
}

int hvpexKdTreeGrid::FacetInBox(hvpexLibFacet* f) const {
    hvpexBox fb;
    f->GetBoundingBox(fb);
    return FacetInBox(f, fb.m);
}

int hvpexKdTreeGrid::Contains(hvpexEntity* item) {
    if (item->GetPointCoords()) return item->IsInBox(m_box);
    return FacetInBox(static_cast<hvpexLibFacet*>(item));
}

// Inlined into NeedsSplit: the facet-by-facet insertion asks it at every leaf it fills.
[[gnu::always_inline]] inline bool hvpexKdTreeGrid::SplitsWith(size_t count) const {
    if (m_depth >= kMaxDepth || count <= static_cast<size_t>(m_capacity)) return false;
    double v = GetVolume();
    // A box without volume cannot be split into smaller ones: every item would land in both halves.
    if (!(v > 0.0)) return false;
    if (v >= m_minVolume) return true;
    return count > static_cast<size_t>(kDenseFactor * m_capacity) && v >= m_denseFloor && m_denseFloor > 0.0;
}

int hvpexKdTreeGrid::NeedsSplit() {
    return SplitsWith(m_items.size()) ? 1 : 0;
}

void hvpexKdTreeGrid::Untighten() {
    m_bounded = 0;
    m_hasTightBox = 0;
    m_seedNodes.clear();
    m_seedGroups.clear();
    m_seeded = 0;
    if (IsLeaf()) {
        if (m_tightened) m_box = m_fullBox;
        m_tightened = 0;
        return;
    }
    First()->Untighten();
    Second()->Untighten();
}

void hvpexKdTreeGrid::Insert(hvpexLibFacet* facet) {
    if (!facet) return;
    DropNearestIndex();
    // Facets may come after a Finalize (a grid over several bodies): leaves take them at their full size.
    if (m_tightened) {
        Untighten();
        m_tightened = 0;
    }
    if (m_rays) {
        m_rays->triangles.Add(facet);
        m_rays->ready.store(false, std::memory_order_relaxed);
    }
    InsertItem(facet);
}

bool hvpexKdTreeGrid::TakeShare(std::vector<hvpexEntity*>& items) {
    if (items.empty()) return false;
    if (!IsLeaf()) return true;
    // Leaves never shrink and whether one splits grows only with its count: it splits after all these
    // items exactly when it would have split after one of them, and then over the same items in order.
    if (m_items.empty())
        m_items.swap(items);
    else
        m_items.insert(m_items.end(), items.begin(), items.end());
    items.clear();
    if (!NeedsSplit()) return false;
    // As kdTree::Split, the items left for the caller to share out.
    MakeChildren();
    items.swap(m_items);
    return true;
}

void hvpexKdTreeGrid::Distribute(std::vector<hvpexEntity*> items) {
    if (!TakeShare(items)) return;
    hvpexKdTreeGrid* first = First();
    hvpexKdTreeGrid* second = Second();
    std::vector<hvpexEntity*> toFirst, toSecond;
    for (hvpexEntity* item : items) {
        if (first->Contains(item)) toFirst.push_back(item);
        if (second->Contains(item)) toSecond.push_back(item);
    }
    items = {};
    first->Distribute(std::move(toFirst));
    second->Distribute(std::move(toSecond));
}

int32_t hvpexKdTreeGrid::Batch::Join(hvpexEntity* item) {
    hvpexLibFacet* f = static_cast<hvpexLibFacet*>(item);
    hvpexBox box;
    f->GetBoundingBox(box);
    facets.push_back(f);
    boxes.emplace_back();
    std::copy(box.m, box.m + 6, boxes.back().m);
    return static_cast<int32_t>(facets.size() - 1);
}

bool hvpexKdTreeGrid::OpenShare(ShareItems& items, Batch& batch) {
    if (!IsLeaf()) return true;
    // As TakeShare, the items staying with the caller when the leaf splits.
    if (!SplitsWith(m_items.size() + items.size())) {
        m_items.reserve(m_items.size() + items.size());
        for (int32_t i : items)
            m_items.push_back(batch.facets[i]);
        items = {};
        return false;
    }
    if (!m_items.empty()) {
        ShareItems all;
        all.reserve(m_items.size() + items.size());
        for (hvpexEntity* item : m_items)
            all.push_back(batch.Join(item));
        all.insert(all.end(), items.begin(), items.end());
        items.swap(all);
        std::vector<hvpexEntity*>().swap(m_items);
    }
    MakeChildren();
    return true;
}

void hvpexKdTreeGrid::DistributeShare(ShareItems items, const Batch& batch) {
    if (items.empty()) return;
    if (IsLeaf()) {
        if (!m_items.empty() || !SplitsWith(items.size())) {
            std::vector<hvpexEntity*> facets(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                facets[i] = batch.facets[items[i]];
            Distribute(std::move(facets));
            return;
        }
        MakeChildren();
    }
    hvpexKdTreeGrid* first = First();
    hvpexKdTreeGrid* second = Second();
    ShareItems toFirst, toSecond;
    for (int32_t i : items) {
        if (first->FacetInBox(batch.facets[i], batch.boxes[i].m)) toFirst.push_back(i);
        if (second->FacetInBox(batch.facets[i], batch.boxes[i].m)) toSecond.push_back(i);
    }
    items = {};
    first->DistributeShare(std::move(toFirst), batch);
    second->DistributeShare(std::move(toSecond), batch);
}

void hvpexKdTreeGrid::InsertBatch(hvpexLibFacet* const* facets, int count) {
    const int threads = hvpexThreadCountFor(count);
    if (threads <= 1) {
        for (int i = 0; i < count; ++i)
            Insert(facets[i]);
        return;
    }
    DropNearestIndex();
    if (m_tightened) {
        Untighten();
        m_tightened = 0;
    }
    long long missing = 0;
#pragma omp parallel for schedule(static) reduction(+ : missing) num_threads(threads)
    for (int i = 0; i < count; ++i)
        missing += facets[i] ? 0 : 1;
    const int total = count - static_cast<int>(missing);
    // Each facet's box is found once here, not at every level by each node's test.
    Batch batch;
    batch.facets.resize(static_cast<size_t>(total));
    batch.boxes.resize(static_cast<size_t>(total));
    ShareItems items(static_cast<size_t>(total));
    if (missing == 0) {
#pragma omp parallel for schedule(static) num_threads(threads)
        for (int i = 0; i < count; ++i)
            batch.facets[i] = facets[i];
    } else {
        for (int i = 0, at = 0; i < count; ++i)
            if (facets[i]) batch.facets[at++] = facets[i];
    }
    const int slot = m_rays ? m_rays->triangles.AddSlots(total) : 0;
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int i = 0; i < total; ++i) {
        items[i] = i;
        hvpexBox box;
        batch.facets[i]->GetBoundingBox(box);
        std::copy(box.m, box.m + 6, batch.boxes[i].m);
        if (m_rays) m_rays->triangles.SetSlot(slot + i, batch.facets[i]);
    }
    if (m_rays) m_rays->ready.store(false, std::memory_order_relaxed);
    // The top levels split each node's share on all threads; once the shares are small enough to keep the
    // threads busy, each share's subtree is built on one thread. The shares are disjoint subtrees.
    const size_t serialBelow = std::max<size_t>(4096, items.size() / (16 * static_cast<size_t>(threads)));
    // A level's large shares are split between their nodes' children in parallel passes over runs of their
    // items: one pass finds where each item goes and counts the runs' items for each child, the next copies
    // them there, each child's in its share's order.
    struct Run {
        size_t share, begin, end;
        size_t first = 0, second = 0; // counts, then where the run's items start in each child's share
    };
    constexpr size_t kRunItems = 4096;
    std::vector<Share> level, small;
    level.push_back({this, std::move(items)});
    while (!level.empty()) {
        std::vector<Share> large;
        for (Share& share : level) {
            if (share.items.size() < serialBelow)
                small.push_back(std::move(share));
            else if (share.node->OpenShare(share.items, batch))
                large.push_back(std::move(share));
        }
        std::vector<Run> runs;
        std::vector<size_t> base(large.size() + 1, 0);
        for (size_t k = 0; k < large.size(); ++k) {
            const size_t size = large[k].items.size();
            for (size_t b = 0; b < size; b += kRunItems)
                runs.push_back({k, b, std::min(size, b + kRunItems)});
            base[k + 1] = base[k] + size;
        }
        hvpexFillVector<unsigned char> where(base.back());
        const long long runCount = static_cast<long long>(runs.size());
        const int levelThreads = hvpexThreadCountFor(static_cast<long long>(base.back()));
#pragma omp parallel for schedule(dynamic, 1) num_threads(levelThreads)
        for (long long r = 0; r < runCount; ++r) {
            Run& run = runs[r];
            const hvpexKdTreeGrid* first = large[run.share].node->First();
            const hvpexKdTreeGrid* second = large[run.share].node->Second();
            const ShareItems& share = large[run.share].items;
            unsigned char* to = where.data() + base[run.share];
            for (size_t i = run.begin; i < run.end; ++i) {
                hvpexLibFacet* f = batch.facets[share[i]];
                const double* box = batch.boxes[share[i]].m;
                const unsigned char w = static_cast<unsigned char>((first->FacetInBox(f, box) ? 1 : 0) |
                                                                   (second->FacetInBox(f, box) ? 2 : 0));
                to[i] = w;
                run.first += w & 1;
                run.second += w >> 1;
            }
        }
        std::vector<Share> next(2 * large.size());
        for (size_t k = 0, r = 0; k < large.size(); ++k) {
            size_t first = 0, second = 0;
            for (; r < runs.size() && runs[r].share == k; ++r) {
                const size_t f = runs[r].first, s = runs[r].second;
                runs[r].first = first;
                runs[r].second = second;
                first += f;
                second += s;
            }
            next[2 * k].node = large[k].node->First();
            next[2 * k + 1].node = large[k].node->Second();
            next[2 * k].items.resize(first);
            next[2 * k + 1].items.resize(second);
        }
        // Runs of even work, in one block a thread: each thread writes its own stretch of every child's
        // fresh share, so no two threads fault in pages of one range at once.
#pragma omp parallel for schedule(static) num_threads(levelThreads)
        for (long long r = 0; r < runCount; ++r) {
            const Run& run = runs[r];
            const ShareItems& share = large[run.share].items;
            const unsigned char* from = where.data() + base[run.share];
            int32_t* toFirst = next[2 * run.share].items.data() + run.first;
            int32_t* toSecond = next[2 * run.share + 1].items.data() + run.second;
            for (size_t i = run.begin; i < run.end; ++i) {
                if (from[i] & 1) *toFirst++ = share[i];
                if (from[i] & 2) *toSecond++ = share[i];
            }
        }
        large.clear();
        level.swap(next);
    }
    // The largest subtrees first, so that no thread is left with a large one at the end.
    std::stable_sort(small.begin(), small.end(),
                     [](const Share& a, const Share& b) { return a.items.size() > b.items.size(); });
    const long long n = static_cast<long long>(small.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (long long i = 0; i < n; ++i)
        small[i].node->DistributeShare(std::move(small[i].items), batch);
}

std::vector<hvpexKdTreeGrid*> hvpexKdTreeGrid::Leaves() {
    std::vector<hvpexKdTreeGrid*> leaves;
    ForEachLeaf([](const hvpexBox&) { return true; }, [&](hvpexKdTreeGrid* node) { leaves.push_back(node); });
    return leaves;
}

void hvpexKdTreeGrid::TightenLeaf() {
    if (IsEmpty()) return;
    if (!m_tightened) m_fullBox = m_box;
    hvpexBoxUnionOf u;
    for (int i = 0; i < GetItemCount(); ++i) {
        hvpexBox fb;
        static_cast<hvpexLibFacet*>(GetItem(i))->GetBoundingBox(fb);
        u.Add(fb);
    }
    for (int a = 0; a < 3; ++a) {
        m_box.m[a] = std::max(m_box.m[a], u.box.m[a]);
        m_box.m[a + 3] = std::min(m_box.m[a + 3], u.box.m[a + 3]);
    }
    m_tightened = 1;
}

void hvpexKdTreeGrid::BuildLeafSphereRecords() {
    m_sphereRecords.clear();
    m_sphereRecords.reserve(GetItemCount());
    hvpexVec3 magnitude(0.0, 0.0, 0.0);
    for (int i = 0; i < GetItemCount(); ++i) {
        hvpexLibFacet* g = static_cast<hvpexLibFacet*>(GetItem(i));
        SphereRecord rec;
        rec.centroid = g->Centroid();
        CornerBox(g, rec.lo, rec.hi);
        rec.facet = g;
        rec.face = g->GetFace();
        rec.noPlane = HasNoPlane(g) ? 1 : 0;
        rec.plane.Set(g, rec.centroid);
        rec.plane.Finish();
        for (int a = 0; a < 3; ++a)
            magnitude[a] = std::max({magnitude[a], std::fabs(rec.lo[a]), std::fabs(rec.hi[a])});
        m_sphereRecords.push_back(rec);
    }
    m_roundingReach = kSuspectCoordinateShare * (magnitude.x + magnitude.y + magnitude.z);
    BuildSphereGroups();
}

template <class Each> bool hvpexKdTreeGrid::SpherePlane::Bound(Each each) {
    // The axis passes through the mean of the centroids, which keeps the largest distance from it small.
    hvpexVec3 normals(0.0, 0.0, 0.0), sum(0.0, 0.0, 0.0);
    const hvpexLibFacet* first = nullptr;
    int count = 0;
    each([&](const hvpexLibFacet* g, const hvpexVec3& c) {
        if (!first) first = g;
        normals += g->Normal();
        sum += c;
        ++count;
    });
    if (!first) return false;
    Set(first, MeanNormal(normals, count, first), sum / static_cast<double>(count));
    each([&](const hvpexLibFacet* g, const hvpexVec3&) { Widen(g); });
    Finish();
    return true;
}

void hvpexKdTreeGrid::BuildSphereRecords() {
    // The subtrees below the top levels are finished side by side, each node right after its subtree while
    // its records are still in the cache; a top node is finished by the thread that finishes the second of
    // its children. The count of finished children orders the steps where ThreadSanitizer sees it: tasks
    // would hand their descriptors from thread to thread inside the OpenMP runtime, which it cannot follow.
    struct TopNode {
        hvpexKdTreeGrid* node;
        int32_t parent = -1;
        int32_t first = -1; // the children's place in top (the second follows); -1 where walked whole
        size_t below = 0;
    };
    std::vector<TopNode> top{{this}}; // breadth first
    std::vector<int32_t> subtrees;
    for (size_t i = 0; i < top.size(); ++i) {
        hvpexKdTreeGrid* node = top[i].node;
        if (node->IsLeaf() || node->m_depth - m_depth >= kFinishTopLevels) {
            subtrees.push_back(static_cast<int32_t>(i));
            continue;
        }
        top[i].first = static_cast<int32_t>(top.size());
        top.push_back({node->First(), static_cast<int32_t>(i)});
        top.push_back({node->Second(), static_cast<int32_t>(i)});
    }
    std::unique_ptr<std::atomic<int>[]> finishedChildren(new std::atomic<int>[top.size()]());
    const int threads = hvpexThreadCountFor(m_rays ? m_rays->triangles.Count() : 0);
    const int32_t subtreeCount = static_cast<int32_t>(subtrees.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int32_t k = 0; k < subtreeCount; ++k) {
        int32_t i = subtrees[k];
        top[i].below = top[i].node->FinishSubtree();
        for (i = top[i].parent; i >= 0; i = top[i].parent) {
            if (finishedChildren[i].fetch_add(1, std::memory_order_acq_rel) == 0) break;
            TopNode& t = top[i];
            t.below = top[t.first].below + top[t.first + 1].below;
            t.node->FinishInner(t.below);
        }
    }
}

size_t hvpexKdTreeGrid::FinishSubtree() {
    if (IsLeaf()) {
        m_bounded = 0;
        m_hasTightBox = 0;
        TightenLeaf();
        BuildLeafSphereRecords();
        return m_sphereRecords.size();
    }
    const size_t below = First()->FinishSubtree() + Second()->FinishSubtree();
    FinishInner(below);
    return below;
}

void hvpexKdTreeGrid::FinishInner(size_t below) {
    m_bounded = 0;
    m_roundingReach = std::max(First()->m_roundingReach, Second()->m_roundingReach);
    // The union of the children's boxes, leaves without facets left out: with none below, a box that holds
    // nothing.
    for (int a = 0; a < 3; ++a) {
        m_tightBox.m[a] = HUGE_VAL;
        m_tightBox.m[a + 3] = -HUGE_VAL;
    }
    for (const hvpexKdTreeGrid* child : {First(), Second()}) {
        if (child->IsLeaf() && child->IsEmpty()) continue;
        const hvpexBox& box = child->SearchBox();
        for (int a = 0; a < 3; ++a) {
            m_tightBox.m[a] = std::min(m_tightBox.m[a], box.m[a]);
            m_tightBox.m[a + 3] = std::max(m_tightBox.m[a + 3], box.m[a + 3]);
        }
    }
    m_hasTightBox = 1;
    if (below > 0 && below <= kBoundedNodeRecords) BoundSubtree();
}

void hvpexKdTreeGrid::BoundSubtree() {
    m_bounded = m_spherePlane.Bound([this](auto visit) {
        ForEachLeaf([](const hvpexBox&) { return true; },
                    [&](hvpexKdTreeGrid* leaf) {
                        for (const SphereRecord& rec : leaf->m_sphereRecords)
                            visit(rec.facet, rec.centroid);
                    });
    })
                    ? 1
                    : 0;
}

void hvpexKdTreeGrid::SpherePlane::Set(const hvpexLibFacet* g, const hvpexVec3& middle) {
    Set(g, g->Normal(), middle);
}

void hvpexKdTreeGrid::SpherePlane::Set(const hvpexLibFacet* g, const hvpexVec3& n, const hvpexVec3& middle) {
    normal = n;
    axis = middle;
    offset = spread = hvpexDot(normal, g->GetVertex(0)->Position());
    lateral = 0.0;
    span = 0.0;
    const double nn = hvpexDot(normal, normal);
    // The height bound holds for a normal no longer than one; any other keeps every test passing. The
    // distance from the axis is measured square to a normal of unit length only.
    if (!(nn <= 1.0 + 1e-12)) offset = -HUGE_VAL, spread = HUGE_VAL;
    if (!(std::fabs(nn - 1.0) <= kUnitNormalTol)) lateral = HUGE_VAL;
    Widen(g);
}

void hvpexKdTreeGrid::SpherePlane::Widen(const hvpexLibFacet* g) {
    for (int k = 0; k < 3; ++k) {
        const hvpexVec3& v = g->GetVertex(k)->Position();
        const double h = hvpexDot(normal, v);
        offset = std::min(offset, h);
        spread = std::max(spread, h);
        if (lateral == HUGE_VAL) continue;
        const hvpexVec3 w = v - axis;
        const hvpexVec3 aside = w - normal * hvpexDot(normal, w);
        lateral = std::max(lateral, hvpexDot(aside, aside));
        span = std::max(span, hvpexDot(w, w));
    }
}

void hvpexKdTreeGrid::SpherePlane::Finish() {
    // The plane runs midway between the lowest and the highest corner.
    if (spread == HUGE_VAL) {
        offset = 0.0;
    } else {
        const double low = offset;
        offset = 0.5 * (low + spread);
        spread = std::max(spread - offset, offset - low);
    }
    if (lateral == HUGE_VAL) return;
    lateral = std::sqrt(lateral);
    span = std::sqrt(span);
}

bool hvpexKdTreeGrid::SpherePlane::BeyondAside(const hvpexVec3& centre, double reach, double height) const {
    // A point of the facets lies within `spread` of the plane and within `lateral` of the axis, so its
    // distance from the centre is at least the hypotenuse of what is left of both. A normal whose length
    // differs from one by kUnitNormalTol moves each distance from the axis by about that share of the
    // point's distance from the axis point, far less than the margin taken off.
    const hvpexVec3 w = centre - axis;
    const double aside = (w - normal * hvpexDot(normal, w)).Length();
    // The sum of the coordinates' magnitudes is no smaller than the distance and needs no root.
    const double far = std::fabs(w.x) + std::fabs(w.y) + std::fabs(w.z);
    const double apart = aside - lateral - kAsideMargin * (far + span);
    if (!(apart > 0.0)) return false;
    const double up = height > 0.0 ? height : 0.0;
    return up * up + apart * apart > reach * reach;
}

namespace {

// Spreads the low 10 bits of v to every third bit.
uint32_t SpreadBits(uint32_t v) {
    v &= 0x3ff;
    v = (v | (v << 16)) & 0x030000ff;
    v = (v | (v << 8)) & 0x0300f00f;
    v = (v | (v << 4)) & 0x030c30c3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

} // namespace

void hvpexKdTreeGrid::BuildSphereGroups() {
    m_sphereGroups.clear();
    const int n = static_cast<int>(m_sphereRecords.size());
    // Kept for the grid's life, one leaf's groups beside another's: no room to spare.
    m_sphereGroups.shrink_to_fit();
    m_sphereGroups.reserve(static_cast<size_t>(n / kSphereBlock * kGroupsPerBlock +
                                               (n % kSphereBlock + kSphereGroup - 1) / kSphereGroup));
    m_spherePlane = SpherePlane();
    m_spherePlane.Bound([&](auto visit) {
        for (const SphereRecord& rec : m_sphereRecords)
            visit(rec.facet, rec.centroid);
    });
    // Records of a block ordered along a Z curve through the leaf's box, then cut into groups.
    auto code = [this](const hvpexVec3& c) {
        uint32_t key = 0;
        for (int a = 0; a < 3; ++a) {
            double extent = m_box.Extent(a);
            double t = extent > 0.0 ? (c[a] - m_box.Min(a)) / extent : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            key |= SpreadBits(static_cast<uint32_t>(t * 1023.0)) << a;
        }
        return key;
    };
    for (int b = 0; b < n; b += kSphereBlock) {
        const int count = std::min(kSphereBlock, n - b);
        std::pair<uint32_t, int> order[kSphereBlock];
        for (int k = 0; k < count; ++k)
            order[k] = {code(m_sphereRecords[b + k].centroid), k};
        std::sort(order, order + count);
        for (int g = 0; g < count; g += kSphereGroup) {
            const int end = std::min(count, g + kSphereGroup);
            SphereGroup group;
            group.members = 0;
            const SphereRecord& first = m_sphereRecords[b + order[g].second];
            group.lo = first.lo;
            group.hi = first.hi;
            for (int k = g; k < end; ++k) {
                const SphereRecord& rec = m_sphereRecords[b + order[k].second];
                for (int a = 0; a < 3; ++a) {
                    group.lo[a] = std::min(group.lo[a], rec.lo[a]);
                    group.hi[a] = std::max(group.hi[a], rec.hi[a]);
                }
                group.members |= uint64_t{1} << order[k].second;
            }
            group.frame.Bound([&](auto visit) {
                for (int k = g; k < end; ++k) {
                    const SphereRecord& rec = m_sphereRecords[b + order[k].second];
                    visit(rec.facet, rec.centroid);
                }
            });
            m_sphereGroups.push_back(group);
        }
    }
}

void hvpexKdTreeGrid::BuildSeedTree() {
    m_seedNodes.clear();
    m_seedGroups.clear();
    m_seeded = 1;
    std::vector<hvpexKdTreeGrid*> leaves = Leaves();
    const long long leafCount = static_cast<long long>(leaves.size());
    const int threads = hvpexThreadCountFor(leafCount * 16);
    // Each leaf's groups in the leaves' order, and their middles.
    std::vector<int32_t> firstGroup(leaves.size() + 1, 0);
#pragma omp parallel for schedule(static, 1024) num_threads(threads)
    for (long long l = 0; l < leafCount; ++l)
        firstGroup[l + 1] = static_cast<int32_t>(leaves[l]->m_sphereGroups.size());
    for (size_t l = 0; l < leaves.size(); ++l)
        firstGroup[l + 1] += firstGroup[l];
    const int32_t count = firstGroup.back();
    if (count == 0) return;
    std::vector<SeedGroup> groups(static_cast<size_t>(count));
    std::vector<SeedItem> items(static_cast<size_t>(count));
#pragma omp parallel for schedule(static, 1024) num_threads(threads)
    for (long long l = 0; l < leafCount; ++l) {
        const hvpexKdTreeGrid* leaf = leaves[l];
        for (int32_t g = 0, i = firstGroup[l]; i < firstGroup[l + 1]; ++g, ++i) {
            const SphereGroup& group = leaf->m_sphereGroups[g];
            groups[i] = {leaf, g};
            items[i] = {(group.lo + group.hi) * 0.5, i};
        }
    }
    // The nodes' places are known before they are built: each subtree is a run of the depth-first order
    // as long as its number of groups makes it.
    SeedCounts counts;
    counts.Fill(count);
    m_seedNodes.resize(static_cast<size_t>(counts.Of(count)));
#pragma omp parallel num_threads(threads)
#pragma omp single
    BuildSeedNode(0, 0, count, counts, items, groups);
    // The groups in the order the halving left them, each node's a run.
    m_seedGroups.resize(static_cast<size_t>(count));
#pragma omp parallel for schedule(static, 4096) num_threads(threads)
    for (int32_t i = 0; i < count; ++i)
        m_seedGroups[i] = groups[items[i].order];
}

void hvpexKdTreeGrid::SeedCounts::Fill(int32_t groups) {
    if (Find(groups) >= 0) return;
    int32_t nodes = 1;
    if (groups > kSeedLeafGroups) {
        Fill(groups / 2);
        Fill(groups - groups / 2);
        nodes += Of(groups / 2) + Of(groups - groups / 2);
    }
    known.push_back({groups, nodes});
}

int32_t hvpexKdTreeGrid::SeedCounts::Find(int32_t groups) const {
    for (const auto& [n, nodes] : known)
        if (n == groups) return nodes;
    return -1;
}

size_t hvpexKdTreeGrid::BuildSeedNode(int32_t self, int32_t begin, int32_t end, const SeedCounts& counts,
                                      std::vector<SeedItem>& items, const std::vector<SeedGroup>& groups) {
    hvpexBox box;
    int32_t second = -1;
    size_t records = 0;
    if (end - begin > kSeedLeafGroups) {
        // Halved across the longest extent of the groups' middles; a node's box is its halves' union.
        hvpexVec3 lo(HUGE_VAL, HUGE_VAL, HUGE_VAL), hi(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
        for (int32_t i = begin; i < end; ++i)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], items[i].middle[a]);
                hi[a] = std::max(hi[a], items[i].middle[a]);
            }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
        const int32_t middle = begin + (end - begin) / 2;
        std::nth_element(items.begin() + begin, items.begin() + middle, items.begin() + end,
                         [axis](const SeedItem& a, const SeedItem& b) {
                             return a.middle[axis] < b.middle[axis] ||
                                    (a.middle[axis] == b.middle[axis] && a.order < b.order);
                         });
        second = self + 1 + counts.Of(middle - begin);
        size_t below = 0, above = 0;
        // The halves are disjoint runs of items and of nodes: large ones are built side by side.
        if (end - begin >= kSeedTaskGroups) {
#pragma omp task default(shared)
            below = BuildSeedNode(self + 1, begin, middle, counts, items, groups);
            above = BuildSeedNode(second, middle, end, counts, items, groups);
#pragma omp taskwait
        } else {
            below = BuildSeedNode(self + 1, begin, middle, counts, items, groups);
            above = BuildSeedNode(second, middle, end, counts, items, groups);
        }
        records = below + above;
        const hvpexBox& a = m_seedNodes[self + 1].box;
        const hvpexBox& b = m_seedNodes[second].box;
        for (int k = 0; k < 3; ++k) {
            box.m[k] = std::min(a.m[k], b.m[k]);
            box.m[k + 3] = std::max(a.m[k + 3], b.m[k + 3]);
        }
    } else {
        for (int a = 0; a < 3; ++a) {
            box.m[a] = HUGE_VAL;
            box.m[a + 3] = -HUGE_VAL;
        }
        for (int32_t i = begin; i < end; ++i) {
            const SeedGroup& sg = groups[items[i].order];
            const SphereGroup& group = sg.leaf->m_sphereGroups[sg.group];
            for (int a = 0; a < 3; ++a) {
                box.m[a] = std::min(box.m[a], group.lo[a]);
                box.m[a + 3] = std::max(box.m[a + 3], group.hi[a]);
            }
            records += static_cast<size_t>(std::popcount(group.members));
        }
    }
    SeedNode& node = m_seedNodes[self];
    node.box = box;
    node.begin = begin;
    node.end = end;
    node.second = second;
    // The node's groups lie in their final order now: only its own halving moved them.
    if (records <= kSeedBoundedRecords) BoundSeedNode(node, items, groups);
    return records;
}

template <class Each> bool hvpexKdTreeGrid::SphereFrame::Bound(Each each) {
    // The mean normal and the centroids' spread, from their sums and second moments.
    hvpexVec3 normals(0.0, 0.0, 0.0), sum(0.0, 0.0, 0.0);
    double moments[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}; // xx yy zz xy yz zx
    const hvpexLibFacet* first = nullptr;
    int count = 0;
    each([&](const hvpexLibFacet* g, const hvpexVec3& c) {
        if (!first) first = g;
        normals += g->Normal();
        sum += c;
        moments[0] += c.x * c.x, moments[1] += c.y * c.y, moments[2] += c.z * c.z;
        moments[3] += c.x * c.y, moments[4] += c.y * c.z, moments[5] += c.z * c.x;
        ++count;
    });
    if (!first) return false;
    auto orient = [&]() {
        hvpexVec3 n = MeanNormal(normals, count, first);
        if (!hvpexNormalize(n)) return false;
        // Any direction across n, then turned to the centroids' widest spread in the plane across n.
        const int least = std::fabs(n.x) <= std::fabs(n.y) ? (std::fabs(n.x) <= std::fabs(n.z) ? 0 : 2)
                                                           : (std::fabs(n.y) <= std::fabs(n.z) ? 1 : 2);
        hvpexVec3 e(0.0, 0.0, 0.0);
        e[least] = 1.0;
        hvpexVec3 u = e - n * hvpexDot(n, e);
        if (!hvpexNormalize(u)) return false;
        hvpexVec3 v = hvpexCross(n, u);
        const hvpexVec3 mean = sum / static_cast<double>(count);
        auto covariance = [&](const hvpexVec3& a, const hvpexVec3& b) {
            const double m = (a.x * b.x * moments[0] + a.y * b.y * moments[1] + a.z * b.z * moments[2] +
                              (a.x * b.y + a.y * b.x) * moments[3] + (a.y * b.z + a.z * b.y) * moments[4] +
                              (a.z * b.x + a.x * b.z) * moments[5]) /
                             count;
            return m - hvpexDot(a, mean) * hvpexDot(b, mean);
        };
        const double angle = 0.5 * std::atan2(2.0 * covariance(u, v), covariance(u, u) - covariance(v, v));
        u = u * std::cos(angle) + v * std::sin(angle);
        u = u - n * hvpexDot(n, u);
        if (!hvpexNormalize(u)) return false;
        v = hvpexCross(n, u);
        axis[0] = n, axis[1] = u, axis[2] = v;
        // The test takes the frame as orthonormal; one that strays by rounding's share is, to its margin.
        for (int a = 0; a < 3; ++a)
            for (int b = a; b < 3; ++b)
                if (!(std::fabs(hvpexDot(axis[a], axis[b]) - (a == b ? 1.0 : 0.0)) <= 1e-12)) return false;
        return true;
    };
    // Where no mean normal holds (a thin wall's two sides), the corners' axis-aligned box.
    if (!orient())
        axis[0] = hvpexVec3(1.0, 0.0, 0.0), axis[1] = hvpexVec3(0.0, 1.0, 0.0),
        axis[2] = hvpexVec3(0.0, 0.0, 1.0);
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    each([&](const hvpexLibFacet* g, const hvpexVec3&) {
        for (int k = 0; k < 3; ++k) {
            const hvpexVec3& x = g->GetVertex(k)->Position();
            for (int a = 0; a < 3; ++a) {
                const double h = axis[a].x * x.x + axis[a].y * x.y + axis[a].z * x.z;
                lo[a] = std::min(lo[a], h);
                hi[a] = std::max(hi[a], h);
            }
        }
    });
    for (int a = 0; a < 3; ++a) {
        middle[a] = 0.5 * (lo[a] + hi[a]);
        half[a] = std::max(hi[a] - middle[a], middle[a] - lo[a]);
    }
    return true;
}

void hvpexKdTreeGrid::BoundSeedNode(SeedNode& node, const std::vector<SeedItem>& items,
                                    const std::vector<SeedGroup>& groups) const {
    node.bounded = node.frame.Bound([&](auto visit) {
        for (int32_t i = node.begin; i < node.end; ++i) {
            const SeedGroup& sg = groups[items[i].order];
            const SphereRecord* block = &sg.leaf->m_sphereRecords[sg.group / kGroupsPerBlock * kSphereBlock];
            for (uint64_t m = sg.leaf->m_sphereGroups[sg.group].members; m; m &= m - 1) {
                const SphereRecord& rec = block[std::countr_zero(m)];
                visit(rec.facet, rec.centroid);
            }
        }
    })
                       ? 1
                       : 0;
}

void hvpexKdTreeGrid::Finalize(hvpexTraceHook) {
    DropNearestIndex();
    BuildSphereRecords();
    m_seeded = 0;
    if (!m_seedsOnDemand) BuildSeedTree();
    m_tightened = 1;
    if (m_rays && !m_raysOnDemand) BuildRayIndex();
}

void hvpexKdTreeGrid::ExpectRays(int rays) {
    m_raysOnDemand = !rays;
    if (rays) EnsureRayIndex();
}

void hvpexKdTreeGrid::EnsureRayIndex() {
    if (m_rays && m_tightened && !m_rays->ready.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(m_rays->build);
        if (!m_rays->ready.load(std::memory_order_relaxed)) BuildRayIndex();
    }
}

void hvpexKdTreeGrid::ExpectSpheres(int spheres) {
    m_seedsOnDemand = !spheres;
    if (spheres && m_tightened && !m_seeded) BuildSeedTree();
}

void hvpexKdTreeGrid::BuildRayIndex() {
    RayIndex& r = *m_rays;
    r.triangles.Build();
    // The facets the leaves hold, once each: a facet inserted twice counts at its first insertion. Facets
    // are found by their address, counted from the lowest one so that the sort can split the keys by their
    // top bits; the keys keep the addresses' order.
    const long long n = r.triangles.Count();
    const int threads = hvpexThreadCountFor(n);
    struct FacetKey {
        uint64_t first;
        int32_t second; // insertion index
        bool operator<(const FacetKey& o) const {
            return first < o.first || (first == o.first && second < o.second);
        }
    };
    uintptr_t lowest = UINTPTR_MAX, highest = 0;
#pragma omp parallel for num_threads(threads) reduction(min : lowest) reduction(max : highest)
    for (long long i = 0; i < n; ++i) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(r.triangles.Facet(static_cast<int>(i)));
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
    }
    auto keyOf = [lowest](const hvpexLibFacet* f) {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(f) - lowest);
    };
    hvpexFillVector<FacetKey> index(static_cast<size_t>(n));
    hvpexPageParallelFor(index.data(), sizeof(FacetKey), n, threads, [&](long long i) {
        index[i] = {keyOf(r.triangles.Facet(static_cast<int>(i))), static_cast<int32_t>(i)};
    });
    const int bits = n > 0 ? std::bit_width(highest - lowest) : 0;
    hvpexSortDistinctPairs(index, bits);
    // Where each value of the keys' top bits starts in the sorted list: a search looks only there.
    constexpr int kTopBits = 12;
    const int shift = std::max(0, bits - kTopBits);
    std::vector<int32_t> topStart((size_t(1) << kTopBits) + 1, static_cast<int32_t>(n));
#pragma omp parallel for schedule(static, 4096) num_threads(threads)
    for (long long i = 0; i < n; ++i)
        if (i == 0 || index[i].first >> shift != index[i - 1].first >> shift)
            topStart[index[i].first >> shift] = static_cast<int32_t>(i);
    for (int t = (1 << kTopBits) - 1; t >= 0; --t)
        topStart[t] = std::min(topStart[t], topStart[t + 1]);
    hvpexFillVector<unsigned char> stored(static_cast<size_t>(n));
    hvpexPageParallelFor(stored.data(), 1, n, threads, [&](long long i) { stored[i] = 0; });
    std::vector<hvpexKdTreeGrid*> leaves = Leaves();
    const long long leafCount = static_cast<long long>(leaves.size());
#pragma omp parallel for schedule(dynamic, 64) num_threads(threads)
    for (long long l = 0; l < leafCount; ++l) {
        const hvpexKdTreeGrid* node = leaves[l];
        for (int i = 0; i < node->GetItemCount(); ++i) {
            const hvpexLibFacet* f = static_cast<const hvpexLibFacet*>(node->GetItem(i));
            if (reinterpret_cast<uintptr_t>(f) < lowest || reinterpret_cast<uintptr_t>(f) > highest) continue;
            const uint64_t key = keyOf(f);
            const size_t top = static_cast<size_t>(key >> shift);
            auto end = index.begin() + topStart[top + 1];
            auto it = std::lower_bound(index.begin() + topStart[top], end, key,
                                       [](const FacetKey& k, uint64_t v) { return k.first < v; });
            if (it != end && it->first == key)
                std::atomic_ref<unsigned char>(stored[it->second]).store(1, std::memory_order_relaxed);
        }
    }
    hvpexFreeLargeList(index);
    // The stored facets' records and boxes in insertion order, each stretch's written in place from the
    // counts of the stretches before it.
    const long long stretch = 1 << 14, stretches = (n + stretch - 1) / stretch;
    const std::vector<int32_t> placed =
        hvpexStretchStarts(n, stretch, threads, [&](long long i) { return int32_t{stored[i]}; });
    const size_t count = static_cast<size_t>(placed[stretches]);
    {
        hvpexFillVector<int32_t> items(count);
        // Raw room: a box's own constructor would zero the whole list on one thread first. Freed before the
        // flat copy is made, its pages handed back on all threads.
        struct Room {
            hvpexBox* at;
            size_t size;
            ~Room() {
                if (!at) return;
                hvpexReleasePages(at, size * sizeof(hvpexBox));
                std::allocator<hvpexBox>().deallocate(at, size);
            }
        } boxes{count ? std::allocator<hvpexBox>().allocate(count) : nullptr, count};
#pragma omp parallel for schedule(static) num_threads(threads)
        for (long long c = 0; c < stretches; ++c) {
            int32_t at = placed[c];
            for (long long i = c * stretch; i < std::min(n, (c + 1) * stretch); ++i) {
                if (!stored[i]) continue;
                const int rec = r.triangles.RecordOf(static_cast<int>(i));
                hvpexBox* b = ::new (boxes.at + at) hvpexBox;
                r.triangles.RecordBox(rec, b);
                // The angle-sum hit test accepts points up to about 0.00125 x an edge outside the triangle.
                double margin = 0.002 * r.triangles.LongestEdge(rec) + kBoxSlack;
                for (int a = 0; a < 3; ++a) {
                    b->m[a] -= margin;
                    b->m[a + 3] += margin;
                }
                items[at++] = rec;
            }
        }
        r.bvh.Clear();
        hvpexRayBvh::Scratch scratch;
        r.root = r.bvh.Build(items.data(), boxes.at, static_cast<int>(count), scratch);
        hvpexFreeLargeList(items);
        scratch.Release();
    }
    r.Flatten(this);
    r.ready.store(true, std::memory_order_release);
}

int hvpexKdTreeGrid::HasLeafAt(const hvpexVec3& p) const {
    if (m_rays && m_rays->ready.load(std::memory_order_acquire)) {
        const RayIndex& r = *m_rays;
        int32_t stack[kWalkStack];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            int32_t i = stack[--top];
            if (!hvpexPointInBox(p, r.boxes[i])) continue;
            if (r.second[i] < 0) return 1;
            stack[top++] = r.second[i];
            stack[top++] = i + 1;
        }
        return 0;
    }
    const hvpexKdTreeGrid* stack[kWalkStack];
    int top = 0;
    if (!hvpexPointInBox(p, m_box)) return 0;
    stack[top++] = this;
    while (top > 0) {
        const hvpexKdTreeGrid* node = stack[--top];
        if (node->IsLeaf()) return 1;
        if (hvpexPointInBox(p, node->Second()->m_box)) stack[top++] = node->Second();
        if (hvpexPointInBox(p, node->First()->m_box)) stack[top++] = node->First();
    }
    return 0;
}

void hvpexKdTreeGrid::CollectStartLeaves(const hvpexVec3& p, hvpexPtrArray* out) {
    hvpexKdTreeGrid* stack[kWalkStack];
    int top = 0;
    if (!hvpexPointInBox(p, m_box)) return;
    stack[top++] = this;
    while (top > 0) {
        hvpexKdTreeGrid* node = stack[--top];
        if (node->IsLeaf()) {
            out->Add(node);
            continue;
        }
        if (hvpexPointInBox(p, node->Second()->m_box)) stack[top++] = node->Second();
        if (hvpexPointInBox(p, node->First()->m_box)) stack[top++] = node->First();
    }
}

hvpexLibFacet* hvpexKdTreeGrid::RayQuery(const hvpexVec3& o, const hvpexVec3& d, hvpexLibFacet* exclude,
                                         int farthest, double* squaredDistance) {
    double best = farthest ? -1e9 : 1e9;
    int bestOrder = -1;
    hvpexLibFacet* found = nullptr;
    auto done = [&]() {
        if (squaredDistance) *squaredDistance = best;
        return found;
    };
    if (!HasLeafAt(o)) return done();
    const double len = d.Length();
    if (!(len > 0.0)) return done();
    if (m_raysOnDemand) EnsureRayIndex();

    if (!m_rays || !m_rays->ready.load(std::memory_order_acquire) || m_rays->root < 0) {
        // Not finalized: every leaf the ray meets, tested by the facets themselves.
        std::vector<const hvpexKdTreeGrid*> stack{this};
        while (!stack.empty()) {
            const hvpexKdTreeGrid* node = stack.back();
            stack.pop_back();
            if (!node->IsLeaf()) {
                stack.push_back(node->Second());
                stack.push_back(node->First());
                continue;
            }
            for (int i = 0; i < node->GetItemCount(); ++i) {
                hvpexLibFacet* f = static_cast<hvpexLibFacet*>(node->GetItem(i));
                if (f == exclude) continue;
                double sq = hvpexRayTriangles::ExactHit(f, o, d, nullptr);
                if (sq < 0.0) continue;
                if (farthest ? sq > best : sq < best) {
                    best = sq;
                    found = f;
                }
            }
        }
        return done();
    }

    const RayIndex& r = *m_rays;
    double inv[3];
    hvpexRayBvh::Inverse(d, inv);
    auto test = [&](const int32_t* items, int count) {
        for (int k = 0; k < count; ++k) {
            int i = items[k];
            if (r.triangles.RecordFacet(i) == exclude) continue;
            double sq = farthest ? r.triangles.Farther(i, o, d, best, bestOrder)
                                 : r.triangles.Nearer(i, o, d, nullptr, best, bestOrder);
            if (sq < 0.0) continue;
            best = sq;
            bestOrder = r.triangles.RecordOrder(i);
            found = r.triangles.RecordOwner(i);
        }
        return found ? std::sqrt(best) / len : (farthest ? -1.0 : 1e300);
    };
    if (farthest)
        r.bvh.Farthest(r.root, o, inv, test);
    else
        r.bvh.Nearest(r.root, o, inv, 1e300, test);
    return done();
}

hvpexLibFacet* hvpexKdTreeGrid::CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                                        const hvpexOperationParams*, double* squaredDistance,
                                        hvpexLibFacet* exclude) {
    return RayQuery(origin, direction, exclude, 0, squaredDistance);
}

hvpexLibFacet* hvpexKdTreeGrid::CastRayFarthest(const hvpexVec3& origin, const hvpexVec3& direction,
                                                double* squaredDistance) {
    return RayQuery(origin, direction, nullptr, 1, squaredDistance);
}

int hvpexKdTreeGrid::SphereOverlapsBox(const hvpexVec3& c, double radius, const hvpexBox& box) {
    return hvpexSolidSphereBox(c.x, c.y, c.z, radius, box);
}

int hvpexKdTreeGrid::BlockedIn(const hvpexLibFacet* f, const hvpexVec3& c, double limit, double reach) const {
    // A box farther than the radius holds only facets farther than it (the part of a facet outside its
    // leaf's box lies in another leaf's), and those do not block.
    const hvpexBox& box = SearchBox();
    double apart2 = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double d = std::max(std::max(box.Min(a) - c[a], c[a] - box.Max(a)), 0.0);
        apart2 += d * d;
    }
    if (apart2 > reach * reach) return 0;
    if (!IsLeaf()) {
        if (limit > 0.0 && SubtreeBeyond(c, SuspectReach(std::sqrt(limit)))) return 0;
        return First()->BlockedIn(f, c, limit, reach) || Second()->BlockedIn(f, c, limit, reach);
    }
    const hvpexVec3& nf = f->Normal();
    auto blocks = [&](const hvpexLibFacet* g) {
        if (SameNormal(g->Normal(), nf)) return false;
        hvpexVec3 q;
        return hvpexClosestPointOnTriangle(c, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                           g->GetVertex(2)->Position(), q) < limit;
    };
    const int n = GetItemCount();
    if (m_sphereRecords.size() != static_cast<size_t>(n)) {
        for (int i = 0; i < n; ++i)
            if (blocks(static_cast<const hvpexLibFacet*>(GetItem(i)))) return 1;
        return 0;
    }
    // Whether any facet blocks does not depend on the order they are asked in: the leaf's bounds pass
    // over the facets that lie, with a wide margin, beyond the distance that blocks.
    if (!(limit > 0.0)) return 0;
    const double far = SuspectReach(std::sqrt(limit));
    const double far2 = far * far;
    if (m_spherePlane.Beyond(c, far)) return 0;
    auto boxOut = [&](const hvpexVec3& lo, const hvpexVec3& hi) { return BoxBeyond(lo, hi, c, far2); };
    for (size_t gi = 0; gi < m_sphereGroups.size(); ++gi) {
        const SphereGroup& group = m_sphereGroups[gi];
        if (group.frame.Beyond(c, far)) continue;
        const SphereRecord* block = &m_sphereRecords[gi / kGroupsPerBlock * kSphereBlock];
        for (uint64_t m = group.members; m; m &= m - 1) {
            const SphereRecord& rec = block[std::countr_zero(m)];
            if (boxOut(rec.lo, rec.hi) || rec.plane.Beyond(c, far)) continue;
            if (blocks(rec.facet)) return 1;
        }
    }
    return 0;
}

int hvpexKdTreeGrid::IsSphereFree(hvpexLibFacet* facet, const hvpexVec3&, const hvpexVec3& centre,
                                  double radius) {
    if (!facet) return 1;
    // A facet blocks only when it enters the sphere: the neighbours that touch it along the shared edge lie
    // at the radius, within the tolerance.
    double limit = radius * radius - kSphereContactTol;
    return BlockedIn(facet, centre, limit, radius) ? 0 : 1;
}

int hvpexKdTreeGrid::FindNearest(const hvpexVec3& point, double* distance, hvpexLibFacet** out,
                                 double margin) {
    if (!distance || !out) return 0;
    return NearestIndex().Find(point, distance, out, margin);
}

const hvpexNearestIndex& hvpexKdTreeGrid::NearestIndex() {
    if (!m_nearestReady.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(m_nearestBuild);
        if (!m_nearestReady.load(std::memory_order_relaxed)) {
            m_nearest = std::make_unique<hvpexNearestIndex>(this);
            m_nearestReady.store(true, std::memory_order_release);
        }
    }
    return *m_nearest;
}

void hvpexKdTreeGrid::DropNearestIndex() {
    m_nearestReady.store(false, std::memory_order_relaxed);
    m_nearest.reset();
}

hvpexLibFacet* hvpexKdTreeGrid::FindNearestFacet(const hvpexVec3& point, double* distance) {
    hvpexLibFacet* found = nullptr;
    if (!distance) return nullptr;
    return FindNearest(point, distance, &found, kBoxSlack) ? found : nullptr;
}

int hvpexKdTreeGrid::IsBehind(const hvpexLibFacet* f, const hvpexLibFacet* g) {
    return hvpexDot(f->Normal(), g->Centroid() - f->Centroid()) < kBehindTol;
}

int hvpexKdTreeGrid::SameRevolvedSurface(const hvpexLibFacet* f, const hvpexLibFacet* g) {
    return SameRevolvedSurface(f->GetFace(), g->GetFace());
}

int hvpexKdTreeGrid::SameRevolvedSurface(hvpexLibFace* a, hvpexLibFace* b) {
    if (!a || !b) return 0;
    return a->GetSurfaceType() == 2 && b->GetSurfaceType() == 2 &&
           hvpexSameSurfaceGroup(a->GetSurfaceGroup(), b->GetSurfaceGroup());
}

bool hvpexKdTreeGrid::OfferedRadius(const SphereRecord* record, hvpexLibFacet* g, const hvpexVec3& p,
                                    const hvpexVec3& s, hvpexLibFacet* f, double radius, double* offered) {
    const hvpexVec3& fc = f->Centroid();
    const hvpexVec3& fn = f->Normal();
    hvpexLibFace* fFace = f->GetFace();
    // Only a revolved face of f can share a revolved surface with a candidate.
    const bool fRevolved = fFace && fFace->GetSurfaceType() == 2;
    hvpexLibFace* gFace;
    hvpexVec3 lo, hi;
    if (record) {
        const SphereRecord& rec = *record;
        // Slivers are walls like any other facet; only a facet without a plane cannot hold the sphere.
        if (g == f || rec.noPlane) return false;
        const double behind = hvpexDot(fn, rec.centroid - fc);
        if (behind < kBehindTol - kRecordMargin) return false;
        if (behind < kBehindTol + kRecordMargin && IsBehind(f, g)) return false;
        gFace = rec.face;
        lo = rec.lo;
        hi = rec.hi;
    } else {
        if (g == f || IsBehind(f, g) || HasNoPlane(g)) return false;
        gFace = g->GetFace();
        CornerBox(g, lo, hi);
    }
    double out = radius;
    bool computed = true;
    if (fRevolved && SameRevolvedSurface(fFace, gFace)) {
        out = fFace->GetSurfaceRadius();
        computed = fFace->GetSameSurfaceFlag() != 0;
    }
    if (computed) {
        if (f->GetMark()) {
            bool touching = f->FindSharedEdge(g) || f->FindSharedVertex(g);
            if (touching && !hvpexFacing(f->Centroid(), f->Normal(), g->Centroid(), g->Normal()))
                return false;
            const hvpexVec3& mp = f->MeasurePoint();
            if (std::fabs(hvpexDot(g->Normal(), mp - g->GetVertex(0)->Position())) <= kSamePointTol) {
                hvpexLibVertex* at = nullptr;
                for (int k = 0; k < 3 && !at; ++k)
                    if (SamePoint(f->GetVertex(k)->Position(), mp)) at = f->GetVertex(k);
                if (at) {
                    bool sameFace = false;
                    for (int k = 0; k < at->IncidentCount() && !sameFace; ++k)
                        sameFace = at->IncidentFacet(k)->GetFace() == gFace;
                    if (sameFace) return false;
                }
            }
        }
        // The spheres touching f at p from inside are nested, growing with their radius: a facet that
        // lies wholly outside the current sphere can only give a larger one, so it is passed over
        // without the calculation.
        const hvpexVec3 centre = p + s * radius;
        if (record) {
            double limit2;
            const double d2 = OutsideExcess(lo, hi, centre, radius, &limit2);
            if (d2 > limit2 * (1.0 + kRecordMargin) + kRecordMargin) return false;
            if (d2 > limit2 * (1.0 - kRecordMargin) - kRecordMargin && OutsideSphere(g, centre, radius))
                return false;
        } else if (OutsideSphere(g, centre, radius)) {
            return false;
        }
        // The box reaches into the sphere; the triangle itself, read from the facet, may still lie wholly
        // outside it (the walls beside the measured facet curve away from the sphere).
        if (TriangleOutsideSphere(g, centre, radius)) return false;
        if (!hvpexSphereCalculation(f, g).Compute(&out)) return false;
    }
    *offered = out;
    return true;
}

int hvpexKdTreeGrid::SearchLeafForSphere(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f,
                                         double* radius, SphereBest* best) {
    int found = 0;
    // Records are complete only on a finalised leaf that has taken nothing since.
    const bool records = m_sphereRecords.size() == static_cast<size_t>(GetItemCount());
    hvpexLibFace* fFace = f->GetFace();
    const bool fRevolved = fFace && fFace->GetSurfaceType() == 2;
    auto visit = [&](int i) {
        const SphereRecord* record = records ? &m_sphereRecords[i] : nullptr;
        hvpexLibFacet* g = record ? record->facet : static_cast<hvpexLibFacet*>(GetItem(i));
        double out;
        if (!OfferedRadius(record, g, p, s, f, *radius, &out)) return;
        if (best) {
            best->Offer(g, out, radius);
            return;
        }
        if (out < *radius) {
            *radius = out;
            f->SetOppositeFacet(g);
            found = 1;
        }
    };
    const int n = GetItemCount();
    // A revolved face's candidates may take its radius without any test of the sphere: every one is asked.
    if (!records || fRevolved) {
        for (int i = 0; i < n; ++i)
            visit(i);
        return found;
    }
    // A leaf on a smooth wall beside the sphere lies beyond it as a whole.
    if (m_spherePlane.Beyond(p + s * *radius, SuspectReach(*radius))) return found;
    // The records are sifted in blocks, each at the radius reached before it; those left are asked in order.
    for (int b = 0; b < n; b += kSphereBlock) {
        uint64_t left = SphereSuspects(b, std::min(kSphereBlock, n - b), p, s, f, *radius);
        while (left) {
            visit(b + std::countr_zero(left));
            left &= left - 1;
        }
    }
    return found;
}

uint64_t hvpexKdTreeGrid::GroupSuspects(int gi, const hvpexVec3& centre, double r,
                                        const hvpexLibFacet* f) const {
    const hvpexVec3& fc = f->Centroid();
    const hvpexVec3& fn = f->Normal();
    const double reach = SuspectReach(r);
    const double reach2 = reach * reach;
    const SphereGroup& group = m_sphereGroups[gi];
    // A group's frame holds every corner of its records, so the distance to it is no larger than to any of
    // them.
    if (group.frame.Beyond(centre, reach)) return 0;
    const SphereRecord* block = &m_sphereRecords[gi / kGroupsPerBlock * kSphereBlock];
    uint64_t left = 0;
    for (uint64_t m = group.members; m; m &= m - 1) {
        const int k = std::countr_zero(m);
        // The measured facet and a facet without a plane are left to the exact tests: their fields lie
        // beyond the cache lines read here.
        const SphereRecord& rec = block[k];
        if (hvpexDot(fn, rec.centroid - fc) < kBehindTol - 2.0 * kRecordMargin) continue;
        if (BoxBeyond(rec.lo, rec.hi, centre, reach2)) continue;
        if (rec.plane.Beyond(centre, reach)) continue;
        left |= uint64_t{1} << k;
    }
    return left;
}

uint64_t hvpexKdTreeGrid::SphereSuspects(int begin, int count, const hvpexVec3& p, const hvpexVec3& s,
                                         const hvpexLibFacet* f, double r) const {
    const hvpexVec3 centre = p + s * r;
    uint64_t left = 0;
    const int groups = (count + kSphereGroup - 1) / kSphereGroup;
    const int first = begin / kSphereBlock * kGroupsPerBlock;
    for (int g = 0; g < groups; ++g)
        left |= GroupSuspects(first + g, centre, r, f);
    return left;
}

void hvpexKdTreeGrid::SearchSeedTree(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, double* r,
                                     SphereBest* best) const {
    if (m_seedNodes.empty()) return;
    int32_t stack[kSeedStack];
    int top = 0;
    stack[top++] = 0;
    // As the leaves' tests pass over the records beyond this reach, so over a node whose facets all lie
    // beyond it.
    double at = *r;
    hvpexVec3 centre = p + s * at;
    double reach = SuspectReach(at);
    while (top > 0) {
        if (*r != at) {
            at = *r;
            centre = p + s * at;
            reach = SuspectReach(at);
        }
        const int32_t index = stack[--top];
        const SeedNode& node = m_seedNodes[index];
        const hvpexVec3 lo(node.box.m[0], node.box.m[1], node.box.m[2]);
        const hvpexVec3 hi(node.box.m[3], node.box.m[4], node.box.m[5]);
        if (node.bounded ? node.frame.Beyond(centre, reach) : BoxBeyond(lo, hi, centre, reach * reach))
            continue;
        if (node.second >= 0) {
            stack[top++] = node.second;
            stack[top++] = index + 1;
            continue;
        }
        for (int32_t i = node.begin; i < node.end; ++i) {
            const hvpexKdTreeGrid* leaf = m_seedGroups[i].leaf;
            const int gi = m_seedGroups[i].group;
            const SphereRecord* block = &leaf->m_sphereRecords[gi / kGroupsPerBlock * kSphereBlock];
            for (uint64_t left = leaf->GroupSuspects(gi, p + s * *r, *r, f); left; left &= left - 1) {
                const SphereRecord& rec = block[std::countr_zero(left)];
                double out;
                if (OfferedRadius(&rec, rec.facet, p, s, f, *r, &out)) best->Offer(rec.facet, out, r);
            }
        }
    }
}

int hvpexKdTreeGrid::SphereDown(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f, double* r) {
    if (IsLeaf()) return SearchLeafForSphere(p, s, f, r);
    int found = 0;
    for (hvpexKdTreeGrid* child : {First(), Second()})
        if (SphereOverlapsBox(p + s * *r, *r, child->m_box)) found |= child->SphereDown(p, s, f, r);
    return found;
}

int hvpexKdTreeGrid::SphereUp(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f,
                              hvpexKdTreeGrid* child, double* r) {
    int found = 0;
    if (Parent()) found |= Parent()->SphereUp(p, s, f, this, r);
    hvpexKdTreeGrid* other = First() == child ? Second() : First();
    if (other && SphereOverlapsBox(p + s * *r, *r, other->m_box)) found |= other->SphereDown(p, s, f, r);
    return found;
}

int hvpexKdTreeGrid::SearchSphere(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f,
                                  hvpexKdTreeGrid* leaf, hvpexKdTreeGrid* origin, double* radius) {
    if (!leaf) return 0;
    if (origin) return leaf->SphereUp(p, s, f, origin, radius);
    int found = leaf->SearchLeafForSphere(p, s, f, radius);
    if (leaf->Parent()) found |= leaf->Parent()->SphereUp(p, s, f, leaf, radius);
    return found;
}

// A sphere search that starts from the seed's radius and asks every facet within reach of the current
// sphere, in any order (through the seed hierarchy, not the leaves). The spheres are nested, so the facet
// offering the smallest radius touches every sphere of the search, as it touches every sphere of the walk:
// both find the same smallest radius, and when one facet alone offers it, the same facet. 1 when a candidate
// lowered *radius (f's opposite facet is set), 0 when none did (nor would the walk's), -1 when two facets tie
// for the smallest.
int hvpexKdTreeGrid::SeededSphere(const hvpexVec3& p, const hvpexVec3& s, hvpexLibFacet* f,
                                  hvpexLibFacet* seed, double* radius) {
    SphereBest best;
    double r = *radius;
    double out;
    if (seed && OfferedRadius(nullptr, seed, p, s, f, r, &out)) best.Offer(seed, out, &r);
    SearchSeedTree(p, s, f, &r, &best);
    if (!best.facet) return 0;
    if (best.tie) return -1;
    *radius = r;
    f->SetOppositeFacet(best.facet);
    return 1;
}

double hvpexKdTreeGrid::FindInscribedSphere(const hvpexOperationParams*, hvpexLibFacet* facet, hvpexVec3* p,
                                            hvpexVec3* q) {
    if (!facet || !p || !q) return -1.0;
    double r = hvpexDistance(*p, *q) / 2.0;
    hvpexVec3 s = *q - *p;
    hvpexNormalize(s);
    hvpexPtrArray starts;
    CollectStartLeaves(*p, &starts);
    if (starts.GetCount() == 0) return -1.0;
    // The walk's order decides only between facets offering one radius; away from a vertex retry and a
    // revolved face, a search seeded with the ray's facet finds the same sphere, and where two facets tie it
    // leaves the step to the walk.
    hvpexLibFace* face = facet->GetFace();
    const bool seeded =
        m_tightened && m_seeded && !facet->GetMark() && !(face && face->GetSurfaceType() == 2);
    // The wall the normal's ray meets is mostly the one the sphere touches (a facet measured from an
    // estimate has no ray of its own yet).
    hvpexLibFacet* seed = seeded ? facet->GetOppositeFacet() : nullptr;
    if (seeded && !seed) {
        double d2;
        seed = RayQuery(*p, s, facet, 0, &d2);
    }
    for (int step = 0; step < 6; ++step) {
        r += m_meanEdge;
        if (seeded) {
            int rc = SeededSphere(*p, s, facet, seed, &r);
            if (rc == 1) return r;
            if (rc == 0) continue;
        }
        for (int i = 0; i < starts.GetCount(); ++i)
            if (SearchSphere(*p, s, facet, starts.At<hvpexKdTreeGrid>(i), nullptr, &r)) return r;
    }
    return -1.0;
}

void hvpexKdTreeGrid::CollectLeavesOnPlane(const hvpexVec3& point, const hvpexVec3& n, hvpexPtrArray* out) {
    ForEachLeaf([&](const hvpexBox& box) { return hvpexPlaneCrossesBox(point, n, box) != 0; },
                [&](hvpexKdTreeGrid* node) { out->Add(node); });
}

int hvpexKdTreeGrid::CollectCutFacets(const hvpexVec3& point, const hvpexVec3& n, hvpexCursorList* out) {
    hvpexPtrArray leaves;
    CollectLeavesOnPlane(point, n, &leaves);
    // A local record of the facets seen: the facets' own visited flags belong to the analysis flood.
    std::unordered_set<const hvpexLibFacet*> seen;
    int count = 0;
    if (out) out->SeekTail();
    for (int l = 0; l < leaves.GetCount(); ++l) {
        hvpexKdTreeGrid* leaf = leaves.At<hvpexKdTreeGrid>(l);
        for (int i = 0; i < leaf->GetItemCount(); ++i) {
            hvpexLibFacet* f = static_cast<hvpexLibFacet*>(leaf->GetItem(i));
            if (!seen.insert(f).second) continue;
            if (!f->IsCutByPlane(point, n)) continue;
            if (out) out->InsertAfterCursor(f);
            ++count;
        }
    }
    return count;
}

int hvpexKdTreeGrid::CutByPlane(const hvpexVec3& point, const hvpexVec3& normal, hvpexLoopList* result) {
    hvpexVec3 n = normal;
    hvpexNormalize(n);
    hvpexCursorList facets;
    if (CollectCutFacets(point, n, &facets) == 0) return 1005;
    hvpexLoopList scratch; // a caller without a list still gets the code
    hvpexLoopList* loops = result ? result : &scratch;
    int rc = hvpexCutFacetsIntoLoops(point, n, &facets, loops);
    if (rc == 0) loops->BuildNesting(n, point);
    hvpexDestroyLoops(&scratch);
    return rc;
}
