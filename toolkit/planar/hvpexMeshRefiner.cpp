/*
 * Splits long edges of a triangle mesh towards a target length and swaps diagonals in between.
 * AddTriangle links vertices, edges and elements, and the flags on the edges then carry the state
 * from step to step. Refine alternates RefinePass and SwapPasses until no edge is marked. It
 * renews the feature flags only at the end, so MarkFeatureEdges has to run beforehand if the first
 * levels are to respect features, and the target length must be set first.
 */
#include "hvpexMeshRefiner.h"

#include <cmath>
#include <iostream>
#include <numbers>

#include "hvpexGeometry.h"
#include "hvpexRefineEdge.h"
#include "hvpexRefineElement.h"
#include "hvpexRefineVertex.h"

hvpexMeshRefiner::hvpexMeshRefiner() : m_mesh(std::make_unique<hvpexRefineMesh>()) {}

hvpexMeshRefiner::~hvpexMeshRefiner() = default;

int hvpexMeshRefiner::SetTargetLength(double target) {
    // Written as a negated comparison so that NaN is refused too; the previous target stays in
    // force.
    if (!(target > 0.0) || !std::isfinite(target)) return -1;
    m_target = target;
    return 0;
}

int hvpexMeshRefiner::AddTriangle(hvpexRefineVertex* a, hvpexRefineVertex* b, hvpexRefineVertex* c) {
    if (!a || !b || !c || a == b || c == a || c == b) return 1;
    auto* t = new hvpexRefineElement(a, b, c);
    m_mesh->AddElement(t);
    for (int i = 0; i < 3; ++i) {
        hvpexRefineVertex* p = t->corners[i];
        hvpexRefineVertex* q = t->corners[t->Next(i)];
        hvpexRefineEdge* found = nullptr;
        hvpexChunkedArray& list = p->EdgeList();
        // A shared edge is looked up from either end, so (a, b, c) followed by (c, b, d) gives one
        // edge b-c with two triangles.
        for (int k = 0; k < list.GetCount() && !found; ++k) {
            auto* e = static_cast<hvpexRefineEdge*>(list.GetAt(k));
            if (e->Other(p) == q) found = e;
        }
        if (found) {
            if (found->triangles[1]) return 1; // a third triangle on one edge
            found->triangles[1] = t;
        } else {
            found = new hvpexRefineEdge(p, q);
            m_mesh->AddEdge(found);
            p->EdgeList().Append(found);
            q->EdgeList().Append(found);
            found->triangles[0] = t;
        }
        t->edges[i] = found;
    }
    return 0;
}

namespace {

// 1 when the element runs through the edge from its begin to its end.
int RunsForward(const hvpexRefineElement* t, const hvpexRefineEdge* e) {
    int i = t->IndexOf(e->vertices[0]);
    return i >= 0 && t->corners[t->Next(i)] == e->vertices[1] ? 1 : 0;
}

} // namespace

int hvpexMeshRefiner::MarkFeatureEdges(int mode) {
    // With the default angle of 2 degrees c is about 0.9994: a fold of 5 degrees (dot 0.9962)
    // becomes a feature, one of 1 degree (0.9998) does not.
    double c = std::cos(m_featureAngle * std::numbers::pi / 180.0);
    int n = m_mesh->GetEdgeCount();
    for (int i = 0; i < n; ++i)
        m_mesh->GetEdge(i)->flags &= ~static_cast<uint32_t>(hvpexRefineFeature);
    int count = 0;
    for (int i = n - 1; i >= 0; --i) {
        hvpexRefineEdge* e = m_mesh->GetEdge(i);
        hvpexRefineElement* t0 = e->triangles[0];
        hvpexRefineElement* t1 = e->triangles[1];
        if (t0 && t1) {
            // Consistently oriented neighbours run through their shared edge in opposite
            // directions; the same direction means one of them is flipped.
            if (RunsForward(t0, e) == RunsForward(t1, e)) return -1;
            double dot = hvpexDot(t0->normal, t1->normal);
            if (mode == 0 && dot < 0.0) return -1;
            if (mode == 1 && (t0->GetSkewness() > 0.9999 || t1->GetSkewness() > 0.9999)) continue;
            if (std::fabs(dot) < c) {
                e->flags |= hvpexRefineFeature;
                ++count;
            }
        } else if (t0 || t1) {
            e->flags |= hvpexRefineBoundary | hvpexRefineFeature;
            ++count;
        }
    }
    return count;
}

int hvpexMeshRefiner::RefinePass() {
    int n = m_mesh->GetEdgeCount();
    int marked = 0;
    // Feature edges are measured in the first round and the others in the second.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = n - 1; i >= 0; --i) {
            hvpexRefineEdge* e = m_mesh->GetEdge(i);
            if (e->HasFlag(hvpexRefineShort) || (pass == 0) != (e->HasFlag(hvpexRefineFeature) != 0))
                continue;
            marked += e->CheckLength(m_target);
        }
    // Each split adds at most two elements.
    if (static_cast<long long>(m_mesh->GetElementCount()) + 2LL * marked > m_maxElements) {
        // The marks are withdrawn, or a later pass would split edges that this one refused.
        for (int i = 0; i < n; ++i)
            m_mesh->GetEdge(i)->flags &= ~static_cast<uint32_t>(hvpexRefineSplitMark);
        return -1;
    }
    // n dates from before the splits, so the loop does not extend to edges added by them; the next
    // level measures those.
    for (int i = n - 1; i >= 0; --i) {
        hvpexRefineEdge* e = m_mesh->GetEdge(i);
        if (e->HasFlag(hvpexRefineSplitMark)) e->Split(*m_mesh);
    }
    return marked;
}

int hvpexMeshRefiner::SwapPasses(int maxPasses) {
    int total = 0;
    for (int pass = 0; pass < maxPasses; ++pass) {
        int swapped = 0;
        for (int i = m_mesh->GetEdgeCount() - 1; i >= 0; --i) {
            hvpexRefineEdge* e = m_mesh->GetEdge(i);
            // Swapping replaces the edge by the other diagonal, which would destroy a fold line,
            // so feature edges are left out.
            if (e->HasFlag(hvpexRefineSwapCandidate) && !e->HasFlag(hvpexRefineFeature))
                swapped += e->TrySwap();
        }
        total += swapped;
        // A round without a swap ends the work early; maxPasses bounds it when swaps keep making
        // others possible.
        if (swapped == 0) break;
    }
    return total;
}

void hvpexMeshRefiner::RelaxFeatureEdges(double degrees) {
    double c = std::cos(degrees * std::numbers::pi / 180.0);
    for (int i = 0; i < m_mesh->GetEdgeCount(); ++i) {
        hvpexRefineEdge* e = m_mesh->GetEdge(i);
        hvpexRefineElement* t0 = e->triangles[0];
        hvpexRefineElement* t1 = e->triangles[1];
        // One sliver of the two is enough. Edges with a single triangle are skipped, so the mesh
        // boundary keeps its feature mark.
        if (!t0 || !t1 || !(t0->IsSliver() || t1->IsSliver())) continue;
        if (std::fabs(hvpexDot(t0->normal, t1->normal)) > c)
            e->flags &= ~static_cast<uint32_t>(hvpexRefineFeature);
    }
}

int hvpexMeshRefiner::CountSlivers() const {
    int s = 0;
    for (int i = 0; i < m_mesh->GetElementCount(); ++i)
        s += m_mesh->GetElement(i)->IsSliver();
    return s;
}

double hvpexMeshRefiner::Refine(int mode) {
    // A target of zero would split without end.
    if (!(m_target > 0.0) || !std::isfinite(m_target)) return kBadTarget;
    // Makes the edges present at the start eligible for swapping even if no split ever touches
    // them.
    for (int i = 0; i < m_mesh->GetEdgeCount(); ++i)
        m_mesh->GetEdge(i)->flags |= hvpexRefineSwapCandidate;
    for (int level = 1; level <= 100; ++level) {
        std::cout << "Refinement level " << level << std::endl;
        int marked = RefinePass();
        // Splits and swaps of earlier levels stay in the mesh.
        if (marked < 0) return kTooManyElements;
        std::cout << "Swapping edges" << std::endl;
        SwapPasses(10);
        // Tested after the swaps, so a mesh that needs no split still gets its diagonals improved.
        if (marked == 0) break;
    }
    MarkFeatureEdges(mode);
    int n = m_mesh->GetElementCount();
    int s = CountSlivers();
    // An empty mesh gives 0 instead of a division by zero. The share lies between 0 and 1, apart
    // from the negative error results: 5 slivers in 200 elements return 0.025 and print as 2.5 %.
    double share = n > 0 ? static_cast<double>(s) / n : 0.0;
    std::cout << "Total faces: " << n << " Slivers: " << s << "(" << 100.0 * share << " %)" << std::endl;
    return share;
}
