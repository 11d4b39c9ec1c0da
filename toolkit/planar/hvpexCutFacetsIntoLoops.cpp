/*
 * Cuts a list of triangular facets with a plane and adds the resulting section polylines to a loop
 * list. SectionCut turns facets into pairs of shared section points, walks from point to point
 * through the facets that hold them to build chains, then joins chains still open. The chains
 * become heap-allocated hvpexLoop objects, which the free functions tidy in a fixed order: join
 * open loops, mark the smaller of two touching loops, destroy marked and degenerate ones, drop
 * spikes. The lists hold plain pointers to the same loops, so a loop must leave the lists that
 * hold it before it is deleted. hvpexDestroyLoops frees what a caller ends up with.
 */
#include "hvpexCutFacetsIntoLoops.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "hvpexCursorList.h"
#include "hvpexGeometry.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexPlaneFrame.h"
#include "hvpexPointHash.h"
#include "hvpexTolerances.h"

namespace {

// Section points closer than this become one point, and a section point this close to a facet
// corner counts as lying on that mesh vertex. Both hashes use it as their cell size too.
constexpr double kMergeDistance = 0.0005;
constexpr double kTol = kSamePointTol;
constexpr int kChainPasses = 5;
constexpr int kLoopPasses = 20;

// The two ends of one facet's section segment. Both are null until hvpexCutFacet fills them; both
// are the same point when the plane only touches the facet or the ends merged, and the walk skips
// such a facet because it leads nowhere.
struct Slots {
    hvpexSectionPoint* a = nullptr;
    hvpexSectionPoint* b = nullptr;
};

// One run of the cut. Every search that the walk repeats per point goes through a hash, and each hash query
// keeps the smallest creation or query index among its hits, so results match a scan in list order.
class SectionCut {
public:
    SectionCut(const hvpexVec3& point, const hvpexVec3& normal, hvpexCursorList* facets)
        : m_point(point), m_normal(normal) {
        if (!facets) return;
        m_facets.reserve(facets->GetCount());
        // Reading the facets moves the list's own cursor. They are copied to a vector here because
        // the rest of the run addresses them by index.
        for (hvpexListNode* node = facets->SeekHead(); node; node = facets->Next())
            m_facets.push_back(static_cast<hvpexLibFacet*>(node->element));
        m_slots.resize(m_facets.size());
        m_queryIndex.reserve(m_facets.size());
        for (size_t i = 0; i < m_facets.size(); ++i) {
            // If a facet is listed twice, emplace keeps the first index, so lookups by pointer
            // lead to the first entry's slots.
            m_queryIndex.emplace(m_facets[i], static_cast<int>(i));
            for (int k = 0; k < 3; ++k) {
                const hvpexVec3& p = m_facets[i]->GetVertex(k)->Position();
                m_vertexHash.Insert(p.x, p.y, p.z, static_cast<int>(3 * i + k));
            }
        }
    }

    // The stages depend on each other: every facet must be cut before the first walk, since a walk
    // follows the facet lists of the points, and the walks must be over before open chains are
    // matched end to end.
    void Run(hvpexLoopList* list) {
        for (size_t i = 0; i < m_facets.size(); ++i) {
            hvpexCutFacet(i);
            m_facets[i]->SetVisited(0);
        }
        // Points are tried in creation order. A walk marks what it takes as used, so a point
        // enters one chain at most; a point without a free neighbour gives no chain.
        for (auto& p : m_points)
            if (!p->used) hvpexWalkChain(p.get());
        if (std::any_of(m_chains.begin(), m_chains.end(), [](const auto& c) { return !c->closed; }))
            hvpexJoinChains();
        for (auto& chain : m_chains) {
            // Joining leaves absorbed chains in place but empty, and they must not turn into empty
            // loops.
            if (chain->points.empty()) continue;
            hvpexLoop* loop = new hvpexLoop();
            loop->SetClosed(chain->closed);
            for (hvpexSectionPoint* p : chain->points)
                loop->AddPoint(p->position);
            list->Add(loop);
        }
    }

private:
    const Slots* SlotsOf(const hvpexLibFacet* f) const {
        auto it = m_queryIndex.find(f);
        return it == m_queryIndex.end() ? nullptr : &m_slots[it->second];
    }

    // Collects up to two distinct crossing points from the three edges and stores them as the
    // facet's slots. A corner on the plane is reported by both edges that meet there; the
    // comparison with a drops the repeat. With corner 1 on the plane and edge 2 crossed, edge 0
    // gives corner 1 as a, edge 1 gives it again and is ignored, and edge 2 gives b.
    void hvpexCutFacet(size_t i) {
        hvpexLibFacet* f = m_facets[i];
        hvpexVec3 q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = f->GetVertex(k)->Position();
        hvpexVec3 a, b;
        bool hasA = false, hasB = false;
        int planarEdge = -1;
        for (int k = 0; k < 3; ++k) {
            const hvpexVec3& s = q[k];
            const hvpexVec3& e = q[(k + 1) % 3];
            hvpexVec3 x;
            int r = hvpexSegmentPlane(s, e, m_point, m_normal, x, kTol);
            if (r == 4) {
                planarEdge = k;
                continue;
            }
            if (r < 1 || r > 3) continue;
            // Code 1 is a crossing at x, 2 takes the start corner and 3 the end corner. Using the
            // corner itself, not a computed point, gives neighbouring facets the same coordinates.
            hvpexVec3 c = r == 1 ? x : (r == 2 ? s : e);
            if (!hasA) {
                a = c;
                hasA = true;
            } else if (!hasB && !c.EqualsTol(a)) {
                b = c;
                hasB = true;
            }
        }
        if (!hasB) {
            // Reached with fewer than two distinct points. If all three edges report 4, the last
            // one wins and the facet is represented by the segment from corner 2 to corner 0. A
            // lone touching corner becomes a segment of no length.
            if (planarEdge >= 0) {
                a = q[planarEdge];
                b = q[(planarEdge + 1) % 3];
            } else if (hasA) {
                b = a;
            } else {
                return; // touched by the query's box test only
            }
        }
        hvpexSectionPoint* pa = FindOrMakePoint(a);
        hvpexSectionPoint* pb = FindOrMakePoint(b);
        pa->facets.push_back(f);
        // When both ends merged into one point the facet is listed once, not twice.
        if (pb != pa) pb->facets.push_back(f);
        m_slots[i] = {pa, pb};
    }

    // Returns the earliest made point within the merge distance, not the nearest one, so the
    // result doesn't depend on the order in which the hash yields its hits. The pointer stays
    // valid while m_points grows, because the vector holds owners and not the points themselves.
    hvpexSectionPoint* FindOrMakePoint(const hvpexVec3& p) {
        hvpexSectionPoint* best = nullptr;
        m_pointHash.Visit(p.x, p.y, p.z, kMergeDistance, [&](hvpexSectionPoint* s) {
            if ((!best || s->index < best->index) && (s->position - p).Length() < kMergeDistance) best = s;
            // Returning false keeps the visit going, so that every hit is compared and the
            // smallest index wins.
            return false;
        });
        if (best) return best;
        auto made = std::make_unique<hvpexSectionPoint>();
        made->position = p;
        made->index = static_cast<int>(m_points.size());
        m_pointHash.Insert(p.x, p.y, p.z, made.get());
        m_points.push_back(std::move(made));
        return m_points.back().get();
    }

    // The vertex of the first query facet (corners in order) within the merge distance; null when none.
    hvpexLibVertex* MeshVertexAt(const hvpexSectionPoint* c) const {
        const hvpexVec3& p = c->position;
        int best = -1;
        m_vertexHash.Visit(p.x, p.y, p.z, kMergeDistance, [&](int key) {
            // A key packs facet and corner: 14 is facet 4, corner 2. The smallest key is therefore
            // the first facet in query order, and its lowest corner.
            if ((best < 0 || key < best) &&
                (m_facets[key / 3]->GetVertex(key % 3)->Position() - p).Length() < kMergeDistance)
                best = key;
            return false;
        });
        return best < 0 ? nullptr : m_facets[best / 3]->GetVertex(best % 3);
    }

    static bool Joins(const Slots& s, const hvpexSectionPoint* c, const hvpexSectionPoint* start) {
        return (s.a == c && s.b == start) || (s.a == start && s.b == c);
    }

    // Follows segments in one direction from s until it returns to s or finds no free neighbour. A
    // walk that starts in the middle of an open polyline covers one side only; the other side is
    // left for a later walk and hvpexJoinChains. A start point is added only once a next point is
    // known, so a stored chain has at least two points.
    void hvpexWalkChain(hvpexSectionPoint* s) {
        auto chain = std::make_unique<hvpexSectionChain>();
        // The index this chain will have once stored. An empty chain is not stored and has marked
        // no point, so the next walk can take the same number.
        const int id = static_cast<int>(m_chains.size());
        auto inChain = [&](const hvpexSectionPoint* p) { return p->chain == id; };
        auto append = [&](hvpexSectionPoint* p) {
            chain->points.push_back(p);
            p->used = 1;
            p->chain = id;
        };
        hvpexSectionPoint* c = s;
        for (;;) {
            hvpexSectionPoint* next = nullptr;
            bool closed = false;
            // At the second point of a chain, the segment just walked also joins c to s. Asking
            // for three points keeps that from counting as a closing: a triangular section closes
            // at its third point, a single segment never does.
            const bool canClose = chain->points.size() >= 3;
            // Each facet gives the closing, or the other end when that is still free.
            auto follow = [&](const Slots& sl) {
                // Closing is tested before moving on because s is already used and could not be
                // found as a free other end. The first facet that fits decides the step.
                if (canClose && Joins(sl, c, s)) {
                    closed = true;
                    return true;
                }
                if (sl.a == c && sl.b != c && !sl.b->used) {
                    next = sl.b;
                    return true;
                }
                if (sl.b == c && sl.a != c && !sl.a->used) {
                    next = sl.a;
                    return true;
                }
                return false;
            };
            for (hvpexLibFacet* f : c->facets) {
                const Slots* sl = SlotsOf(f);
                if (!sl || sl->a == sl->b) continue;
                if (follow(*sl)) break;
            }
            if (!closed && !next) {
                if (hvpexLibVertex* v = MeshVertexAt(c)) {
                    for (int k = 0; k < v->IncidentCount(); ++k) {
                        const Slots* sl = SlotsOf(v->IncidentFacet(k));
                        if (!sl || !sl->a || sl->a == sl->b) continue;
                        if (follow(*sl)) break;
                    }
                }
            }
            if (closed) {
                if (!inChain(c)) {
                    append(c);
                    chain->last = c;
                }
                chain->closed = 1;
                break;
            }
            if (!next) break;
            if (!inChain(c)) {
                append(c);
                if (!chain->started) {
                    chain->first = c;
                    chain->started = 1;
                }
            }
            c = next;
            if (!inChain(next)) {
                append(next);
                chain->last = next;
            }
        }
        if (!chain->points.empty()) m_chains.push_back(std::move(chain));
    }

    bool FacetListsShare(const hvpexSectionPoint* a, const hvpexSectionPoint* b) const {
        for (hvpexLibFacet* f : a->facets)
            if (std::find(b->facets.begin(), b->facets.end(), f) != b->facets.end()) return true;
        return false;
    }

    // True when a facet around v was also cut through p. It links points whose own facet lists
    // have nothing in common but which meet across a mesh vertex.
    static bool VertexTouches(const hvpexLibVertex* v, const hvpexSectionPoint* p) {
        for (int k = 0; k < v->IncidentCount(); ++k)
            if (std::find(p->facets.begin(), p->facets.end(), v->IncidentFacet(k)) != p->facets.end())
                return true;
        return false;
    }

    // Tries the cheap tests first: a shared cut facet, then facets around the mesh vertices under
    // the points, then one facet around both vertices. Only when these fail does it search by
    // position for a facet containing both points, which may build the cell table.
    bool hvpexAreSectionPointsAdjacent(const hvpexSectionPoint* a, const hvpexSectionPoint* b) {
        if (!a || !b) return false;
        if (FacetListsShare(a, b)) return true;
        hvpexLibVertex* va = MeshVertexAt(a);
        hvpexLibVertex* vb = MeshVertexAt(b);
        if (va && VertexTouches(va, b)) return true;
        if (vb && VertexTouches(vb, a)) return true;
        if (va && vb) {
            for (int i = 0; i < va->IncidentCount(); ++i)
                for (int k = 0; k < vb->IncidentCount(); ++k)
                    if (va->IncidentFacet(i) == vb->IncidentFacet(k)) return true;
        }
        return SomeFacetHolds(a->position, b->position);
    }

    // Facets of the query list by the cells of their boxes; a facet far larger than the cells is kept aside
    // and always tested.
    void BuildFacetCells() {
        m_cellsBuilt = true;
        double sum = 0.0;
        for (hvpexLibFacet* f : m_facets)
            sum += f->GetLongestEdge();
        // The mean longest edge makes a typical facet span few cells. The lower bound keeps the
        // later divisions valid when the facets have shrunk to points.
        m_cellSize = m_facets.empty() ? 1.0 : std::max(sum / static_cast<double>(m_facets.size()), 1e-6);
        m_facetCells = std::make_unique<hvpexPointHash<int>>(m_cellSize);
        for (size_t i = 0; i < m_facets.size(); ++i) {
            hvpexBox box;
            m_facets[i]->GetBoundingBox(box);
            int64_t lo[3], hi[3];
            double cells = 1.0;
            for (int k = 0; k < 3; ++k) {
                // The range is widened by the tolerance so that a point just outside the box still
                // finds the facet in its own cell. With cell size 2, a box from 1 to 5 covers
                // cells 0 to 2.
                lo[k] = static_cast<int64_t>(std::floor((box.Min(k) - kTol) / m_cellSize));
                hi[k] = static_cast<int64_t>(std::floor((box.Max(k) + kTol) / m_cellSize));
                cells *= static_cast<double>(hi[k] - lo[k] + 1);
            }
            // Limits the copies of one facet: a box of 4 x 4 x 4 cells is still stored, one of 5 x
            // 4 x 4 goes to the list that is always tested. The count is a double so that a huge
            // box cannot overflow the product.
            if (cells > 64.0) {
                m_largeFacets.push_back(static_cast<int>(i));
                continue;
            }
            // The index goes in at the centre of each covered cell, well away from the borders, so
            // rounding cannot place it in a neighbouring cell.
            for (int64_t z = lo[2]; z <= hi[2]; ++z)
                for (int64_t y = lo[1]; y <= hi[1]; ++y)
                    for (int64_t x = lo[0]; x <= hi[0]; ++x)
                        m_facetCells->Insert((static_cast<double>(x) + 0.5) * m_cellSize,
                                             (static_cast<double>(y) + 0.5) * m_cellSize,
                                             (static_cast<double>(z) + 0.5) * m_cellSize,
                                             static_cast<int>(i));
        }
    }

    bool FacetHolds(int i, const hvpexVec3& a, const hvpexVec3& b) const {
        const hvpexLibFacet* f = m_facets[i];
        const hvpexVec3& p = f->GetVertex(0)->Position();
        const hvpexVec3& q = f->GetVertex(1)->Position();
        const hvpexVec3& r = f->GetVertex(2)->Position();
        return hvpexPointInTriangle(a, p, q, r) && hvpexPointInTriangle(b, p, q, r);
    }

    // Tells whether a single facet contains both points. The cells are built on the first call, so
    // a cut whose chains all close never pays for them.
    bool SomeFacetHolds(const hvpexVec3& a, const hvpexVec3& b) {
        if (!m_cellsBuilt) BuildFacetCells();
        for (int i : m_largeFacets)
            if (FacetHolds(i, a, b)) return true;
        // Only the cell of a itself: every facet whose box holds a is listed there.
        return m_facetCells->Visit(a.x, a.y, a.z, 0.0, [&](int i) { return FacetHolds(i, a, b); });
    }

    // Joins open chains whose ends are adjacent. If a walk gave P2 P3 P4 and a later one P0 P1,
    // and only P1 and P2 are adjacent, the second case puts P0 P1 in front. A chain takes in at
    // most one other per pass, so a section broken into many pieces needs several passes.
    void hvpexJoinChains() {
        for (int pass = 0; pass < kChainPasses; ++pass) {
            for (size_t pi = 0; pi < m_chains.size(); ++pi) {
                hvpexSectionChain& p = *m_chains[pi];
                if (p.closed || p.points.empty()) continue;
                for (size_t ri = 0; ri < m_chains.size(); ++ri) {
                    hvpexSectionChain& r = *m_chains[ri];
                    if (ri == pi || r.closed || r.points.empty()) continue;
                    hvpexSectionPoint* pf = p.points.front();
                    hvpexSectionPoint* pl = p.points.back();
                    hvpexSectionPoint* rf = r.points.front();
                    hvpexSectionPoint* rl = r.points.back();
                    if (hvpexAreSectionPointsAdjacent(pf, rf)) {
                        // With the two fronts adjacent, p is turned round so that its old front
                        // becomes its end and r can follow in its own order.
                        std::reverse(p.points.begin(), p.points.end());
                        p.points.insert(p.points.end(), r.points.begin(), r.points.end());
                    } else if (hvpexAreSectionPointsAdjacent(pf, rl)) {
                        p.points.insert(p.points.begin(), r.points.begin(), r.points.end());
                    } else if (hvpexAreSectionPointsAdjacent(pl, rf)) {
                        p.points.insert(p.points.end(), r.points.begin(), r.points.end());
                    } else if (hvpexAreSectionPointsAdjacent(pl, rl)) {
                        p.points.insert(p.points.end(), r.points.rbegin(), r.points.rend());
                    } else {
                        continue;
                    }
                    p.first = p.points.front();
                    p.last = p.points.back();
                    // A join may also bring the outer ends together, and the new chain is then
                    // complete and takes no further part.
                    p.closed = hvpexAreSectionPointsAdjacent(p.first, p.last) ? 1 : 0;
                    // Emptied and marked closed, the absorbed chain is passed over by later
                    // searches and doesn't hold up the early stop below. Erasing it instead would
                    // shift the indices both loops are using.
                    r.points.clear();
                    r.first = r.last = nullptr;
                    r.closed = 1;
                    break;
                }
            }
            if (std::all_of(m_chains.begin(), m_chains.end(), [](const auto& c) { return c->closed != 0; }))
                break;
        }
    }

    hvpexVec3 m_point;
    hvpexVec3 m_normal;
    std::vector<hvpexLibFacet*> m_facets;
    std::vector<Slots> m_slots; // by query index: the facets' section slots for this run
    std::unordered_map<const hvpexLibFacet*, int> m_queryIndex;
    // Owns the section points in creation order; a point's index is its position here. Slots,
    // chains and the hash hold plain pointers into it.
    std::vector<std::unique_ptr<hvpexSectionPoint>> m_points;
    hvpexPointHash<hvpexSectionPoint*> m_pointHash{kMergeDistance};
    hvpexPointHash<int> m_vertexHash{kMergeDistance}; // 3 x query index + corner
    std::vector<std::unique_ptr<hvpexSectionChain>> m_chains;
    bool m_cellsBuilt = false;
    double m_cellSize = 1.0;
    // Its cell size must equal m_cellSize, since BuildFacetCells computes the cell centres from
    // that value.
    std::unique_ptr<hvpexPointHash<int>> m_facetCells;
    std::vector<int> m_largeFacets;
};

// Meant for steps that went through UnitStep. A true unit vector has a component of at least
// 0.577, so what passes here is a step without direction, between coinciding points.
bool IsZeroStep(const hvpexVec3& d) {
    return std::fabs(d.x) <= kTol && std::fabs(d.y) <= kTol && std::fabs(d.z) <= kTol;
}

hvpexVec3 UnitStep(const hvpexVec3& from, const hvpexVec3& to) {
    hvpexVec3 d = to - from;
    hvpexNormalize(d);
    return d;
}

// True when some three consecutive points turn by an angle other than straight on or straight
// back. Points (0,0), (1,0), (2,0) show none; (0,0), (1,0), (1,1) turn by 90 degrees and do.
// Triples that run across the closing of the loop are not looked at.
bool ShowsCorner(const hvpexLoop& loop) {
    const int n = loop.GetPointCount();
    for (int k = 0; k + 2 < n; ++k) {
        hvpexVec3 d1 = UnitStep(loop.GetPointVec(k), loop.GetPointVec(k + 1));
        hvpexVec3 d2 = UnitStep(loop.GetPointVec(k + 1), loop.GetPointVec(k + 2));
        if (IsZeroStep(d1) || IsZeroStep(d2)) continue;
        double angle = hvpexAngleBetween(d1, d2);
        if (std::fabs(angle) <= kTol) continue;
        if (angle >= 180.0 - kAngleTolDeg && angle <= 180.0 + kAngleTolDeg) continue;
        return true;
    }
    return false;
}

// Drops the middle point of a triple where the path doubles back to within one degree, or where a
// step has no length. In (0,0), (2,0), (1,0) the point (2,0) goes. All triples are judged on the
// original points before any is removed, and the first and last points stay.
void DeleteSpikes(hvpexLoop& loop) {
    const int n = loop.GetPointCount();
    std::vector<char> spike(static_cast<size_t>(std::max(n, 0)), 0);
    bool any = false;
    for (int k = 0; k + 2 < n; ++k) {
        hvpexVec3 d1 = UnitStep(loop.GetPointVec(k), loop.GetPointVec(k + 1));
        hvpexVec3 d2 = UnitStep(loop.GetPointVec(k + 1), loop.GetPointVec(k + 2));
        bool isSpike = IsZeroStep(d1) || IsZeroStep(d2);
        if (!isSpike) {
            double angle = hvpexAngleBetween(d1, d2);
            isSpike = angle > 179.0 && angle < 181.0;
        }
        if (isSpike) spike[k + 1] = any = true;
    }
    if (!any) return;
    // Copies are needed because DeletePoints discards the loop's points before they are added
    // again; the marks are carried over with them.
    std::vector<hvpexLoopPoint> kept;
    for (int k = 0; k < n; ++k)
        if (!spike[k]) kept.push_back(*loop.GetPoint(k));
    loop.DeletePoints();
    for (const hvpexLoopPoint& p : kept)
        loop.AppendPoint(p.Vec(), p.mark);
}

void RemoveAndDestroy(hvpexLoopList* list, const std::unordered_set<const hvpexLoop*>& doomed) {
    // Runs from the back so that removing an entry doesn't shift those still to be visited.
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        hvpexLoop* loop = list->GetAt(i);
        if (!doomed.count(loop)) continue;
        list->RemoveAt(i);
        delete loop;
    }
}

} // namespace

int hvpexCutFacetsIntoLoops(const hvpexVec3& point, const hvpexVec3& normal, hvpexCursorList* facets,
                            hvpexLoopList* list) {
    hvpexVec3 n = normal;
    hvpexNormalize(n);
    if (!list) return 0;
    SectionCut cut(point, n, facets);
    // The new loops are kept apart until they are processed, so loops that the caller's list
    // already held are neither joined, compared nor deleted. Ownership then passes on with the
    // pointers.
    hvpexLoopList fresh;
    cut.Run(&fresh);
    hvpexPostProcessLoops(&fresh, n);
    for (int i = 0; i < fresh.GetCount(); ++i)
        list->Add(fresh.GetAt(i));
    return 0;
}

// Joining comes first because it deletes loops; the pointers collected in marked would dangle if
// it ran after them. A loop with fewer than three points counts as open whatever its flag says.
void hvpexPostProcessLoops(hvpexLoopList* list, const hvpexVec3& normal) {
    hvpexLoopList open;
    for (int i = 0; i < list->GetCount(); ++i) {
        hvpexLoop* loop = list->GetAt(i);
        if (!loop->IsClosed() || loop->GetPointCount() < 3) {
            loop->SetClosed(0);
            open.Add(loop);
        }
    }
    if (open.GetCount() > 0) hvpexJoinOpenLoops(&open, list);
    std::vector<hvpexLoop*> marked;
    hvpexRemoveTouchingLoops(list, normal, marked);
    hvpexCleanLoops(list, marked);
}

// Greedy joining: a loop takes in the one with the nearest end, provided that end is nearer than
// its own opposite end. With a gap of 5 between its ends and another loop's end at distance 2, it
// joins; with that end at distance 7 it stays as it is. A loop with one point has gap 0 and
// absorbs nothing, but can be absorbed.
void hvpexJoinOpenLoops(hvpexLoopList* openLoops, hvpexLoopList* list) {
    std::vector<hvpexLoop*> work;
    for (int i = 0; i < openLoops->GetCount(); ++i)
        work.push_back(openLoops->GetAt(i));
    auto dist = [](const hvpexLoopPoint* a, const hvpexLoopPoint* b) {
        return (a->Vec() - b->Vec()).Length();
    };
    for (int pass = 0; pass < kLoopPasses && !work.empty(); ++pass) {
        for (int i = 0; i < static_cast<int>(work.size()); ++i) {
            hvpexLoop* s = work[i];
            const hvpexLoopPoint* sf = s->GetFirstPoint();
            const hvpexLoopPoint* sl = s->GetLastPoint();
            if (!sf) continue;
            double gap = dist(sf, sl);
            double best = 1e15;
            int bestIndex = -1, bestCase = -1;
            for (int k = 0; k < static_cast<int>(work.size()); ++k) {
                if (k == i || !work[k]->GetFirstPoint()) continue;
                const hvpexLoopPoint* ends[4][2] = {{sf, work[k]->GetFirstPoint()},
                                                    {sf, work[k]->GetLastPoint()},
                                                    {sl, work[k]->GetFirstPoint()},
                                                    {sl, work[k]->GetLastPoint()}};
                for (int c = 0; c < 4; ++c) {
                    double d = dist(ends[c][0], ends[c][1]);
                    // The margin makes near ties go to the earlier candidate, so rounding noise
                    // doesn't decide between equally distant ends.
                    if (d < best - kTol) {
                        best = d;
                        bestIndex = k;
                        bestCase = c;
                    }
                }
            }
            if (bestIndex < 0 || !(best < gap)) continue;
            hvpexLoop* o = work[bestIndex];
            // Cases 0 and 1 join at the start of s, 2 and 3 at its end. Reversing o in cases 1 and
            // 3 makes its nearer end its first point, as it already is in the other two.
            switch (bestCase) {
            case 0:
                s->PrependPointsOf(*o);
                break;
            case 1:
                o->Reverse();
                s->PrependPointsOf(*o);
                break;
            case 2:
                s->AppendPointsOf(*o);
                break;
            default:
                o->Reverse();
                s->AppendPointsOf(*o);
                break;
            }
            // o must leave the working vector and both lists before it is deleted, since all three
            // hold the same pointer.
            work.erase(work.begin() + bestIndex);
            openLoops->Remove(o);
            list->Remove(o);
            delete o;
            // One entry is gone, so the same position is examined again: it holds s itself if o
            // came after it, otherwise the loop that followed s.
            --i;
        }
    }
}

// Shoelace sum in the plane's own coordinates, made positive so that the direction of the loop
// doesn't matter. The unit square (0,0), (1,0), (1,1), (0,1) adds 0, 1, 1, 0, which makes 2, and
// half of it is 1.
double hvpexLoopArea(const hvpexLoop& loop, const hvpexVec3& normal) {
    const int n = loop.GetPointCount();
    if (n < 3) return 0.0;
    hvpexPlaneFrame frame(normal, loop.GetPointVec(0));
    std::vector<double> xy;
    loop.ToPlanePoints(frame, xy);
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        twice += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    return 0.5 * std::fabs(twice);
}

// Marks, but doesn't delete, the smaller loop of every pair that shares a point. Three loops of
// area 4, 1 and 9 that all touch leave only the last: the first loses to it, the second to both.
// With equal areas the later loop is marked.
void hvpexRemoveTouchingLoops(const hvpexLoopList* list, const hvpexVec3& normal,
                              std::vector<hvpexLoop*>& marked) {
    const int count = list->GetCount();
    hvpexPointHash<int> hash(1e-4);
    for (int i = 0; i < count; ++i) {
        const hvpexLoop* loop = list->GetAt(i);
        for (int k = 0; k < loop->GetPointCount(); ++k) {
            const hvpexLoopPoint* p = loop->GetPoint(k);
            hash.Insert(p->x, p->y, p->z, i);
        }
    }
    // A negative value means not computed yet; areas are worked out only for loops that touch
    // another.
    std::vector<double> area(static_cast<size_t>(count), -1.0);
    std::vector<char> isMarked(static_cast<size_t>(count), 0);
    for (int j = 0; j < count; ++j) {
        const hvpexLoop* lj = list->GetAt(j);
        std::vector<int> partners;
        for (int k = 0; k < lj->GetPointCount(); ++k) {
            const hvpexLoopPoint* p = lj->GetPoint(k);
            hash.Visit(p->x, p->y, p->z, kTol, [&](int i) {
                // Requiring i < j treats a pair once and keeps a loop from being its own partner.
                if (i < j && std::find(partners.begin(), partners.end(), i) == partners.end() &&
                    list->GetAt(i)->IsLoopPoint(p->Vec()))
                    partners.push_back(i);
                return false;
            });
        }
        for (int i : partners) {
            if (area[i] < 0.0) area[i] = hvpexLoopArea(*list->GetAt(i), normal);
            if (area[j] < 0.0) area[j] = hvpexLoopArea(*lj, normal);
            isMarked[area[i] < area[j] ? i : j] = 1;
        }
    }
    for (int i = 0; i < count; ++i)
        if (isMarked[i]) marked.push_back(list->GetAt(i));
}

// Destroys the marked loops, so the pointers in marked are invalid afterwards. Close points are
// merged before the corner test, as tiny steps could otherwise pass for corners, and spikes are
// removed last, from the loops that remain.
void hvpexCleanLoops(hvpexLoopList* list, const std::vector<hvpexLoop*>& marked) {
    RemoveAndDestroy(list, std::unordered_set<const hvpexLoop*>(marked.begin(), marked.end()));
    std::unordered_set<const hvpexLoop*> doomed;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetAt(i)->GetPointCount() < 3) doomed.insert(list->GetAt(i));
    RemoveAndDestroy(list, doomed);
    // The addresses in the set belong to loops just freed and must not be compared with the next
    // round.
    doomed.clear();
    for (int i = 0; i < list->GetCount(); ++i) {
        hvpexLoop* loop = list->GetAt(i);
        loop->RemoveClosePoints(kLoopPointMergeTol);
        if (!ShowsCorner(*loop)) doomed.insert(loop);
    }
    RemoveAndDestroy(list, doomed);
    for (int i = 0; i < list->GetCount(); ++i)
        DeleteSpikes(*list->GetAt(i));
}

// Deletes the loops and then empties the list, so no freed pointer stays behind; a null list is
// ignored.
void hvpexDestroyLoops(hvpexLoopList* list) {
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i)
        delete list->GetAt(i);
    list->Clear();
}
